#include "player/ActionBar.h"

#include "world/GameScene.h"

namespace sh {

void BuildActionBar(GameScene& /*scene*/) {}

}  // namespace sh
