#pragma once
// A panel the back key closes. The back key acts on the newest panel shown that is still open,
// so it never reaches past what the player sees to a control hidden under it.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Node.h"

namespace sh {

class BackClosable : public Component {
 public:
  // What the back key does to this panel (usually what its close or "no" button does).
  std::function<void()> onBack;

  // Open from now on, and newer than every panel shown before.
  void MarkShown();
  // Leaving: the back key no longer reaches it.
  void MarkClosed() { open_ = false; }
  bool IsOpen() const;
  uint64_t ShownAt() const { return shownAt_; }

  // A number that grows with every panel or menu shown, for telling which is on top.
  static uint64_t NextStamp();
  // The newest open panel under `root`, or null.
  static BackClosable* Topmost(Node& root);

 private:
  bool open_ = false;
  uint64_t shownAt_ = 0;
};

}  // namespace sh
