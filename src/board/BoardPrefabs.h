#pragma once

namespace sh {

class ObjectPool;

// Registers the pooled objects of the board scene: cells, units, clips and effects.
void RegisterBoardPrefabs(ObjectPool& pool);

}  // namespace sh
