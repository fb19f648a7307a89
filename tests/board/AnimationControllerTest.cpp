/*
 * Checks how pose requests on a unit turn into the sequence names, frames and playing flags of its
 * clip tree. The fixture builds one node with a unit, a clip and a controller; a test sets the
 * unit's state, makes the clip parts it will inspect, calls the controller and reads those parts
 * back. Hero poses are read under _ANIM_clip and enemy poses under anim_clip, while some mimic
 * parts hang directly from the root. Parts are given a wrong value or a stopped frame beforehand,
 * so that a call which does nothing is noticed. Timed changes happen only as the engine is
 * stepped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "board/AnimationController.h"
#include "board/EnumNames.h"
#include "enemies/AI.h"
#include "platform/engine/Engine.h"

namespace sh {
namespace {

using PA = AnimationController::PlayerAnimation;
using EA = AnimationController::EnemyAnimation;
using Ability = Unit::AbilityType;

// Delays are written as frame counts from this. Multiplying first matters in integer arithmetic:
// 60 * 4 / 10 is 24, while 4 / 10 alone would be 0.
constexpr int kFramesPerSecond = 60;

// Each test gets a fresh engine and unit, so no pending pose change carries over from one test to
// another.
class AnimationControllerTest : public ::testing::Test {
 protected:
  // Links the components by hand: the unit needs its clip and controller, and the controller needs
  // the unit. The engine member is declared before the pointers, so it already exists when the
  // node is created.
  AnimationControllerTest() {
    Node* n = engine.sceneRoot->CreateChild("Unit");
    unit = n->AddComponent<Unit>();
    clip = n->AddComponent<AnimationClip>();
    anim = n->AddComponent<AnimationController>();
    unit->SWF = clip;
    unit->animationController = anim;
    anim->unit = unit;
  }

  // Sets type, abilities and flight together. Since canFly falls back to false, a call without it
  // also clears flight left by an earlier case.
  void MakeMimic(std::vector<Ability> abilities, bool canFly = false) {
    unit->unitType = Unit::UnitType::enemyMimic;
    unit->abilityTypes = std::move(abilities);
    unit->canFly = canFly;
  }

  // Follows (and, like the art would, provides) a path of child clips from the root.
  ClipPart& At(std::initializer_list<std::string_view> path) {
    // Walks one level per name, so {"_ANIM_clip", "idle_clip"} ends at the idle part inside the
    // hero's clip, and an empty path gives the root itself.
    ClipPart* part = &clip->root;
    for (std::string_view name : path) part = &part->Child(name);
    return *part;
  }

  std::string PlayerSequence() { return At({"_ANIM_clip"}).sequence; }

  Engine engine;
  Unit* unit = nullptr;
  AnimationClip* clip = nullptr;
  AnimationController* anim = nullptr;
};

TEST_F(AnimationControllerTest, NamesMatchTheEnumerators) {
  const std::vector<std::string_view> player{
      "idle",   "hook",         "hookActive", "hookIdle",       "hookInactive", "hookThrow",
      "shield", "shieldActive", "shieldIdle", "shieldInactive", "shieldThrow",  "shieldBash",
      "leap",   "leapUp",       "leapDown",   "stun",           "exit"};
  // The index is cast to the enumerator, so the list must follow the enum's order. The names
  // matter beyond display: the tests below find a pose's part as its name plus "_clip".
  for (size_t i = 0; i < player.size(); ++i) EXPECT_EQ(Name(static_cast<PA>(i)), player[i]) << i;
  const std::vector<std::string_view> enemy{"idle",     "attack",     "stun",
                                            "idleStun", "leapStunUp", "leapStunDown",
                                            "stunStun", "leapUp",     "leapDown"};
  for (size_t i = 0; i < enemy.size(); ++i) EXPECT_EQ(Name(static_cast<EA>(i)), enemy[i]) << i;
}

TEST_F(AnimationControllerTest, PlayerPoseStartsAtFrameAndNinetyNineMeansOne) {
  const struct {
    PA pose;
    int frame;
    int expected;
  } cases[] = {{PA::idle, 99, 1}, {PA::leapUp, 7, 7}, {PA::stun, 1, 1}, {PA::exit, 42, 42}};
  for (const auto& c : cases) {
    const std::string name(Name(c.pose));
    ClipPart& pose = At({"_ANIM_clip", name + "_clip"});
    // Parks the part, stopped, on a frame that no case expects, so both the new frame and the
    // restart must come from the call below.
    pose.GotoAndStop(30);
    anim->PlayPlayer(c.pose, c.frame);
    EXPECT_EQ(PlayerSequence(), name);
    EXPECT_EQ(pose.frame, c.expected) << name;
    EXPECT_TRUE(pose.playing) << name;
  }
}

TEST_F(AnimationControllerTest, EnemyPoseStartsAtFrameAndNinetyNineMeansOne) {
  // A unit that is no mimic, so the pose name is used as it stands, without a flying variant.
  unit->unitType = Unit::UnitType::enemyMelee;
  const struct {
    EA pose;
    int frame;
    int expected;
  } cases[] = {{EA::attack, 99, 1}, {EA::stun, 12, 12}, {EA::leapDown, 1, 1}};
  for (const auto& c : cases) {
    const std::string name(Name(c.pose));
    ClipPart& pose = At({"anim_clip", name + "_clip"});
    pose.GotoAndStop(30);
    anim->PlayEnemy(c.pose, c.frame);
    EXPECT_EQ(At({"anim_clip"}).sequence, name);
    EXPECT_EQ(pose.frame, c.expected) << name;
    EXPECT_TRUE(pose.playing) << name;
  }
}

// Three rules are covered. Idle, leap and stun poses show the hook, or hook and shield when he has
// one. Hook poses leave the other hand with the shield or empty. Shield poses show the hook
// whatever hasShield says, as the shieldBash row without a shield checks.
TEST_F(AnimationControllerTest, OtherHandShowsWhatTheHeroCarries) {
  const struct {
    PA pose;
    bool hasShield;
    const char* equip;
  } cases[] = {
      {PA::idle, false, "hook"},       {PA::idle, true, "hookandshield"},
      {PA::leap, false, "hook"},       {PA::leapDown, true, "hookandshield"},
      {PA::stun, false, "hook"},       {PA::hook, false, "empty"},
      {PA::hook, true, "shield"},      {PA::hookThrow, false, "empty"},
      {PA::hookIdle, true, "shield"},  {PA::shield, true, "hook"},
      {PA::shieldBash, false, "hook"}, {PA::shieldThrow, true, "hook"},
  };
  for (const auto& c : cases) {
    unit->hasShield = c.hasShield;
    const std::string name(Name(c.pose));
    // Two equip parts at different depths: every one of them follows the pose.
    ClipPart& pose = At({"_ANIM_clip", name + "_clip"});
    // No case expects "stale", so a part that the controller misses keeps it and fails the check.
    // One part is a direct child and the other sits a level deeper.
    pose.Child("equip_clip").sequence = "stale";
    pose.Child("arm_clip").Child("equip_clip").sequence = "stale";
    anim->PlayPlayer(c.pose);
    EXPECT_EQ(pose.Child("equip_clip").sequence, c.equip) << name << " " << c.hasShield;
    EXPECT_EQ(pose.Child("arm_clip").Child("equip_clip").sequence, c.equip) << name;
  }
}

TEST_F(AnimationControllerTest, ExitPoseLeavesTheOtherHandAlone) {
  // With a shield, an update like the one for idle would write "hookandshield", so an unchanged
  // "hook" shows that the exit pose wrote nothing.
  unit->hasShield = true;
  ClipPart& equip = At({"_ANIM_clip", "exit_clip", "equip_clip"});
  equip.sequence = "hook";
  anim->PlayPlayer(PA::exit);
  EXPECT_EQ(PlayerSequence(), "exit");
  EXPECT_EQ(equip.sequence, "hook");
}

TEST_F(AnimationControllerTest, HookAndShieldPosesSettleIntoTheirIdleAfterTheirDelay) {
  const struct {
    PA pose;
    int delayFrames;
    PA follow;
  } cases[] = {{PA::shield, kFramesPerSecond * 4 / 10, PA::shieldIdle},
               {PA::shieldInactive, kFramesPerSecond * 4 / 10, PA::shieldIdle},
               {PA::hook, kFramesPerSecond / 2, PA::hookIdle},
               {PA::hookInactive, kFramesPerSecond / 2, PA::hookIdle}};
  for (const auto& c : cases) {
    const std::string follow(Name(c.follow));
    // The idle part waits stopped on frame 17. This tells apart "not started yet", still 17, from
    // "started afresh", frame 1 and playing.
    At({"_ANIM_clip", follow + "_clip"}).GotoAndStop(17);
    // Starting at frame 5 must not shorten the wait: the delay counts from the request, not from
    // the pose's first frame.
    anim->PlayPlayer(c.pose, 5);
    // Stops one frame short of the change, 23 of 24 for the shield poses and 29 of 30 for the hook
    // poses; the single frame run further down must then bring it.
    engine.RunFrames(c.delayFrames - 1);
    EXPECT_EQ(PlayerSequence(), Name(c.pose)) << "too early";
    EXPECT_EQ(At({"_ANIM_clip", follow + "_clip"}).frame, 17);
    engine.RunFrames(1);
    EXPECT_EQ(PlayerSequence(), follow) << Name(c.pose);
    // Looked up afresh: adding clips may move their siblings.
    const ClipPart& followClip = At({"_ANIM_clip", follow + "_clip"});
    EXPECT_EQ(followClip.frame, 1);
    EXPECT_TRUE(followClip.playing);
    engine.RunFrames(kFramesPerSecond);
    EXPECT_EQ(PlayerSequence(), follow) << "the idle pose holds";
  }
}

TEST_F(AnimationControllerTest, OtherPosesHold) {
  for (PA pose : {PA::hookActive, PA::shieldActive, PA::shieldBash, PA::leap, PA::idle}) {
    anim->PlayPlayer(pose);
    // 120 frames is well past the longest follow-on delay of 30, so a wrongly scheduled idle would
    // have shown by now.
    engine.RunFrames(kFramesPerSecond * 2);
    EXPECT_EQ(PlayerSequence(), Name(pose));
  }
}

TEST_F(AnimationControllerTest, NewerPoseCancelsPendingFollowOn) {
  anim->PlayPlayer(PA::hook);
  engine.RunFrames(10);
  anim->PlayPlayer(PA::leap);
  // If the hook's follow-on were still pending, it would replace the leap 20 frames into this run.
  engine.RunFrames(kFramesPerSecond * 2);
  EXPECT_EQ(PlayerSequence(), "leap");

  // A newer pose with its own follow-on keeps only its own timing.
  anim->PlayPlayer(PA::hook);
  engine.RunFrames(10);
  anim->PlayPlayer(PA::shield);
  // 10 + 20 frames bring the hook's request to its 30, while the shield is at 20 of its 24. Only a
  // leftover hook timer could change the pose here.
  engine.RunFrames(kFramesPerSecond / 2 - 10);  // the hook's idle would be due now
  EXPECT_EQ(PlayerSequence(), "shield");
  engine.RunFrames(kFramesPerSecond * 4 / 10);
  EXPECT_EQ(PlayerSequence(), "shieldIdle");

  anim->PlayPlayer(PA::shieldInactive);
  engine.RunFrames(5);
  // The hero's follow-on is dropped although the enemy pose goes to a different clip, so the
  // hero's sequence stays where it was.
  anim->PlayEnemy(EA::stun);  // any pose request, also from the enemy set
  engine.RunFrames(kFramesPerSecond);
  EXPECT_EQ(PlayerSequence(), "shieldInactive");
}

// Both conditions are needed: a grounded mimic and a flying unit of another type each get the
// plain pose name.
TEST_F(AnimationControllerTest, OnlyAFlyingMimicUsesFlyingPoses) {
  const struct {
    Unit::UnitType type;
    bool canFly;
    EA pose;
    const char* sequence;
  } cases[] = {
      {Unit::UnitType::enemyMimic, true, EA::idle, "idleFlying"},
      {Unit::UnitType::enemyMimic, true, EA::stun, "stunFlying"},
      {Unit::UnitType::enemyMimic, false, EA::idle, "idle"},
      {Unit::UnitType::enemyFlying, true, EA::idle, "idle"},
  };
  for (const auto& c : cases) {
    unit->unitType = c.type;
    unit->canFly = c.canFly;
    const std::string sequence(c.sequence);
    ClipPart& pose = At({"anim_clip", sequence + "_clip"});
    // Two cases share the idle part, so it is parked again each time; otherwise frame 4 could be
    // left over from the case before.
    pose.GotoAndStop(30);
    anim->PlayEnemy(c.pose, 4);
    EXPECT_EQ(At({"anim_clip"}).sequence, sequence);
    EXPECT_EQ(pose.frame, 4) << sequence;
    EXPECT_TRUE(pose.playing) << sequence;
  }
}

TEST_F(AnimationControllerTest, MimicAttackShowsOnlyWeaponAbilities) {
  const struct {
    Ability active;
    const char* weapon;
  } cases[] = {{Ability::meele, "meele"},    {Ability::ranged, "ranged"},
               {Ability::hook, "hook"},      {Ability::bomb, "bomb"},
               {Ability::push, "untouched"}, {Ability::teleport, "untouched"}};
  // These two abilities stay fixed while the cases change the active one. The weapon shown follows
  // currentActiveAbility even when the mimic does not have it, as with hook or bomb here.
  MakeMimic({Ability::meele, Ability::push});
  for (const auto& c : cases) {
    ClipPart& weapon = At({"anim_clip", "attack_clip", "activeAbility_clip"});
    // Push and teleport have no weapon to show, so for them this marker must survive the call.
    weapon.sequence = "untouched";
    anim->currentActiveAbility = c.active;
    anim->PlayEnemy(EA::attack);
    EXPECT_EQ(weapon.sequence, c.weapon);
  }
  // Other poses, and other kinds, leave the weapon alone.
  ClipPart& stunWeapon = At({"anim_clip", "stun_clip", "activeAbility_clip"});
  anim->currentActiveAbility = Ability::bomb;
  anim->PlayEnemy(EA::stun);
  EXPECT_EQ(stunWeapon.sequence, "");
  unit->unitType = Unit::UnitType::enemyMelee;
  // Looked up again because stun_clip was added beside attack_clip above, which may have moved it.
  ClipPart& weapon = At({"anim_clip", "attack_clip", "activeAbility_clip"});
  weapon.sequence = "untouched";
  anim->PlayEnemy(EA::attack);
  EXPECT_EQ(weapon.sequence, "untouched");
}

// The first ability is chosen unless it is shield, then the second; if both are shield, bomb is
// used. So shield with hook gives hook. The choice must reach both the controller and the AI on
// the same node.
TEST_F(AnimationControllerTest, SetupChoosesTheActiveAbility) {
  AI* ai = unit->node()->AddComponent<AI>();
  const struct {
    Ability first;
    Ability second;
    Ability active;
  } cases[] = {
      {Ability::ranged, Ability::push, Ability::ranged},
      {Ability::teleport, Ability::meele, Ability::teleport},
      {Ability::shield, Ability::hook, Ability::hook},
      {Ability::hook, Ability::shield, Ability::hook},
      {Ability::shield, Ability::shield, Ability::bomb},
  };
  for (const auto& c : cases) {
    MakeMimic({c.first, c.second});
    // No case expects push, so both fields must be written by the call to pass.
    anim->currentActiveAbility = Ability::push;
    ai->nextAbilityType = Ability::push;
    anim->SetupMimicAbility();
    EXPECT_EQ(anim->currentActiveAbility, c.active);
    EXPECT_EQ(ai->nextAbilityType, c.active);
  }
}

// The two parts are independent: one follows canFly, the other shows a shield if either ability
// slot holds one. The cases cover all four combinations, with the shield once in each slot.
TEST_F(AnimationControllerTest, SetupShowsFlyingAndShieldParts) {
  const struct {
    bool canFly;
    Ability first;
    Ability second;
    const char* flying;
    const char* shield;
  } cases[] = {
      {true, Ability::meele, Ability::push, "flying", "empty"},
      {false, Ability::shield, Ability::hook, "normal", "shield"},
      {true, Ability::ranged, Ability::shield, "flying", "shield"},
      {false, Ability::bomb, Ability::teleport, "normal", "empty"},
  };
  for (const auto& c : cases) {
    MakeMimic({c.first, c.second}, c.canFly);
    anim->SetupMimicAbility();  // works without an AI as well
    EXPECT_EQ(At({"flyingAbility_clip"}).sequence, c.flying);
    EXPECT_EQ(At({"shieldAbility_clip"}).sequence, c.shield);
  }
}

TEST_F(AnimationControllerTest, MimicIdleStartsAtARandomFrameFromOneToNineteen) {
  MakeMimic({Ability::meele, Ability::ranged});
  std::vector<int> frames;
  for (int i = 0; i < 400; ++i) {
    // Alternates the two calls, since each of them must start the idle pose again at a random
    // frame.
    if (i % 2 == 0)
      anim->SetupMimicAbility();
    else
      anim->UpdateMimicAbility(Ability::ranged);
    EXPECT_EQ(At({"anim_clip"}).sequence, "idle");
    frames.push_back(At({"anim_clip", "idle_clip"}).frame);
  }
  // Needs both ends of the range among 400 draws. With 19 equally likely frames, the chance of
  // missing a given end is (18/19)^400, less than one in a billion.
  EXPECT_EQ(*std::min_element(frames.begin(), frames.end()), 1);
  EXPECT_EQ(*std::max_element(frames.begin(), frames.end()), 19);
}

// The active and the other ability each show their weapon name, or "empty" for push, teleport and
// shield. The head is "normal" without push or teleport; with one of them, the suffix says whether
// that one is active. With both, the suffix follows teleport: push active gives
// "teleportPushInactive".
TEST_F(AnimationControllerTest, UpdateShowsActiveAndOtherAbility) {
  const struct {
    Ability first;
    Ability second;
    Ability active;
    const char* activeClip;
    const char* inactiveClip;
    const char* head;
  } cases[] = {
      {Ability::meele, Ability::ranged, Ability::meele, "meele", "ranged", "normal"},
      {Ability::meele, Ability::ranged, Ability::ranged, "ranged", "meele", "normal"},
      {Ability::push, Ability::teleport, Ability::teleport, "empty", "empty", "teleportPushActive"},
      {Ability::push, Ability::teleport, Ability::push, "empty", "empty", "teleportPushInactive"},
      {Ability::teleport, Ability::push, Ability::teleport, "empty", "empty", "teleportPushActive"},
      {Ability::push, Ability::hook, Ability::push, "empty", "hook", "pushActive"},
      {Ability::push, Ability::hook, Ability::hook, "hook", "empty", "pushInactive"},
      {Ability::bomb, Ability::teleport, Ability::bomb, "bomb", "empty", "teleportInactive"},
      {Ability::teleport, Ability::bomb, Ability::teleport, "empty", "bomb", "teleportActive"},
      {Ability::shield, Ability::hook, Ability::hook, "hook", "empty", "normal"},
      {Ability::ranged, Ability::shield, Ability::ranged, "ranged", "empty", "normal"},
      // An ability the mimic lacks shows its second one as active.
      {Ability::meele, Ability::bomb, Ability::hook, "bomb", "meele", "normal"},
  };
  for (const auto& c : cases) {
    MakeMimic({c.first, c.second});
    // Resets all three parts for each case, so a name left by the previous row cannot satisfy this
    // one.
    for (const char* part : {"activeAbility_clip", "abilityInactive_clip", "headAbility_clip"})
      At({part}).sequence = "stale";
    anim->UpdateMimicAbility(c.active);
    const std::string label = std::string(sh::Name(c.first)) + "/" +
                              std::string(sh::Name(c.second)) + " active " +
                              std::string(sh::Name(c.active));
    // The request is stored as given even when the mimic lacks it: in the last row this stays hook
    // while the active part shows bomb.
    EXPECT_EQ(anim->currentActiveAbility, c.active) << label;
    EXPECT_EQ(At({"activeAbility_clip"}).sequence, c.activeClip) << label;
    EXPECT_EQ(At({"abilityInactive_clip"}).sequence, c.inactiveClip) << label;
    EXPECT_EQ(At({"headAbility_clip"}).sequence, c.head) << label;
  }
}

}  // namespace
}  // namespace sh
