// The window draws a frame only when its digest changes: every visible change must change
// the digest, and idle loops must change only the full one.
#include <gtest/gtest.h>

#include <functional>

#include "platform/assets/AnimationClip.h"
#include "platform/engine/Node.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/sdl/FrameDigest.h"

namespace sh {
namespace {

struct SdlDigests {
  uint64_t all;
  uint64_t steady;
};

class FrameDigestTest : public ::testing::Test {
 public:
  void SetUp() override {
    sprite = root.CreateChild("tile")->AddComponent<SpriteRenderer>();
    sprite->spriteName = "tileFloor";
    label = root.CreateChild("label")->AddComponent<TextLabel>();
    label->text = "Depth 1";
    clip = root.CreateChild("unit")->AddComponent<AnimationClip>();
    clip->clipName = "player";
    clip->root.Child("body").sequence = "idle";
  }

  // The clip draws parts that follow its sequence, frame and colour, as the art's would.
  SdlDigests Digest() {
    ClipExpander expand = [](const AnimationClip& c, const WorldTransform& world,
                             std::vector<ClipSpriteOut>& out) {
      const ClipPart& body = c.root.children.front();
      for (int i = 0; i < body.frame % 3 + 1; ++i)
        out.push_back({{body.sequence + "Arm",
                        world.Then({static_cast<float>(body.frame), 0}, {1, 1}, 0), c.color},
                       i});
    };
    DrawList list;
    list.Collect(root, expand);
    FrameDigest all;
    FrameDigest steady;
    DigestDrawList(
        list, [this](const AnimationClip&) { return clipLoops; }, all, steady);
    return {all.Value(), steady.Value()};
  }

  Node root{"root"};
  SpriteRenderer* sprite = nullptr;
  TextLabel* label = nullptr;
  AnimationClip* clip = nullptr;
  bool clipLoops = true;
};

TEST_F(FrameDigestTest, EveryVisibleChangeChangesBothDigests) {
  const std::function<void(FrameDigestTest&)> changes[] = {
      [](FrameDigestTest& t) { t.sprite->node()->localPosition.x += 1; },
      [](FrameDigestTest& t) { t.sprite->color.a = 0.5f; },
      [](FrameDigestTest& t) { t.sprite->spriteName = "tileLava"; },
      [](FrameDigestTest& t) { t.sprite->flipX = true; },
      [](FrameDigestTest& t) { t.sprite->sortingOrder = 3; },
      [](FrameDigestTest& t) { t.sprite->enabled = false; },
      [](FrameDigestTest& t) { t.label->text = "Depth 2"; },
      [](FrameDigestTest& t) { t.label->color.r = 0.2f; },
      [](FrameDigestTest& t) {
        t.label->node()->localScale = {1.1f, 1.1f};
      },
      [](FrameDigestTest& t) { t.clip->node()->localPosition.y -= 4; },  // a unit moves
      [](FrameDigestTest& t) { t.clip->root.Child("body").sequence = "stunned"; },
      [](FrameDigestTest& t) { t.clip->color.a = 0.3f; },
      [](FrameDigestTest& t) {
        t.root.CreateChild("floater")->AddComponent<TextLabel>()->text = "+1";
      },
  };
  for (size_t i = 0; i < std::size(changes); ++i) {
    SetUp();  // fresh children each round; the old ones stay but do not change
    SdlDigests before = Digest();
    EXPECT_EQ(Digest().all, before.all) << "the same scene gives the same digest";
    changes[i](*this);
    SdlDigests after = Digest();
    EXPECT_NE(after.all, before.all) << "change " << i;
    EXPECT_NE(after.steady, before.steady) << "change " << i;
  }
}

TEST_F(FrameDigestTest, AnIdleLoopChangesOnlyTheFullDigest) {
  ClipPart& body = clip->root.Child("body");
  SdlDigests before = Digest();
  body.frame = 2;  // one more part drawn, and moved
  SdlDigests looped = Digest();
  EXPECT_NE(looped.all, before.all);
  EXPECT_EQ(looped.steady, before.steady);

  clipLoops = false;  // the same frame change in a pose that plays to its end
  body.frame = 1;
  SdlDigests start = Digest();
  body.frame = 2;
  EXPECT_NE(Digest().steady, start.steady);
}

}  // namespace
}  // namespace sh
