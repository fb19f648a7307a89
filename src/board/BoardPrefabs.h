#pragma once

#include "platform/engine/ObjectPool.h"

namespace sh {

// Gives the pool the pooled objects of the board scene: cells, units, clips and effects.
void RegisterBoardPrefabs(ObjectPool& pool);
// The board's prefabs, all of them (RegisterBoardPrefabs shares one such table).
void AddBoardPrefabs(ObjectPool::PrefabTable& table);
// The floaters of the chain meter and the text floater.
void AddFloaterPrefabs(ObjectPool::PrefabTable& table);
// The hero's objects: rope and hook, the lesson's bubbles and arrows.
void AddPlayerPrefabs(ObjectPool::PrefabTable& table);
// The enemies' objects: projectiles, thrown bombs, barrels, teleport effects.
void AddEnemyPrefabs(ObjectPool::PrefabTable& table);

}  // namespace sh
