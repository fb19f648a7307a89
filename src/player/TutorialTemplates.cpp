// The lesson's fixed board, quadrant by quadrant.
#include "player/TutorialController.h"

namespace sh {

// Four 5x5 quadrants make a 10x10 board. The script's fixed coordinates rely on this layout: an
// enemy whose cell is no longer free floor is not spawned.
const std::array<TutorialController::Template, 4> TutorialController::levelParts{{
    {{{0, 0, 0, 0, 2}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 3, 3, 0, 0}, {0, 0, 0, 0, 0}}},
    {{{0, 0, 0, 0, 0}, {2, 0, 0, 0, 0}, {0, 2, 2, 2, 2}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}},
    {{{0, 0, 0, 0, 0}, {0, 0, 0, 0, 2}, {0, 0, 0, 0, 1}, {0, 3, 0, 0, 1}, {0, 0, 0, 0, 1}}},
    {{{2, 1, 1, 1, 1}, {1, 0, 0, 0, 0}, {0, 4, 0, 0, 0}, {0, 0, 0, 0, 0}, {2, 2, 2, 2, 2}}},
}};

}  // namespace sh
