#pragma once
// What happened on the board, in order: the rules report, tools and the
// presentation read (the simulator prints them, replays compare them).

#include <cstdint>
#include <string>

namespace sh {

struct BoardEvent {
  enum class Kind {
    turn,         // a turn began; `value` 1 for the hero's, 0 for the enemies'
    move,         // `unitId` stepped from (x, y) to (toX, toY)
    push,         // `unitId` pushed `otherId` towards `text` ("up", ...) with power `value`
    stun,         // `unitId` was stunned
    unstun,       // `unitId`'s stun ended
    damage,       // the hero lost `value` health to `otherId`
    death,        // `unitId` died; `text` is the death type
    blast,        // the bomb `unitId` exploded at (x, y)
    achievement,  // `text` is the achievement's name
    depth,        // the run moved to depth `value`
  };

  Kind kind = Kind::turn;
  int32_t unitId = 0;
  int32_t otherId = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t toX = 0;
  int32_t toY = 0;
  int32_t value = 0;
  std::string text;
};

std::string_view Name(BoardEvent::Kind kind);

}  // namespace sh
