/*
 * Exercises a clip library that reads JSON clip files and turns a clip's play state into a list of
 * sprites to draw. The first tests write small files to a temporary folder; Pose sets which
 * sequence and frame a part shows, Advance moves the frames on, and Evaluate lists the sprites
 * with their final place, turn, scale and tint. Play state lives in the AnimationClip, so one
 * loaded library can serve many clips. Further tests feed in malformed files and check the log.
 * The last group loads the shipped clips once and checks their parts, sequences and movement.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "board/AnimationController.h"
#include "board/EnumNames.h"
#include "platform/assets/ClipLibrary.h"
#include "platform/engine/Log.h"

namespace sh {
namespace {

namespace fs = std::filesystem;

// A folder of clip files that disappears with the test.
class ClipFolder {
 public:
  // The folder is named after the running test, so tests do not share files, and leftovers of a
  // broken run are cleared first. current_test_info() is null outside a test, so build this in a
  // test body or fixture; a second one in the same test would wipe the first.
  ClipFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           (std::string("sh-clips-") + info->test_suite_name() + "-" + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~ClipFolder() { fs::remove_all(dir_); }
  // The stream is a temporary that closes at the end of its statement, so the file is complete
  // when its path is returned for LoadFile.
  fs::path Write(const std::string& clipName, const std::string& text) const {
    fs::path file = dir_ / (clipName + ".json");
    std::ofstream(file) << text;
    return file;
  }
  const fs::path& dir() const { return dir_; }

 private:
  fs::path dir_;
};

// "pose_clip" walks a dot 30 units over 4 looping frames or lifts it over 3 held
// frames; it wears "hat_clip", which shows a hat only in its "red" sequence.
std::string TinyClip(int frameRate) {
  // Expected values in the tests come from these keys: walk goes from x 0 to 30 over three steps,
  // 10 a frame, and jump from y 0 to 40 over two, 20 a frame.
  return R"({"frameRate": )" + std::to_string(frameRate) + R"(, "root": "main", "symbols": {
    "main": {"sequences": [{"name": "default", "frames": 1, "layers": [
      {"clip": "pose", "name": "pose_clip", "keys": [{"f": 1, "x": 100, "y": 50}]}]}]},
    "pose": {"sequences": [
      {"name": "walk", "frames": 4, "layers": [
        {"sprite": "dot", "keys": [{"f": 1, "x": 0}, {"f": 4, "x": 30}]},
        {"clip": "hat", "name": "hat_clip", "keys": [{"f": 1}]}]},
      {"name": "jump", "frames": 3, "loop": false, "layers": [
        {"sprite": "dot", "keys": [{"f": 1, "y": 0}, {"f": 3, "y": 40}]}]}]},
    "hat": {"sequences": [
      {"name": "none", "frames": 1, "layers": []},
      {"name": "red", "frames": 1, "layers": [
        {"sprite": "redHat", "keys": [{"f": 1, "y": 20, "a": 0.5}], "tint": "#FF0000"}]}]}}})";
}

class ClipLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes gtest skip the test body, so the tests may take "tiny" as
    // loaded.
    ASSERT_TRUE(library.LoadFile(folder.Write("tiny", TinyClip(10))));
    clip.clipName = "tiny";
  }

  // Returns the clip's own part by reference, so changes the caller makes to looping or playing
  // are seen by the next Advance.
  ClipPart& Pose(const std::string& sequence, int frame = 1) {
    ClipPart& pose = clip.root.Child("pose_clip");
    pose.sequence = sequence;
    pose.GotoAndPlay(frame);
    return pose;
  }

  std::vector<ClipDrawItem> Draw() const {
    std::vector<ClipDrawItem> items;
    library.Evaluate(clip, items);
    return items;
  }

  ClipFolder folder;
  ClipLibrary library;
  AnimationClip clip;
};

TEST_F(ClipLibraryTest, KnowsItsClipsPartsSequencesAndSprites) {
  EXPECT_TRUE(library.Has("tiny"));
  EXPECT_FALSE(library.Has("huge"));
  EXPECT_TRUE(library.HasPart("tiny", "pose_clip"));
  EXPECT_TRUE(library.HasPart("tiny", "hat_clip"));
  EXPECT_FALSE(library.HasPart("tiny", "dot"));
  EXPECT_TRUE(library.HasSequence("tiny", "pose_clip", "jump"));
  EXPECT_FALSE(library.HasSequence("tiny", "pose_clip", "fly"));
  EXPECT_FALSE(library.HasSequence("tiny", "hat_clip", "walk"));
  // redHat is listed although the hat's first sequence hides it: sprites are gathered from the
  // other sequences too, not just from those on show.
  EXPECT_EQ(library.SpritesUsed("tiny"), (std::vector<std::string>{"dot", "redHat"}));
}

TEST_F(ClipLibraryTest, AdvanceLoopsOrHoldsOnTheLastFrame) {
  struct Case {
    const char* sequence;
    bool partLoops;
    int start;
    int steps;  // of 0.1 s: one frame each at 10 frames a second
    int frame;
  };
  const Case cases[] = {
      {"walk", true, 1, 1, 2},  {"walk", true, 1, 3, 4}, {"walk", true, 1, 4, 1},
      {"walk", true, 3, 6, 1},  {"walk", true, 9, 0, 9},  // untouched until it moves
      {"jump", true, 1, 1, 2},  {"jump", true, 1, 9, 3},  // the sequence holds
      {"walk", false, 1, 9, 4},                           // the game asked it to hold
  };
  // The rows share one clip, so each sets sequence, frame and looping anew. From walk frame 3 six
  // steps visit 4, 1, 2, 3, 4 and 1; from jump frame 1 nine steps reach 3 and stay.
  for (const Case& c : cases) {
    ClipPart& pose = Pose(c.sequence, c.start);
    pose.looping = c.partLoops;
    for (int i = 0; i < c.steps; ++i) library.Advance(clip, 0.1);
    EXPECT_EQ(pose.frame, c.frame) << c.sequence << " from " << c.start << " +" << c.steps;
  }
}

TEST_F(ClipLibraryTest, OnlyLoopingPartsCountAsIdle) {
  struct Case {
    const char* sequence;
    bool partLoops;
    bool playing;
    int frame;
    bool idle;
  };
  const Case cases[] = {
      {"walk", true, true, 2, true},    // wraps for ever
      {"jump", true, true, 1, false},   // plays towards its end
      {"jump", true, true, 3, true},    // done: holds on its last frame
      {"walk", false, true, 2, false},  // asked to stop at the end
      {"walk", false, true, 4, true},  {"jump", true, false, 1, true},  // stopped
  };
  EXPECT_TRUE(library.LoopsOnly(clip)) << "a fresh clip plays its default loop";
  // Idle means the part is not on its way to an end: it is stopped, loops, or has reached its last
  // frame. A walk told not to loop is busy at frame 2 and idle at 4.
  for (const Case& c : cases) {
    ClipPart& pose = Pose(c.sequence, c.frame);
    pose.looping = c.partLoops;
    pose.playing = c.playing;
    EXPECT_EQ(library.LoopsOnly(clip), c.idle)
        << c.sequence << " at " << c.frame << (c.playing ? " playing" : " stopped");
  }
  AnimationClip unknown;
  unknown.clipName = "huge";
  EXPECT_TRUE(library.LoopsOnly(unknown)) << "a clip without art never changes";
}

TEST_F(ClipLibraryTest, StepsShorterThanAFrameAddUp) {
  // Loads next to "tiny" with the same symbols. At 30 frames a second 1/60 s is half a frame, so
  // the four further steps at the end move from 2 to 4.
  ASSERT_TRUE(library.LoadFile(folder.Write("fast", TinyClip(30))));
  clip.clipName = "fast";
  ClipPart& pose = Pose("walk");
  // 1/60 s twice is one frame at 30 frames a second, rounding or not
  library.Advance(clip, 1.0 / 60.0);
  EXPECT_EQ(pose.frame, 1);
  library.Advance(clip, 1.0 / 60.0);
  EXPECT_EQ(pose.frame, 2);
  for (int i = 0; i < 4; ++i) library.Advance(clip, 1.0 / 60.0);
  EXPECT_EQ(pose.frame, 4);
}

TEST_F(ClipLibraryTest, PausedPartsAndBadStepsStayPut) {
  ClipPart& pose = Pose("walk", 2);
  pose.GotoAndStop(2);
  // 0.5 s is five frames, which would bring a playing walk from 2 round to 3. Four would land on 2
  // again and prove nothing.
  library.Advance(clip, 0.5);
  EXPECT_EQ(pose.frame, 2);
  pose.GotoAndPlay(2);
  library.Advance(clip, -1.0);
  // NaN compares false with everything, so a check for negative steps alone would let it through.
  library.Advance(clip, std::nan(""));
  EXPECT_EQ(pose.frame, 2);
  AnimationClip stranger;
  stranger.clipName = "huge";
  stranger.root.Child("pose_clip").GotoAndPlay(1);
  library.Advance(stranger, 1.0);
  EXPECT_EQ(stranger.root.Child("pose_clip").frame, 1);
  std::vector<ClipDrawItem> items;
  library.Evaluate(stranger, items);
  EXPECT_TRUE(items.empty());
}

TEST_F(ClipLibraryTest, EvaluateInterpolatesKeysInsideTheirParent) {
  struct Case {
    const char* sequence;
    int frame;
    float x, y;
  };
  // The pose clip sits at (100, 50); the dot moves within it.
  const Case cases[] = {{"walk", 1, 100, 50}, {"walk", 2, 110, 50}, {"walk", 3, 120, 50},
                        {"walk", 4, 130, 50}, {"walk", 5, 100, 50},   // wraps
                        {"jump", 2, 100, 70}, {"jump", 7, 100, 90}};  // holds
  // Walk frame 2 is a third of the way from 0 to 30, so x is 100 + 10. Frame 5 wraps to 1, while
  // jump frame 7 holds at 3, giving y 50 + 40.
  for (const Case& c : cases) {
    Pose(c.sequence, c.frame);
    std::vector<ClipDrawItem> items = Draw();
    ASSERT_EQ(items.size(), 1u) << c.sequence << " " << c.frame;
    EXPECT_EQ(items[0].sprite, "dot");
    EXPECT_NEAR(items[0].x, c.x, 1e-4) << c.sequence << " " << c.frame;
    EXPECT_NEAR(items[0].y, c.y, 1e-4) << c.sequence << " " << c.frame;
  }
}

TEST_F(ClipLibraryTest, NestedTransformsRotateAndScaleTheirChildren) {
  // One arm symbol is drawn twice, under a turned and doubled parent and under a mirrored one. The
  // file has no frameRate and still has to load.
  ASSERT_TRUE(library.LoadFile(folder.Write("turned", R"({"root": "main", "symbols": {
    "main": {"sequences": [{"name": "a", "frames": 1, "layers": [
      {"clip": "arm", "keys": [{"f": 1, "x": 10, "y": 5, "r": 90, "sx": 2, "sy": 2}]},
      {"clip": "arm", "name": "mirrored", "keys": [{"f": 1, "sx": -1, "r": 30}]}]}]},
    "arm": {"sequences": [{"name": "a", "frames": 1, "layers": [
      {"sprite": "hand", "keys": [{"f": 1, "x": 3, "r": 45, "sx": 0.5}], "order": 2}]}]}}})")));
  clip.clipName = "turned";
  clip.color = Color{1.0f, 0.5f, 1.0f, 0.5f};
  std::vector<ClipDrawItem> items = Draw();
  ASSERT_EQ(items.size(), 2u);
  const float deg = std::numbers::pi_v<float> / 180.0f;
  EXPECT_NEAR(items[0].x, 10.0f, 1e-4);
  EXPECT_NEAR(items[0].y, 11.0f, 1e-4);  // (3, 0) turned a quarter and doubled
  EXPECT_NEAR(items[0].rotation, 135.0f * deg, 1e-4);
  EXPECT_NEAR(items[0].scaleX, 1.0f, 1e-4);
  EXPECT_NEAR(items[0].scaleY, 2.0f, 1e-4);
  EXPECT_EQ(items[0].order, 2);
  EXPECT_EQ(items[0].tint, (Color{1.0f, 0.5f, 1.0f, 0.5f}));
  // a mirrored parent turns its children the other way
  EXPECT_NEAR(items[1].x, -3.0f * std::cos(30.0f * deg), 1e-4);
  EXPECT_NEAR(items[1].y, -3.0f * std::sin(30.0f * deg), 1e-4);
  // With sx -1 the hand's own turn is subtracted, 30 - 45 = -15 degrees, and the scale keeps the
  // sign, -1 * 0.5.
  EXPECT_NEAR(items[1].rotation, (30.0f - 45.0f) * deg, 1e-4);
  EXPECT_NEAR(items[1].scaleX, -0.5f, 1e-4);
}

TEST_F(ClipLibraryTest, ChildClipsTakeTheSequenceTheGameSetWhereverItSetIt) {
  Pose("walk");
  EXPECT_EQ(Draw().size(), 1u) << "the hat starts on its first sequence, which is empty";

  // hat_clip sits inside pose_clip, yet a sequence set under the root reaches it as long as no
  // nearer part sets one.
  clip.root.Child("hat_clip").sequence = "red";  // set from the top, as the game may do
  std::vector<ClipDrawItem> items = Draw();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1].sprite, "redHat");
  // The pose's 50 plus the hat key's 20; the alpha of 0.5 checked next is the key's a.
  EXPECT_NEAR(items[1].y, 70.0f, 1e-4);
  EXPECT_EQ(items[1].tint, (Color{1.0f, 0.0f, 0.0f, 0.5f}));

  clip.root.Child("pose_clip").Child("hat_clip").sequence = "none";  // its own part wins
  EXPECT_EQ(Draw().size(), 1u);
  // The root still says "red", but the unknown name on the nearer part falls back to the hat's
  // first sequence, not to the root's choice.
  clip.root.Child("pose_clip").Child("hat_clip").sequence = "no such hat";
  EXPECT_EQ(Draw().size(), 1u) << "an unknown sequence shows the first one";
}

TEST(ClipLibraryFiles, MalformedFilesAreLoggedAndSkipped) {
  struct Case {
    const char* name;
    const char* text;
    const char* reason;
  };
  const std::string layer = R"({"sprite": "dot", "keys": [{"f": 1}]})";
  // Wraps layers in one symbol m with two frames unless told otherwise, so a key at frame 3 is
  // "outside 1..2" and a layer showing clip m contains itself.
  auto one = [](const std::string& layers, int frames = 2) {
    return R"({"root": "m", "symbols": {"m": {"sequences": [{"name": "a", "frames": )" +
           std::to_string(frames) + R"(, "layers": [)" + layers + "]}]}}}";
  };
  const std::string texts[] = {
      R"({"root": "m", "symbols": )",
      R"([1, 2])",
      R"({"root": "m"})",
      R"({"root": "x", "symbols": {"m": {"sequences": [{"name": "a", "frames": 1, "layers": []}]}}})",
      one(R"({"sprite": "dot", "clip": "m", "keys": [{"f": 1}]})"),
      one(R"({"clip": "nowhere", "keys": [{"f": 1}]})"),
      one(R"({"sprite": "dot", "keys": [{"f": 3}]})"),
      one(R"({"sprite": "dot", "keys": [{"f": 2}, {"f": 1}]})"),
      one(R"({"sprite": "dot", "keys": [{"f": 1, "x": "left"}]})"),
      one(R"({"sprite": "dot", "keys": [{"f": 1, "ease": "wobbly"}]})"),
      one(R"({"sprite": "dot", "keys": []})"),
      one(layer, 0),
      one(R"({"clip": "m", "keys": [{"f": 1}]})"),
      R"({"clip": "other", "root": "m", "symbols": {"m": {"sequences": [{"name": "a", "frames": 1, "layers": []}]}}})",
      R"({"frameRate": -5, "root": "m", "symbols": {"m": {"sequences": [{"name": "a", "frames": 1, "layers": []}]}}})",
  };
  // Rows pair with texts by index, so a new text goes at the end or shifts the rest. The c_str()
  // pointers stay valid because texts outlives the loop.
  const Case cases[] = {
      {"cut", texts[0].c_str(), "parse"},
      {"array", texts[1].c_str(), "JSON object"},
      {"nosymbols", texts[2].c_str(), "\"symbols\""},
      {"noroot", texts[3].c_str(), "\"root\""},
      {"both", texts[4].c_str(), "exactly one"},
      {"unknown", texts[5].c_str(), "unknown symbol"},
      {"late", texts[6].c_str(), "outside 1..2"},
      {"backwards", texts[7].c_str(), "increase"},
      {"word", texts[8].c_str(), "not a number"},
      {"ease", texts[9].c_str(), "unknown ease"},
      {"nokeys", texts[10].c_str(), "non-empty"},
      {"noframes", texts[11].c_str(), "\"frames\""},
      {"loop", texts[12].c_str(), "contains itself"},
      {"renamed", texts[13].c_str(), "file name"},
      {"rate", texts[14].c_str(), "frameRate"},
  };
  ClipFolder folder;
  ClipLibrary library;
  for (const Case& c : cases) {
    // A new capture for each file makes the count below cover that file alone: one fault, one
    // line.
    LogCapture log;
    EXPECT_FALSE(library.LoadFile(folder.Write(c.name, c.text))) << c.name;
    EXPECT_FALSE(library.Has(c.name)) << c.name;
    ASSERT_EQ(log.Lines().size(), 1u) << c.name;
    EXPECT_TRUE(log.Contains("skipped")) << log.Lines()[0];
    EXPECT_TRUE(log.Contains(c.reason)) << c.name << ": " << log.Lines()[0];
  }
}

TEST(ClipLibraryFiles, AFolderLoadsItsGoodFilesAndReportsTheBadOnes) {
  ClipFolder folder;
  folder.Write("good", TinyClip(30));
  folder.Write("bad", "{");
  std::ofstream(folder.dir() / "notes.txt") << "not a clip";
  ClipLibrary library;
  LogCapture log;
  // One bad file makes the result false, yet the good one stays loaded. notes.txt is passed over
  // in silence, which the single "skipped" line confirms.
  EXPECT_FALSE(library.LoadDirectory(folder.dir()));
  EXPECT_TRUE(library.Has("good"));
  EXPECT_FALSE(library.Has("bad"));
  EXPECT_FALSE(library.Has("notes"));
  EXPECT_EQ(log.Count("skipped"), 1u);

  EXPECT_FALSE(library.LoadDirectory(folder.dir() / "missing"));
  EXPECT_TRUE(log.Contains("cannot be read"));
}

// ------------------------------------------------------------ the game's own clips

class GameClips : public ::testing::Test {
 protected:
  // Loaded once for the suite, since the tests share its clips and keep play state in
  // AnimationClips of their own.
  static void SetUpTestSuite() {
    library = new ClipLibrary;
    ASSERT_TRUE(library->LoadDirectory(fs::path(SH_ASSETS_DIR) / "clips"));
  }
  static void TearDownTestSuite() {
    delete library;
    library = nullptr;
  }

  // The items of a pose at a frame, as the animation controller selects it.
  static std::vector<ClipDrawItem> PoseAt(const std::string& clipName, const std::string& anim,
                                          const std::string& pose, int frame) {
    // Two levels: the part anim takes the pose as its sequence, and the frame is set on a child
    // named after the pose, so idle plays idle_clip. A clip built afresh for each call carries no
    // state over.
    AnimationClip c;
    c.clipName = clipName;
    ClipPart& a = c.root.Child(anim);
    a.sequence = pose;
    a.Child(pose + "_clip").GotoAndPlay(frame);
    std::vector<ClipDrawItem> items;
    library->Evaluate(c, items);
    return items;
  }

  // Pairs items by index, so a different count is movement by itself, and the check also keeps
  // b[i] in range. The thresholds pass over tiny shifts: half a unit, 0.01 radians (about 0.6
  // degrees), 0.005 of scale. scaleX and sprite names are not compared.
  static bool Moves(const std::vector<ClipDrawItem>& a, const std::vector<ClipDrawItem>& b) {
    if (a.size() != b.size()) return true;
    for (size_t i = 0; i < a.size(); ++i)
      if (std::fabs(a[i].x - b[i].x) > 0.5f || std::fabs(a[i].y - b[i].y) > 0.5f ||
          std::fabs(a[i].rotation - b[i].rotation) > 0.01f ||
          std::fabs(a[i].scaleY - b[i].scaleY) > 0.005f ||
          std::fabs(a[i].tint.a - b[i].tint.a) > 0.01f)
        return true;
    return false;
  }

  static inline ClipLibrary* library = nullptr;
};

const char* const kEnemyClips[] = {"meleeAnim",  "rangedAnim", "pushAnim",      "bombAnim",
                                   "flyingAnim", "hookAnim",   "blockerAnim",   "mimicAnimation",
                                   "leaperAnim", "wallerAnim", "obstructorAnim"};

TEST_F(GameClips, TheHeroHasEveryPoseTheControllerAsksFor) {
  using PA = AnimationController::PlayerAnimation;
  // Counts from 0 to exit, which relies on the enum's values running without gaps and on exit
  // being the last; a pose added after it would go unchecked.
  for (int v = 0; v <= static_cast<int>(PA::exit); ++v) {
    const std::string pose(Name(static_cast<PA>(v)));
    EXPECT_TRUE(library->HasSequence("player", "_ANIM_clip", pose)) << pose;
    EXPECT_TRUE(library->HasPart("player", pose + "_clip")) << pose;
    EXPECT_FALSE(PoseAt("player", "_ANIM_clip", pose, 1).empty()) << pose;
  }
  for (const char* held : {"hook", "shield", "empty", "hookandshield"})
    EXPECT_TRUE(library->HasSequence("player", "equip_clip", held)) << held;
}

TEST_F(GameClips, EveryEnemyHasEveryPoseTheControllerAsksFor) {
  using EA = AnimationController::EnemyAnimation;
  for (const char* clipName : kEnemyClips) {
    const bool mimic = std::string(clipName) == "mimicAnimation";
    for (int v = 0; v <= static_cast<int>(EA::leapDown); ++v) {
      for (const char* suffix : {"", "Flying"}) {
        // Just the mimic is held to a second set of poses, named with Flying at the end; for the
        // others the second turn is skipped.
        if (!mimic && *suffix) continue;
        const std::string pose = std::string(Name(static_cast<EA>(v))) + suffix;
        EXPECT_TRUE(library->HasSequence(clipName, "anim_clip", pose)) << clipName << " " << pose;
        EXPECT_TRUE(library->HasPart(clipName, pose + "_clip")) << clipName << " " << pose;
        EXPECT_FALSE(PoseAt(clipName, "anim_clip", pose, 1).empty()) << clipName << " " << pose;
      }
    }
  }
}

TEST_F(GameClips, TheMimicShowsEachAbilityItCanHave) {
  for (auto a : {Unit::AbilityType::meele, Unit::AbilityType::ranged, Unit::AbilityType::hook,
                 Unit::AbilityType::bomb}) {
    const std::string weapon(Name(a));
    EXPECT_TRUE(library->HasSequence("mimicAnimation", "activeAbility_clip", weapon)) << weapon;
    EXPECT_TRUE(library->HasSequence("mimicAnimation", "abilityInactive_clip", weapon)) << weapon;
  }
  EXPECT_TRUE(library->HasSequence("mimicAnimation", "activeAbility_clip", "empty"));
  EXPECT_TRUE(library->HasSequence("mimicAnimation", "abilityInactive_clip", "empty"));
  for (const char* head : {"normal", "pushActive", "pushInactive", "teleportActive",
                           "teleportInactive", "teleportPushActive", "teleportPushInactive"})
    EXPECT_TRUE(library->HasSequence("mimicAnimation", "headAbility_clip", head)) << head;
  for (const char* s : {"flying", "normal"})
    EXPECT_TRUE(library->HasSequence("mimicAnimation", "flyingAbility_clip", s)) << s;
  for (const char* s : {"shield", "empty"})
    EXPECT_TRUE(library->HasSequence("mimicAnimation", "shieldAbility_clip", s)) << s;
}

TEST_F(GameClips, TheDrowningArmsKnowEveryKindThatSinks) {
  EXPECT_TRUE(library->HasPart("drown", "Drown_Anim_clip"));
  for (const char* kind : {"player", "meele", "ranged", "push", "bomb", "flying", "hook", "blocker",
                           "mimic", "leaper", "waller", "obstructor", "barell"})
    EXPECT_TRUE(library->HasSequence("drown", "arm_clip", kind)) << kind;

  // held on frame 1 for a second, then played: the arms must sink out of sight
  AnimationClip drown;
  drown.clipName = "drown";
  drown.root.Child("arm_clip").sequence = "meele";
  // Stopped on frame 1, so the 60 steps of 1/60 s that follow must not change what is drawn.
  drown.root.Child("Drown_Anim_clip").GotoAndStop(1);
  std::vector<ClipDrawItem> before;
  library->Evaluate(drown, before);
  for (int i = 0; i < 60; ++i) library->Advance(drown, 1.0 / 60.0);
  std::vector<ClipDrawItem> still;
  library->Evaluate(drown, still);
  EXPECT_EQ(still.size(), before.size());
  drown.root.Child("Drown_Anim_clip").GotoAndPlay(2);
  for (int i = 0; i < 120; ++i) library->Advance(drown, 1.0 / 60.0);
  std::vector<ClipDrawItem> after;
  library->Evaluate(drown, after);
  int arms = 0;
  for (const ClipDrawItem& item : before) arms += item.sprite == "drownArmMeele";
  // Two arms at the start make the last check mean something: had none been drawn before, their
  // absence after two seconds of play would prove nothing.
  EXPECT_EQ(arms, 2);
  for (const ClipDrawItem& item : after) EXPECT_NE(item.sprite, "drownArmMeele");
}

TEST_F(GameClips, PosesThatShouldMoveDo) {
  struct Case {
    const char* clip;
    const char* anim;
    const char* pose;
    int from, to;
  };
  using PoseFrame = std::pair<const char*, int>;  // a pose and a frame where it has moved
  // Each number is a frame at which the pose must differ visibly from frame 1; pick one where the
  // movement is not back at its start, or Moves finds nothing.
  const PoseFrame heroPoses[] = {
      {"idle", 24},    {"hookThrow", 7}, {"shieldBash", 8}, {"shieldThrow", 8}, {"leapUp", 12},
      {"leapDown", 8}, {"stun", 9},      {"hook", 12},      {"shield", 8},      {"exit", 12}};
  const PoseFrame enemyPoses[] = {
      {"idle", 24}, {"attack", 8}, {"stun", 9}, {"leapUp", 12}, {"leapDown", 8}};
  std::vector<Case> cases;
  for (auto [pose, to] : heroPoses) cases.push_back({"player", "_ANIM_clip", pose, 1, to});
  for (const char* clipName : kEnemyClips)
    for (auto [pose, to] : enemyPoses) cases.push_back({clipName, "anim_clip", pose, 1, to});
  for (const Case& c : cases)
    EXPECT_TRUE(Moves(PoseAt(c.clip, c.anim, c.pose, c.from), PoseAt(c.clip, c.anim, c.pose, c.to)))
        << c.clip << " " << c.pose;
}

}  // namespace
}  // namespace sh
