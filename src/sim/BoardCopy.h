#pragma once
// A look-ahead board: one session whose engine and board scene last for many boards, each
// reopened in place from a saved board as a fresh SimSession::Load of the same text opens it.
// Building a session costs far more than playing a turn on it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/SubtractiveRandom.h"
#include "platform/engine/EngineRandom.h"
#include "sim/SimSession.h"
#include "world/KeptTiles.h"
#include "world/PersistentData.h"

namespace sh {

class Engine;
class GameController;

// Makes `game` the one game code reaches (engine, clock, tweens, pool, board) until the scope
// ends, then the one before again. Two games alive at once are driven only inside such scopes.
class GameInUse {
 public:
  explicit GameInUse(HeadlessGame& game);
  ~GameInUse();
  GameInUse(const GameInUse&) = delete;
  GameInUse& operator=(const GameInUse&) = delete;

 private:
  Engine* previous_ = nullptr;
  GameController* previousBoard_ = nullptr;
};

class BoardCopy {
 public:
  // Builds the copy's engine and scene; the game in use before stays in use. A game made before
  // the copy must outlive it.
  BoardCopy();
  ~BoardCopy();
  BoardCopy(const BoardCopy&) = delete;
  BoardCopy& operator=(const BoardCopy&) = delete;

  // Reads the saved-board text once, for `mode` and the engine seed every Open starts from. A
  // daily board is never saved, but its text opens a copy all the same: only the copy plays it.
  bool Read(const std::string& stateJson, const std::string& mode, uint64_t engineSeed,
            std::string& error);
  // The same from the record the text is written from (SaveStateManager::BuildGameState): no
  // text to write and read again.
  bool Read(GameState state, const std::string& mode, uint64_t engineSeed, std::string& error);
  // The board last read, at the start of its hero turn. Call it inside GameInUse(game()).
  bool Open(std::string& error);
  // The saved text keeps neither the unit order (a restored board lists its units cell by cell,
  // a live one in the order they came, and enemies attack in list order) nor the engine random,
  // nor where the run's seeded generator stands (the daily's and the odyssee's). Takes them from
  // the live board after Open, so that the copy plays on as the live one would.
  void FollowLive(const std::vector<int32_t>& unitOrder, const EngineRandom& random,
                  const std::optional<SubtractiveRandom>& seeded = std::nullopt);

  SimSession& session() { return *session_; }
  HeadlessGame& game() { return session_->game(); }

 private:
  std::unique_ptr<SimSession> session_;
  KeptTiles kept_;  // the last board's tiles, for the next Open
  GameState state_;
  std::string mode_;
  uint64_t engineSeed_ = 1;
  bool read_ = false;
};

}  // namespace sh
