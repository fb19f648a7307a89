/*
 * Plays a hook throw as two cooperating coroutines. CoHook looks at the target cell and decides
 * the outcome: the thrower flies to what holds fast, or the caught unit is pulled in. It starts
 * CoMoveHookToTarget, which flies the pooled hook out and back, and waits on the two done flags
 * that the flight sets. Those flags and the pointer to the hook object are members, so one
 * component can carry only one throw at a time.
 */
#include "player/HookUnit.h"

#include <numbers>

#include "board/AnimationController.h"
#include "board/EnumNames.h"
#include "board/GameController.h"
#include "board/MoveUnit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "player/DrawRope.h"
#include "player/UIController.h"

namespace sh {

namespace {
using PA = AnimationController::PlayerAnimation;
using EA = AnimationController::EnemyAnimation;
using UT = Unit::UnitType;
using Dir = Unit::MoveDir;

constexpr float kPi = std::numbers::pi_v<float>;

Dir Opposite(Dir d) {
  switch (d) {
    case Dir::up:
      return Dir::down;
    case Dir::down:
      return Dir::up;
    case Dir::left:
      return Dir::right;
    case Dir::right:
      break;
  }
  return Dir::left;
}

bool IsHero(const Unit* u) { return u->unitType == UT::player; }

void HeroPose(Unit* u, PA anim, int frame = 99) {
  if (IsHero(u) && u->animationController) u->animationController->PlayPlayer(anim, frame);
}

// A unit without a tile counts as order 0.
int TileOrder(GameController* gc, const Unit* u) {
  Tile* t = gc->GetTile(u);
  return t ? t->sprite->sortingOrder : 0;
}
}  // namespace

GameController* HookUnit::Board() const { return GC ? GC : GameController::Instance; }

Routine HookUnit::CoHook(Unit::MoveDir dir, int power, Unit* hookingUnit, Tile* targetTile,
                         int pullPower) {
  GameController* gc = Board();
  if (!gc || !hookingUnit) co_return;
  int dx = 0;
  int dy = 0;
  Unit::Step(dir, dx, dy);
  Tile* target = targetTile ? targetTile
                            : gc->TileAt(hookingUnit->x + dx * power, hookingUnit->y + dy * power);
  Unit* caught = target ? target->unit : nullptr;
  // A hook wall holds even with no unit on it. For a blocker canBlock alone decides; isStunned is
  // not asked, unlike in the bash's landing cells.
  const bool holdsFast =
      target &&
      (target->isHookWall || (caught && (caught->unitType == UT::enemyWaller || caught->canBlock)));

  if (holdsFast) {
    // Right next to the thrower there is no room to fly: the turn goes on.
    if (power <= 1 || !hookingUnit->moveUnit) {
      // The tap handler closed the taps before starting this coroutine, so a throw that comes to
      // nothing has to open them again.
      gc->canTap = true;
      co_return;
    }
    HeroPose(hookingUnit, PA::hookThrow);
    StartCoroutine(CoMoveHookToTarget(dir, power, hookingUnit, true));
    // The flag rests at true and is cleared at the start of the flight, so the flight must have
    // begun before this wait first reads it.
    auto arrived = [this] { return moveHookToTargetDone; };
    co_await WaitUntil(arrived);
    if (IsHero(hookingUnit)) {
      Vec3 at = caught ? caught->node()->localPosition
                       : GameController::UnitPosition(target->x, target->y);
      gc->AddChainMeter(false, at);
    }
    hookingUnit->isFlying = true;
    // The thrower stops one cell short of what it hooked: with the target 4 cells away it is sent
    // 3.
    hookingUnit->moveUnit->Move(dir, power - 1, 99);
    // Without a hook wall, holdsFast guarantees a caught unit, so the wall test has to come first:
    // behind it caught may be null.
    const bool wall = target->isHookWall || caught->unitType == UT::enemyWaller;
    if (wall && gc->uiController) gc->uiController->UpdateUI();
    co_return;
  }

  if (!caught || !caught->moveUnit) {
    gc->canTap = true;
    co_return;
  }

  HeroPose(hookingUnit, PA::hookThrow);
  const bool windsUp =
      !IsHero(hookingUnit) && hookingUnit->SWF &&
      (hookingUnit->unitType == UT::enemyMimic || hookingUnit->unitType == UT::enemyHook);
  // These enemies wind up first: the sound comes after 0.2 s and the hook leaves after 0.41 s. The
  // hero's throw sound is played by the tap handler instead.
  if (windsUp) {
    if (hookingUnit->animationController) hookingUnit->animationController->PlayEnemy(EA::attack);
    co_await Wait(0.2);
    Engine::Instance().audio().Play("hookThrow");
    co_await Wait(0.21);
  }
  StartCoroutine(CoMoveHookToTarget(dir, power, hookingUnit, false));
  auto arrived = [this] { return moveHookToTargetDone; };
  co_await WaitUntil(arrived);
  // The flight took time, so the target cell is checked again: the unit must still stand there
  // before it is pulled.
  if (!caught->moveUnit || target->unit != caught) {
    // What the hook flew at went off the board on the way (a bomb that blew): it comes back
    // empty.
    auto back = [this] { return moveHookToOwnerDone; };
    co_await WaitUntil(back);
    hookingUnit->isBusy(false);
    HeroPose(hookingUnit, PA::hook, 25);
    co_return;
  }
  if (IsHero(hookingUnit)) gc->AddChainMeter(false, caught->node()->localPosition);

  // Marked busy before the move starts, because the wait below takes a cleared busy flag as the
  // end of the pull.
  caught->isBusy(true);
  caught->hookedBy = hookingUnit;
  // Lets the pulled unit pass through the thrower's cell and slide on behind; taken back once the
  // pull is over.
  hookingUnit->isPassable = true;
  // With the thrower at x 3 and the caught unit at x 6, a pull of 2 to the left brings it to x 4.
  caught->moveUnit->Move(Opposite(dir), pullPower, 99);
  // The pull and the hook's return can end in either order, so both are awaited.
  auto done = [this, caught] { return !caught->isBusy() && moveHookToOwnerDone; };
  co_await WaitUntil(done);
  // Cleared only if this throw still holds the unit, so that another hook's claim stays.
  if (caught->hookedBy == hookingUnit) caught->hookedBy = nullptr;
  hookingUnit->isPassable = false;
  hookingUnit->isBusy(false);
  if (IsHero(hookingUnit))
    HeroPose(hookingUnit, PA::hook, 25);
  else if (hookingUnit->SWF && hookingUnit->animationController)
    hookingUnit->animationController->PlayEnemy(EA::idle);
}

Routine HookUnit::CoMoveHookToTarget(Unit::MoveDir dir, int power, Unit* hookingUnit,
                                     bool moveByHook) {
  GameController* gc = Board();
  if (!gc || !hookingUnit) co_return;
  Engine& engine = Engine::Instance();
  moveHookToTargetDone = false;
  Node* hookNode = engine.pool.Spawn("Hook", gc->unitAnchor);
  // Remembered so that OnRemoved can return the hook to the pool if the thrower goes mid-flight.
  hookObject_ = hookNode;
  auto* rope = hookNode->GetComponent<DrawRope>();
  if (!rope) {
    Log::Error("The \"Hook\" object has no rope");
    // Both flags are set even on failure; otherwise CoHook would wait forever.
    moveHookToTargetDone = true;
    moveHookToOwnerDone = true;
    engine.pool.Despawn(hookNode);
    hookObject_ = nullptr;
    co_return;
  }
  rope->hook->sortingOrder = TileOrder(gc, hookingUnit) + 3;
  rope->hook->spriteName = IsHero(hookingUnit) ? "hook" : "hookEnemy";
  hookNode->localRotation = 0.0f;

  int dx = 0;
  int dy = 0;
  Unit::Step(dir, dx, dy);
  int hx = hookingUnit->x + dx;
  int hy = hookingUnit->y + dy;
  // The hook appears one cell in front of the thrower, which leaves power - 1 steps: for power 4,
  // three steps of 0.2 s.
  int count = power - 1;
  const bool up = dir == Dir::up;
  // Thrown upwards, the hook keeps an order just above the thrower's own tile rather than taking
  // it from the cells it crosses.
  auto drawUpAbove = [&] {
    if (up) rope->hook->sortingOrder = TileOrder(gc, hookingUnit) + 1;
  };
  // Unrotated, the hook flies left with its rope along positive x, back to the thrower. The other
  // directions turn the whole object, rope included.
  switch (dir) {
    case Dir::up:
      hookNode->localRotation = -kPi / 2.0f;
      break;
    case Dir::down:
      hookNode->localRotation = kPi / 2.0f;
      break;
    case Dir::left:
      break;
    case Dir::right:
      hookNode->localRotation = kPi;
      break;
  }
  rope->rope->flipX = dir == Dir::up || dir == Dir::right;
  hookNode->localPosition = GameController::UnitPosition(hx, hy);
  rope->Begin(hookingUnit, std::string(Name(dir)));

  // The next cell is tested before the step, so the hook stops at the board's edge and the grid
  // lookup below stays in range.
  while (count > 0 && GameController::InBounds(hx + dx, hy + dy)) {
    hx += dx;
    hy += dy;
    engine.tweens.MoveLocal(hookNode, GameController::UnitPosition(hx, hy), 0.2f, Ease::InOutSine);
    engine.audio().Play("flyingMove");
    engine.audio().Play("debris");
    if (!up) rope->hook->sortingOrder = gc->grid[hx][hy]->sprite->sortingOrder + 3;
    --count;
    co_await Wait(0.2);
    drawUpAbove();
  }

  // Both flags change without a wait between them, so whoever the arrival wakes already finds the
  // return pending.
  moveHookToTargetDone = true;
  moveHookToOwnerDone = false;
  engine.audio().Play("hookImpact");
  count = power;
  while (count > 0) {
    hx -= dx;
    hy -= dy;
    // The thrower's cell is read anew at each step, as the thrower may be flying towards the hook.
    // If it stands still, power 4 gives three steps back.
    if (hx == hookingUnit->x && hy == hookingUnit->y) break;
    // When the thrower flies to the hook, the head stays where it struck and the loop only lets
    // the time pass.
    if (!moveByHook && GameController::InBounds(hx, hy))
      engine.tweens.MoveLocal(hookNode, GameController::UnitPosition(hx, hy), 0.2f,
                              Ease::InOutSine);
    --count;
    co_await Wait(0.2);
    drawUpAbove();
  }

  // Ends the rope's drawing loop before the object goes back to the pool.
  rope->canDraw = false;
  moveHookToOwnerDone = true;
  engine.pool.Despawn(hookNode);
  hookObject_ = nullptr;
}

void HookUnit::OnRemoved() {
  // A thrower taken off the board mid-throw must not leave its hook hanging.
  if (hookObject_) Engine::Instance().pool.Despawn(hookObject_);
  hookObject_ = nullptr;
}

}  // namespace sh
