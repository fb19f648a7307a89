/*
 * Runs the bot's search for one hero turn on a second thread. Start copies the position into a Job
 * on the calling thread, the new thread plays it on its own BoardCopy and leaves the result in
 * answer_, and Take joins and hands it out. done_ guards answer_: it is set after the answer is
 * written and checked before it is read.
 */
#include "sim/HintWorker.h"

#include <string>
#include <vector>

#include "board/GameController.h"
#include "platform/engine/Engine.h"
#include "sim/BoardCopy.h"
#include "sim/Bot.h"
#include "world/SaveStateManager.h"

namespace sh {

struct HintWorker::Job {
  GameState state;
  std::string mode;
  std::vector<int32_t> order;
  EngineRandom random;
  int plies = 2;
};

HintWorker::~HintWorker() {
  // Waits for a search still running, since the thread writes to this object's members.
  if (thread_.joinable()) thread_.join();
}

bool HintWorker::Start(GameController& live, const Engine& liveEngine, int plies) {
  if (Thinking()) return false;
  // A finished search whose answer was not taken leaves the thread joinable, and assigning over a
  // joinable std::thread ends the program.
  if (thread_.joinable()) thread_.join();
  if (!live.isPlayerTurn || !live.player || live.gameEnd) return false;
  auto job = std::make_shared<Job>();
  job->state = SaveStateManager::BuildGameState(live);
  job->mode = live.Mode();
  for (const Unit* u : live.units) job->order.push_back(u->ID);
  job->random = liveEngine.random;
  job->plies = plies;
  answer_.reset();
  done_ = false;
  // Engines, boards and their current instances are the thread's own: the copies made here never
  // meet the game's.
  thread_ = std::thread([this, job] {
    std::optional<ReplayStep> found;
    {
      BoardCopy root;
      std::string error;
      if (root.Read(job->state, job->mode, 1, error)) {
        GameInUse use(root.game());
        if (root.Open(error)) {
          root.FollowLive(job->order, job->random);
          BotPlayer bot;
          ReplayStep step;
          long long lookAheads = 0;
          if (bot.Choose(root.session(), job->mode, 1, job->plies, step, lookAheads)) found = step;
        }
      }
    }
    answer_ = found;
    done_ = true;
  });
  return true;
}

std::optional<ReplayStep> HintWorker::Take() {
  if (!thread_.joinable() || !done_) return std::nullopt;
  thread_.join();
  return std::exchange(answer_, std::nullopt);
}

}  // namespace sh
