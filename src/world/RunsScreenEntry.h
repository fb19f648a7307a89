#pragma once
// Opening the screen of the player's runs from the main menu. The screen reads the run index,
// which the simulator's layer keeps, so the front end that has it plugs it in here.

#include <functional>

namespace sh {

class Node;

// Opens the screen over `anchor`; false when it does not open.
using RunsScreenOpener = std::function<bool(Node* anchor)>;
void SetRunsScreenOpener(RunsScreenOpener opener);
// False with no opener (the simulator, a bare test) or when the screen is refused.
bool OpenRunsScreen(Node* anchor);

}  // namespace sh
