#include "board/BoardPrefabs.h"
#include "platform/ObjectPool.h"

namespace sh {

void RegisterPlayerPrefabs(ObjectPool& /*pool*/) {}

}  // namespace sh
