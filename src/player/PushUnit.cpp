#include "player/PushUnit.h"

#include "board/AnimationController.h"
#include "board/EnumNames.h"
#include "board/GameController.h"
#include "board/MoveHelpers.h"
#include "board/MoveUnit.h"
#include "board/SpikeWall.h"
#include "platform/engine/Engine.h"

namespace sh {

namespace {
using UT = Unit::UnitType;

bool IsBlocker(const Unit* u) { return u->canBlock && !u->isStunned; }

// The wall face a unit pushed in `dir` would run into carries spikes.
bool SpikedFaceAhead(const Tile* wall, Unit::MoveDir dir) {
  if (!wall || wall->type != Tile::Type::wall) return false;
  const auto* spikes = wall->node()->GetComponent<SpikeWall>();
  return spikes && spikes->HasSpikes(Opposite(dir));
}

void Answer(Unit* asker, bool yes) {
  asker->canBePushed = yes;
  asker->waitingFoResponse = false;
}
}  // namespace

Routine PushUnit::CoCheckIfUnitIsPushable(Unit::MoveDir pushDir, Unit* unitWhoShouldBePushed,
                                          Unit* pushingUnit, Unit* unitWhoAsked) {
  GameController& gc = GC ? *GC : *GameController::Instance;
  Unit* q = unitWhoShouldBePushed;
  PushUnit* asker = unitWhoAsked->pushUnit;
  int dx = 0;
  int dy = 0;
  Unit::Step(pushDir, dx, dy);
  Tile* behind = gc.TileAt(q->x + dx, q->y + dy);

  // A blocker holds even at the board's edge, and the unit in front of it takes the charge.
  if (IsBlocker(q)) {
    if (asker) {
      asker->lastUnitInPushChain = q;
      asker->lastUnitBeforeBlocker = pushingUnit;
    }
    q->isBusy(false);
    Answer(unitWhoAsked, false);
  } else if (!behind) {
    if (asker) asker->lastUnitInPushChain = q;
    q->isBusy(false);
    Answer(unitWhoAsked, false);
  } else if (Unit* r = behind->unit) {
    if (q->unitType == UT::shield && r->unitType == UT::player) {
      Answer(unitWhoAsked, true);  // the shield slides into the hero's hands
    } else if (r->pushUnit) {
      r->pushUnit->StartCoroutine(
          r->pushUnit->CoCheckIfUnitIsPushable(pushDir, r, q, unitWhoAsked));
    } else {
      if (asker) asker->lastUnitInPushChain = q;
      Answer(unitWhoAsked, false);
    }
  } else if (behind->type != Tile::Type::wall || SpikedFaceAhead(behind, pushDir)) {
    Answer(unitWhoAsked, true);
  } else {
    if (asker) asker->lastUnitInPushChain = q;
    Answer(unitWhoAsked, false);
  }
  co_return;
}

Routine PushUnit::CoPushUnit(Unit::MoveDir dir, Unit* pushingUnit, Unit* unitToPush, int pushPower,
                             int startingPower) {
  GameController& gc = GC ? *GC : *GameController::Instance;
  Engine& engine = Engine::Instance();
  Unit* p = pushingUnit;
  Unit* u = unitToPush;
  const bool shieldPushes = p->unitType == UT::shield;
  // Once another push or pull moves the pusher on, that movement owns its busy flag.
  const uint32_t pushersMove = p->moveUnit ? p->moveUnit->movementsStarted : 0;
  auto takenOver = [p, pushersMove] {
    return !p->moveUnit || p->moveUnit->movementsStarted != pushersMove;
  };

  if (shieldPushes) {
    engine.audio().Play("shieldImpact");
    if (u->unitType == UT::barell) u->isBusy(true);
    if (!u->isStunned) RequestStun(u, true);
    gc.AddChainMeter(false, u->node()->localPosition);
    if (u->unitType == UT::barell) {
      auto barrelDone = [u] { return !u->isBusy(); };
      co_await WaitUntil(barrelDone);
    }
  }

  if (p->unitType == UT::player && p->hasShield) {
    engine.audio().Play("shieldImpact");
    if (p->animationController)
      p->animationController->PlayPlayer(AnimationController::PlayerAnimation::shield, 21);
  } else {
    engine.audio().Play("pushImpact");
  }
  gc.Shake(10.0f, 0.2f);

  // A refusal writes the far end of the line here; an old answer must not be read again.
  lastUnitInPushChain = nullptr;
  lastUnitBeforeBlocker = nullptr;
  p->waitingFoResponse = true;
  p->canBePushed = false;
  if (!u->isDead && u->pushUnit) {
    u->pushUnit->StartCoroutine(u->pushUnit->CoCheckIfUnitIsPushable(dir, u, p, p));
    auto waiting = [p] { return p->waitingFoResponse; };
    co_await WaitWhile(waiting);
  } else {
    p->waitingFoResponse = false;  // a dead unit does not give way
  }

  if (p->canBePushed && !p->isDashing) {
    if (p->unitType == UT::player) gc.AddChainMeter(false, u->node()->localPosition);
    gc.StartCoroutine(gc.CoShake(8.0f, 0.2f));
    if (shieldPushes && !u->isStunned) RequestStun(u, true);

    Tile* from = gc.GetTile(u);
    int dx = 0;
    int dy = 0;
    Unit::Step(dir, dx, dy);
    const Tile* behind = from ? gc.TileAt(from->x + dx, from->y + dy) : nullptr;
    const bool bombOnSpikes = u->unitType == UT::bomb && SpikedFaceAhead(behind, dir);
    gc.Report(BoardEvent{.kind = BoardEvent::Kind::push,
                         .unitId = p->ID,
                         .otherId = u->ID,
                         .value = pushPower,
                         .text = std::string(Name(dir))});
    // A unit already sinking (a flyer the shield grounded over lava) stays to drown.
    if (!u->isDying && !u->isDead && u->moveUnit) {
      u->isBusy(true);
      u->moveUnit->Move(dir, pushPower, 99);
    }
    if (shieldPushes) {
      p->isFlying = false;
      p->sprite->spriteName = "shield";
    }
    if (bombOnSpikes) {
      auto blown = [u] { return !u->isBusy(); };
      co_await WaitUntil(blown);
    }
    // The blast (or anything the push set off) may have taken the pusher with it.
    if (!engine.pool.IsSpawned(p->node()) || p->isDead || p->isDying) co_return;

    // Follow into the freed square, unless someone else (a passed hooker) took it.
    if (from && !from->unit) {
      gc.MoveUnitToTile(p, from->x, from->y);
      if (from->type == Tile::Type::lava && !p->isFlying) {
        RequestKill(gc, p, Unit::DeathType::lava);
        co_return;
      }
    } else if (StandsOnLava(gc, p) && !p->isFlying) {
      RequestKill(gc, p, Unit::DeathType::lava);
      co_return;
    }
    waitingOn_ = u;
    auto pushedDone = [u, p, takenOver] { return !u->isBusy() || takenOver() || WaitsOn(u, p); };
    co_await WaitUntil(pushedDone);
    Release(p, u, takenOver());
    co_return;
  }

  if (shieldPushes) {
    p->isFlying = false;
    p->sprite->spriteName = "shield";
    if (!u->isStunned && !u->isDead) RequestStun(u, true);
  }
  if (!IsBlocker(u)) {
    // Only a charge (the pusher ran at least one square) stuns the crushed unit.
    bool charge = pushPower != startingPower;
    if (p->unitType == UT::player) {
      charge = charge && !u->isStunned && p->hasShield;
      if (charge) gc.AddChainMeter(false, p->node()->localPosition);
    }
    if (charge) StunCrushedUnit();
  } else {
    RequestStun(p, true);  // bounced off a raised shield
  }

  if (!u->isDead && StandsOnLava(gc, u) && !u->isFlying) {
    RequestKill(gc, u, Unit::DeathType::lava);
  } else if (StandsOnLava(gc, p) && !p->isFlying) {
    RequestKill(gc, p, Unit::DeathType::lava);
    co_return;
  }
  waitingOn_ = u;
  auto settling = [this, u, p, takenOver] {
    return IsStillBusy(u, p) && !takenOver() && !WaitsOn(u, p);
  };
  co_await WaitWhile(settling);
  Release(p, u, takenOver());
}

void PushUnit::StunCrushedUnit() {
  Unit* last = lastUnitInPushChain;
  if (!last || last->isDead) return;
  if (!last->canBlock) {
    RequestStun(last, true);
  } else if (!last->isStunned) {
    // A raised shield holds: the unit pressed against it takes the blow.
    Unit* before = lastUnitBeforeBlocker;
    if (before && !before->isDead) RequestStun(before, true);
  }
}

void PushUnit::Release(Unit* pusher, const Unit* waitedOn, bool takenOver) {
  if (waitingOn_ == waitedOn) waitingOn_ = nullptr;
  if (takenOver || pusher->isDying || pusher->isDead) return;
  pusher->isBusy(false);
}

bool PushUnit::WaitsOn(const Unit* waiter, const Unit* target) {
  // A rune can turn a pushed unit back into the line that pushed it; two pushers
  // waiting on each other would hold the turn forever, so a wait that closes a
  // circle is given up.
  constexpr int kLongestLine = GameController::gridWidth * GameController::gridHeight;
  for (int hops = 0; waiter && hops < kLongestLine; ++hops) {
    const PushUnit* push = waiter->pushUnit;
    if (!push || !push->waitingOn_) return false;
    if (push->waitingOn_ == target) return true;
    waiter = push->waitingOn_;
  }
  return false;
}

bool PushUnit::IsStillBusy(const Unit* unitToPush, const Unit* pushingUnit) const {
  return unitToPush->isBusy() && unitToPush != pushingUnit->hookedBy;
}

}  // namespace sh
