#pragma once
// The path search's binary min-heap. Ties are settled only by the sift moves
// below, so the order cells leave it in (and with it every path) is fixed.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "enemies/Location.h"

namespace sh {

class PathHeap {
 public:
  struct Entry {
    Location cell;
    int32_t priority = 0;
  };

  bool Empty() const { return items_.empty(); }
  size_t Size() const { return items_.size(); }
  void Clear() { items_.clear(); }

  // Appends, then rises only past parents of strictly greater priority.
  void Push(Location cell, int32_t priority) {
    items_.push_back(Entry{cell, priority});
    size_t i = items_.size() - 1;
    while (i > 0 && items_[i].priority < items_[(i - 1) / 2].priority) {
      std::swap(items_[i], items_[(i - 1) / 2]);
      i = (i - 1) / 2;
    }
  }

  // Takes the top; the last entry moves up and sinks below strictly smaller children, the left
  // child first. Must not be called on an empty heap.
  Location Pop() {
    Location top = items_.front().cell;
    items_.front() = items_.back();
    items_.pop_back();
    size_t p = 0;
    for (;;) {
      size_t c = p;
      size_t left = 2 * p + 1;
      size_t right = 2 * p + 2;
      if (left < items_.size() && items_[c].priority > items_[left].priority) c = left;
      if (right < items_.size() && items_[c].priority > items_[right].priority) c = right;
      if (c == p) break;
      std::swap(items_[p], items_[c]);
      p = c;
    }
    return top;
  }

 private:
  std::vector<Entry> items_;
};

}  // namespace sh
