#pragma once
// What an agent sees of a board at the hero's turn: planes of 10 x 10 cells and a few numbers,
// written into buffers the caller owns, so that a step allocates nothing.

#include <array>
#include <cstdint>

namespace sh {

class GameController;

struct Observation {
  static constexpr int kWidth = 10;
  static constexpr int kHeight = 10;
  static constexpr int kCells = kWidth * kHeight;
  // Plane order of the board buffer, one byte per cell: 0 or 1, or a count where named so.
  static constexpr std::array<const char*, 34> kBoardChannels{
      "floor",         "wall",         "lava",         "exit",
      "cracked",       "hook_wall",    "rune_up",      "rune_down",
      "rune_left",     "rune_right",   "spikes_top",   "spikes_bottom",
      "spikes_left",   "spikes_right", "hero",         "shield",
      "bomb_timer",    "enemy_melee",  "enemy_archer", "enemy_ram",
      "enemy_bomb",    "enemy_flying", "enemy_hook",   "enemy_blocker",
      "enemy_mimic",   "enemy_leaper", "enemy_waller", "enemy_obstructor",
      "barrel",        "stunned",      "flying",       "blocking",
      "leaper_cracks", "danger"};
  static constexpr int kChannels = static_cast<int>(kBoardChannels.size());
  static constexpr std::array<const char*, 12> kStats{
      "hearts",     "chain_meter", "chain",   "longest_chain", "depth", "last_depth",
      "leap_armed", "shield_held", "dashing", "enemies_left",  "goal",  "day"};
  static constexpr int kStatCount = static_cast<int>(kStats.size());

  // board: kChannels x kHeight x kWidth bytes; stats: kStatCount values.
  static void Fill(const GameController& gc, uint8_t* board, int32_t* stats);
};

}  // namespace sh
