/*
 * Drives the past-runs list from the main menu as a player would, by tapping buttons and stepping
 * engine frames, and compares the rows on screen with an index file written beforehand. A fixture
 * folder supplies the index and the replay files. A flow object then opens the menu, taps into the
 * list and reads back its pooled rows. The folder must be built before the flow, so that it is
 * destroyed after the engine that reads from it. The localization hook and the current screen are
 * process-wide, so the flow sets the hook up and clears it again.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/services/OnlineServices.h"
#include "platform/text/Localization.h"
#include "player/UIController.h"
#include "services/AlertDialogController.h"
#include "services/ServicesFlow.h"
#include "sim/Replay.h"
#include "sim/ReplayViewer.h"
#include "sim/ReplayViewerScene.h"
#include "sim/RunIndex.h"
#include "sim/RunsScreen.h"
#include "support/ScratchDir.h"
#include "support/WaitFor.h"
#include "world/BoardInput.h"
#include "world/MainController.h"

namespace sh {
namespace {

// Derives the score from the other fields, so expected row texts can be worked out by hand: a win
// at depth 10 with chain 22 gives 200000 + 10000 + 22 = 210022. Any result other than "win",
// "abandoned" included, starts from 100000.
RunEntry Entry(const char* date, const char* mode, const char* result, int depth, int chain,
               const char* cause, const std::string& replay, bool practice = false) {
  RunEntry e;
  e.date = date;
  e.mode = mode;
  e.result = result;
  e.depth = depth;
  e.chain = chain;
  // Wrapping "win" in a std::string makes this compare text; two bare char pointers would compare
  // addresses.
  e.combinedScore = (result == std::string("win") ? 200000 : 100000) + depth * 1000 + chain;
  e.cause = cause;
  e.replay = replay;
  e.practice = practice;
  return e;
}

void WriteText(const std::filesystem::path& file, const std::string& text) {
  // Binary mode keeps each "\n" as one byte on every platform, and trunc replaces whatever the
  // file held.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

// A short real run on seed 9: its first three leaps.
std::string ShortReplay() {
  Replay r;
  r.options.engineSeed = 9;
  SimSession s;
  std::string error;
  // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and cannot be
  // used in a function that returns a string.
  EXPECT_TRUE(s.New(r.options, error)) << error;
  for (int i = 0; i < 3; ++i) {
    // Legal cells are asked for again before each leap, since the previous one changed the board.
    // Taking the first cell makes the choice depend only on the session, and each leap is recorded
    // as it is played.
    auto cells = s.Legal(SimAction::leap);
    if (cells.empty()) break;
    EXPECT_TRUE(s.Act(SimAction::leap, cells.front().first, cells.front().second, false, error));
    r.actions.push_back({SimAction::leap, cells.front().first, cells.front().second});
  }
  return ReplayToJson(r);
}

// A folder of replays as the window keeps it: its index, oldest first, and the replays not yet
// pruned.
struct RunsFolder {
  test::ScratchDir dir{"sh-runs-screen"};
  std::filesystem::path Folder() const { return dir.path() / "replays"; }
  RunsFolder() {
    std::filesystem::create_directories(Folder());
    // Order matters here: the screen lists the index backwards, so "expert.json", third of six,
    // ends up at position 3 counted from 0.
    const std::vector<RunEntry> runs = {
        Entry("2026-12-30", "normal", "loss", 3, 4, "lava", "old.json"),  // pruned since
        Entry("2027-01-01", "daily", "loss", 2, 1, "spike", "daily1.json"),
        Entry("2027-01-02", "expert", "win", 10, 22, "lava", "expert.json"),
        Entry("2027-01-02", "daily", "abandoned", 1, 0, "lava", "practice.json", true),
        Entry("2027-01-03", "normal", "loss", 5, 7, "melee", "good.json"),
        Entry("2027-01-03", "normal", "loss", 1, 0, "bomb", "broken.json"),
    };
    std::string index;
    for (const RunEntry& e : runs) index += FormatRunLine(e) + "\n";
    WriteText(RunIndexPath(Folder()), index);
    // These only have to exist for their rows to offer a replay, as no test plays them. "old.json"
    // gets no file at all.
    for (const char* kept : {"daily1.json", "expert.json", "practice.json"})
      WriteText(Folder() / kept, "{}");
    WriteText(Folder() / "good.json", ShortReplay());
    // Cut off in the middle of the array, so the file is there to be tapped but does not parse.
    WriteText(Folder() / "broken.json", "{\"version\": 1, \"actions\": [ no");
  }
};

// The main menu with the runs button working, as the window has it.
struct RunsFlow : test::ServicesFlow {
  explicit RunsFlow(const std::filesystem::path& folder) {
    UIController::localize = [](std::string_view key) { return Localization::Instance().Get(key); };
    // The row texts are compared word for word in English.
    Localization::Instance().SetLanguage("English");
    InstallReplayViewer(loader());
    InstallRunsScreen(folder, nullptr);
  }
  ~RunsFlow() {
    // The engine goes first, so nothing in its scenes can outlive the localization hook cleared
    // next.
    engine.reset();
    UIController::localize = nullptr;
  }
  bool TapOn(const MenuButton& button) {
    // The input is built afresh for every tap because the scene root changes when a scene is
    // loaded.
    return BoardInput(*engine->sceneRoot, BoardInPlay()).TapNode(*button.node);
  }
  MainController* Menu() {
    Node* root = loader().CurrentSceneRoot();
    return root ? root->GetComponent<MainController>() : nullptr;
  }
  // Returns null, with a failure already recorded if the menu or its button was at fault, so
  // callers assert on the result before using it. A screen that never finishes loading or sliding
  // in also gives null, once the deadline passes.
  RunsScreen* OpenScreen() {
    if (!RunToScene("MainScene") || !Menu()) {
      ADD_FAILURE() << "no menu: " << loader().GetCurrentScene();
      return nullptr;
    }
    if (!TapOn(Menu()->runsButton)) {
      ADD_FAILURE() << "the runs button takes no tap";
      return nullptr;
    }
    RunsScreen* screen = RunsScreen::Current();
    auto loaded = [&] { return screen && screen->Loaded() && !screen->IsSliding(); };
    return Frames(loaded) ? screen : nullptr;
  }
  // Frames until `done`, up to a deadline: the folder is read on a thread of its own.
  template <class F>
  bool Frames(F done) {
    return test::WaitFor([&] {
      engine->Step();
      return done();
    });
  }
  // The rows on screen, top to bottom: their two lines.
  std::vector<std::string> RowTexts(const RunsScreen& screen) {
    std::vector<std::pair<float, std::string>> rows;
    // Pool rows need not be stored in screen order, so they are sorted by negated y: a row at y =
    // -100 gets key 100 and comes before one at -200. Inactive rows are left out.
    for (const RunsScreen::Row& row : screen.Rows())
      if (row.node->ActiveInHierarchy())
        rows.emplace_back(-row.node->localPosition.y,
                          row.title->text + " | " + row.detail->text + " | " + row.cause->text);
    std::sort(rows.begin(), rows.end());
    std::vector<std::string> texts;
    for (auto& [y, text] : rows) texts.push_back(text);
    return texts;
  }
  // Finds the active row now bound to a replay, or null if it is filtered out or scrolled out of
  // view. Rows are reused, so look the row up again after a tap, filter or scroll instead of
  // keeping the pointer.
  const RunsScreen::Row* RowOf(const RunsScreen& screen, const std::string& replay) {
    for (const RunsScreen::Row& row : screen.Rows())
      if (row.node->ActiveInHierarchy() && screen.Shown()[row.bound]->replay == replay) return &row;
    return nullptr;
  }
};

TEST(RunsScreen, ListsEveryRunNewestFirstAndFiltersByMode) {
  RunsFolder folder;
  RunsFlow flow(folder.Folder());
  RunsScreen* screen = flow.OpenScreen();
  ASSERT_NE(screen, nullptr);
  EXPECT_THAT(
      flow.RowTexts(*screen),
      testing::ElementsAre(
          "2027-01-03   Normal   Lost | Depth 1 · Chain 0 · Score 101000 | Caught in a blast",
          "2027-01-03   Normal   Lost | Depth 5 · Chain 7 · Score 105007 | Struck down",
          "2027-01-02   Daily   Given up   Practice | Depth 1 · Chain 0 · Score 101000 | Gave up "
          "the day's run",
          "2027-01-02   Expert   Won | Depth 10 · Chain 22 · Score 210022 | ",
          "2027-01-01   Daily   Lost | Depth 2 · Chain 1 · Score 102001 | Skewered on spikes",
          "2026-12-30   Normal   Lost | Depth 3 · Chain 4 · Score 103004 | Burned in the lava"));
  // A run whose replay was pruned stays listed, with nothing to watch.
  const RunsScreen::Row* old = flow.RowOf(*screen, "old.json");
  ASSERT_NE(old, nullptr);
  EXPECT_FALSE(old->watch.node->ActiveInHierarchy());
  EXPECT_TRUE(old->gone->enabled);
  EXPECT_TRUE(flow.RowOf(*screen, "good.json")->watch.node->ActiveInHierarchy());

  const struct {
    size_t filter;
    std::vector<std::string> dates;
  } cases[] = {
      {3, {"2027-01-02", "2027-01-01"}},
      {2, {"2027-01-02"}},
      {4, {}},
      {0, {"2027-01-03", "2027-01-03", "2027-01-02", "2027-01-02", "2027-01-01", "2026-12-30"}}};
  // The full list comes last, right after the filter that matches nothing, so the rows must also
  // come back from an empty list.
  for (const auto& c : cases) {
    SCOPED_TRACE(RunsScreen::kFilters[c.filter]);
    ASSERT_TRUE(flow.TapOn(screen->filterButtons[c.filter]));
    std::vector<std::string> dates;
    for (const std::string& text : flow.RowTexts(*screen)) dates.push_back(text.substr(0, 10));
    EXPECT_EQ(dates, c.dates);
    EXPECT_EQ(screen->emptyText->text.empty(), !c.dates.empty()) << "an empty list says why";
  }
}

TEST(RunsScreen, AStarIsKeptInTheIndexAndTakenBack) {
  RunsFolder folder;
  RunsFlow flow(folder.Folder());
  RunsScreen* screen = flow.OpenScreen();
  ASSERT_NE(screen, nullptr);
  // False also when the entry is missing, which is why the entry count is checked after the loop.
  auto starredInIndex = [&] {
    for (const RunEntry& e : ReadRunIndex(RunIndexPath(folder.Folder())))
      if (e.replay == "expert.json") return e.starred;
    return false;
  };
  for (bool starred : {true, false}) {
    SCOPED_TRACE(starred);
    ASSERT_TRUE(flow.TapOn(flow.RowOf(*screen, "expert.json")->star));
    EXPECT_EQ(starredInIndex(), starred);
    EXPECT_EQ(flow.RowOf(*screen, "expert.json")->star.text->text, starred ? "★" : "☆");
  }
  // The run keeps its place: a star is no new run.
  EXPECT_EQ(ReadRunIndex(RunIndexPath(folder.Folder())).size(), 6u);
  EXPECT_EQ(screen->Shown()[3]->replay, "expert.json");
}

TEST(RunsScreen, AReplayThatCannotBeReadIsToldAndTheListStays) {
  RunsFolder folder;
  RunsFlow flow(folder.Folder());
  RunsScreen* screen = flow.OpenScreen();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(flow.TapOn(flow.RowOf(*screen, "broken.json")->watch));
  auto* alert = dynamic_cast<AlertDialogController*>(OnlineServices::Instance().alert.get());
  ASSERT_NE(alert, nullptr);
  auto told = [&] { return alert->IsShowing(); };
  ASSERT_TRUE(flow.Frames(told));
  EXPECT_THAT(alert->MessageText()->text, testing::HasSubstr("cannot be played"));
  // Gives a wrongly started scene change time to show before the scene is checked.
  flow.engine->RunFrames(120);
  EXPECT_EQ(flow.loader().GetCurrentScene(), "MainScene");
  EXPECT_EQ(RunsScreen::Current(), screen) << "the list stays open";
  EXPECT_EQ(flow.RowTexts(*screen).size(), 6u);
}

TEST(RunsScreen, WatchingARunComesBackToTheListAsItWasLeft) {
  RunsFolder folder;
  RunsFlow flow(folder.Folder());
  RunsScreen* screen = flow.OpenScreen();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(flow.TapOn(screen->filterButtons[1]));  // normal runs only
  ASSERT_TRUE(flow.TapOn(flow.RowOf(*screen, "good.json")->watch));
  // Waits for canLoad as well as the scene name, because the close button tapped below asks for
  // another scene change.
  auto watching = [&] {
    return flow.loader().GetCurrentScene() == "ReplayScene" && flow.loader().canLoad;
  };
  ASSERT_TRUE(flow.Frames(watching));
  ReplayViewer* viewer = ReplayViewer::Shown();
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->Length(), 3u);
  ASSERT_TRUE(flow.TapOn(viewer->closeButton));
  ASSERT_TRUE(flow.RunToScene("MainScene"));
  // Asks for the current screen anew, since the menu scene was left and loaded again and the
  // earlier pointer may be stale.
  auto back = [&] { return RunsScreen::Current() && RunsScreen::Current()->Loaded(); };
  ASSERT_TRUE(flow.Frames(back));
  EXPECT_EQ(RunsScreen::Current()->Filter(), "normal");
  EXPECT_EQ(flow.RowTexts(*RunsScreen::Current()).size(), 3u);
}

TEST(RunsScreen, TenThousandRunsBuildOnlyTheRowsInView) {
  test::ScratchDir dir("sh-runs-many");
  const std::filesystem::path folder = dir.path() / "replays";
  std::filesystem::create_directories(folder);
  std::string index;
  for (int i = 0; i < 10000; ++i)
    index += FormatRunLine(Entry("2026-06-01", i % 2 ? "normal" : "daily", "loss", 1 + i % 10,
                                 i % 7, "lava", "run" + std::to_string(i) + ".json")) +
             "\n";
  WriteText(RunIndexPath(folder), index);
  RunsFlow flow(folder);
  RunsScreen* screen = flow.OpenScreen();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->Shown().size(), 10000u);
  EXPECT_EQ(screen->Rows().size(), static_cast<size_t>(RunsScreen::kPoolRows));
  EXPECT_EQ(flow.RowOf(*screen, "run9999.json") != nullptr, true) << "the newest on top";
  // Far more than the list's length, so it stops at the end; the frames after it let the pooled
  // rows take up their new entries.
  screen->List()->ScrollBy(1e9f);
  flow.engine->RunFrames(2);
  EXPECT_NE(flow.RowOf(*screen, "run0.json"), nullptr) << "the oldest at the bottom";
  EXPECT_EQ(flow.RowOf(*screen, "run9999.json"), nullptr);
  EXPECT_EQ(screen->Stats().modes.at("daily").played, 5000);
}

}  // namespace
}  // namespace sh
