#pragma once
// What the game's files call each kind of unit, in one table: a new enemy gets its row here.

#include <optional>
#include <string_view>

#include "board/Unit.h"

namespace sh {

// The sequence the lava's sinking arms play for `type` (the clips' own spelling); none for the
// shield and bombs, which sink with the default arms.
std::optional<std::string_view> DrownSequenceName(Unit::UnitType type);
// The enemy's name in the help texts ("help.<name>.desc"); none for the hero and the pieces.
std::optional<std::string_view> InfoTextName(Unit::UnitType type);

}  // namespace sh
