#include "enemies/HookBehavior.h"

#include "enemies/AttackSteps.h"
#include "platform/engine/Log.h"
#include "player/HookUnit.h"

namespace sh {

bool HookBehavior::CheckIfCanHookPlayer() const {
  return LookForHero(*gc, *unit, LineRule::hook).has_value();
}

void HookBehavior::Attack() {
  auto seen = LookForHero(*gc, *unit, LineRule::hook);
  if (!seen) {
    unit->isBusy(false);
    return;
  }
  StartCoroutine(CoHookTarget(seen->dir));
}

Routine HookBehavior::CoHookTarget(Unit::MoveDir hookDir) {
  FaceAlong(*unit, hookDir, false);
  Unit* hero = gc->player;
  int power = 0;
  for (int d = 1;; ++d) {
    Tile* t = CellAhead(*gc, *unit, hookDir, d);
    if (!t) break;
    t->ToggleSelectionSprite(true, true, Tile::SelectionType::hook);
    if (t->unit == hero) {
      power = d;
      break;
    }
  }
  co_await Wait(0.5);
  ClearHighlights(*gc);
  unit->isBusy(true);
  HookUnit* hook = hero ? hero->hookUnit : nullptr;
  if (!hook || power == 0) {
    unit->isBusy(false);
    co_return;
  }
  // The hook runs on the hero, so that it finishes its pull whatever happens to the satyr.
  RoutineRef throwing =
      hook->StartCoroutine(hook->CoHook(hookDir, power, unit, nullptr, kPullPower));
  auto done = [throwing] { return !Scheduler::Current().IsRunning(throwing); };
  co_await WaitUntil(done);
  // The hook clears the flag when its pull is over; a throw that found nothing to pull does not.
  if (unit->isBusy()) {
    Log::Warning("{0}: the hook ended without a pull", unit->node()->name);
    unit->isBusy(false);
  }
}

}  // namespace sh
