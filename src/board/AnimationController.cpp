/*
 * Chooses which sequence and frame a unit's clip tree shows, for player poses, enemy poses and the
 * ability parts of a mimic. PlayPlayer and PlayEnemy replace the coroutine held in currentPose_;
 * the coroutine turns the pose into a clip name through the tables and writes it to the parts. The
 * mimic methods set the ability parts and then go back to idle through PlayEnemy. They share
 * currentActiveAbility with the enemy attack pose, which reads it to pick the weapon shown. Art
 * changes are skipped when the unit has no SWF.
 */
#include "board/AnimationController.h"

#include <array>
#include <string>
#include <vector>

#include "board/EnumNames.h"
#include "enemies/AI.h"
#include "platform/engine/Engine.h"

namespace sh {

namespace {

using PA = AnimationController::PlayerAnimation;
using EA = AnimationController::EnemyAnimation;
using Ability = Unit::AbilityType;

// Indexed by enumerator value, so the order must match PlayerAnimation. Each name is also the stem
// of a child clip: "hookIdle" plays in "hookIdle_clip".
constexpr std::array<std::string_view, 17> kPlayerAnimations{
    "idle",   "hook",         "hookActive", "hookIdle",       "hookInactive", "hookThrow",
    "shield", "shieldActive", "shieldIdle", "shieldInactive", "shieldThrow",  "shieldBash",
    "leap",   "leapUp",       "leapDown",   "stun",           "exit"};
constexpr std::array<std::string_view, 9> kEnemyAnimations{"idle",     "attack",     "stun",
                                                           "idleStun", "leapStunUp", "leapStunDown",
                                                           "stunStun", "leapUp",     "leapDown"};

// A value past the table gives an empty name. A negative one becomes a huge size_t and takes the
// same way out.
template <size_t N, class E>
std::string_view Lookup(const std::array<std::string_view, N>& names, E v) {
  auto i = static_cast<size_t>(v);
  return i < N ? names[i] : std::string_view{};
}

// 99 stands for the first frame; other values pass through unchanged.
int StartFrame(int frame) { return frame == 99 ? 1 : frame; }

// These abilities are shown by name on the weapon parts. push and teleport show on the head
// instead, and shield has its own part.
bool IsWeapon(Ability a) {
  return a == Ability::meele || a == Ability::ranged || a == Ability::hook || a == Ability::bomb;
}

bool IsHeadAbility(Ability a) { return a == Ability::push || a == Ability::teleport; }

// The art may hold a named part several times; without art the first one is created.
std::vector<ClipPart*> PartsNamed(ClipPart& scope, std::string_view name) {
  std::vector<ClipPart*> parts;
  scope.FindAll(name, parts);
  // Keeps the result from being empty, so the chosen sequence is stored even where no art was
  // loaded.
  if (parts.empty()) parts.push_back(&scope.Child(name));
  return parts;
}

void ShowSequence(ClipPart& scope, std::string_view name, std::string_view sequence) {
  for (ClipPart* part : PartsNamed(scope, name)) part->sequence = std::string(sequence);
}

// What the hand without the active item holds; empty when the pose leaves it as it is.
std::string_view EquipFor(PA anim, bool hasShield) {
  // The range tests need shield to shieldBash, and hook to hookThrow, to stay contiguous in the
  // enum. For example, shieldThrow gives "hook", hookIdle without a shield gives "empty", and leap
  // with one gives "hookandshield".
  const auto v = static_cast<int32_t>(anim);
  if (v >= static_cast<int32_t>(PA::shield) && v <= static_cast<int32_t>(PA::shieldBash))
    return "hook";
  if (v >= static_cast<int32_t>(PA::hook) && v <= static_cast<int32_t>(PA::hookThrow))
    return hasShield ? "shield" : "empty";
  if (anim == PA::exit) return {};
  return hasShield ? "hookandshield" : "hook";
}

// Draws from the engine's shared random, so adding or removing a call shifts the draws that
// follow.
int RandomIdleFrame() { return Engine::Instance().random.Range(1, 20); }

}  // namespace

std::string_view Name(AnimationController::PlayerAnimation v) {
  return Lookup(kPlayerAnimations, v);
}
std::string_view Name(AnimationController::EnemyAnimation v) { return Lookup(kEnemyAnimations, v); }

// Looks the unit up on first use and remembers it. The result can be null, so callers test it.
Unit* AnimationController::Owner() {
  if (!unit && node()) unit = node()->GetComponent<Unit>();
  return unit;
}

// Applies the pose at once, then, for the poses that raise or end a hook or shield, waits and
// moves on to the matching idle. Idle poses match neither branch, so the chain ends there. The
// idle is awaited rather than started with PlayPlayer, which would stop the very routine that is
// running.
Routine AnimationController::CoChangePlayerAnimation(PlayerAnimation anim, int frame) {
  Unit* u = Owner();
  if (!u || !u->SWF) co_return;
  const std::string name(Name(anim));
  ClipPart& animClip = u->SWF->root.Child("_ANIM_clip");
  animClip.sequence = name;
  ClipPart& pose = animClip.Child(name + "_clip");
  pose.GotoAndPlay(StartFrame(frame));
  if (std::string_view equip = EquipFor(anim, u->hasShield); !equip.empty())
    ShowSequence(pose, "equip_clip", equip);

  if (anim == PA::hook || anim == PA::hookInactive) {
    co_await Wait(0.5);
    Routine next = CoChangePlayerAnimation(PA::hookIdle, 99);
    co_await std::move(next);
  } else if (anim == PA::shield || anim == PA::shieldInactive) {
    co_await Wait(0.4);
    Routine next = CoChangePlayerAnimation(PA::shieldIdle, 99);
    co_await std::move(next);
  }
}

Routine AnimationController::CoChangeEnemyAnimation(EnemyAnimation anim, int frame) {
  Unit* u = Owner();
  if (!u || !u->SWF) co_return;
  const bool mimic = u->unitType == Unit::UnitType::enemyMimic;
  std::string name(Name(anim));
  // A flying mimic has its own set of clips: "attack" becomes "attackFlying", played in
  // "attackFlying_clip".
  if (mimic && u->canFly) name += "Flying";
  ClipPart& animClip = u->SWF->root.Child("anim_clip");
  animClip.sequence = name;
  ClipPart& pose = animClip.Child(name + "_clip");
  pose.GotoAndPlay(StartFrame(frame));
  if (mimic && anim == EA::attack && IsWeapon(currentActiveAbility))
    ShowSequence(pose, "activeAbility_clip", sh::Name(currentActiveAbility));
  co_return;
}

void AnimationController::PlayPlayer(PlayerAnimation anim, int frame) {
  // Stopping first matters: a hook pose still in its 0.5 second wait would otherwise switch a
  // newer leap pose to hookIdle.
  StopCoroutine(currentPose_);
  currentPose_ = StartCoroutine(CoChangePlayerAnimation(anim, frame));
}

void AnimationController::PlayEnemy(EnemyAnimation anim, int frame) {
  StopCoroutine(currentPose_);
  currentPose_ = StartCoroutine(CoChangeEnemyAnimation(anim, frame));
}

// Sets the mimic's fixed parts and picks its first active ability. The pick and the hand-over to
// AI happen even without art.
void AnimationController::SetupMimicAbility() {
  Unit* u = Owner();
  if (!u) return;
  const std::vector<Ability>& abilities = u->abilityTypes;
  if (u->SWF) {
    ClipPart& root = u->SWF->root;
    ShowSequence(root, "flyingAbility_clip", u->canFly ? "flying" : "normal");
    bool hasShield = false;
    for (Ability a : abilities) hasShield = hasShield || a == Ability::shield;
    ShowSequence(root, "shieldAbility_clip", hasShield ? "shield" : "empty");
  }

  Ability active = abilities.empty() ? Ability::meele : abilities[0];
  // A shield is never the active ability. {shield, hook} starts with hook, while {shield} alone or
  // {shield, shield} falls back to bomb.
  if (active == Ability::shield)
    active = abilities.size() > 1 && abilities[1] != Ability::shield ? abilities[1] : Ability::bomb;
  currentActiveAbility = active;
  if (AI* ai = u->node()->GetComponent<AI>()) ai->nextAbilityType = active;

  PlayEnemy(EA::idle, RandomIdleFrame());
}

void AnimationController::UpdateMimicAbility(Unit::AbilityType activeAbilityType) {
  // Stored before the art check, so the value is current even when nothing can be drawn.
  currentActiveAbility = activeAbilityType;
  Unit* u = Owner();
  if (!u || !u->SWF) return;
  ClipPart& root = u->SWF->root;
  // The three parts are cleared first, so nothing from the previous ability lingers. With fewer
  // than two abilities they stay this way.
  ShowSequence(root, "activeAbility_clip", "empty");
  ShowSequence(root, "abilityInactive_clip", "empty");
  ShowSequence(root, "headAbility_clip", "normal");

  const std::vector<Ability>& abilities = u->abilityTypes;
  if (abilities.size() >= 2) {
    // With {hook, bomb} and bomb active, shown is bomb and other is hook. A type that is not the
    // first counts as the second, without a check.
    const bool firstActive = activeAbilityType == abilities[0];
    const Ability shown = firstActive ? abilities[0] : abilities[1];
    const Ability other = firstActive ? abilities[1] : abilities[0];
    if (IsWeapon(shown)) ShowSequence(root, "activeAbility_clip", sh::Name(shown));
    if (IsWeapon(other)) ShowSequence(root, "abilityInactive_clip", sh::Name(other));

    // When both are head abilities, the suffix tells the state of teleport: push active gives
    // "teleportPushInactive". With neither, head stays empty and the part keeps "normal".
    std::string_view head;
    if (IsHeadAbility(shown) && IsHeadAbility(other))
      head = shown == Ability::push ? "teleportPushInactive" : "teleportPushActive";
    else if (shown == Ability::push || other == Ability::push)
      head = shown == Ability::push ? "pushActive" : "pushInactive";
    else if (shown == Ability::teleport || other == Ability::teleport)
      head = shown == Ability::teleport ? "teleportActive" : "teleportInactive";
    if (!head.empty()) ShowSequence(root, "headAbility_clip", head);
  }

  PlayEnemy(EA::idle, RandomIdleFrame());
}

}  // namespace sh
