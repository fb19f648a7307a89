#pragma once
// The platform's activity indicator (large style): a spinner drawn above everything while the
// game waits on the network. Start and Stop may be called any number of times; Stop wins.

#include "platform/engine/Node.h"

namespace sh {

class ActivityIndicator {
 public:
  // Sorting order: above every menu and the loading overlay.
  static constexpr int kSortingOrder = 900;

  static void Start();
  static void Stop();
  static bool Spinning();
  // The spinner's node while it spins, else null.
  static Node* Spinner();
};

}  // namespace sh
