#pragma once
// A piece on the board: the hero, an enemy, the lying shield, a bomb or a barrel.
// A pooled scene object ("Unit"); role components are attached at set-up and
// removed when it returns to the pool.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/assets/AnimationClip.h"
#include "platform/engine/Node.h"
#include "platform/engine/SpriteRenderer.h"

namespace sh {

class MoveUnit;
class StunUnit;
class PushUnit;
class HookUnit;
class AnimationController;

class Unit final : public Component {
 public:
  // Stored in saved boards by value: never renumber.
  enum class UnitType : int32_t {
    player = 0,
    enemyMelee = 1,
    enemyArcher = 2,
    enemyRam = 3,
    enemyBomb = 4,
    enemyFlying = 5,
    enemyHook = 6,
    enemyBlocker = 7,
    enemyMimic = 8,
    shield = 9,
    bomb = 10,
    enemyLeaper = 11,
    enemyWaller = 12,
    enemyObstructor = 13,
    barell = 14
  };
  enum class AbilityType : int32_t {
    meele = 0,
    ranged = 1,
    push = 2,
    hook = 3,
    teleport = 4,
    bomb = 5,
    shield = 6
  };
  enum class MoveDir : int32_t { up = 0, down = 1, left = 2, right = 3 };
  enum class DeathType : int32_t { lava = 0, spike = 1, bomb = 2, melee = 3, ranged = 4 };

  SpriteRenderer* sprite = nullptr;
  int32_t x = 0;
  int32_t y = 0;
  int32_t ID = 0;
  std::string turnDir = "right";
  std::vector<AbilityType> abilityTypes;
  UnitType unitType = UnitType::player;
  MoveDir moveDir = MoveDir::up;
  DeathType deathType = DeathType::lava;

  bool isFlying = false;
  bool canFly = false;
  bool isStunned = false;
  bool isHooked = false;
  Unit* hookedBy = nullptr;
  bool hasShield = false;
  bool isDashing = false;
  bool isPassable = false;
  bool waitingFoResponse = false;
  bool canBePushed = false;
  bool canBePassed = false;
  bool canBeStunned = true;
  bool canThrowBomb = false;
  bool canThink = false;
  bool isObstacle = true;
  bool canBlock = false;
  bool canCrackAfterLeap = false;
  bool isDead = false;
  bool isDying = false;
  bool canAct = false;
  bool isEnemy = false;

  MoveUnit* moveUnit = nullptr;
  StunUnit* stunUnit = nullptr;
  PushUnit* pushUnit = nullptr;
  HookUnit* hookUnit = nullptr;
  AnimationController* animationController = nullptr;
  AnimationClip* SWF = nullptr;
  Unit* bombThrown = nullptr;
  Node* bombBurnParticle = nullptr;

  bool isBusy() const { return isBusy_; }
  void isBusy(bool value);

  static std::unique_ptr<Node> CreatePrefab();

  void Turn(const std::string& dir);
  void MoveTolayer(int x, int y);
  // Attaches a pooled animation clip by name at the unit's centre, scale 1.
  AnimationClip* AttachClip(const std::string& clipName);
  // Every renderer of the unit (sprite and clip) draws at `order`.
  void SetDrawOrder(int order);

  void OnSpawned() override;
  void OnDespawned() override;

  // Step offset of a direction: up is y - 1.
  static void Step(MoveDir dir, int& dx, int& dy);

 private:
  void ResetToDefaults();
  bool isBusy_ = false;
};

}  // namespace sh
