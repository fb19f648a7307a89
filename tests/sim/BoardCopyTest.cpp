#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "board/GameController.h"
#include "platform/assets/AnimationClip.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SpriteRenderer.h"
#include "sim/BoardCopy.h"
#include "sim/Replay.h"
#include "world/PersistentDataJson.h"
#include "world/SaveStateManager.h"

namespace sh {
namespace {

std::string StateText(SimSession& s) {
  return ToJson(SaveStateManager::BuildGameState(s.game().gc()));
}

// What the board's cells show: every object under the tile anchor with its place and its
// visible pictures, effects and clips, in child order. What is hidden counts only as hidden (a
// pooled tile keeps the name and order of the picture it last hid).
void Describe(const Node& n, int depth, std::string& out) {
  const Vec3 p = n.localPosition;
  out += std::string(static_cast<size_t>(depth) * 2, ' ') + n.name;
  if (!n.active()) {
    out += " off\n";
    return;
  }
  out += " @" + std::to_string(p.x) + "," + std::to_string(p.y) + " r" +
         std::to_string(n.localRotation) + " s" + std::to_string(n.localScale.x) + "\n";
  for (const auto& c : n.Components()) {
    out += std::string(static_cast<size_t>(depth) * 2 + 1, ' ');
    if (const auto* s = dynamic_cast<const SpriteRenderer*>(c.get())) {
      out += s->enabled ? "sprite " + s->spriteName + " " + std::to_string(s->sortingOrder) + " " +
                              std::to_string(s->color.r) + "," + std::to_string(s->color.a)
                        : std::string("sprite hidden");
    } else if (const auto* fx = dynamic_cast<const ParticleEffect*>(c.get())) {
      out += "effect " + fx->effectName + " " + std::to_string(fx->sortingOrder);
    } else if (const auto* clip = dynamic_cast<const AnimationClip*>(c.get())) {
      out += "clip " + clip->clipName + " " + std::to_string(clip->sortingOrder);
    } else {
      out += typeid(*c).name();
    }
    out += "\n";
  }
  for (const auto& child : n.Children()) Describe(*child, depth + 1, out);
}

std::string CellsShown(SimSession& s) {
  std::string out;
  Describe(*s.game().gc().tileAnchor, 0, out);
  return out;
}

Replay RecordedWin() {
  std::ifstream in(std::string(SH_TESTS_DIR) + "/replays/bot-normal-10-depths.json");
  std::stringstream text;
  text << in.rdbuf();
  Replay r;
  std::string error;
  EXPECT_TRUE(ParseReplay(text.str(), r, error)) << error;
  return r;
}

struct Board {
  const char* mode;
  uint64_t seed;
  int depth;       // 0: the mode's first
  int leapsFirst;  // leaps played before the board is saved, so that it is not a fresh one
  int recorded;    // instead: this many actions of the recorded win (-1: none)
};

// Boards of several modes and depths, and from the recorded win the turns before its first
// cleared board and before its winning action. Each board is saved and every action it offers
// is played from the saved text twice: in a fresh session and in one copy reopened for all.
const Board kBoards[] = {
    {"normal", 1, 0, 0, -1}, {"normal", 5, 0, 2, -1},  {"normal", 3, 7, 0, -1},
    {"normal", 9, 4, 1, -1}, {"expert", 2, 0, 0, -1},  {"odysee", 4, 0, 1, -1},
    {"normal", 2, 0, 0, 10}, {"normal", 2, 0, 0, 131}, {"normal", 2, 0, 0, 149},
};

TEST(BoardCopy, EveryActionFromACopyEndsAsInAFreshlyLoadedSession) {
  const Replay win = RecordedWin();
  BoardCopy copy;
  int compared = 0;
  int kills = 0;
  int falls = 0;
  int depthsDone = 0;
  for (const Board& b : kBoards) {
    SCOPED_TRACE(std::string(b.mode) + " seed " + std::to_string(b.seed) + " recorded " +
                 std::to_string(b.recorded));
    std::string saved;
    std::vector<ReplayStep> steps;
    {
      SimSession start;
      std::string error;
      if (b.recorded >= 0) {
        Replay prefix = win;
        prefix.actions.resize(static_cast<size_t>(b.recorded));
        ASSERT_TRUE(PlayReplay(prefix, start, error)) << error;
      } else {
        NewBoardOptions o;
        o.mode = b.mode;
        o.engineSeed = b.seed;
        o.depth = b.depth;
        ASSERT_TRUE(start.New(o, error)) << error;
      }
      for (int t = 0; t < b.leapsFirst; ++t) {
        auto cells = start.Legal(SimAction::leap);
        ASSERT_FALSE(cells.empty());
        ASSERT_TRUE(start.Act(SimAction::leap, cells[0].first, cells[0].second, false, error));
      }
      ASSERT_FALSE(start.RunOver());
      saved = StateText(start);
      for (size_t a = 0; a < SimSession::kActionNames.size(); ++a)
        for (auto [x, y] : start.Legal(static_cast<SimAction>(a)))
          steps.push_back({static_cast<SimAction>(a), x, y});
    }
    std::string error;
    {
      GameInUse use(copy.game());
      ASSERT_TRUE(copy.Read(saved, b.mode, b.seed, error)) << error;
    }
    for (const ReplayStep& step : steps) {
      SCOPED_TRACE(std::string(SimSession::kActionNames[static_cast<size_t>(step.action)]) + " " +
                   std::to_string(step.x) + "," + std::to_string(step.y));
      std::string freshOpen;
      std::string freshEnd;
      std::string freshCellsOpen;
      std::string freshCellsEnd;
      {
        SimSession fresh;
        ASSERT_TRUE(fresh.Load(saved, b.mode, b.seed, error)) << error;
        freshOpen = fresh.Json();
        freshCellsOpen = CellsShown(fresh);
        const int depth = fresh.game().gc().depth;
        ASSERT_TRUE(fresh.Act(step.action, step.x, step.y, false, error)) << error;
        freshEnd = fresh.Json();
        freshCellsEnd = CellsShown(fresh);
        const GameController& gc = fresh.game().gc();
        falls += !gc.player || gc.player->isDead;
        depthsDone += gc.depth != depth || (gc.gameEnd && gc.player && !gc.player->isDead);
        for (const BoardEvent& e : gc.events) kills += e.kind == BoardEvent::Kind::death;
      }
      GameInUse use(copy.game());
      ASSERT_TRUE(copy.Open(error)) << error;
      // Whole printed states: a mismatch is easier to read as two texts than as one assertion.
      EXPECT_EQ(copy.session().Json(), freshOpen);
      // The copy's cells stand again from the last board's tiles: they must look as new ones.
      EXPECT_EQ(CellsShown(copy.session()), freshCellsOpen);
      ASSERT_TRUE(copy.session().Act(step.action, step.x, step.y, false, error)) << error;
      EXPECT_EQ(copy.session().Json(), freshEnd);
      EXPECT_EQ(CellsShown(copy.session()), freshCellsEnd);
      ++compared;
    }
  }
  // The table reaches the endings a copy must recover from: kills, falls, cleared boards.
  EXPECT_GT(compared, 150);
  EXPECT_GT(kills, 0);
  EXPECT_GT(falls, 0);
  EXPECT_GT(depthsDone, 0);
}

// The recorded win played live; at every turn the copy plays the recorded action from the
// saved board, once as a plain restore and once following the live board.
TEST(BoardCopy, FollowingTheLiveBoardPlaysEachTurnAsTheLiveGameDid) {
  const Replay win = RecordedWin();
  ASSERT_FALSE(win.actions.empty());
  BoardCopy copy;
  SimSession live;
  std::string error;
  ASSERT_TRUE(live.New(win.options, error)) << error;
  int followed = 0;
  int plainMissed = 0;
  for (size_t i = 0; i < win.actions.size(); ++i) {
    const ReplayStep& step = win.actions[i];
    SCOPED_TRACE("action " + std::to_string(i));
    GameState saved = SaveStateManager::BuildGameState(live.game().gc());
    std::vector<int32_t> order;
    for (const Unit* u : live.game().gc().units) order.push_back(u->ID);
    const EngineRandom random = live.game().engine().random;
    const int depth = live.game().gc().depth;
    ASSERT_TRUE(live.Act(step.action, step.x, step.y, false, error)) << error;
    const std::string liveEnd = StateText(live);
    // A new depth is built by routines the copy started at other moments; it is left out.
    if (live.game().gc().depth != depth) continue;

    GameInUse use(copy.game());
    ASSERT_TRUE(copy.Read(saved, win.options.mode, win.options.engineSeed, error)) << error;
    ASSERT_TRUE(copy.Open(error)) << error;
    ASSERT_TRUE(copy.session().Act(step.action, step.x, step.y, false, error)) << error;
    plainMissed += StateText(copy.session()) != liveEnd;
    ASSERT_TRUE(copy.Open(error)) << error;
    copy.FollowLive(order, random);
    ASSERT_TRUE(copy.session().Act(step.action, step.x, step.y, false, error)) << error;
    EXPECT_EQ(StateText(copy.session()), liveEnd);
    ++followed;
  }
  EXPECT_GT(followed, 100);
  // Without the live order and random the copy misjudges some turns of this very run.
  EXPECT_GT(plainMissed, 0);
}

TEST(BoardCopy, ACopyComesAndGoesWithoutTakingTheLiveGame) {
  SimSession live;
  std::string error;
  NewBoardOptions o;
  o.engineSeed = 3;
  ASSERT_TRUE(live.New(o, error)) << error;
  const std::string saved = StateText(live);
  Engine* liveEngine = &live.game().engine();
  GameController* liveBoard = &live.game().gc();
  {
    BoardCopy copy;
    EXPECT_EQ(&Engine::Instance(), liveEngine) << "building the copy";
    EXPECT_EQ(GameController::Instance, liveBoard);
    {
      GameInUse use(copy.game());
      ASSERT_TRUE(copy.Read(saved, "normal", 3, error)) << error;
      ASSERT_TRUE(copy.Open(error)) << error;
      EXPECT_EQ(&Engine::Instance(), &copy.game().engine());
      EXPECT_EQ(GameController::Instance, &copy.game().gc());
      auto cells = copy.session().Legal(SimAction::leap);
      ASSERT_FALSE(cells.empty());
      ASSERT_TRUE(
          copy.session().Act(SimAction::leap, cells[0].first, cells[0].second, false, error))
          << error;
    }
    EXPECT_EQ(&Engine::Instance(), liveEngine) << "after using the copy";
    EXPECT_EQ(GameController::Instance, liveBoard);
  }
  EXPECT_EQ(&Engine::Instance(), liveEngine) << "after the copy is gone";
  EXPECT_EQ(GameController::Instance, liveBoard);
  // The live board never moved and still plays.
  EXPECT_EQ(StateText(live), saved);
  auto cells = live.Legal(SimAction::leap);
  ASSERT_FALSE(cells.empty());
  EXPECT_TRUE(live.Act(SimAction::leap, cells[0].first, cells[0].second, false, error)) << error;
}

TEST(BoardCopy, BadTextsAndMisuseAreRefusedWithTheReason) {
  SimSession live;
  std::string error;
  ASSERT_TRUE(live.New(NewBoardOptions{}, error)) << error;
  const std::string saved = StateText(live);
  BoardCopy copy;
  ASSERT_TRUE(copy.Read(saved, "normal", 1, error)) << error;
  EXPECT_FALSE(copy.Open(error)) << "opened while the live game is in use";
  EXPECT_NE(error.find("not the game in use"), std::string::npos) << error;
  GameInUse use(copy.game());
  EXPECT_FALSE(copy.Read("{\"gameData\":7}", "normal", 1, error));
  EXPECT_NE(error.find("not a saved board"), std::string::npos) << error;
  EXPECT_FALSE(copy.Open(error)) << "a refused text leaves nothing to open";
  EXPECT_NE(error.find("no saved board"), std::string::npos) << error;
  EXPECT_FALSE(copy.Read("{nope", "normal", 1, error));
  EXPECT_FALSE(copy.Read(saved, "tutorial", 1, error))
      << "the lesson is scripted, not played ahead";
  EXPECT_NE(error.find("normal, expert, odysee and daily"), std::string::npos) << error;
}

}  // namespace
}  // namespace sh
