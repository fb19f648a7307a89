#pragma once
// The arrays a batch of agent boards writes into, owned on the C++ side: for callers without
// NumPy (benchmarks, tests). Flags hold each board's terminated row, then its truncated row.

#include <cstdint>
#include <vector>

#include "sim/AgentEnvBatch.h"

namespace sh {

struct AgentEnvArrays {
  explicit AgentEnvArrays(int boards)
      : boards(boards),
        board(static_cast<size_t>(boards) * Observation::kChannels * Observation::kCells),
        stats(static_cast<size_t>(boards) * Observation::kStatCount),
        mask(static_cast<size_t>(boards) * AgentEnv::kActions),
        reward(static_cast<size_t>(boards)),
        flags(2 * static_cast<size_t>(boards)),
        finalBoard(board.size()),
        finalStats(stats.size()) {}

  AgentEnvBatch::Buffers Buffers() {
    static_assert(sizeof(bool) == 1);
    return {board.data(),
            stats.data(),
            reinterpret_cast<bool*>(mask.data()),
            reward.data(),
            reinterpret_cast<bool*>(flags.data()),
            reinterpret_cast<bool*>(flags.data() + boards),
            finalBoard.data(),
            finalStats.data()};
  }

  int boards;
  std::vector<uint8_t> board;
  std::vector<int32_t> stats;
  std::vector<uint8_t> mask;
  std::vector<double> reward;
  std::vector<uint8_t> flags;
  std::vector<uint8_t> finalBoard;
  std::vector<int32_t> finalStats;
};

}  // namespace sh
