#pragma once
// The information bubble a tap on an enemy opens. While it is open the board
// ignores taps; the bubble itself belongs to the lesson's bubble machinery.

#include "platform/Node.h"

namespace sh {

class Unit;
class GameController;

class TooltipController : public TransientComponent {
 public:
  Unit* unit = nullptr;

  // Open, and the board that opened it still exists.
  static bool IsTapInfoOpen();
  static void SetTapInfoOpen(bool open, const GameController* openedBy);

 private:
  static bool isTapInfoOpen_;
  static const GameController* tapInfoOpenedBy_;
};

}  // namespace sh
