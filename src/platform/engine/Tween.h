#pragma once
// Tweens: timed changes of a node's local position or scale, of a colour, or
// of a sprite's size, with named eases, advanced on the game clock.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Ease.h"
#include "platform/engine/Geometry.h"
#include "platform/engine/TweenTally.h"

namespace sh {

class Node;
class Component;
class SpriteRenderer;
class TextLabel;
class AnimationClip;

struct TweenRef {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

class Tweener {
 public:
  Tweener();
  ~Tweener();
  Tweener(const Tweener&) = delete;
  Tweener& operator=(const Tweener&) = delete;

  static Tweener& Current();
  static bool HasCurrent();
  void MakeCurrent();  // see Engine::MakeCurrent

  // Each tween starts from the target's value when it begins (after `delay`).
  TweenRef MoveLocal(Node* node, Vec3 to, float duration, Ease ease, float delay = 0.0f);
  TweenRef MoveLocalY(Node* node, float toY, float duration, Ease ease, float delay = 0.0f);
  TweenRef Scale(Node* node, Vec2 to, float duration, Ease ease, float delay = 0.0f);
  TweenRef Fade(SpriteRenderer* sprite, Color to, float duration, Ease ease, float delay = 0.0f);
  TweenRef Fade(TextLabel* label, Color to, float duration, Ease ease, float delay = 0.0f);
  TweenRef Fade(AnimationClip* clip, Color to, float duration, Ease ease, float delay = 0.0f);
  TweenRef Size(SpriteRenderer* sprite, Vec2 to, float duration, Ease ease, float delay = 0.0f);
  // Jumps `node` up by `height` at once and eases it back to where it was.
  TweenRef Jump(Node* node, float height, float duration, Ease ease);

  void OnComplete(TweenRef ref, std::function<void()> done);
  bool IsRunning(TweenRef ref) const;
  // Ends the tween where it is (no completion callback).
  void Kill(TweenRef ref);
  // Kills every tween on the node, its components and its descendants.
  void KillNode(const Node* node);
  // Kills the tweens of the node itself (position, scale) or of the component.
  void KillTarget(const Node* node);
  void KillTarget(const Component* component);
  // Drops every tween where it stands, without completion callbacks (the scene is going).
  void Clear();
  bool IsTweening(const Node* node) const;
  bool IsTweening(const Component* component) const;
  size_t Count() const { return tweens_.size(); }

  // Advances every tween to game time `now` (seconds).
  void Update(double now);
  // The first frame after `frame` (frames of `dt` seconds) in which a tween starts or ends,
  // or `limit`: the frames before it only move tweens along.
  uint64_t NextEventFrame(uint64_t frame, double dt, uint64_t limit) const;
  void SetTime(double now) { now_ = now; }

 private:
  enum class Kind { Position, Scale, SpriteColor, TextColor, ClipColor, SpriteSize };
  struct Tween {
    uint64_t id;
    Kind kind;
    const void* target;
    Node* node;         // owning node, for KillNode
    TweenTally* tally;  // the target's, which also tells the target apart
    float to[4];
    float from[4];
    bool started;
    double startTime;
    float duration;
    Ease ease;
    std::function<void()> onComplete;
  };

  TweenRef Add(Kind kind, const void* target, Node* node, TweenTally* tally, const float* to,
               float duration, Ease ease, float delay);
  // Drops the tweens `remove` picks, keeping the order and the target counts.
  template <class Pred>
  void RemoveIf(Pred remove);
  void Forget(const Tween& t);
  bool Counts(const TweenTally& tally) const { return tally.life == life_ && tally.running != 0; }
  void KillTally(const TweenTally& tally);
  void Read(const Tween& t, float* out) const;
  void Apply(const Tween& t, const float* value) const;

  std::vector<Tween> tweens_;
  // Tallies on targets count for this life only: engines alive side by side each have their
  // own, and clearing drops every count without reaching targets that may be gone.
  uint64_t life_;
  uint64_t nextId_ = 1;
  double now_ = 0.0;
};

}  // namespace sh
