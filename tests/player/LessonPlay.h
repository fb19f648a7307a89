#pragma once
// Plays the lesson headless the way a player does: button presses, cell taps and taps on the
// bubbles are clicks through the window's input path and its hit test.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/GameController.h"
#include "board/SpikeWall.h"
#include "player/InteractionController.h"
#include "player/TextBubble.h"
#include "player/TutorialArrow.h"
#include "player/TutorialController.h"
#include "player/UIController.h"
#include "world/BoardInput.h"
#include "world/HeadlessGame.h"

namespace sh::test {

class LessonPlay {
 public:
  explicit LessonPlay(uint64_t seed = 5) {
    std::string error;
    started_ = game_.StartNew({.mode = "tutorial", .engineSeed = seed}, error);
    EXPECT_TRUE(started_) << error;
  }

  HeadlessGame& game() { return game_; }
  Engine& engine() { return game_.engine(); }
  GameController& gc() { return game_.gc(); }
  GameScene& scene() { return game_.scene(); }
  UIController& ui() { return *scene().ui; }
  TutorialController& lesson() { return *gc().tutorialController; }
  BoardInput input() { return BoardInput(*engine().sceneRoot, scene()); }
  int Step() { return lesson().tutorialStep; }

  // Runs frames until `done` holds, at most `seconds` of game time.
  template <class F>
  bool RunUntil(F done, double seconds = 20.0) {
    std::function<bool()> check = done;
    return engine().RunUntil(check, static_cast<int>(seconds * 60.0));
  }
  void RunSeconds(double seconds) { engine().RunFrames(static_cast<int>(seconds * 60.0)); }

  // Bubbles standing fully on screen (not on their way out).
  std::vector<TextBubble*> Bubbles() {
    std::vector<TextBubble*> shown;
    for (TextBubble* b : lesson().activeTextBubbles)
      if (!b->IsLeaving() && b->Size().x > 0.0f) shown.push_back(b);
    return shown;
  }
  std::vector<std::string> BubbleTexts() {
    std::vector<std::string> texts;
    for (TextBubble* b : Bubbles()) texts.push_back(b->text->text);
    return texts;
  }
  size_t Arrows() { return lesson().activeTutorialArrows.size(); }
  // Waits until the note of `step` stands on screen.
  bool ShowsNote(int step, double seconds = 10.0) {
    const std::string key = UIController::Text("tutorial.step." + std::to_string(step));
    auto shown = [this, key] {
      for (const std::string& t : BubbleTexts())
        if (t == key) return true;
      return false;
    };
    return RunUntil(shown, seconds);
  }
  // Which of shield, hook, throw and leap are on the bar.
  std::string ButtonsShown() {
    std::string shown;
    const std::pair<Node*, char> buttons[] = {{ui().shieldButton, 'S'},
                                              {ui().hookButton, 'H'},
                                              {ui().throwButton, 'T'},
                                              {ui().leapButton, 'L'}};
    for (const auto& [node, letter] : buttons)
      if (node->ActiveInHierarchy()) shown += letter;
    return shown;
  }

  // Waits for the step's note to wait for a tap, then taps the note itself.
  bool TapBubble() {
    auto waiting = [this] { return lesson().canContinue && !Bubbles().empty(); };
    if (!RunUntil(waiting)) return false;
    input().TapNode(*Bubbles().back()->bg->node());
    return true;
  }
  // A tap where nothing answers.
  void TapAnywhere() { input().Tap(kNowhere); }

