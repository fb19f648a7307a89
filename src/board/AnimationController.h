#pragma once
// Selects the named poses of an animated unit's clip, and shows a mimic's
// active ability.

#include <cstdint>
#include <string_view>

#include "board/Unit.h"
#include "platform/engine/Node.h"
#include "platform/engine/Routine.h"

namespace sh {

class AnimationController : public TransientComponent {
 public:
  enum class PlayerAnimation : int32_t {
    idle = 0,
    hook = 1,
    hookActive = 2,
    hookIdle = 3,
    hookInactive = 4,
    hookThrow = 5,
    shield = 6,
    shieldActive = 7,
    shieldIdle = 8,
    shieldInactive = 9,
    shieldThrow = 10,
    shieldBash = 11,
    leap = 12,
    leapUp = 13,
    leapDown = 14,
    stun = 15,
    exit = 16
  };
  enum class EnemyAnimation : int32_t {
    idle = 0,
    attack = 1,
    stun = 2,
    idleStun = 3,
    leapStunUp = 4,
    leapStunDown = 5,
    stunStun = 6,
    leapUp = 7,
    leapDown = 8
  };

  Unit* unit = nullptr;
  Unit::AbilityType currentActiveAbility = Unit::AbilityType::meele;

  Routine CoChangePlayerAnimation(PlayerAnimation anim, int frame);
  Routine CoChangeEnemyAnimation(EnemyAnimation anim, int frame);
  void SetupMimicAbility();
  void UpdateMimicAbility(Unit::AbilityType activeAbilityType);

  // Starts a pose as a routine of this component (the usual way to ask for one).
  void PlayPlayer(PlayerAnimation anim, int frame = 99);
  void PlayEnemy(EnemyAnimation anim, int frame = 99);

 private:
  Unit* Owner();
  // The pose routine started last; a new pose stops it so that its delayed
  // follow-on pose cannot override the newer one.
  RoutineRef currentPose_;
};

// The enumerator's name, which is also the art's sequence name.
std::string_view Name(AnimationController::PlayerAnimation v);
std::string_view Name(AnimationController::EnemyAnimation v);

}  // namespace sh
