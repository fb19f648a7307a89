#include "board/BoardPrefabs.h"
#include "platform/engine/ObjectPool.h"
#include "player/DrawRope.h"
#include "player/TextBubble.h"
#include "player/TutorialArrow.h"

namespace sh {

// The thrown shield is a plain "Unit"; the button effects are board effects.
void AddPlayerPrefabs(ObjectPool::PrefabTable& table) {
  table.insert_or_assign("Hook", [] { return DrawRope::CreatePrefab(); });
  table.insert_or_assign("TextBubble", [] { return TextBubble::CreatePrefab(); });
  table.insert_or_assign("TutorialArrow", [] { return TutorialArrow::CreatePrefab(); });
}

}  // namespace sh
