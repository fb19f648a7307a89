// Which attack an enemy makes: its kind's behaviour, or for a mimic the behaviour of
// the ability it shows. Looked up on the unit each time, so nothing goes stale.
#include "enemies/AI.h"
#include "enemies/Behaviors.h"
#include "platform/engine/Log.h"

namespace sh {

namespace {
using UT = Unit::UnitType;
using AB = Unit::AbilityType;

AttackBehavior* BehaviorForAbility(const Node& n, AB ability) {
  switch (ability) {
    case AB::meele:
      return n.GetComponent<StabBehavior>();
    case AB::ranged:
      return n.GetComponent<ShootBehavior>();
    case AB::push:
      return n.GetComponent<RamBehavior>();
    case AB::hook:
      return n.GetComponent<HookBehavior>();
    case AB::teleport:
      return n.GetComponent<TeleportBehavior>();
    case AB::bomb:
      return n.GetComponent<ThrowBombBehavior>();
    case AB::shield:
      break;
  }
  return nullptr;
}

AttackBehavior* BehaviorFor(const Unit& u, AB mimicAbility) {
  const Node& n = *u.node();
  switch (u.unitType) {
    case UT::enemyMelee:
    case UT::enemyBlocker:
      return n.GetComponent<StabBehavior>();
    case UT::enemyArcher:
      return n.GetComponent<ShootBehavior>();
    case UT::enemyRam:
      return n.GetComponent<RamBehavior>();
    case UT::enemyBomb:
      return n.GetComponent<ThrowBombBehavior>();
    case UT::enemyFlying:
      return n.GetComponent<TeleportBehavior>();
    case UT::enemyHook:
      return n.GetComponent<HookBehavior>();
    case UT::enemyLeaper:
      return n.GetComponent<PushBehavior>();
    case UT::enemyObstructor:
      return n.GetComponent<ObstructorBehavior>();
    case UT::enemyMimic:
      return BehaviorForAbility(n, mimicAbility);
    default:
      break;  // the waller and the pieces that are not enemies
  }
  return nullptr;
}
}  // namespace

bool AI::CheckIfUnitCanAttack(bool /*canSetAbility*/) const {
  const AttackBehavior* behavior = BehaviorFor(*unit, nextAbilityType);
  return behavior && behavior->CanAttack();
}

void AI::Attack() {
  unit->isBusy(true);
  AttackBehavior* behavior = BehaviorFor(*unit, nextAbilityType);
  if (!behavior) {
    // The turn waits on the flag: an attack that cannot start must not hold it.
    Log::Error("{0} was asked to attack without a behaviour", unit->node()->name);
    unit->isBusy(false);
    return;
  }
  behavior->Attack();
}

}  // namespace sh
