#include "board/BoardPrefabs.h"
#include "platform/ObjectPool.h"

namespace sh {

void RegisterEnemyPrefabs(ObjectPool& /*pool*/) {}

}  // namespace sh
