#pragma once
// Draw-order counter of one board: every object that must stand above what
// was spawned before it takes the next value.

#include "platform/engine/Node.h"

namespace sh {

class LayerManager : public Component {
 public:
  // The lesson's notes stand this far above the board's counter; a modal panel (the pause
  // menu) stands above them.
  static constexpr int kNotesAbove = 300;
  static constexpr int kModalAbove = 600;

  int highestLayer = 5;

  int GetNextHighestSortingLayer() {
    highestLayer += 5;
    return highestLayer;
  }
  void ResetSortingLayers() { highestLayer = 5; }
};

}  // namespace sh
