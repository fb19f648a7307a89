// The results screen's Share button: the run's line on the clipboard, with the run viewer's
// address when the daily server verified the uploaded run, and a floater saying so.
#include <gtest/gtest.h>

#include "board/Floaters.h"
#include "board/GameController.h"
#include "platform/engine/Engine.h"
#include "support/DailyStubServer.h"
#include "support/ManualBoard.h"
#include "world/DailyServerSettings.h"
#include "world/ResultMenuController.h"

namespace sh {
namespace {

using Death = Unit::DeathType;

ResultMenuController* EndRun(test::ManualBoard& board, bool win, int depth, int chain,
                             Death death) {
  GameController& gc = board.gc();
  gc.depth = depth;
  gc.maxChainedKill = chain;
  gc.playerDeathType = death;
  gc.DisplayResultMenu(win);
  return gc.gameAnchor->Find("ResultMenu")->GetComponent<ResultMenuController>();
}

// Whether a floater with some text rose over the board's anchor.
bool FloaterShown(test::ManualBoard& board) {
  Node* floater = board.gc().gameAnchor->Find("Floater");
  auto* controller = floater ? floater->GetComponent<FloaterController>() : nullptr;
  return controller && floater->active() && controller->text && !controller->text->text.empty();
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
    EXPECT_TRUE(FloaterShown(board));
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
  EXPECT_TRUE(FloaterShown(board));
}

}  // namespace
}  // namespace sh
