#pragma once
// The bot protocol: one JSON request line in, one JSON reply line out, so that bots in any
// language can play through the same entry point as a player.

#include <cstdint>
#include <memory>
#include <string>

#include "sim/SimSession.h"

namespace sh {

class SimServer {
 public:
  // A request with the largest saved board, and room for its other members.
  static constexpr size_t kMaxLineBytes = (4u << 20) + (64u << 10);

  // Requests: {"cmd": "new"|"load"|"state"|"legal"|"act", ...}; a failure is {"error": "..."},
  // and a refused request leaves the board in play as it was. An act that ends an odyssee day
  // goes on to the board the window plays next (the next day once the goal was reached, else
  // the same day again) and answers with that board and "dayEnded": {"engineSeed": the new
  // board's seed, "sim": the day's last board}.
  std::string Handle(const std::string& line);
  // The answer to a line longer than kMaxLineBytes, which is not read.
  static std::string TooLong();

 private:
  std::unique_ptr<SimSession> session_;
  uint64_t engineSeed_ = 0;  // of the board in play: each odyssee day's next board follows it
};

}  // namespace sh
