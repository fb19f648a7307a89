// The hero-turn watcher behind --log-turns: one line per hero turn of a board in play, none for
// the dead board under the retry offer or the results, one for the board a Retry brings back.
#include <gtest/gtest.h>

#include <string>

#include "board/GameController.h"
#include "sim/SimSession.h"
#include "world/BoardInput.h"
#include "world/ResultMenuController.h"
#include "world/RetryMenuController.h"
#include "world/TurnWatcher.h"

namespace sh {
namespace {

class Watched {
 public:
  Watched() {
    std::string error;
    EXPECT_TRUE(session.New({.mode = "normal", .engineSeed = 5}, error)) << error;
  }
  GameController& gc() { return session.game().gc(); }
  // One displayed frame: the window asks the watcher after each.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      session.game().engine().RunFrames(1);
      lines += watcher.Check(session.game().scene());
    }
  }
  template <class F>
  bool FramesUntil(F done, int limit = 6000) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
  // Plays the first bash (or leap) offered until the hero falls; the hero turns it lived to see.
  int PlayUntilTheHeroFalls() {
    int turns = 0;
    std::string error;
    while (!gc().player->isDead && turns < 400) {
      SimAction action = SimAction::bash;
      auto cells = session.Legal(action);
      if (cells.empty()) cells = session.Legal(action = SimAction::leap);
      if (cells.empty()) break;
      EXPECT_TRUE(session.Act(action, cells[0].first, cells[0].second, true, error)) << error;
      FramesUntil([&] { return gc().player->isDead || session.game().IsHeroTurn(); });
      turns += !gc().player->isDead;
    }
    return turns;
  }
  BoardInput input() {
    return BoardInput(*session.game().engine().sceneRoot, session.game().scene());
  }

  SimSession session;
  TurnWatcher watcher;
  int lines = 0;
};

TEST(TurnWatcher, ARetriedBoardGivesOneLineAndTheFallenOneNone) {
  Watched w;
  w.Frames(1);
  EXPECT_EQ(w.lines, 1) << "the first hero turn";

  // The retry offer.
  w.lines = 0;
  int lived = w.PlayUntilTheHeroFalls();
  ASSERT_TRUE(w.gc().player->isDead);
  EXPECT_EQ(w.lines, lived);
  w.lines = 0;
  RetryMenuController* offer = nullptr;
  ASSERT_TRUE(
      w.FramesUntil([&] { return (offer = RetryMenuController::Shown(w.gc())) != nullptr; }));
  w.Frames(120);
  EXPECT_EQ(w.lines, 0) << "no hero turn under the retry offer";
  ASSERT_TRUE(w.input().TapNode(*offer->retryButton.node));
  w.Frames(600);
  EXPECT_EQ(w.lines, 1) << "the retried depth's first turn, once";

  // The results after the retry is spent, and their Retry: a new run.
  w.lines = 0;
  lived = w.PlayUntilTheHeroFalls();
  ASSERT_TRUE(w.gc().player->isDead);
  EXPECT_EQ(w.lines, lived);
  w.lines = 0;
  ResultMenuController* results = nullptr;
  auto shown = [&] {
    Node* n = w.gc().gameAnchor->Find("ResultMenu");
    results = n && n->ActiveInHierarchy() ? n->GetComponent<ResultMenuController>() : nullptr;
    return results != nullptr;
  };
  ASSERT_TRUE(w.FramesUntil(shown));
  w.Frames(120);
  EXPECT_EQ(w.lines, 0) << "no hero turn under the results";
  ASSERT_TRUE(w.input().TapNode(*results->retryButton.node));
  w.Frames(600);
  EXPECT_EQ(w.lines, 1) << "the new run's first turn, once";
}

}  // namespace
}  // namespace sh
