#pragma once
// The path search's binary min-heap, in a fixed buffer: a search pushes each cell of the
// board at most once. Ties are settled only by the sift moves below, so the order cells leave
// it in (and with it every path) is fixed.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "enemies/Location.h"

namespace sh {

class PathHeap {
 public:
  // Every cell of the largest grid the search takes.
  static constexpr size_t kCapacity = 100;

  struct Entry {
    Location cell;
    int32_t priority = 0;
  };

  bool Empty() const { return size_ == 0; }
  size_t Size() const { return size_; }
  void Clear() { size_ = 0; }

  // Appends, then rises only past parents of strictly greater priority.
  void Push(Location cell, int32_t priority) {
    // More entries than cells: the caller pushed a cell twice, and the paths would be wrong.
    if (size_ == kCapacity) std::abort();
    items_[size_] = Entry{cell, priority};
    size_t i = size_++;
    while (i > 0 && items_[i].priority < items_[(i - 1) / 2].priority) {
      std::swap(items_[i], items_[(i - 1) / 2]);
      i = (i - 1) / 2;
    }
  }

  // Takes the top; the last entry moves up and sinks below strictly smaller children, the left
  // child first. Must not be called on an empty heap.
  Location Pop() {
    Location top = items_[0].cell;
    items_[0] = items_[--size_];
    size_t p = 0;
    for (;;) {
      size_t c = p;
      size_t left = 2 * p + 1;
      size_t right = 2 * p + 2;
      if (left < size_ && items_[c].priority > items_[left].priority) c = left;
      if (right < size_ && items_[c].priority > items_[right].priority) c = right;
      if (c == p) break;
      std::swap(items_[p], items_[c]);
      p = c;
    }
    return top;
  }

 private:
  std::array<Entry, kCapacity> items_;
  size_t size_ = 0;
};

}  // namespace sh
