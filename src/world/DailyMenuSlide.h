#pragma once
// How the daily challenge's three menus come and go: in from (0, 3000) to the screen's centre,
// a burst of menu particles, out again and destroyed.

#include <functional>

#include "platform/engine/Ease.h"
#include "platform/engine/Node.h"
#include "platform/engine/Routine.h"

namespace sh {

inline constexpr float kDailyMenuStartY = 3000.0f;

// "menuAppear", 0.3 s quad-in to the centre, then the particles (sorting order 101).
Routine CoSlideDailyMenuIn(Node* menu);
// Tweens to (0, y) and destroys the menu `destroyAfter` seconds from now; `gone` runs then.
// Run it on an owner that outlives the menu.
Routine CoSlideDailyMenuOut(Node* menu, float y, float duration, Ease ease, double destroyAfter,
                            std::function<void()> gone);

}  // namespace sh
