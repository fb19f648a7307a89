/*
 * Animates positions, scales, colours and sizes by interpolating from a captured start value to a
 * target value. The public starters all end in Add, which queues a tween; Update then writes the
 * values for the given time, drops finished tweens and runs their callbacks last. Each target
 * carries a tally of its tweens, stamped with the tweener's life number, so asking whether it is
 * animated needs no search of the list. Tweens hold raw pointers, so they must be killed before
 * their target or its node is freed.
 */
#include "platform/engine/Tween.h"

#include <algorithm>
#include <array>
#include <atomic>

#include "platform/assets/AnimationClip.h"
#include "platform/engine/CurrentInstance.h"
#include "platform/engine/FrameSearch.h"
#include "platform/engine/Node.h"
#include "platform/engine/SpriteRenderer.h"

namespace sh {

namespace {
void ColorTo(const Color& c, float* out) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
  out[3] = c.a;
}
Color ColorFrom(const float* v) { return Color{v[0], v[1], v[2], v[3]}; }

// Tools run engines on several threads; no two tweener lives ever share a number.
uint64_t NewLife() {
  static std::atomic<uint64_t> last{0};
  // Only uniqueness matters, no other data is published with the number, so relaxed order is
  // enough.
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}
}  // namespace

Tweener::Tweener() : life_(NewLife()) { CurrentInstance<Tweener>::Add(this); }
Tweener::~Tweener() { CurrentInstance<Tweener>::Remove(this); }

Tweener& Tweener::Current() { return *CurrentInstance<Tweener>::Get(); }
bool Tweener::HasCurrent() { return CurrentInstance<Tweener>::Get() != nullptr; }
void Tweener::MakeCurrent() { CurrentInstance<Tweener>::Set(this); }

// Adding does not replace earlier tweens of the same property: they all run, and the one added
// last is applied last. `to` must point to four floats, with unused slots 0.
TweenRef Tweener::Add(Kind kind, const void* target, Node* node, TweenTally* tally, const float* to,
                      float duration, Ease ease, float delay) {
  Tween t{};
  t.id = nextId_++;
  t.kind = kind;
  t.target = target;
  t.node = node;
  t.tally = tally;
  std::copy(to, to + 4, t.to);
  t.started = false;
  t.startTime = now_ + delay;
  t.duration = duration;
  t.ease = ease;
  // Without a delay the start value is read now. A delayed tween reads it in the first Update at
  // or after its start time, and so picks up what happened to the target meanwhile.
  if (delay <= 0.0f) {
    Read(t, t.from);
    t.started = true;
  }
  // A tally stamped with another life counts tweens of another tweener or from before a Clear, so
  // it restarts from 0.
  if (tally->life != life_) {
    tally->life = life_;
    tally->running = 0;
  }
  ++tally->running;
  tweens_.push_back(std::move(t));
  return TweenRef{tweens_.back().id};
}

TweenRef Tweener::MoveLocal(Node* node, Vec3 to, float duration, Ease ease, float delay) {
  const float v[4] = {to.x, to.y, to.z, 0};
  return Add(Kind::Position, node, node, &node->tweenTally_, v, duration, ease, delay);
}

TweenRef Tweener::MoveLocalY(Node* node, float toY, float duration, Ease ease, float delay) {
  // x and z are taken at the call, even with a delay, and are written along with y, so this
  // competes with any other position tween on the node.
  return MoveLocal(node, Vec3{node->localPosition.x, toY, node->localPosition.z}, duration, ease,
                   delay);
}

TweenRef Tweener::Scale(Node* node, Vec2 to, float duration, Ease ease, float delay) {
  const float v[4] = {to.x, to.y, 0, 0};
  return Add(Kind::Scale, node, node, &node->tweenTally_, v, duration, ease, delay);
}

TweenRef Tweener::Fade(SpriteRenderer* sprite, Color to, float duration, Ease ease, float delay) {
  float v[4];
  ColorTo(to, v);
  return Add(Kind::SpriteColor, sprite, sprite->node(), &sprite->tweenTally_, v, duration, ease,
             delay);
}

TweenRef Tweener::Fade(TextLabel* label, Color to, float duration, Ease ease, float delay) {
  float v[4];
  ColorTo(to, v);
  return Add(Kind::TextColor, label, label->node(), &label->tweenTally_, v, duration, ease, delay);
}

TweenRef Tweener::Fade(AnimationClip* clip, Color to, float duration, Ease ease, float delay) {
  float v[4];
  ColorTo(to, v);
  return Add(Kind::ClipColor, clip, clip->node(), &clip->tweenTally_, v, duration, ease, delay);
}

