#pragma once
// Scene graph: named nodes with a local transform, an active flag, tags and
// components. Parents own their children. Components are removed lazily (the
// scheduler frees them at the next safe point) so that a routine running on a
// component survives the component being taken off its node.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/engine/Geometry.h"
#include "platform/engine/SceneMemory.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/TweenTally.h"

namespace sh {

class Node;

class Component : public RoutineOwner, public scene_memory::Object {
 public:
  ~Component() override = default;
  Node* node() const { return node_; }

  // Called when the node is taken from the object pool / returned to it.
  virtual void OnSpawned() {}
  virtual void OnDespawned() {}

 private:
  friend class Node;
  friend class Tweener;
  Node* node_ = nullptr;
  TweenTally tweenTally_;
};

// A component attached while its object is in use and removed when the object
// returns to the pool, so a reused object starts bare.
class TransientComponent : public Component {
 public:
  void OnDespawned() final;

 protected:
  // Last chance to return what the component holds (effects, clips).
  virtual void OnRemoved() {}
};

class Node : public scene_memory::Object {
 public:
  explicit Node(std::string_view name = "Node");
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  std::string name;
  Vec3 localPosition;
  Vec2 localScale{1.0f, 1.0f};
  float localRotation = 0.0f;  // radians about the view axis, counter-clockwise

  // Creation order, used to break draw-order ties.
  uint64_t SceneOrder() const { return sceneOrder_; }

  bool active() const { return active_; }
  void SetActive(bool active) { active_ = active; }
  bool ActiveInHierarchy() const;
  bool HasTag(std::string_view tag) const;
  void AddTag(std::string tag);
  const std::vector<std::string>& Tags() const { return tags_; }

  // Hierarchy.
  Node* Parent() const { return parent_; }
  Node* CreateChild(std::string_view childName);
  Node* AddChild(std::unique_ptr<Node> child);
  // Moves this node (and ownership) under `parent`, keeping its local transform.
  void SetParent(Node* parent);
  // Detaches this node from its parent and hands over ownership.
  std::unique_ptr<Node> Detach();
  // Children in no particular order once any has left (detaching swaps in the last one).
  using ChildList =
      std::vector<std::unique_ptr<Node>, scene_memory::Allocator<std::unique_ptr<Node>>>;
  const ChildList& Children() const { return children_; }
  // For a prefab that knows how many children it is about to add.
  void ReserveChildren(size_t count) { children_.reserve(count); }
  Node* Find(std::string_view childName) const;      // direct child
  Node* FindDeep(std::string_view childName) const;  // any descendant, depth first
  void FindAllDeep(std::string_view childName, std::vector<Node*>& out) const;
  // This node and every descendant carrying `tag` (read from a registry, not a tree walk).
  void CollectTagged(std::string_view tag, std::vector<Node*>& out);
  Node* Root();

  // World transform (2D affine: scale, then rotation, then translation; z adds up).
  Vec3 WorldPosition() const;
  void SetWorldPosition(const Vec3& world);
  Vec2 WorldScale() const;
  float WorldRotation() const;

  // Components.
  template <class T, class... A>
  T* AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    raw->node_ = this;
    components_.push_back(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = As<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (auto* t = As<T>(c.get())) out.push_back(t);
    for (const auto& ch : children_) ch->GetComponentsInChildren(out);
  }
  template <class T>
  T* GetComponentInChildren() const {
    if (auto* t = GetComponent<T>()) return t;
    for (const auto& ch : children_)
      if (auto* t = ch->GetComponentInChildren<T>()) return t;
    return nullptr;
  }
  template <class T>
  bool RemoveComponent() {
    if (auto* t = GetComponent<T>()) return RemoveComponent(t);
    return false;
  }
  // Stops the component's routines and frees it at the next safe point.
  bool RemoveComponent(Component* component);
  using ComponentList =
      std::vector<std::unique_ptr<Component>, scene_memory::Allocator<std::unique_ptr<Component>>>;
  const ComponentList& Components() const { return components_; }

 private:
  friend class ObjectPool;
  // Nothing derives from a final class: its exact type answers without a cast's walk of the
  // bases (the enemies' turn asks for their behaviours thousands of times).
  template <class T>
  static T* As(Component* c) {
    if constexpr (std::is_final_v<T>)
      return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
    else
      return dynamic_cast<T*>(c);
  }
  std::string_view PoolPrefab() const { return poolPrefab_; }

  Node* parent_ = nullptr;
  size_t siblingIndex_ = 0;
  std::vector<std::string> tags_;  // position in the parent's child list, for O(1) detaching
  bool active_ = true;
  uint64_t sceneOrder_;
  ChildList children_;
  ComponentList components_;
  // Pool bookkeeping.
  std::string poolName_;
  std::string poolPrefab_;
  bool spawned_ = false;
  friend class Tweener;
  TweenTally tweenTally_;
};

}  // namespace sh
