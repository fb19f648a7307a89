// The writers' lock of the SQLite storage: one holder at a time, handed on in order.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "server/WriterQueue.h"

namespace sh::server {
namespace {

TEST(WriterQueueTest, OneHolderAtATime) {
  WriterQueue queue;
  int counter = 0;  // deliberately not atomic: only the lock keeps it whole
  std::atomic<int> inside = 0;
  std::atomic<bool> overlapped = false;
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 2000; ++i) {
        std::lock_guard lock(queue);
        if (++inside > 1) overlapped = true;
        ++counter;
        --inside;
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(counter, 16000);
  EXPECT_FALSE(overlapped);
}

TEST(WriterQueueTest, WaitersGetTheLockInTheOrderTheyAsked) {
  WriterQueue queue;
  std::mutex orderMutex;
  std::vector<int> order;
  queue.lock();
  std::vector<std::thread> threads;
  for (int t = 0; t < 5; ++t) {
    threads.emplace_back([&, t] {
      std::lock_guard lock(queue);
      std::lock_guard record(orderMutex);
      order.push_back(t);
    });
    // Each waiter is queued before the next one starts asking.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (queue.Waiting() < static_cast<size_t>(t) + 1 &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::yield();
    EXPECT_EQ(queue.Waiting(), static_cast<size_t>(t) + 1);
  }
  queue.unlock();
  for (auto& t : threads) t.join();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

}  // namespace
}  // namespace sh::server
