#pragma once

namespace sh {

struct GameScene;

// Builds the action bar under the game layer: buttons, hearts, skulls and counters.
void BuildActionBar(GameScene& scene);

}  // namespace sh
