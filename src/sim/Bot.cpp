#include "sim/Bot.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <vector>

#include "board/GameController.h"
#include "board/SpikeWall.h"
#include "platform/engine/Log.h"
#include "sim/BoardCopy.h"
#include "sim/QuietLook.h"
#include "world/SaveStateManager.h"

namespace sh {

namespace {

// Hearts first, then the depth, then kills; the rest only orders boards equal in those.
constexpr long long kFallen = -1'000'000'000'000LL;
constexpr long long kDepthDone = 100'000'000'000LL;
constexpr long long kHeart = 1'000'000'000LL;
constexpr long long kEnemyLeft = 1'000'000LL;
constexpr long long kKillReady = 200'000LL;  // per enemy one push or pull from a kill
constexpr long long kShield = 50'000LL;      // held; lying on the board, less its distance
constexpr long long kChain = 10'000LL;
constexpr long long kSetupStep = 5'000LL;  // per step to the nearest cell a kill is made from
constexpr long long kRevisit = 3'000LL;    // per earlier visit of the cell on this depth
constexpr long long kShieldStep = 2'000LL;
constexpr long long kStunned = 1'000LL;
constexpr long long kNearest = 500LL;
constexpr long long kDistance = 50LL;
constexpr int kFar = GameController::gridWidth + GameController::gridHeight;
constexpr size_t kBeam = 3;  // actions played on a second turn

constexpr int kDx[] = {0, 0, -1, 1};  // up, down, left, right
constexpr int kDy[] = {-1, 1, 0, 0};

bool Alive(const Unit* u) { return u && !u->isDead && !u->isDying; }
bool IsFoe(const Unit* u) { return Alive(u) && u->isEnemy; }

// Whether a unit sliding from its cell along (dx, dy) dies before it stops: lava under a
// walker, or a spiked face. Runes turn a slide: the slide is taken to stop there.
bool SlideKills(const GameController& gc, const Unit& u, int dx, int dy, int steps) {
  for (int i = 1; i <= steps; ++i) {
    const Tile* t = gc.TileAt(u.x + dx * i, u.y + dy * i);
    if (!t || (t->unit && t->unit != &u)) return false;
    if (t->type == Tile::Type::lava) return !u.isFlying;
    if (t->type == Tile::Type::wall) {
      // Moving right hits the wall's left face, and so on.
      const Unit::MoveDir face = dx > 0   ? Unit::MoveDir::left
                                 : dx < 0 ? Unit::MoveDir::right
                                 : dy > 0 ? Unit::MoveDir::up
                                          : Unit::MoveDir::down;
      const auto* spikes = t->node()->GetComponent<SpikeWall>();
      return spikes && spikes->HasSpikes(face);
    }
    if (t->hasRune) return false;
  }
  return false;
}

// Enemies one push (a bash or dash runs into the first unit in line, a throw flies over lava to
// it; the unit slides on) or one hook pull (the first unit in line is pulled in, over whatever
// lies between) from cell (x, y) would kill. `hero` may stand anywhere: its cell counts as free.
int KillsFrom(const GameController& gc, int x, int y, const Unit* hero, bool hasShield) {
  int kills = 0;
  for (int dir = 0; dir < 4; ++dir) {
    const int dx = kDx[dir];
    const int dy = kDy[dir];
    bool overLava = false;
    for (int i = 1;; ++i) {
      const Tile* t = gc.TileAt(x + dx * i, y + dy * i);
      if (!t || t->type == Tile::Type::wall) break;
      const Unit* u = t->unit == hero ? nullptr : t->unit;
      if (!u) {
        overLava = overLava || t->type == Tile::Type::lava;
        continue;
      }
      if (!IsFoe(u)) break;
      const bool pushable = (!overLava || hasShield) && (!u->canBlock || u->isStunned);
      const bool push = pushable && SlideKills(gc, *u, dx, dy, kFar);
      const bool pull = overLava && !u->isFlying;
      kills += push || pull ? 1 : 0;
      break;
    }
  }
  return kills;
}

// Steps over free floor from the hero to the nearest cell a kill is made from (kFar: none).
int StepsToKillCell(const GameController& gc, const Unit& hero) {
  std::array<int, GameController::gridWidth * GameController::gridHeight> steps;
  steps.fill(-1);
  std::vector<std::pair<int, int>> queue{{hero.x, hero.y}};
  steps[hero.y * GameController::gridWidth + hero.x] = 0;
  for (size_t head = 0; head < queue.size(); ++head) {
    auto [x, y] = queue[head];
    const int here = steps[y * GameController::gridWidth + x];
    if (here >= kFar) break;
    if (KillsFrom(gc, x, y, &hero, true) > 0) return here;
    for (int dir = 0; dir < 4; ++dir) {
      const int nx = x + kDx[dir];
      const int ny = y + kDy[dir];
      const Tile* t = gc.TileAt(nx, ny);
      if (!t || t->type != Tile::Type::floor || (t->unit && t->unit != &hero)) continue;
      int& seen = steps[ny * GameController::gridWidth + nx];
      if (seen >= 0) continue;
      seen = here + 1;
      queue.emplace_back(nx, ny);
    }
  }
  return kFar;
}

// A board to look ahead from: its record and what the record does not keep.
struct Position {
  GameState state;
  std::vector<int32_t> unitOrder;
  EngineRandom random;
  int depth = 0;
};

Position Capture(HeadlessGame& game) {
  Position p{
      SaveStateManager::BuildGameState(game.gc()), {}, game.engine().random, game.gc().depth};
  for (const Unit* u : game.gc().units) p.unitOrder.push_back(u->ID);
  return p;
}

std::vector<ReplayStep> LegalSteps(SimSession& session) {
  std::vector<ReplayStep> steps;
  for (size_t a = 0; a < SimSession::kActionNames.size(); ++a) {
    const auto action = static_cast<SimAction>(a);
    for (auto [x, y] : session.Legal(action)) steps.push_back({action, x, y});
  }
  return steps;
}

struct Tried {
  ReplayStep step;
  long long score = std::numeric_limits<long long>::min();
  bool goesOn = false;  // the hero stands on the same depth at its next turn
  Position after;
};

using Visits = std::map<std::pair<int, int>, int>;

// Plays each step from `from` on the copy, as the live board would play it. The copy must be
// the game in use.
class LookAhead {
 public:
  LookAhead(BoardCopy& copy, const std::string& mode, uint64_t engineSeed, const Visits& visits,
            long long& played)
      : copy_(copy), mode_(mode), engineSeed_(engineSeed), visits_(visits), played_(played) {}

