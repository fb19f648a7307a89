/*
 * Fills blocks from scene_memory with known bytes and rereads them later, so two live blocks that
 * share memory show up as a wrong byte. Take allocates and fills, the tests mix releases with
 * further allocations, and ExpectIntact then checks the blocks still held. Release is given the
 * requested size again, which is why a Block carries its size beside its address.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/engine/SceneMemory.h"

namespace sh {
namespace {

struct Block {
  unsigned char* at;
  std::size_t size;
  unsigned char fill;
};

// Live blocks must not overlap: each keeps its own fill until it is released.
void ExpectIntact(const std::vector<Block>& blocks) {
  // ASSERT_EQ leaves just this helper at the first wrong byte; the calling test carries on.
  for (const Block& b : blocks)
    for (std::size_t i = 0; i < b.size; ++i)
      ASSERT_EQ(b.at[i], b.fill) << "block of " << b.size << " bytes overwritten at " << i;
}

Block Take(std::size_t size, unsigned char fill) {
  auto* at = static_cast<unsigned char*>(scene_memory::Allocate(size));
  std::memset(at, fill, size);
  return Block{at, size, fill};
}

TEST(SceneMemoryTest, BlocksOfEverySizeAreAlignedAndSeparate) {
  // Around the class edges and past the largest listed block.
  const std::size_t sizes[] = {1, 15, 16, 17, 48, 100, 255, 256, 1000, 1023, 1024, 1025, 5000};
  std::vector<Block> blocks;
  // The fill wraps after 255, so values repeat among the first 520 blocks, but blocks taken one
  // after the other still differ.
  unsigned char fill = 1;
  for (int round = 0; round < 40; ++round)
    for (std::size_t size : sizes) blocks.push_back(Take(size, fill++));
  for (const Block& b : blocks)
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b.at) % alignof(std::max_align_t), 0u) << b.size;
  ExpectIntact(blocks);
  // Release every other one and fill the gaps with new blocks.
  std::vector<Block> kept;
  // Released entries stay in blocks as dangling pointers, so after this loop the checks must go
  // through kept.
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    if (i % 2 == 0) {
      scene_memory::Release(blocks[i].at, blocks[i].size);
    } else {
      kept.push_back(blocks[i]);
    }
  }
  for (int round = 0; round < 20; ++round)
    for (std::size_t size : sizes) kept.push_back(Take(size, fill++));
  ExpectIntact(kept);
  for (const Block& b : kept) scene_memory::Release(b.at, b.size);
}

TEST(SceneMemoryTest, AReleasedBlockServesTheNextOfItsSize) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer build uses the global allocator";
#endif
  void* first = scene_memory::Allocate(200);
  scene_memory::Release(first, 200);
  // A request of another size must not take the freed block, or the next one could not get it
  // back.
  void* other = scene_memory::Allocate(40);
  void* again = scene_memory::Allocate(195);  // rounds up to the same size as 200
  EXPECT_EQ(again, first);
  EXPECT_NE(other, first);
  scene_memory::Release(other, 40);
  scene_memory::Release(again, 195);
}

TEST(SceneMemoryTest, BlocksReleasedOnAnotherThreadStaySeparate) {
  std::vector<Block> mine;
  std::vector<Block> handedOver;
  // Sizes cycle through 64, 112, 160, 208 and 256 bytes, 60 blocks of each.
  for (int i = 0; i < 300; ++i) handedOver.push_back(Take(64 + (i % 5) * 48, 7));
  std::vector<Block> theirs;
  std::thread worker([&] {
    // The worker frees these while the main thread allocates the same sizes, so a block given to
    // both would mix fills 9 and 3.
    for (const Block& b : handedOver) scene_memory::Release(b.at, b.size);
    for (int i = 0; i < 300; ++i) theirs.push_back(Take(64 + (i % 5) * 48, 9));
  });
  for (int i = 0; i < 300; ++i) mine.push_back(Take(64 + (i % 5) * 48, 3));
  // The join must come before theirs is read, because the worker writes that vector without a
  // lock.
  worker.join();
  ExpectIntact(mine);
  ExpectIntact(theirs);
  // Blocks handed back across threads are fine to release here too.
  for (const Block& b : theirs) scene_memory::Release(b.at, b.size);
  for (const Block& b : mine) scene_memory::Release(b.at, b.size);
}

TEST(SceneMemoryTest, ContainersGrowAndShrinkInSceneMemory) {
  std::vector<std::uint64_t, scene_memory::Allocator<std::uint64_t>> values;
  for (std::uint64_t i = 0; i < 5000; ++i) values.push_back(i * 3);  // ends past the listed sizes
  for (std::uint64_t i = 0; i < values.size(); ++i) ASSERT_EQ(values[i], i * 3);
  values.resize(10);
  values.shrink_to_fit();
  // The last of the ten values left is 9 * 3 = 27, and it must survive any move to a smaller
  // block.
  EXPECT_EQ(values.back(), 27u);
}

}  // namespace
}  // namespace sh
