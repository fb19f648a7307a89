// The action preview drawn on the board: a bash that crosses a rune and a hook that pulls an
// enemy into the lava, each shown while the pointer rests on the target and gone when it leaves.
// Written under build/screenshots/ to be looked at.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "board/GameController.h"
#include "board/Tile.h"
#include "platform/assets/AssetPaths.h"
#include "platform/sdl/ClipSet.h"
#include "platform/sdl/OffscreenTarget.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlSession.h"
#include "platform/text/Localization.h"
#include "player/ActionPreviewOverlay.h"
#include "player/UIController.h"
#include "sim/ActionPreviewer.h"
#include "sim/BoardCopy.h"
#include "sim/Replay.h"
#include "support/ShotPath.h"
#include "world/BoardInput.h"
#include "world/HeadlessGame.h"

namespace sh {
namespace {

using A = GameController::ActiveAction;

struct Found {
  std::unique_ptr<SimSession> board;  // at the hero turn where the preview was found
  int key = 0;                        // the action's key, 1-5
  A action = A::idle;
  PreviewCell cell;
};

using Wanted = std::function<bool(const ActionPreview&, GameController&)>;

// The cell of the board's chosen action whose preview is `wanted`, if any.
std::optional<PreviewCell> FindCell(SimSession& board, int key, A action, const Wanted& wanted) {
  GameInUse use(board.game());
  ActionPreviewer previewer;
  BoardInput input(*board.game().engine().sceneRoot, board.game().scene());
  input.PressActionKey(key);
  std::optional<PreviewCell> cell;
  if (board.game().gc().activeAction == action) {
    for (int y = 0; y < GameController::gridHeight && !cell; ++y)
      for (int x = 0; x < GameController::gridWidth && !cell; ++x) {
        const Tile* t = board.game().gc().TileAt(x, y);
        std::string error;
        if (!t || !t->isHighlighted) continue;
        auto p = previewer.Preview(board.game().gc(), board.game().engine(), action, x, y, error);
        if (p && wanted(*p, board.game().gc())) cell = PreviewCell{x, y};
      }
  }
  input.PressActionKey(key);  // unchosen again
  return cell;
}

// Along the recorded runs, the first hero turn where some cell's preview is `wanted`.
std::optional<Found> Search(int key, A action, const Wanted& wanted) {
  for (const char* name : {"bot-seed3.json", "bot-normal-10-depths.json"}) {
    std::ifstream in(std::string(SH_TESTS_DIR) + "/replays/" + name);
    std::stringstream text;
    text << in.rdbuf();
    Replay replay;
    std::string error;
    if (!ParseReplay(text.str(), replay, error)) continue;
    auto board = std::make_unique<SimSession>();
    if (!board->New(replay.options, error)) continue;
    for (const ReplayStep& step : replay.actions) {
      if (auto cell = FindCell(*board, key, action, wanted))
        return Found{std::move(board), key, action, *cell};
      GameInUse use(board->game());
      const bool ok =
          step.retry ? board->Retry(error) : board->Act(step.action, step.x, step.y, false, error);
      if (!ok || board->RunOver()) break;
    }
  }
  return std::nullopt;
}

class PreviewScreenshot : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session.Ok()) << session.Error();
    ASSERT_TRUE(target.Ok()) << target.Error();
    UIController::localize = [](std::string_view key) { return Localization::Instance().Get(key); };
    clips.Load(AssetsDir() / "clips");
    renderer = std::make_unique<SdlRenderer>(target.Renderer(), &clips);
  }
  void TearDown() override {
    UIController::localize = nullptr;
    ActionPreviewOverlay::source = nullptr;
  }

  // Opens the found board, chooses its action, points at its cell and draws it.
  void ShowAndSave(const Found& f, const std::string& name) {
    HeadlessGame& game = f.board->game();
    GameInUse use(game);
    game.engine().RunFrames(30);
    ActionPreviewer previewer;
    ActionPreviewOverlay::source = [&](GameController& gc, A action, int x, int y) {
      std::string why;
      return previewer.Preview(gc, game.engine(), action, x, y, why);
    };
    BoardInput input(*game.engine().sceneRoot, game.scene());
    input.PressActionKey(f.key);
    game.engine().RunFrames(10);
    input.HoverCell(f.cell.x, f.cell.y);
    game.engine().RunFrames(2);
    ActionPreviewOverlay* overlay = ActionPreviewOverlay::For(game.gc());
    ASSERT_TRUE(overlay->Shown());
    EXPECT_EQ(overlay->Shown()->target, f.cell);
    renderer->Render(*game.engine().sceneRoot, game.engine().Time());
    const std::filesystem::path file = ShotPath(name);
    ASSERT_TRUE(renderer->RenderToPng(file));
    EXPECT_GT(std::filesystem::file_size(file), 10000u);
    // Off the board, the preview goes; the real board is as it was.
    input.Hover(Vec2{-5000.0f, 5000.0f});
    EXPECT_FALSE(overlay->Shown());
    EXPECT_EQ(game.gc().activeAction, f.action);
    ActionPreviewOverlay::source = nullptr;
  }

  SdlSession session{false};
  OffscreenTarget target{720, 1280};
  ClipSet clips;
  std::unique_ptr<SdlRenderer> renderer;
};

TEST_F(PreviewScreenshot, ABashOverARune) {
  const auto found = Search(1, A::shield, [](const ActionPreview& p, GameController& gc) {
    if (p.units.empty() || p.units.front().type != Unit::UnitType::player) return false;
    for (const PreviewCell& c : p.units.front().path)
      if (const Tile* t = gc.TileAt(c.x, c.y); t && t->hasRune) return true;
    return false;
  });
  ASSERT_TRUE(found) << "no board with a bash over a rune";
  ShowAndSave(*found, "preview-bash-over-rune");
}

TEST_F(PreviewScreenshot, AHookPullIntoTheLava) {
  const auto found = Search(2, A::hook, [](const ActionPreview& p, GameController&) {
    for (const PreviewedUnit& u : p.units)
      if (u.dies && u.deathType == "lava" && u.type != Unit::UnitType::player) return true;
    return false;
  });
  ASSERT_TRUE(found) << "no board with a hook pull into the lava";
  ShowAndSave(*found, "preview-hook-into-lava");
}

}  // namespace
}  // namespace sh