  bool Open(const Position& from) {
    std::string error;
    if (!copy_.Read(from.state, mode_, engineSeed_, error) || !copy_.Open(error)) return false;
    copy_.FollowLive(from.unitOrder, from.random);
    return true;
  }

  std::vector<Tried> TryAll(const Position& from, const std::vector<ReplayStep>& steps,
                            bool keepAfter) {
    std::vector<Tried> tried;
    std::string error;
    if (!copy_.Read(from.state, mode_, engineSeed_, error)) return tried;
    for (const ReplayStep& step : steps) {
      Tried t;
      t.step = step;
      ++played_;
      if (copy_.Open(error)) {
        copy_.FollowLive(from.unitOrder, from.random);
        if (copy_.session().Act(step.action, step.x, step.y, false, error)) {
          HeadlessGame& game = copy_.game();
          t.score = ScoreBoard(copy_.session(), from.depth);
          t.goesOn = !copy_.session().RunOver() && game.gc().depth == from.depth;
          // Coming back again and again is how a bot that only dodges looks.
          const Unit* hero = game.gc().player;
          const auto seen = hero ? visits_.find({hero->x, hero->y}) : visits_.end();
          if (t.goesOn && seen != visits_.end()) t.score -= kRevisit * seen->second;
          if (keepAfter && t.goesOn) t.after = Capture(game);
        }
      }
      tried.push_back(std::move(t));
    }
    return tried;
  }

