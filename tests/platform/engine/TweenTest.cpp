/*
 * Checks the easing curves and the Tweener that moves node and component values along them. A test
 * starts a tween on engine.tweens, steps the engine and compares the target's value, the tween's
 * running state and its completion callback at exact frames. At 60 frames a second a 0.2 s tween
 * ends on frame 12, so many tests look at frame 11 and then at frame 12. Later tests cover the
 * ways a tween ends early: by its ref, its target, its node's subtree, a full clear or the
 * target's destruction.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/AnimationClip.h"
#include "platform/engine/Ease.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Tween.h"

namespace sh {
namespace {

// Spelled exactly as EaseFromName takes them and EaseName returns them; the tests below run
// through the whole list.
constexpr std::string_view kEaseNames[] = {"Linear",  "InSine",   "OutSine",    "InOutSine",
                                           "InQuad",  "OutExpo",  "OutElastic", "InBack",
                                           "OutBack", "OutBounce"};

// 0.2 s at the fixed 60 Hz step.
constexpr int kTwelfthFrames = 12;

class TweenTest : public ::testing::Test {
 protected:
  // The scene root owns the node, so the returned pointer holds until the node is detached or the
  // engine goes.
  Node* MakeNode(std::string name = "n") { return engine.sceneRoot->CreateChild(std::move(name)); }

  Engine engine;
};

TEST_F(TweenTest, EveryNamedEaseStartsAtZeroAndEndsAtOne) {
  for (std::string_view name : kEaseNames) {
    SCOPED_TRACE(std::string(name));
    auto ease = EaseFromName(name);
    ASSERT_TRUE(ease.has_value());
    EXPECT_EQ(EaseName(*ease), name);
    EXPECT_EQ(Evaluate(*ease, 0.0f), 0.0f);
    EXPECT_EQ(Evaluate(*ease, 1.0f), 1.0f);
    // Progress outside 0 to 1 is clamped, so a frame that oversteps the end cannot push a value
    // past its target.
    EXPECT_EQ(Evaluate(*ease, -0.5f), 0.0f);
    EXPECT_EQ(Evaluate(*ease, 1.5f), 1.0f);
    // The curve itself meets the ends: no jump hidden behind the clamping.
    EXPECT_NEAR(Evaluate(*ease, 1e-4f), 0.0f, 2e-3f);
    // Over a distance of 1e-4 the tolerance of 2e-3 allows an average slope of up to 20, enough
    // for a steep curve but not for a jump.
    EXPECT_NEAR(Evaluate(*ease, 1.0f - 1e-4f), 1.0f, 2e-3f);
  }
}

TEST_F(TweenTest, UnknownEaseNamesAreRejected) {
  // Matching is exact: the wrong case, a trailing space, an empty name and a name outside the set
  // all yield no ease.
  for (std::string_view name : {"", "linear", "OutQuad", "Linear "}) {
    SCOPED_TRACE(std::string(name));
    EXPECT_FALSE(EaseFromName(name).has_value());
  }
}

TEST_F(TweenTest, MoveLocalReachesTheTargetExactlyOnItsLastFrameAndNotBefore) {
  // Values that do not survive from + (to - from) * 1 in float arithmetic.
  const Vec3 start{3.0f, 1.0f, 5.0f};
  const Vec3 target{0.1f, 0.1f, 0.7f};
  for (std::string_view name : kEaseNames) {
    SCOPED_TRACE(std::string(name));
    Node* node = MakeNode();
    node->localPosition = start;
    TweenRef ref = engine.tweens.MoveLocal(node, target, 0.2f, *EaseFromName(name));
    int completed = 0;
    // The callback holds a reference to completed, so the counter must outlive the tween; here the
    // tween ends within the same round.
    engine.tweens.OnComplete(ref, [&completed] { ++completed; });
    engine.RunFrames(kTwelfthFrames - 1);
    EXPECT_TRUE(engine.tweens.IsRunning(ref));
    EXPECT_EQ(completed, 0);
    if (name == "Linear") {
      // Eleven of twelve steps leave x at 3.0 - 2.9 * 11/12, about 0.342. Linear alone is checked
      // because its progress is its eased value.
      EXPECT_NEAR(node->localPosition.x, 3.0f - 2.9f * 11.0f / 12.0f, 1e-5f);
    }
    engine.Step();
    // Exact equality needs the last frame to store the target itself, not the result of the
    // interpolation.
    EXPECT_EQ(node->localPosition, target);
    EXPECT_FALSE(engine.tweens.IsRunning(ref));
    EXPECT_EQ(completed, 1);
  }
}

// Tweens of one start and length share their progress; each must still take its own ease,
// start and end, whatever runs next to it in the list.
TEST_F(TweenTest, TweensStartedTogetherKeepTheirOwnEaseAndValues) {
  struct Case {
    std::string_view ease;
    float from;
    float to;
    float delay;
  };
  // Neighbours differ in one respect at a time: the same ease with other ends, the same ends with
  // another ease, or the same tween with a delay. A progress or eased value wrongly carried over
  // from the previous entry would therefore show.
  const Case cases[] = {{"OutExpo", 0.0f, 1.0f, 0.0f},  {"OutExpo", 5.0f, -3.0f, 0.0f},
                        {"InSine", 5.0f, -3.0f, 0.0f},  {"OutExpo", 2.0f, 4.0f, 0.0f},
                        {"OutExpo", 2.0f, 4.0f, 0.05f}, {"Linear", 0.0f, 0.0f, 0.0f},
                        {"OutBack", 1.0f, 2.0f, 0.0f}};
  constexpr float kDuration = 0.5f;
  std::vector<Node*> nodes;
  for (const Case& c : cases) {
    Node* node = MakeNode();
    node->localPosition = Vec3{c.from, 0.0f, 0.0f};
    engine.tweens.MoveLocal(node, Vec3{c.to, 0.0f, 0.0f}, kDuration, *EaseFromName(c.ease),
                            c.delay);
    nodes.push_back(node);
  }
  // Stops at frame 29 because a 0.5 s tween lands on its target in frame 30, where the formula
  // below no longer has to match exactly.
  for (int frame = 1; frame < 30; ++frame) {
    engine.Step();
    for (size_t i = 0; i < std::size(cases); ++i) {
      const Case& c = cases[i];
      SCOPED_TRACE(std::to_string(frame) + " " + std::to_string(i));
      const double now = engine.Time();
      // The margin absorbs rounding. In frame 3 the time is about 0.05, while 0.05f widens to
      // about 0.0500000007; the delay still counts as over, and the slightly negative progress is
      // clamped to 0 by Evaluate.
      if (now + 1e-7 < c.delay) {
        EXPECT_EQ(nodes[i]->localPosition.x, c.from);
        continue;
      }
      // In frame 18 the time is 0.3 s, so the tweens without a delay are at 0.6 and the delayed
      // one is at (0.3 - 0.05) / 0.5 = 0.5.
      const float progress = static_cast<float>((now - c.delay) / kDuration);
      const float e = Evaluate(*EaseFromName(c.ease), progress);
      // Compared without tolerance, so the Tweener has to interpolate with this same float
      // formula.
      EXPECT_EQ(nodes[i]->localPosition.x, c.from + (c.to - c.from) * e);
    }
  }
}

// Runs one tween of each kind in turn on the same node and components. The target must not be met
// at frame 11 and must be met exactly at frame 12.
TEST_F(TweenTest, EveryKindEndsExactlyOnItsTarget) {
  Node* node = MakeNode();
  auto* sprite = node->AddComponent<SpriteRenderer>();
  auto* label = node->AddComponent<TextLabel>();
  auto* clip = node->AddComponent<AnimationClip>();
  const Color color{0.25f, 0.5f, 0.75f, 0.1f};
  struct Case {
    const char* name;
    // A callable, so that a case sets its start values just before its own tween and not while the
    // table is built; the cases share one node and would overwrite each other.
    std::function<TweenRef()> start;
    std::function<bool()> reached;
  };
  const std::vector<Case> cases = {
      {"Scale",
       [&] {
         return engine.tweens.Scale(node, Vec2{2.0f, 0.5f}, 0.2f, Ease::OutBack);
       },
       [&] {
         return node->localScale == Vec2{2.0f, 0.5f};
       }},
      {"MoveLocalY",
       [&] {
         // Nonzero x and z show that a tween of y leaves the other two coordinates alone.
         node->localPosition = Vec3{3.0f, 0.0f, 1.0f};
         return engine.tweens.MoveLocalY(node, 7.0f, 0.2f, Ease::InQuad);
       },
       [&] {
         return node->localPosition == Vec3{3.0f, 7.0f, 1.0f};
       }},
      {"Jump",
       [&] {
         node->localPosition = Vec3{1.0f, 1.0f, 0.0f};
         TweenRef ref = engine.tweens.Jump(node, 40.0f, 0.2f, Ease::OutBounce);
         // Jump lifts the node by the full height at the call, from 1 to 41, before any frame
         // runs; the tween then brings it back to where it stood.
         EXPECT_EQ(node->localPosition.y, 41.0f);
         return ref;
       },
       [&] {
         return node->localPosition == Vec3{1.0f, 1.0f, 0.0f};
       }},
      {"Fade sprite", [&] { return engine.tweens.Fade(sprite, color, 0.2f, Ease::InSine); },
       [&] { return sprite->color == color; }},
      {"Fade label", [&] { return engine.tweens.Fade(label, color, 0.2f, Ease::OutSine); },
       [&] { return label->color == color; }},
      {"Fade clip", [&] { return engine.tweens.Fade(clip, color, 0.2f, Ease::OutElastic); },
       [&] { return clip->color == color; }},
      {"Size",
       [&] {
         return engine.tweens.Size(sprite, Vec2{64.0f, 32.0f}, 0.2f, Ease::OutExpo);
       },
       [&] {
         return sprite->size == Vec2{64.0f, 32.0f};
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TweenRef ref = c.start();
    engine.RunFrames(kTwelfthFrames - 1);
    EXPECT_FALSE(c.reached());
    EXPECT_TRUE(engine.tweens.IsRunning(ref));
    engine.Step();
    EXPECT_TRUE(c.reached());
    EXPECT_FALSE(engine.tweens.IsRunning(ref));
  }
}

TEST_F(TweenTest, DelayHoldsTheTweenAndReadsTheStartWhenItBegins) {
  Node* node = MakeNode();
  // The 0.1 s delay takes 6 frames and the move 12, so the tween ends on frame 18.
  TweenRef ref = engine.tweens.MoveLocal(node, Vec3{12.0f, 0.0f, 0.0f}, 0.2f, Ease::Linear, 0.1f);
  engine.RunFrames(3);
  EXPECT_EQ(node->localPosition, Vec3{});
  // Moved by someone else while the tween waits: it starts from here.
  node->localPosition = Vec3{6.0f, 0.0f, 0.0f};
  engine.RunFrames(3);  // 0.1 s: the delay is over, progress 0
  EXPECT_EQ(node->localPosition, (Vec3{6.0f, 0.0f, 0.0f}));
  engine.RunFrames(6);  // halfway
  // The start was read at the end of the delay, so half of the way from 6 to 12 gives 9. A start
  // read at the call would give 6.
  EXPECT_NEAR(node->localPosition.x, 9.0f, 1e-4f);
  engine.RunFrames(5);
  EXPECT_TRUE(engine.tweens.IsRunning(ref));
  engine.Step();  // 0.3 s
  EXPECT_EQ(node->localPosition, (Vec3{12.0f, 0.0f, 0.0f}));
  EXPECT_FALSE(engine.tweens.IsRunning(ref));
}

TEST_F(TweenTest, DelayedInstantTweenLandsOnTheFrameTheDelayEnds) {
  Node* node = MakeNode();
  int completed = 0;
  // With no duration there is no progress to divide out: the value must jump to its target, and
  // the callback must run, on frame 6 when the delay ends.
  TweenRef ref = engine.tweens.MoveLocal(node, Vec3{5.0f, 5.0f, 0.0f}, 0.0f, Ease::Linear, 0.1f);
  engine.tweens.OnComplete(ref, [&completed] { ++completed; });
  engine.RunFrames(5);
  EXPECT_EQ(node->localPosition, Vec3{});
  engine.Step();  // 6/60 s == 0.1 s
  EXPECT_EQ(node->localPosition, (Vec3{5.0f, 5.0f, 0.0f}));
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, KillStopsWhereItIsWithoutCompleting) {
  Node* node = MakeNode();
  TweenRef ref = engine.tweens.MoveLocal(node, Vec3{12.0f, 0.0f, 0.0f}, 0.2f, Ease::Linear);
  int completed = 0;
  engine.tweens.OnComplete(ref, [&completed] { ++completed; });
  engine.RunFrames(6);
  engine.tweens.Kill(ref);
  EXPECT_FALSE(engine.tweens.IsRunning(ref));
  // The count drops at the call itself, without waiting for a frame.
  EXPECT_EQ(engine.tweens.Count(), 0u);
  engine.RunFrames(20);
  // Six of twelve frames put x at 12 * 0.5 = 6, and it stays there although the run goes far
  // beyond the original end.
  EXPECT_NEAR(node->localPosition.x, 6.0f, 1e-4f);
  EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, KillNodeTakesTheNodeItsComponentsAndDescendants) {
  Node* parent = MakeNode("parent");
  Node* child = parent->CreateChild("child");
  Node* grandchild = child->CreateChild("grandchild");
  auto* sprite = grandchild->AddComponent<SpriteRenderer>();
  Node* sibling = MakeNode("sibling");
  engine.tweens.MoveLocal(parent, Vec3{1, 1, 1}, 0.2f, Ease::Linear);
  engine.tweens.Scale(child, Vec2{3, 3}, 0.2f, Ease::Linear);
  engine.tweens.Fade(sprite, Color{0, 0, 0, 0}, 0.2f, Ease::Linear);
  // Still held by its delay when the node is killed, so waiting tweens have to be found as well as
  // moving ones.
  engine.tweens.Size(sprite, Vec2{1, 1}, 0.2f, Ease::Linear, 0.5f);
  TweenRef kept = engine.tweens.MoveLocal(sibling, Vec3{1, 1, 1}, 0.2f, Ease::Linear);
  // One frame puts the undelayed tweens in motion, so the positions saved below are partway
  // values.
  engine.Step();
  const Vec3 parentAt = parent->localPosition;
  const Color spriteAt = sprite->color;

  engine.tweens.KillNode(parent);
  // Five tweens were started, and the sibling's is the one outside the parent's subtree.
  EXPECT_EQ(engine.tweens.Count(), 1u);
  EXPECT_TRUE(engine.tweens.IsRunning(kept));
  // One second outlasts the delayed size tween, which would have ended at 0.7 s.
  engine.RunFrames(60);
  EXPECT_EQ(parent->localPosition, parentAt);
  EXPECT_EQ(sprite->color, spriteAt);
  // Nothing in this test sets the size, so this is the sprite's default.
  EXPECT_EQ(sprite->size, (Vec2{128.0f, 128.0f}));
  EXPECT_EQ(sibling->localPosition, (Vec3{1, 1, 1}));
}

TEST_F(TweenTest, OnCompleteFiresOnceAndMayChainAnotherTween) {
  Node* node = MakeNode();
  int firstDone = 0;
  int secondDone = 0;
  TweenRef first = engine.tweens.MoveLocal(node, Vec3{10, 0, 0}, 0.2f, Ease::OutSine);
  engine.tweens.OnComplete(first, [&] {
    ++firstDone;
    // Starts a tween from inside a callback, while the Tweener is in the middle of its frame, so
    // its list must cope with growing at that point.
    TweenRef back = engine.tweens.MoveLocal(node, Vec3{0, 0, 0}, 0.2f, Ease::InSine);
    engine.tweens.OnComplete(back, [&secondDone] { ++secondDone; });
  });
  engine.RunFrames(kTwelfthFrames);
  EXPECT_EQ(firstDone, 1);
  EXPECT_EQ(node->localPosition, (Vec3{10, 0, 0}));
  engine.RunFrames(kTwelfthFrames);
  // The second tween starts in frame 12 and ends in frame 24, so chaining costs no extra frame.
  EXPECT_EQ(secondDone, 1);
  EXPECT_EQ(node->localPosition, Vec3{});
  // A long idle stretch would reveal a callback that fires again.
  engine.RunFrames(60);
  EXPECT_EQ(firstDone, 1);
  EXPECT_EQ(secondDone, 1);
  EXPECT_EQ(engine.tweens.Count(), 0u);
}

TEST_F(TweenTest, DestroyedTargetsTakeTheirTweensWithThem) {
  Node* node = MakeNode();
  auto* sprite = node->AddComponent<SpriteRenderer>();
  engine.tweens.Fade(sprite, Color{0, 0, 0, 0}, 0.2f, Ease::Linear);
  engine.tweens.MoveLocal(node, Vec3{1, 1, 1}, 0.2f, Ease::Linear);
  engine.Step();
  // Dropping what Detach returns destroys the node together with its sprite, and both tweens must
  // be gone before the next frame.
  node->Detach().reset();
  EXPECT_EQ(engine.tweens.Count(), 0u);
  engine.RunFrames(kTwelfthFrames);  // would write into freed memory if a tween survived
}

TEST_F(TweenTest, IsTweeningHoldsUntilTheTargetsLastTweenEnds) {
  struct Case {
    const char* name;
    // Acts on three tweens started by the loop below: two on the node, of 0.2 s and 0.4 s, and one
    // on the sprite, of 0.2 s after a 0.5 s delay. The two flags then say which targets should
    // still count as tweening.
    std::function<void(Tweener&, Node*, SpriteRenderer*, TweenRef move)> act;
    bool nodeTweening;
    bool spriteTweening;
  };
  const Case cases[] = {
      {"started, one held by a delay", [](Tweener&, Node*, SpriteRenderer*, TweenRef) {}, true,
       true},
      {"the shorter of two ended",
       [this](Tweener&, Node*, SpriteRenderer*, TweenRef) { engine.RunFrames(kTwelfthFrames); },
       true, true},
      {"every one ended",
       [this](Tweener&, Node*, SpriteRenderer*, TweenRef) { engine.RunFrames(60); }, false, false},
      {"one of two killed", [](Tweener& t, Node*, SpriteRenderer*, TweenRef move) { t.Kill(move); },
       true, true},
      {"the node's own tweens killed",
       [](Tweener& t, Node* n, SpriteRenderer*, TweenRef) { t.KillTarget(n); }, false, true},
      {"the sprite's tweens killed",
       [](Tweener& t, Node*, SpriteRenderer* s, TweenRef) { t.KillTarget(s); }, true, false},
      {"the node and its components killed",
       [](Tweener& t, Node* n, SpriteRenderer*, TweenRef) { t.KillNode(n); }, false, false},
      {"cleared", [](Tweener& t, Node*, SpriteRenderer*, TweenRef) { t.Clear(); }, false, false},
      {"cleared, then tweened again",
       [](Tweener& t, Node*, SpriteRenderer* s, TweenRef) {
         // A fade started after the clear must count afresh, so nothing left over from the cleared
         // tweens may hide it or add to it.
         t.Clear();
         t.Fade(s, Color{1, 1, 1, 1}, 0.2f, Ease::Linear);
       },
       false, true},
      {"cleared, tweened again and ended",
       [this](Tweener& t, Node*, SpriteRenderer* s, TweenRef) {
         t.Clear();
         t.Fade(s, Color{1, 1, 1, 1}, 0.2f, Ease::Linear);
         engine.RunFrames(kTwelfthFrames);
       },
       false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tweener& tweens = engine.tweens;
    tweens.Clear();
    Node* node = MakeNode();
    auto* sprite = node->AddComponent<SpriteRenderer>();
    // A new node may get the address of one destroyed in the previous round, so this also catches
    // state left behind for an old target.
    EXPECT_FALSE(tweens.IsTweening(node));
    EXPECT_FALSE(tweens.IsTweening(sprite));
    TweenRef move = tweens.MoveLocal(node, Vec3{1, 1, 1}, 0.2f, Ease::Linear);
    tweens.Scale(node, Vec2{2, 2}, 0.4f, Ease::Linear);
    // Ends at 0.7 s, or frame 42: still held after 12 frames, finished after 60.
    tweens.Fade(sprite, Color{0, 0, 0, 0}, 0.2f, Ease::Linear, 0.5f);
    c.act(tweens, node, sprite, move);
    EXPECT_EQ(tweens.IsTweening(node), c.nodeTweening);
    EXPECT_EQ(tweens.IsTweening(sprite), c.spriteTweening);
    // Whatever the case left running has to go with its targets, so the count is 0 in all of them.
    node->Detach().reset();
    EXPECT_EQ(tweens.Count(), 0u);
  }
}

TEST_F(TweenTest, AnotherEnginesTweenerNeitherSeesNorKillsTheseTweens) {
  Node* node = MakeNode();
  engine.tweens.MoveLocal(node, Vec3{1, 1, 1}, 0.2f, Ease::Linear);
  {
    // Destroyed at the end of this block, so its teardown is also shown to leave the first
    // engine's tween running.
    Engine other;
    EXPECT_FALSE(other.tweens.IsTweening(node));
    // The target is known to the other engine's Tweener alone, so this must find nothing to kill.
    other.tweens.KillTarget(node);
    other.tweens.Clear();
  }
  EXPECT_TRUE(engine.tweens.IsTweening(node));
  EXPECT_EQ(engine.tweens.Count(), 1u);
  engine.RunFrames(kTwelfthFrames);
  EXPECT_FALSE(engine.tweens.IsTweening(node));
  EXPECT_EQ(node->localPosition, (Vec3{1, 1, 1}));
}

}  // namespace
}  // namespace sh
