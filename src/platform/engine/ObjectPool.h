#pragma once
// The object pool: scene objects spawned from and returned to named pools
// ("Pool", "Menu") by object name. Prefabs are factories registered by name;
// returned objects keep their components' permanent state and are reset by
// each component's OnDespawned.

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Node.h"

namespace sh {

class ObjectPool {
 public:
  using Factory = std::function<std::unique_ptr<Node>()>;
  using PrefabTable = std::map<std::string, Factory, std::less<>>;

  ObjectPool();
  ~ObjectPool();
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  void RegisterPrefab(std::string prefab, Factory factory);
  bool HasPrefab(std::string_view prefab) const;
  // Prefabs built once and shared by many pools (the table outlives them); one registered on
  // this pool wins over the table's.
  void UseSharedPrefabs(const PrefabTable& table) { shared_ = &table; }

  // Takes an object of that name from the pool (building one when none is free)
  // and puts it under `parent`, active, at local position zero.
  Node* Spawn(std::string_view prefab, Node* parent, std::string_view pool = "Pool");
  // Stops the object's routines and tweens, resets its components and keeps it for reuse.
  void Despawn(Node* node);
  // Returns it to the pool after `seconds` of game time.
  void DespawnAfter(Node* node, double seconds);
  bool IsSpawned(const Node* node) const;

  size_t SpawnedCount() const { return spawnedCount_; }
  size_t FreeCount(std::string_view prefab) const;
  // Objects resting in the pool, of every prefab.
  size_t FreeTotal() const;

  // Returns timed objects whose time has come.
  void Update(double now);
  // The first frame after `frame` (frames of `dt` seconds) whose Update returns something, or
  // `limit`.
  uint64_t NextDueFrame(uint64_t frame, double dt, uint64_t limit) const;

  // The pool of the running engine, told when a pooled object dies with its scene.
  static ObjectPool* Current();
  void MakeCurrent();  // see Engine::MakeCurrent
  void Forget(const Node* node);

 private:
  struct Timed {
    Node* node;
    double at;
  };
  void Notify(Node* node, bool spawned);

  const Factory* FindPrefab(std::string_view prefab) const;

  PrefabTable prefabs_;
  const PrefabTable* shared_ = nullptr;
  std::map<std::string, std::vector<Node*>, std::less<>> free_;
  std::set<std::string, std::less<>> warnedMissing_;
  std::unique_ptr<Node> storage_;  // parent of every object resting in the pool
  std::vector<Timed> timed_;
  double earliest_ = std::numeric_limits<double>::infinity();  // at most the first `at`
  size_t spawnedCount_ = 0;
  double now_ = 0.0;
};

}  // namespace sh
