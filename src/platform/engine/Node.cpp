/*
 * Keeps the node tree and works out world transforms from the local ones on demand. A parent's
 * list owns its children and each child stores its slot in that list; AddChild and Detach keep the
 * two in step, and SetParent is built from them. No world value is cached, so reading one walks up
 * to the root. Tagged nodes also sit in a per-thread registry, so a tagged node must be destroyed
 * on the thread that tagged it.
 */
#include "platform/engine/Node.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ObjectPool.h"
#include "platform/engine/Tween.h"

namespace sh {

namespace {
// Per thread, as the scenes are.
thread_local uint64_t g_nextSceneOrder = 1;
// Every node that carries a tag, so tag lookups need not walk the scene.
thread_local std::vector<Node*> g_tagged;
}  // namespace

Node::Node(std::string_view n) : name(n), sceneOrder_(g_nextSceneOrder++) {}

Node::~Node() {
  if (spawned_) {
    // Objects resting in the pool have spawned_ false and skip this; for one still in use the pool
    // drops its timed return and lowers its count.
    if (ObjectPool* pool = ObjectPool::Current()) pool->Forget(this);
  }
  if (!tags_.empty()) std::erase(g_tagged, this);
  if (Tweener::HasCurrent()) Tweener::Current().KillNode(this);
  // Children first, then components (their routines end with the scheduler's next sweep).
  children_.clear();
  components_.clear();
}

bool Node::ActiveInHierarchy() const {
  for (const Node* n = this; n; n = n->parent_)
    if (!n->active_) return false;
  return true;
}

bool Node::HasTag(std::string_view tag) const {
  return std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

void Node::AddTag(std::string tag) {
  if (HasTag(tag)) return;
  // Only the first tag registers the node, so CollectTagged cannot report it twice.
  if (tags_.empty()) g_tagged.push_back(this);
  tags_.push_back(std::move(tag));
}

Node* Node::CreateChild(std::string_view childName) {
  return AddChild(std::make_unique<Node>(childName));
}

Node* Node::AddChild(std::unique_ptr<Node> child) {
  Node* raw = child.get();
  raw->parent_ = this;
  raw->siblingIndex_ = children_.size();
  children_.push_back(std::move(child));
  return raw;
}

std::unique_ptr<Node> Node::Detach() {
  if (!parent_) return nullptr;
  auto& siblings = parent_->children_;
  size_t at = siblingIndex_;
  std::unique_ptr<Node> self = std::move(siblings[at]);
  // The last child fills the gap, so no other index changes: taking B out of A, B, C, D leaves A,
  // D, C with D at index 1. When the node is itself last, there is nothing to move and its slot is
  // already empty.
  if (at + 1 != siblings.size()) {
    siblings[at] = std::move(siblings.back());
    siblings[at]->siblingIndex_ = at;
  }
  siblings.pop_back();
  parent_ = nullptr;
  return self;
}

void Node::SetParent(Node* parent) {
  if (parent == parent_ || !parent) return;
  std::unique_ptr<Node> self = Detach();
  // A node without a parent is owned elsewhere, so Detach gives null and nothing moves.
  if (self) parent->AddChild(std::move(self));
}

Node* Node::Find(std::string_view childName) const {
  for (const auto& c : children_)
    if (c->name == childName) return c.get();
  return nullptr;
}

Node* Node::FindDeep(std::string_view childName) const {
  for (const auto& c : children_) {
    if (c->name == childName) return c.get();
    if (Node* n = c->FindDeep(childName)) return n;
  }
  return nullptr;
}

void Node::FindAllDeep(std::string_view childName, std::vector<Node*>& out) const {
  for (const auto& c : children_) {
    if (c->name == childName) out.push_back(c.get());
    c->FindAllDeep(childName, out);
  }
}

void Node::CollectTagged(std::string_view tag, std::vector<Node*>& out) {
  std::vector<Node*> found;
  for (Node* n : g_tagged) {
    if (!n->HasTag(tag)) continue;
    for (const Node* a = n; a; a = a->parent_)
      if (a == this) {
        found.push_back(n);
        break;
      }
  }
  // Scene order keeps the result independent of registration order.
  std::sort(found.begin(), found.end(),
            [](const Node* a, const Node* b) { return a->sceneOrder_ < b->sceneOrder_; });
  out.insert(out.end(), found.begin(), found.end());
}

Node* Node::Root() {
  Node* n = this;
  while (n->parent_) n = n->parent_;
  return n;
}

Vec2 Node::WorldScale() const {
  Vec2 s = localScale;
  for (const Node* p = parent_; p; p = p->parent_) {
    s.x *= p->localScale.x;
    s.y *= p->localScale.y;
  }
  return s;
}

float Node::WorldRotation() const {
  float r = localRotation;
  for (const Node* p = parent_; p; p = p->parent_) r += p->localRotation;
  return r;
}

// Applies one ancestor at a time, nearest first. With a parent at (10, 0), scale 2 and a quarter
// turn, local (1, 0) scales to (2, 0), turns to (0, 2) and lands at (10, 2).
Vec3 Node::WorldPosition() const {
  Vec3 pos = localPosition;
  for (const Node* p = parent_; p; p = p->parent_) {
    float sx = pos.x * p->localScale.x;
    float sy = pos.y * p->localScale.y;
    float c = std::cos(p->localRotation);
    float s = std::sin(p->localRotation);
    pos = Vec3{p->localPosition.x + sx * c - sy * s, p->localPosition.y + sx * s + sy * c,
               p->localPosition.z + pos.z};
  }
  return pos;
}

// Undoes the parent's transform in reverse order: translation, rotation, then scale. An axis with
// zero scale cannot be divided out, so its local coordinate becomes 0.
void Node::SetWorldPosition(const Vec3& world) {
  if (!parent_) {
    localPosition = world;
    return;
  }
  Vec3 origin = parent_->WorldPosition();
  Vec2 scale = parent_->WorldScale();
  float rot = parent_->WorldRotation();
  float dx = world.x - origin.x;
  float dy = world.y - origin.y;
  float c = std::cos(-rot);
  float s = std::sin(-rot);
  float rx = dx * c - dy * s;
  float ry = dx * s + dy * c;
  localPosition = Vec3{scale.x != 0 ? rx / scale.x : 0.0f, scale.y != 0 ? ry / scale.y : 0.0f,
                       world.z - origin.z};
}

void TransientComponent::OnDespawned() {
  OnRemoved();
  // Must stay last: with no scheduler running, this call destroys the component before it returns.
  node()->RemoveComponent(this);
}

bool Node::RemoveComponent(Component* component) {
  auto it = std::find_if(components_.begin(), components_.end(),
                         [component](const auto& c) { return c.get() == component; });
  if (it == components_.end()) return false;
  std::unique_ptr<Component> owned = std::move(*it);
  // Later components slide down one slot; ObjectPool::Notify relies on this and rechecks the same
  // index after a component removes itself.
  components_.erase(it);
  owned->Retire();
  if (Scheduler::HasCurrent()) Scheduler::Current().DeferDelete(std::move(owned));
  return true;
}

}  // namespace sh