 private:
  BoardCopy& copy_;
  const std::string& mode_;
  uint64_t engineSeed_;
  const Visits& visits_;
  long long& played_;
};

struct Choice {
  ReplayStep step;
  long long score = std::numeric_limits<long long>::min();
};

// The best action by the board it leaves; with `plies` 2 the few best are played on with each
// follow-up and ranked by the best board two turns on.
Choice PickAction(SimSession& session, BoardCopy& copy, const std::string& mode,
                  uint64_t engineSeed, const Visits& visits, int plies, long long& played) {
  const Position root = Capture(session.game());
  const std::vector<ReplayStep> steps = LegalSteps(session);
  GameInUse use(copy.game());
  QuietLook quiet;
  LookAhead ahead(copy, mode, engineSeed, visits, played);
  std::vector<Tried> first = ahead.TryAll(root, steps, plies > 1);
  Choice best;
  for (const Tried& t : first)
    if (t.score > best.score) best = Choice{t.step, t.score};
  if (plies < 2 || first.empty()) return best;

  std::vector<size_t> order(first.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&first](size_t a, size_t b) { return first[a].score > first[b].score; });
  Choice planned;
  for (size_t k = 0; k < std::min(order.size(), kBeam); ++k) {
    const Tried& t = first[order[k]];
    // A board left for good (a fall, a cleared depth) scores as it stands.
    long long value = t.score;
    if (t.goesOn && ahead.Open(t.after)) {
      const std::vector<ReplayStep> next = LegalSteps(copy.session());
      long long bestNext = std::numeric_limits<long long>::min();
      for (const Tried& n : ahead.TryAll(t.after, next, false))
        bestNext = std::max(bestNext, n.score);
      if (bestNext != std::numeric_limits<long long>::min()) value = bestNext;
    }
    if (value > planned.score) planned = Choice{t.step, value};
  }
  return planned;
}

}  // namespace

long long ScoreBoard(SimSession& session, int depthBefore) {
  GameController& gc = session.game().gc();
  const Unit* hero = gc.player;
  if (!Alive(hero)) return kFallen;
  long long score = 0;
  if (gc.gameEnd || gc.depth != depthBefore) score += kDepthDone;
  score += kHeart * gc.playerHealth;
  score += kChain * gc.maxChainedKill;
  int nearest = kFar;
  int foes = 0;
  for (const Unit* u : gc.units) {
    if (Alive(u) && u->unitType == Unit::UnitType::shield && !hero->hasShield)
      score += kShield - kShield / 4 -
               kShieldStep * (std::abs(u->x - hero->x) + std::abs(u->y - hero->y));
    if (!IsFoe(u)) continue;
    ++foes;
    score -= kEnemyLeft;
    const int d = std::abs(u->x - hero->x) + std::abs(u->y - hero->y);
    nearest = std::min(nearest, d);
    score -= kDistance * d;
    if (u->isStunned) score += kStunned;
  }
  if (hero->hasShield) score += kShield;
  if (foes == 0) return score;
  score -= kNearest * nearest;
  // Where the next kill comes from: one push or pull away, or a walk to such a cell.
  score += kKillReady * std::min(2, KillsFrom(gc, hero->x, hero->y, hero, hero->hasShield));
  score -= kSetupStep * StepsToKillCell(gc, *hero);
  return score;
}

BotPlayer::BotPlayer() : copy_(std::make_unique<BoardCopy>()) {}
BotPlayer::~BotPlayer() = default;

void BotPlayer::NewRun() {
  visits_.clear();
  depth_ = -1;
}

bool BotPlayer::Choose(SimSession& session, const std::string& mode, uint64_t engineSeed, int plies,
                       ReplayStep& step, long long& lookAheads, bool newTurn) {
  GameController& gc = session.game().gc();
  if (gc.depth != depth_) {
    visits_.clear();
    depth_ = gc.depth;
  }
  if (gc.player && newTurn) ++visits_[{gc.player->x, gc.player->y}];
  // A daily board is not saved, so the copy opens it as a normal one: the turns play alike
  // (the day's generator draws only when a board is built); only the board after a depth it
  // clears differs, and the score looks no further than the cleared depth.
  const std::string& copyMode = mode == "daily" ? std::string("normal") : mode;
  Choice c = PickAction(session, *copy_, copyMode, engineSeed, visits_, plies, lookAheads);
  if (c.score == std::numeric_limits<long long>::min()) return false;
  step = c.step;
  return true;
}

