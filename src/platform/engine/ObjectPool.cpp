#include "platform/engine/ObjectPool.h"

#include <algorithm>
#include <limits>

#include "platform/engine/CurrentInstance.h"
#include "platform/engine/FrameSearch.h"
#include "platform/engine/Log.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Tween.h"

namespace sh {

ObjectPool::ObjectPool() : storage_(std::make_unique<Node>("PoolStorage")) {
  storage_->SetActive(false);
  CurrentInstance<ObjectPool>::Add(this);
}

ObjectPool::~ObjectPool() {
  timed_.clear();
  storage_.reset();
  CurrentInstance<ObjectPool>::Remove(this);
}

ObjectPool* ObjectPool::Current() { return CurrentInstance<ObjectPool>::Get(); }
void ObjectPool::MakeCurrent() { CurrentInstance<ObjectPool>::Set(this); }

// A spawned object destroyed with its parent (a scene change) must not stay on the timed list.
void ObjectPool::Forget(const Node* node) {
  std::erase_if(timed_, [node](const Timed& t) { return t.node == node; });
  if (spawnedCount_ > 0) --spawnedCount_;
}

void ObjectPool::RegisterPrefab(std::string prefab, Factory factory) {
  prefabs_[std::move(prefab)] = std::move(factory);
}

bool ObjectPool::HasPrefab(std::string_view prefab) const { return FindPrefab(prefab); }

const ObjectPool::Factory* ObjectPool::FindPrefab(std::string_view prefab) const {
  if (auto it = prefabs_.find(prefab); it != prefabs_.end()) return &it->second;
  if (!shared_) return nullptr;
  auto it = shared_->find(prefab);
  return it == shared_->end() ? nullptr : &it->second;
}

void ObjectPool::Notify(Node* node, bool spawned) {
  // A component may take itself off the node when returned: only step past one that stayed.
  auto& components = node->components_;
  for (size_t i = 0; i < components.size();) {
    Component* c = components[i].get();
    if (spawned) {
      c->OnSpawned();
    } else {
      c->StopAllCoroutines();
      c->OnDespawned();
    }
    if (i < components.size() && components[i].get() == c) ++i;
  }
  auto& children = node->children_;
  for (size_t i = 0; i < children.size();) {
    Node* child = children[i].get();
    // A pooled object riding on this one goes back to its own pool (and leaves this list).
    if (!spawned && child->spawned_)
      Despawn(child);
    else
      Notify(child, spawned);
    if (i < children.size() && children[i].get() == child) ++i;
  }
}

Node* ObjectPool::Spawn(std::string_view prefab, Node* parent, std::string_view pool) {
  Node* node = nullptr;
  auto freeIt = free_.find(prefab);
  if (freeIt != free_.end() && !freeIt->second.empty()) {
    node = freeIt->second.back();
    freeIt->second.pop_back();
    node->SetParent(parent ? parent : storage_.get());
  } else {
    std::unique_ptr<Node> built;
    if (const Factory* factory = FindPrefab(prefab)) {
      built = (*factory)();
    } else {
      // Missing art must not stop the game: an empty object stands in.
      if (warnedMissing_.emplace(prefab).second) Log::Warning("Pool: no prefab named {0}", prefab);
      built = std::make_unique<Node>(std::string(prefab));
    }
    built->poolPrefab_ = std::string(prefab);
    node = parent ? parent->AddChild(std::move(built)) : storage_->AddChild(std::move(built));
  }
  node->poolName_ = std::string(pool);
  node->spawned_ = true;
  node->localPosition = Vec3{};
  node->SetActive(true);
  ++spawnedCount_;
  Notify(node, true);
  if (auto* fx = node->GetComponent<ParticleEffect>()) {
    fx->startTime = now_;
    fx->playing = true;
    if (fx->lifetime > 0.0f) DespawnAfter(node, fx->lifetime);
  }
  return node;
}

void ObjectPool::Despawn(Node* node) {
  if (!node || !node->spawned_) return;
  node->spawned_ = false;
  --spawnedCount_;
  std::erase_if(timed_, [node](const Timed& t) { return t.node == node; });
  if (Tweener::HasCurrent()) Tweener::Current().KillNode(node);
  Notify(node, false);
  node->SetActive(false);
  node->SetParent(storage_.get());
  free_[node->poolPrefab_].push_back(node);
}

void ObjectPool::DespawnAfter(Node* node, double seconds) {
  if (!node || !node->spawned_) return;
  std::erase_if(timed_, [node](const Timed& t) { return t.node == node; });
  timed_.push_back(Timed{node, now_ + seconds});
  earliest_ = std::min(earliest_, now_ + seconds);
}

bool ObjectPool::IsSpawned(const Node* node) const { return node && node->spawned_; }

size_t ObjectPool::FreeTotal() const {
  size_t n = 0;
  for (const auto& [prefab, nodes] : free_) n += nodes.size();
  return n;
}

size_t ObjectPool::FreeCount(std::string_view prefab) const {
  auto it = free_.find(prefab);
  return it == free_.end() ? 0 : it->second.size();
}

void ObjectPool::Update(double now) {
  now_ = now;
  // Most frames return nothing: `earliest_` is never later than the first time due.
  if (now + 1e-7 < earliest_) return;
  std::vector<Node*> due;
  for (const auto& t : timed_)
    if (now + 1e-7 >= t.at) due.push_back(t.node);
  for (Node* n : due) Despawn(n);
  earliest_ = std::numeric_limits<double>::infinity();
  for (const Timed& t : timed_) earliest_ = std::min(earliest_, t.at);
}

uint64_t ObjectPool::NextDueFrame(uint64_t frame, double dt, uint64_t limit) const {
  if (timed_.empty()) return limit;
  // Update runs at the start of a frame with that frame's time; an early `earliest_` (its
  // object returned since) only makes a frame look busy that is not.
  const double at = earliest_;
  return FirstFrameWhere(frame + 1, limit, (at - 1e-7) / dt,
                         [&](uint64_t f) { return static_cast<double>(f) * dt + 1e-7 >= at; });
}

}  // namespace sh