TweenRef Tweener::Size(SpriteRenderer* sprite, Vec2 to, float duration, Ease ease, float delay) {
  const float v[4] = {to.x, to.y, 0, 0};
  return Add(Kind::SpriteSize, sprite, sprite->node(), &sprite->tweenTally_, v, duration, ease,
             delay);
}

// Lifts the node at once and lets it come down: from y 10 with height 30 it appears at 40 and
// returns to 10. The position at the call is taken as the landing place, so call it with the node
// at rest.
TweenRef Tweener::Jump(Node* node, float height, float duration, Ease ease) {
  Vec3 rest = node->localPosition;
  node->localPosition.y += height;
  return MoveLocal(node, rest, duration, ease);
}

// Replaces any earlier callback. If the tween has already ended, `done` is dropped without being
// run.
void Tweener::OnComplete(TweenRef ref, std::function<void()> done) {
  for (auto& t : tweens_)
    if (t.id == ref.id) t.onComplete = std::move(done);
}

bool Tweener::IsRunning(TweenRef ref) const {
  return std::any_of(tweens_.begin(), tweens_.end(),
                     [&](const Tween& t) { return t.id == ref.id; });
}

void Tweener::Forget(const Tween& t) {
  // Clearing empties the list, so a tween's target counts it in this life, unless another
  // tweener has taken the target over since; that one's count is not ours to lower.
  if (t.tally->life == life_) --t.tally->running;
}

// Every kill goes through here, so the tallies stay in step with the list. Removed tweens leave
// their target at its last value and their callbacks do not run.
template <class Pred>
void Tweener::RemoveIf(Pred remove) {
  std::erase_if(tweens_, [&](const Tween& t) {
    if (!remove(t)) return false;
    Forget(t);
    return true;
  });
}

void Tweener::Kill(TweenRef ref) {
  RemoveIf([&](const Tween& t) { return t.id == ref.id; });
}

bool Tweener::IsTweening(const Node* node) const { return Counts(node->tweenTally_); }
bool Tweener::IsTweening(const Component* component) const {
  return Counts(component->tweenTally_);
}

void Tweener::KillTally(const TweenTally& tally) {
  if (!Counts(tally)) return;
  // Matching by tally address takes every kind of tween on this one target. For a node that means
  // position and scale, not the colours of its components.
  RemoveIf([&](const Tween& t) { return t.tally == &tally; });
}

void Tweener::KillTarget(const Node* node) { KillTally(node->tweenTally_); }
void Tweener::KillTarget(const Component* component) { KillTally(component->tweenTally_); }

// Covers the node, its descendants and their components by climbing from each tween's node, so the
// parent links must still be intact.
void Tweener::KillNode(const Node* node) {
  if (tweens_.empty()) return;
  RemoveIf([&](const Tween& t) {
    for (const Node* n = t.node; n; n = n->Parent())
      if (n == node) return true;
    return false;
  });
}

void Tweener::Clear() {
  tweens_.clear();
  // A new life number voids every outstanding tally at once, without touching targets that may
  // already be gone.
  life_ = NewLife();
}

// The kind alone tells the real type behind the void pointer, so each starter must pass exactly
// the type cast to here. Apply must use the same slot layout.
void Tweener::Read(const Tween& t, float* out) const {
  switch (t.kind) {
    case Kind::Position: {
      const auto* n = static_cast<const Node*>(t.target);
      out[0] = n->localPosition.x;
      out[1] = n->localPosition.y;
      out[2] = n->localPosition.z;
      out[3] = 0;
      break;
    }
    case Kind::Scale: {
      const auto* n = static_cast<const Node*>(t.target);
      out[0] = n->localScale.x;
      out[1] = n->localScale.y;
      out[2] = out[3] = 0;
      break;
    }
    case Kind::SpriteColor:
      ColorTo(static_cast<const SpriteRenderer*>(t.target)->color, out);
      break;
    case Kind::TextColor:
      ColorTo(static_cast<const TextLabel*>(t.target)->color, out);
      break;
    case Kind::ClipColor:
      ColorTo(static_cast<const AnimationClip*>(t.target)->color, out);
      break;
    case Kind::SpriteSize: {
      const auto* s = static_cast<const SpriteRenderer*>(t.target);
      out[0] = s->size.x;
      out[1] = s->size.y;
      out[2] = out[3] = 0;
      break;
    }
  }
}