bool RunBot(const BotOptions& options, BotReport& report, std::string& error) {
  const std::string& mode = options.mode;
  if (mode != "normal" && mode != "expert" && mode != "daily" && mode != "odysee") {
    error = "bot plays the normal, expert, daily and odysee modes";
    return false;
  }
  if (options.runs < 1 || options.maxTurns < 1) {
    error = "bot needs at least one run and one turn";
    return false;
  }
  if (options.plies < 1 || options.plies > 2) {
    error = "bot looks one or two turns ahead (plies 1 or 2)";
    return false;
  }
  NewBoardOptions first;
  first.mode = mode;
  first.date = options.date;
  first.day = options.day;
  if (!HeadlessGame::CheckOptions(first, error)) return false;
  const bool odyssee = mode == "odysee";
  report = BotReport{};
  const auto start = std::chrono::steady_clock::now();
  BotPlayer bot;  // one look-ahead board for every run
  long long depthSum = 0;
  long long chainSum = 0;
  long long daySum = 0;
  for (int run = 0; run < options.runs; ++run) {
    Replay replay;
    replay.options = first;
    replay.options.engineSeed = options.seed + static_cast<uint64_t>(run);
    SimSession session;
    if (!session.New(replay.options, error)) return false;
    bot.NewRun();
    int chain = 0;
    int attempts = 0;
    for (int turn = 0; turn < options.maxTurns; ++turn) {
      if (session.RunOver()) {
        // The window goes on to the next day (or the same one again) on a seed of its own.
        if (!odyssee || (options.maxDays > 0 && ++attempts >= options.maxDays)) break;
        report.wins += session.game().gc().runWon ? 1 : 0;
        chain = std::max(chain, session.game().gc().maxChainedKill);
        const uint64_t seed = NextRunSeed(replay.options.engineSeed);
        if (!session.NextOdysseeDay(seed, error)) return false;
        replay = Replay{};
        replay.options.mode = mode;
        replay.options.engineSeed = seed;
        replay.options.day =
            session.game().gc().odyseeData ? session.game().gc().odyseeData->day : options.day;
        bot.NewRun();
      }
      ReplayStep step;
      if (!bot.Choose(session, mode, replay.options.engineSeed, options.plies, step,
                      report.lookAheads))
        break;  // nothing to press
      if (!session.Act(step.action, step.x, step.y, false, error)) return false;
      replay.actions.push_back(step);
      ++report.turns;
    }
    ReplayOutcome o = Outcome(session);
    ++report.runs;
    if (odyssee) {
      report.wins += o.over && session.game().gc().runWon ? 1 : 0;
      const int day = replay.options.day + (o.over && session.game().gc().runWon ? 1 : 0);
      report.furthestDay = std::max(report.furthestDay, day);
      daySum += day;
    } else {
      report.wins += o.win ? 1 : 0;
    }
    report.deepestDepth = std::max(report.deepestDepth, o.shownDepth);
    depthSum += o.shownDepth;
    chainSum += std::max(chain, o.chain);
    report.lastRun = std::move(replay);
  }
  report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  report.meanDepth = static_cast<double>(depthSum) / report.runs;
  report.meanChain = static_cast<double>(chainSum) / report.runs;
  report.meanDay = static_cast<double>(daySum) / report.runs;
  return true;
}

std::string BotReportText(const BotReport& r) {
  auto perSecond = [&r](long long n) {
    return r.seconds > 0 ? static_cast<double>(n) / r.seconds : 0.0;
  };
  char line[320];
  std::snprintf(line, sizeof line,
                "runs: %d\nwins: %d\ndepth reached: %d (mean %.2f)\nmean chain: %.2f\n"
                "turns: %lld\nturns per second: %.1f\nlook-aheads: %lld (%.1f per turn, %.0f per "
                "second)\n",
                r.runs, r.wins, r.deepestDepth, r.meanDepth, r.meanChain, r.turns,
                perSecond(r.turns), r.lookAheads,
                r.turns > 0 ? static_cast<double>(r.lookAheads) / r.turns : 0.0,
                perSecond(r.lookAheads));
  std::string text = line;
  if (r.furthestDay > 0) {
    std::snprintf(line, sizeof line, "day reached: %d (mean %.2f)\n", r.furthestDay, r.meanDay);
    text += line;
  }
  return text;
}

}  // namespace sh
