#include <memory>

#include "board/BoardPrefabs.h"
#include "enemies/ShootBehavior.h"
#include "platform/engine/ObjectPool.h"
#include "platform/engine/SpriteRenderer.h"

namespace sh {

// Thrown bombs and barrels are plain "Unit" objects and the teleport flash is a board
// effect; the arrow has its own object so that it never takes a unit's.
void AddEnemyPrefabs(ObjectPool::PrefabTable& table) {
  table.insert_or_assign(ShootBehavior::kProjectilePrefab, [] {
    auto n = std::make_unique<Node>(ShootBehavior::kProjectilePrefab);
    n->AddComponent<SpriteRenderer>()->spriteName = "projectile";
    return n;
  });
}

}  // namespace sh
