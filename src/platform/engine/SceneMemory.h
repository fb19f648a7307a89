#pragma once
// Memory for scene nodes and components. A board is built from a thousand small objects and
// dropped all at once; general-purpose malloc spends more on that than the objects' own work.
// Blocks are kept on per-thread free lists by size and are never given back to the system, so
// the objects of a finished scene (or engine) serve the next one.

#include <cstddef>
#include <new>

namespace sh::scene_memory {

// Blocks up to this size come from the lists; larger ones from the global allocator.
inline constexpr std::size_t kLargestBlock = 1024;

void* Allocate(std::size_t size);
// `size` is the one given to Allocate. A block may be released on any thread.
void Release(void* block, std::size_t size) noexcept;

// Objects of a class deriving from this one live in scene memory.
struct Object {
  static void* operator new(std::size_t size) { return Allocate(size); }
  static void operator delete(void* block, std::size_t size) noexcept { Release(block, size); }
  static void* operator new(std::size_t size, std::align_val_t align) {
    return ::operator new(size, align);
  }
  // Unsized: clang does not declare the sized global form unless asked to.
  static void operator delete(void* block, std::size_t, std::align_val_t align) noexcept {
    ::operator delete(block, align);
  }
};

// For the containers inside scene objects (a node's children and components).
template <class T>
struct Allocator {
  using value_type = T;
  static_assert(alignof(T) <= alignof(std::max_align_t));

  Allocator() = default;
  template <class U>
  Allocator(const Allocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
  void deallocate(T* block, std::size_t n) noexcept { Release(block, n * sizeof(T)); }
  template <class U>
  bool operator==(const Allocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace sh::scene_memory
