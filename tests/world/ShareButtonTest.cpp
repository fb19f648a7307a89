// The results screen's Share button: the run's line on the clipboard, with the run viewer's
// address when the daily server verified the uploaded run, and a note on the panel saying so.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "board/GameController.h"
#include "platform/engine/Engine.h"
#include "support/DailyStubServer.h"
#include "support/ManualBoard.h"
#include "world/DailyServerSettings.h"
#include "world/MenuWidgets.h"
#include "world/ResultItemController.h"
#include "world/ResultMenuController.h"

namespace sh {
namespace {

using Death = Unit::DeathType;

// Sets the figures of the run before the menu is displayed, since the shared line is made from
// them. The returned controller sits on a node below the board's anchor, so it must not be used
// after the board is gone.
ResultMenuController* EndRun(test::ManualBoard& board, bool win, int depth, int chain,
                             Death death) {
  GameController& gc = board.gc();
  gc.depth = depth;
  gc.maxChainedKill = chain;
  gc.playerDeathType = death;
  gc.DisplayResultMenu(win);
  return gc.gameAnchor->Find("ResultMenu")->GetComponent<ResultMenuController>();
}

// Whether the note saying what Share did stands readable on the results panel: shown, on a
// plate inside the panel, drawn above the panel, the table and its rows, in dark words on the
// light plate (the board's floaters read dark on the dark table and ran off the panel).
testing::AssertionResult NoteShown(ResultMenuController& menu, const std::string& text) {
  Node* note = menu.shareNote;
  if (!note || !note->ActiveInHierarchy()) return testing::AssertionFailure() << "no note";
  if (menu.shareNoteText->text != text)
    return testing::AssertionFailure() << "it says " << menu.shareNoteText->text;
  const auto* plate = note->Find("plate")->GetComponent<SpriteRenderer>();
  const Vec3 at = note->WorldPosition();
  const Vec3 panel = menu.bg->node()->WorldPosition();
  if (std::abs(at.x - panel.x) + plate->size.x / 2 > menu.bg->size.x / 2 ||
      std::abs(at.y - panel.y) + plate->size.y / 2 > menu.bg->size.y / 2)
    return testing::AssertionFailure() << "off the panel";
  int above = menu.highscoreBg->sortingOrder;
  for (const ResultItemController* row : menu.rows) {
    std::vector<TextLabel*> labels;
    row->node()->GetComponentsInChildren(labels);
    for (const TextLabel* label : labels) above = std::max(above, label->sortingOrder);
  }
  if (plate->sortingOrder <= above || menu.shareNoteText->sortingOrder <= plate->sortingOrder)
    return testing::AssertionFailure() << "drawn under the table";
  const Color ink = menu.shareNoteText->color;
  if (plate->spriteName != "panel" || ink.r + ink.g + ink.b > 1.2f || ink.a < 0.9f)
    return testing::AssertionFailure() << "not dark words on the light plate";
  return testing::AssertionSuccess();
}

struct DailyShare {
  std::string uploadAnswer;
  std::string suffix;  // after the line itself: the address or nothing
};

TEST(ShareButton, DailyLineLinksTheRunOnlyWhenTheServerVerifiedIt) {
  const std::vector<DailyShare> cases{
      {"stored\nrun 7 verified\n", " - watch it: RUN7"},
      {"stored\nrun 7 suspect\n", ""},
      {"already stored\n", ""},
      {"ok", ""},
  };
  for (const DailyShare& c : cases) {
    test::DailyStubServer server;
    server.upload.body = c.uploadAnswer;
    test::ManualBoard board({}, "daily");
    DailyServerSettings::Current() = server.Settings();
    board.engine().web.SetLockstep(true);
    board.engine().prefs.SetString("ID", "3f2a9c");
    board.engine().prefs.SetString("username", "JoDoe");
    board.engine().prefs.SetString("fixedDailyTime", "2026-12-24 10:30:00");
    board.PlaceHero(2, 2);
    ResultMenuController* menu = EndRun(board, false, 4, 3, Death::melee);
    auto shown = [&] { return server.TableQueries().size() == 1; };
    ASSERT_TRUE(board.engine().RunUntil(shown, 20)) << c.uploadAnswer;
    menu->Share();
    std::string suffix = c.suffix;
    if (!suffix.empty())
      suffix.replace(suffix.find("RUN7"), 4, server.Settings().serverBase + "run/7");
    EXPECT_EQ(board.engine().platform.lastClipboard,
              "Shield & Hook Daily 2026-12-24: fell at depth 4, chain 3, score 14003" + suffix)
        << c.uploadAnswer;
    EXPECT_TRUE(NoteShown(*menu, MenuText("share.copied")));
    DailyServerSettings::Current() = {};
  }
}

TEST(ShareButton, EveryModeCopiesItsLine) {
  test::ManualBoard board({}, "normal");
  board.PlaceHero(2, 2);
  ResultMenuController* menu = EndRun(board, true, 10, 5, Death::lava);
  menu->Share();
  EXPECT_EQ(board.engine().platform.lastClipboard,
            "Shield & Hook Normal: won at depth 10, chain 5, score 210005");
  EXPECT_TRUE(NoteShown(*menu, MenuText("share.copied")));
  // It goes after a moment; a second Share brings it back for as long again.
  board.engine().RunFrames(60);
  menu->Share();
  board.engine().RunFrames(90);
  EXPECT_TRUE(NoteShown(*menu, MenuText("share.copied")));
  board.engine().RunFrames(60);
  EXPECT_FALSE(menu->shareNote->ActiveInHierarchy());
}

}  // namespace
}  // namespace sh
