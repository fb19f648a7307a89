#include "world/KeptTiles.h"

#include <type_traits>
#include <typeinfo>

#include "board/Tile.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SpriteRenderer.h"

namespace sh {

namespace {
size_t Cell(int x, int y) { return static_cast<size_t>(y * GameController::gridWidth + x); }

// A tile is a dozen sprites: most of its components do nothing when pooled, and a restore
// passes a hundred tiles. These final classes override neither hook.
static_assert(std::is_same_v<decltype(&SpriteRenderer::OnSpawned), void (Component::*)()>);
static_assert(std::is_same_v<decltype(&SpriteRenderer::OnDespawned), void (Component::*)()>);
static_assert(std::is_same_v<decltype(&TapCollider::OnSpawned), void (Component::*)()>);
static_assert(std::is_same_v<decltype(&TapCollider::OnDespawned), void (Component::*)()>);
static_assert(std::is_same_v<decltype(&Tile::OnSpawned), void (Component::*)()>);

// By address: the name comparison of type_info costs a string compare on every miss. A type
// seen under another address (a second copy of the type info) is only called in vain.
bool Quiet(const Component* c) {
  const std::type_info* type = &typeid(*c);
  return type == &typeid(SpriteRenderer) || type == &typeid(TapCollider);
}

// A child holding only such components and no children of its own: nothing to tell it.
bool QuietLeaf(const Node* node) {
  if (!node->Children().empty()) return false;
  for (const auto& c : node->Components())
    if (!Quiet(c.get())) return false;
  return true;
}

// The pool's reset of a returned object, step for step: each component's routines end and it
// resets (a transient one takes itself off), a pooled object riding on it goes back to its own
// pool, and the same for every child. `routines`: some may still run (else none is looked for).
// True when what is left would do nothing on being spawned again.
bool ResetAsReturned(Node* node, ObjectPool& pool, bool routines) {
  bool quiet = true;
  const auto& components = node->Components();
  for (size_t i = 0; i < components.size();) {
    Component* c = components[i].get();
    if (routines) c->StopAllCoroutines();
    if (!Quiet(c)) c->OnDespawned();
    if (i < components.size() && components[i].get() == c) {
      quiet = quiet && (Quiet(c) || &typeid(*c) == &typeid(Tile));
      ++i;
    }
  }
  const auto& children = node->Children();
  for (size_t i = 0; i < children.size();) {
    Node* child = children[i].get();
    if (pool.IsSpawned(child)) {
      pool.Despawn(child);
    } else if (!routines && QuietLeaf(child)) {
      ++i;
      continue;
    } else {
      quiet = ResetAsReturned(child, pool, routines) && quiet;
    }
    if (i < children.size() && children[i].get() == child) ++i;
  }
  return quiet;
}

void TellSpawned(Node* node) {
  const auto& components = node->Components();
  for (size_t i = 0; i < components.size();) {
    Component* c = components[i].get();
    if (!Quiet(c) && &typeid(*c) != &typeid(Tile)) c->OnSpawned();
    if (i < components.size() && components[i].get() == c) ++i;
  }
  const auto& children = node->Children();
  for (size_t i = 0; i < children.size();) {
    Node* child = children[i].get();
    if (QuietLeaf(child)) {
      ++i;
      continue;
    }
    TellSpawned(child);
    if (i < children.size() && children[i].get() == child) ++i;
  }
}
}  // namespace

KeptTiles::~KeptTiles() {
  // Nodes that die spawned tell the current pool, which must be the one they came from.
  for (auto& cell : cells_) cell.reset();
}

void KeptTiles::Take(GameController& gc) {
  Engine& engine = Engine::Instance();
  ObjectPool& pool = engine.pool;
  // Between boards the scheduler is usually empty: then no component needs its routines ended.
  const bool routines = engine.scheduler.RunningCount() > 0;
  for (int x = 0; x < GameController::gridWidth; ++x) {
    for (int y = 0; y < GameController::gridHeight; ++y) {
      Tile*& tile = gc.grid[x][y];
      if (!tile) continue;
      Node* node = tile->node();
      tile = nullptr;
      std::unique_ptr<Node>& kept = cells_[Cell(x, y)];
      if (kept || !pool.IsSpawned(node) || !node->Parent()) {
        // Not one this stock can stand in for: the teardown's way.
        pool.Despawn(node);
        continue;
      }
      engine.tweens.KillNode(node);
      quiet_[Cell(x, y)] = ResetAsReturned(node, pool, routines);
      node->SetActive(false);
      kept = node->Detach();
    }
  }
}

Node* KeptTiles::Place(int x, int y, Node* parent) {
  if (!GameController::InBounds(x, y) || !parent) return nullptr;
  std::unique_ptr<Node>& kept = cells_[Cell(x, y)];
  if (!kept) return nullptr;
  Node* node = parent->AddChild(std::move(kept));
  node->localPosition = Vec3{};
  node->SetActive(true);
  if (!quiet_[Cell(x, y)]) TellSpawned(node);
  return node;
}

void KeptTiles::ReturnRest(Node* parent) {
  ObjectPool& pool = Engine::Instance().pool;
  for (auto& kept : cells_) {
    if (!kept) continue;
    if (parent) {
      pool.Despawn(parent->AddChild(std::move(kept)));
    } else {
      kept.reset();
    }
  }
}

bool KeptTiles::Empty() const {
  for (const auto& kept : cells_)
    if (kept) return false;
  return true;
}

}  // namespace sh
