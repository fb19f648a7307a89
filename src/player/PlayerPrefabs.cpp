#include "board/BoardPrefabs.h"
#include "platform/ObjectPool.h"
#include "player/DrawRope.h"
#include "player/TextBubble.h"
#include "player/TutorialArrow.h"

namespace sh {

// The thrown shield is a plain "Unit"; the button effects are board effects.
void RegisterPlayerPrefabs(ObjectPool& pool) {
  pool.RegisterPrefab("Hook", [] { return DrawRope::CreatePrefab(); });
  pool.RegisterPrefab("TextBubble", [] { return TextBubble::CreatePrefab(); });
  pool.RegisterPrefab("TutorialArrow", [] { return TutorialArrow::CreatePrefab(); });
}

}  // namespace sh
