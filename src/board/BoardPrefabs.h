#pragma once

namespace sh {

class ObjectPool;

// Registers the pooled objects of the board scene: cells, units, clips and effects.
void RegisterBoardPrefabs(ObjectPool& pool);
// The floaters of the chain meter and the text floater.
void RegisterFloaterPrefabs(ObjectPool& pool);
// The hero's objects: rope and hook, the lesson's bubbles and arrows.
void RegisterPlayerPrefabs(ObjectPool& pool);
// The enemies' objects: projectiles, thrown bombs, barrels, teleport effects.
void RegisterEnemyPrefabs(ObjectPool& pool);

}  // namespace sh