  // Waits until the hero may act, then presses the button.
  bool Press(Node* button) {
    auto open = [this] { return gc().canTap; };
    if (!RunUntil(open)) return false;
    return input().TapNode(*button);
  }
  // A finger on cell (x, y): on the unit standing there, if any, as the window's hit test finds.
  void TapCell(int x, int y) { input().TapCell(x, y); }
  bool Highlighted(int x, int y) { return gc().TileAt(x, y)->isHighlighted; }
  // Presses the button, then taps the cell once the hero may act.
  bool Act(Node* button, int x, int y) {
    if (!Press(button)) return false;
    if (!Highlighted(x, y)) return false;
    TapCell(x, y);
    return true;
  }
  // Until the hero's action has played out and the board waits again.
  bool Settle(double seconds = 20.0) {
    auto calm = [this] {
      for (const Unit* u : gc().units)
        if (u->isBusy() && u != gc().player) return false;
      return !gc().player->isBusy() || gc().canTap;
    };
    RunSeconds(0.1);
    return RunUntil(calm, seconds);
  }
  bool ReachStep(int step, double seconds = 20.0) {
    auto there = [this, step] { return Step() == step; };
    return RunUntil(there, seconds);
  }
  // One hero turn of a fight with the shield: a push into lava or onto spikes when one is on
  // offer, else a step to another cell (picked by `pick` among the free ones).
  bool FightTurn(unsigned pick) {
    InteractionController& input = *gc().interactionController;
    // A hooked enemy pulled onto lava, once the hook is on the bar.
    if (ui().hookButton->ActiveInHierarchy() && Press(ui().hookButton)) {
      for (const auto& [land, pull] : input.hookLandingTiles) {
        if (land->type == Tile::Type::lava) {
          TapCell(land->x, land->y);
          return true;
        }
      }
    }
    if (!Press(ui().shieldButton)) return false;
    for (const auto& [land, power] : input.pushLandingTiles) {
      if (land->type == Tile::Type::lava) {
        TapCell(land->x, land->y);
        return true;
      }
    }
    std::vector<Tile*> free;
    for (int x = 0; x < 10; ++x) {
      for (int y = 0; y < 10; ++y) {
        Tile* t = gc().TileAt(x, y);
        if (!t->isHighlighted) continue;
        if (t->unit && t->unit->isEnemy && PushEndsOnSpikes(t)) {
          TapCell(x, y);
          return true;
        }
        if (!t->unit && t->type == Tile::Type::floor) free.push_back(t);
      }
    }
    if (free.empty()) return false;
    Tile* to = free[pick % free.size()];
    TapCell(to->x, to->y);
    return true;
  }
  // A unit on `t` pushed away from the hero ends on a spiked face.
  bool PushEndsOnSpikes(Tile* t) {
    const int dx = (t->x > gc().player->x) - (t->x < gc().player->x);
    const int dy = (t->y > gc().player->y) - (t->y < gc().player->y);
    for (int k = 1;; ++k) {
      Tile* next = gc().TileAt(t->x + dx * k, t->y + dy * k);
      if (!next || next->unit || next->type == Tile::Type::lava) return false;
      if (next->type != Tile::Type::wall) continue;
      const SpikeWall* spikes = next->node()->GetComponent<SpikeWall>();
      if (!spikes) return false;
      if (dy < 0) return spikes->hasSpikesBottom;
      if (dy > 0) return spikes->hasSpikesTop;
      if (dx < 0) return spikes->hasSpikesRight;
      return spikes->hasSpikesLeft;
    }
  }

  // The first bash of a shortest way to (x, y) over free floor (runes and units in the way
  // end a line); none when there is no way or the hero is there.
  std::optional<std::pair<int, int>> NextBashTowards(int x, int y) {
    using C = std::pair<int, int>;
    auto open = [this](int cx, int cy) {
      Tile* t = gc().TileAt(cx, cy);
      return t && t->type == Tile::Type::floor && !t->unit && !t->hasRune;
    };
    const C start = Hero();
    std::map<C, C> from;
    std::deque<C> queue{start};
    from[start] = start;
    while (!queue.empty()) {
      C c = queue.front();
      queue.pop_front();
      if (c == C{x, y}) break;
      constexpr int kDx[] = {1, -1, 0, 0};
      constexpr int kDy[] = {0, 0, 1, -1};
      for (int d = 0; d < 4; ++d) {
        for (int k = 1; open(c.first + kDx[d] * k, c.second + kDy[d] * k); ++k) {
          C n{c.first + kDx[d] * k, c.second + kDy[d] * k};
          if (from.emplace(n, c).second) queue.push_back(n);
        }
      }
    }
    if (!from.contains({x, y}) || start == C{x, y}) return std::nullopt;
    C step{x, y};
    while (from[step] != start) step = from[step];
    return step;
  }
  // Bashes the hero's way to (x, y), one hero action at a time.
  bool WalkTo(int x, int y, int maxMoves = 8) {
    for (int i = 0; i < maxMoves && Hero() != std::pair{x, y}; ++i) {
      auto next = NextBashTowards(x, y);
      if (!next || !Act(ui().shieldButton, next->first, next->second)) return false;
      if (!Settle()) return false;
    }
    return Hero() == std::pair{x, y};
  }

  // Taps the shield lying on the board while the hook is chosen.
  bool TapShieldWithHook() {
    for (const Unit* u : gc().units) {
      if (u->unitType != Unit::UnitType::shield || u->isDead) continue;
      if (!Highlighted(u->x, u->y)) return false;
      TapCell(u->x, u->y);
      return true;
    }
    return false;
  }

