/*
 * Numbers panels as they are shown, so that a walk over the node tree can pick the one shown last.
 */
#include "world/BackClosable.h"

namespace sh {

namespace {
thread_local uint64_t stampCounter = 0;  // per thread, with the panels it orders
}  // namespace

void BackClosable::MarkShown() {
  open_ = true;
  shownAt_ = NextStamp();
}

// A panel marked open does not count while its node or a parent is inactive.
bool BackClosable::IsOpen() const { return open_ && node()->ActiveInHierarchy(); }

uint64_t BackClosable::NextStamp() { return ++stampCounter; }

BackClosable* BackClosable::Topmost(Node& root) {
  std::vector<BackClosable*> panels;
  root.GetComponentsInChildren(panels);
  BackClosable* top = nullptr;
  for (BackClosable* panel : panels)
    if (panel->IsOpen() && (!top || panel->ShownAt() > top->ShownAt())) top = panel;
  return top;
}

}  // namespace sh
