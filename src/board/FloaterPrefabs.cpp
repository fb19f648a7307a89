#include "board/BoardPrefabs.h"
#include "platform/ObjectPool.h"

namespace sh {

void RegisterFloaterPrefabs(ObjectPool& /*pool*/) {}

}  // namespace sh