inline void Tweener::Apply(const Tween& t, const float* v) const {
  // Targets are only ever reached through their owning tween; const_cast is confined here.
  void* target = const_cast<void*>(t.target);
  switch (t.kind) {
    case Kind::Position:
      static_cast<Node*>(target)->localPosition = Vec3{v[0], v[1], v[2]};
      break;
    case Kind::Scale:
      static_cast<Node*>(target)->localScale = Vec2{v[0], v[1]};
      break;
    case Kind::SpriteColor:
      static_cast<SpriteRenderer*>(target)->color = ColorFrom(v);
      break;
    case Kind::TextColor:
      static_cast<TextLabel*>(target)->color = ColorFrom(v);
      break;
    case Kind::ClipColor:
      static_cast<AnimationClip*>(target)->color = ColorFrom(v);
      break;
    case Kind::SpriteSize:
      static_cast<SpriteRenderer*>(target)->size = Vec2{v[0], v[1]};
      break;
  }
}

void Tweener::Update(double now) {
  now_ = now;
  std::vector<std::function<void()>> finished;
  // Tweens started together (a board's tiles fading in and out at once) share their progress:
  // each ease is evaluated once per progress, however the list interleaves them.
  std::array<float, kEaseCount> lastProgress;
  std::array<float, kEaseCount> lastValue;
  lastProgress.fill(0.0f);
  lastValue.fill(0.0f);  // every ease is 0 at 0
  size_t kept = 0;       // finished tweens are dropped by compacting in place, keeping the order
  // Nothing below adds a tween: the list keeps its length and place until the callbacks run.
  const size_t count = tweens_.size();
  Tween* const all = tweens_.data();
  for (size_t i = 0; i < count; ++i) {
    Tween& t = all[i];
    bool done = false;
    // Same tolerance as the routine clock: a float delay must not slip a frame.
    if (now + 1e-7 >= t.startTime) {
      if (!t.started) {
        Read(t, t.from);
        t.started = true;
      }
      float progress =
          t.duration <= 0.0f ? 1.0f : static_cast<float>((now - t.startTime) / t.duration);
      done = progress >= 1.0f - 1e-6f;
      if (done) {
        // The lerp at e == 1 can miss `to` by a rounding step; the last frame lands on it exactly.
        Apply(t, t.to);
      } else {
        const auto slot = static_cast<size_t>(t.ease);
        if (progress != lastProgress[slot]) {
          lastProgress[slot] = progress;
          lastValue[slot] = Evaluate(t.ease, progress);
        }
        const float e = lastValue[slot];
        float v[4];
        // From 10 to 30 at an eased value of 0.25 gives 15.
        for (int k = 0; k < 4; ++k) v[k] = t.from[k] + (t.to[k] - t.from[k]) * e;
        Apply(t, v);
      }
    }
    if (done) {
      // Uncounted before the callbacks run, so a callback that asks about the target no longer
      // finds this tween.
      Forget(t);
      if (t.onComplete) finished.push_back(std::move(t.onComplete));
    } else {
      // With the second of three tweens done, the third moves into its place. The test avoids
      // moving a tween onto itself, which could lose its callback.
      if (kept != i) all[kept] = std::move(t);
      ++kept;
    }
  }
  tweens_.resize(kept);
  // Callbacks may start or kill tweens: run them once the list is consistent.
  for (auto& f : finished) f();
}

// Finds the next frame in which a tween starts or ends, or `limit`. Frames in between can be
// skipped because Update derives each value from the time alone, not from the previous step. `dt`
// must be positive.
uint64_t Tweener::NextEventFrame(uint64_t frame, double dt, uint64_t limit) const {
  const uint64_t lo = frame + 1;
  uint64_t next = limit;
  for (const Tween& t : tweens_) {
    if (next <= lo) break;
    const double start = t.startTime;
    if (!t.started) {
      // Its start reads the target's value then; its end comes later still.
      next = FirstFrameWhere(lo, next, (start - 1e-7) / dt, [&](uint64_t f) {
        return static_cast<double>(f) * dt + 1e-7 >= start;
      });
      continue;
    }
    if (t.duration <= 0.0f) return lo;
    const float duration = t.duration;
    // A start of 1.0 and duration of 0.5 at 60 frames a second give the estimate 89, one below
    // frame 90 where progress reaches 1. The lambda decides, with the same cast and tolerance as
    // Update, so both agree on the last frame.
    next = FirstFrameWhere(lo, next, (start + duration) / dt - 1.0, [&](uint64_t f) {
      const double now = static_cast<double>(f) * dt;
      return static_cast<float>((now - start) / duration) >= 1.0f - 1e-6f;
    });
  }
  return next;
}

}  // namespace sh
