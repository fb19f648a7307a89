#pragma once
// The information bubble a tap on an enemy opens, in every mode but the lesson.
// While it is open the board ignores taps; the next press closes it.

#include <optional>
#include <string_view>

#include "board/Unit.h"
#include "platform/engine/Node.h"
#include "platform/engine/Routine.h"

namespace sh {

class GameController;

class TooltipController final : public TransientComponent {
 public:
  Unit* unit = nullptr;

  // The name behind "help." + name + ".desc"; none for units without information.
  static std::optional<std::string_view> InfoName(Unit::UnitType type);

  // A tap on this unit: opens its information when the board allows it. True when opened.
  bool OnTap();

  // Open, and the board that opened it still exists.
  static bool IsTapInfoOpen();
  static void SetTapInfoOpen(bool open, const GameController* openedBy);
  // The board is going away: information it opened closes with it.
  static void ForgetBoard(const GameController* board);

 private:
  static Routine CoCloseOnNextPress(GameController* gc);

  static thread_local bool isTapInfoOpen_;
  static thread_local const GameController* tapInfoOpenedBy_;
};

}  // namespace sh