  // Plays the lesson with the moves of a player who follows every note, until `step` has
  // begun and its note stands on screen.
  bool PlayUntil(int step) {
    auto open = [this] { return gc().canTap; };
    auto hookChosen = [this] {
      return gc().activeAction == GameController::ActiveAction::hook && gc().canTap;
    };
    std::vector<std::function<bool()>> moves = {
        /* 1 */ [this] { return TapBubble(); },
        /* 2 */ [this] { return Press(ui().shieldButton); },
        /* 3 */
        [this] { return RunUntil([this] { return Highlighted(0, 1); }) && (TapCell(0, 1), true); },
        /* 4 */ [this] { return TapBubble() && WalkTo(0, 6) && WalkTo(1, 6); },
        /* 5 */ [this] { return TapBubble(); },
        /* 6 */ [this] { return Act(ui().shieldButton, 3, 6); },
        /* 7 */ [this] { return TapBubble(); },
        /* 8 */ [this] { return TapBubble() && Fight(8); },
        /* 9 */ [this] { return TapBubble(); },
        /* 10 */ [this] { return TapBubble(); },
        /* 11 */ [this] { return TapBubble() && WalkTo(3, 1); },
        /* 12 */ [this] { return Press(ui().hookButton); },
        /* 13 */ [this] { return TapBubble(); },
        /* 14 */ [this, open] { return RunUntil(open) && (TapCell(8, 1), true); },
        /* 15 */ [this] { return TapBubble(); },
        /* 16 */ [this, hookChosen] { return RunUntil(hookChosen) && (TapCell(1, 1), true); },
        /* 17 */ [this] { return TapBubble() && ReachStep(18) && Fight(18); },
        /* 18 */ [this] { return TapBubble(); },
        /* 19 */ [this] { return TapBubble() && WalkTo(8, 4); },
        /* 20 */ [this] { return Press(ui().leapButton); },
        /* 21 */ [this] { return TapBubble(); },
        /* 22 */ [this, open] { return RunUntil(open) && (TapCell(8, 6), true); },
        /* 23 */ [this] { return Settle() && Act(ui().shieldButton, 8, 9); },
        /* 24 */ [this] { return TapBubble(); },
        /* 25 */ [this] { return Settle() && WalkTo(8, 7) && Act(ui().shieldButton, 7, 7); },
        /* 26 */
        [this] {
          return TapBubble() && Act(ui().leapButton, 5, 8) && Settle() &&
                 Act(ui().leapButton, 3, 8) && Settle() && WalkTo(2, 8);
        },
        /* 27 */ [this] { return TapBubble(); },
        /* 28 */ [this] { return Press(ui().throwButton); },
        /* 29 */ [this, open] { return RunUntil(open) && (TapCell(2, 5), true); },
        /* 30 */ [this] { return Press(ui().hookButton) && TapShieldWithHook(); },
        /* 31 */ [this] { return TapBubble(); },
    };
    while (Step() < step) {
      const int at = Step();
      if (at < 1 || at > static_cast<int>(moves.size()) || !moves[static_cast<size_t>(at - 1)]())
        return false;
      if (!RunUntil([this, at] { return Step() != at; })) return false;
    }
    return Step() == step && ShowsNote(step);
  }
  // Fights with the shield (and the hook once shown) until the step's enemies are gone.
  bool Fight(int step) {
    unsigned pick = 0;
    for (int turn = 0; turn < 80 && Step() == step && Enemies() > 0; ++turn) {
      auto mine = [this, step] {
        return Step() != step || Enemies() == 0 || (gc().isPlayerTurn && gc().canTap);
      };
      if (!RunUntil(mine, 30)) return false;
      if (Step() != step || Enemies() == 0) return true;
      if (!FightTurn(pick += 7)) return false;
      RunSeconds(0.5);
    }
    return Enemies() == 0;
  }

  std::pair<int, int> Hero() { return {gc().player->x, gc().player->y}; }
  int Enemies() {
    int n = 0;
    for (const Unit* u : gc().units)
      if (u->isEnemy && !u->isDead) ++n;
    return n;
  }

 private:
  // Far outside the board and its panels.
  static constexpr Vec2 kNowhere{-100000.0f, 100000.0f};

  HeadlessGame game_;
  bool started_ = false;
};

}  // namespace sh::test
