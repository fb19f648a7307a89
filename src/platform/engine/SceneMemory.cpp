#include "platform/engine/SceneMemory.h"

#include <mutex>
#include <new>
#include <vector>

namespace sh::scene_memory {

// The sanitizer build hands every object to the global allocator, so a use after free is
// still caught.
#if defined(__SANITIZE_ADDRESS__)

void* Allocate(std::size_t size) { return ::operator new(size); }
void Release(void* block, std::size_t) noexcept { ::operator delete(block); }

#else

namespace {

constexpr std::size_t kGrain = alignof(std::max_align_t);
constexpr std::size_t kClasses = kLargestBlock / kGrain;
constexpr std::size_t kChunkBytes = 64 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

// Trivially destructible, so a thread's lists need no exit handler; what they hold stays
// reachable through the chunk list below.
struct ThreadLists {
  FreeBlock* free[kClasses];
  char* cursor;
  char* end;
};
thread_local ThreadLists t_lists{};

std::mutex g_chunkMutex;
std::vector<void*>& Chunks() {
  static auto* chunks = new std::vector<void*>;  // never freed: blocks may outlive statics
  return *chunks;
}

char* NewChunk() {
  void* chunk = ::operator new(kChunkBytes);
  std::lock_guard lock(g_chunkMutex);
  Chunks().push_back(chunk);
  return static_cast<char*>(chunk);
}

std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGrain; }

// Out of line, so that taking a block from a list stays a handful of instructions.
[[gnu::noinline]] void* Carve(ThreadLists& lists, std::size_t bytes) {
  if (static_cast<std::size_t>(lists.end - lists.cursor) < bytes) {
    // The rest of the old chunk is too small for this block: it goes unused.
    lists.cursor = NewChunk();
    lists.end = lists.cursor + kChunkBytes;
  }
  void* block = lists.cursor;
  lists.cursor += bytes;
  return block;
}

}  // namespace

void* Allocate(std::size_t size) {
  if (size > kLargestBlock) return ::operator new(size);
  ThreadLists& lists = t_lists;
  const std::size_t c = ClassOf(size);
  if (FreeBlock* block = lists.free[c]) {
    lists.free[c] = block->next;
    return block;
  }
  return Carve(lists, (c + 1) * kGrain);
}

void Release(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (size > kLargestBlock) {
    ::operator delete(block);
    return;
  }
  ThreadLists& lists = t_lists;
  const std::size_t c = ClassOf(size);
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = lists.free[c];
  lists.free[c] = freed;
}

#endif

}  // namespace sh::scene_memory
