#include "player/TooltipController.h"

#include "board/GameController.h"

namespace sh {

bool TooltipController::isTapInfoOpen_ = false;
const GameController* TooltipController::tapInfoOpenedBy_ = nullptr;

bool TooltipController::IsTapInfoOpen() {
  // A board that closed while its bubble was up must not block the next board's taps.
  return isTapInfoOpen_ && tapInfoOpenedBy_ && tapInfoOpenedBy_ == GameController::Instance;
}

void TooltipController::SetTapInfoOpen(bool open, const GameController* openedBy) {
  isTapInfoOpen_ = open;
  tapInfoOpenedBy_ = open ? openedBy : nullptr;
}

}  // namespace sh
