// Placeholder so the tree links while the chain meter and floaters are written.
#include "board/GameController.h"

namespace sh {

void GameController::AddChainMeter(bool /*isEnemy*/, Vec3 /*position*/) {}
void GameController::CreateFloater(const std::string& /*text*/, Vec3 /*position*/) {}
Routine GameController::CoDisplayDrownAnimation(Unit* /*unitToKill*/) { co_return; }
void GameController::MoveUnitToTile(Unit* unit, int x, int y) {
  StartCoroutine(CoMoveTo(unit, x, y));
  if (Tile* from = GetTile(unit); from && from->unit == unit) from->unit = nullptr;
  grid[x][y]->unit = unit;
  unit->x = x;
  unit->y = y;
}
void GameController::CreateMoveParticle(Unit* /*unit*/, Unit::MoveDir /*dir*/) {}
void GameController::SpawnLeapParticle(Vec3 /*position*/) {}

}  // namespace sh
