#include "board/BoardPrefabs.h"
#include "platform/ObjectPool.h"
#include "player/DrawRope.h"

namespace sh {

// The thrown shield is a plain "Unit"; the button effects are board effects.
void RegisterPlayerPrefabs(ObjectPool& pool) {
  pool.RegisterPrefab("Hook", [] { return DrawRope::CreatePrefab(); });
}

}  // namespace sh
