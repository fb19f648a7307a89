// Fast-forwarding must end exactly where stepping every frame ends: the same frames for every
// resume, tween start and end, pool return and condition, and the same values seen at each.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/ObjectPool.h"

namespace sh {
namespace {

// Writes when it goes back to the pool.
class Returned : public Component {
 public:
  explicit Returned(std::vector<std::string>* log) : log_(log) {}
  void OnDespawned() override {
    log_->push_back("returned@" + std::to_string(Scheduler::Current().Frame()));
  }

 private:
  std::vector<std::string>* log_;
};

// A turn's worth of timing: waits of awkward lengths, tweens that start late and read what an
// earlier one left, a condition raised by a tween's end, an object returned to the pool later.
struct Script {
  Engine engine;
  RoutineOwner owner;
  std::vector<std::string> log;
  Node* mover = nullptr;
  bool landed = false;

  void Note(const std::string& what) {
    std::ostringstream line;
    line << what << "@" << engine.scheduler.Frame() << " x=" << mover->localPosition.x
         << " y=" << mover->localPosition.y;
    log.push_back(line.str());
  }

  Routine Walk() {
    Note("start");
    co_await Wait(0.1 * 3);  // not a whole number of frames in binary
    Note("after 0.3 s");
    TweenRef slide =
        engine.tweens.MoveLocal(mover, Vec3{10.0f, 0.0f, 0.0f}, 0.37f, Ease::InOutSine);
    engine.tweens.OnComplete(slide, [this] { landed = true; });
    // Starts after the slide has gone part of the way: it reads x from there.
    engine.tweens.MoveLocal(mover, Vec3{0.0f, 5.0f, 0.0f}, 0.2f, Ease::Linear, 0.5f);
    auto hasLanded = [this] { return landed; };
    co_await WaitUntil(hasLanded);
    Note("landed");
    co_await Wait(1.0 / 3.0);
    Note("after a third");
    engine.pool.DespawnAfter(engine.pool.Spawn("Spark", engine.sceneRoot.get()), 0.45);
    co_await Wait(0.0);
    Note("next frame");
    co_await Wait(2.0);
    Note("done");
  }

  Script() {
    engine.pool.RegisterPrefab("Spark", [this] {
      auto node = std::make_unique<Node>("Spark");
      node->AddComponent<Returned>(&log);
      return node;
    });
    mover = engine.sceneRoot->CreateChild("Mover");
    owner.StartCoroutine(Walk());
  }

  std::string Final() const {
    std::ostringstream out;
    out << "frame " << engine.scheduler.Frame() << " time " << engine.Time() << " x "
        << mover->localPosition.x << " y " << mover->localPosition.y << " tweens "
        << engine.tweens.Count() << " spawned " << engine.pool.SpawnedCount();
    return out.str();
  }
};

TEST(FastForward, EndsWhereSteppingEveryFrameEnds) {
  struct Case {
    const char* name;
    int maxFrames;
    bool untilDone;  // stop once the script has logged "done", else run the whole budget
  };
  const Case cases[] = {
      {"to the end of the script", 1000, true},
      {"budget ends inside a quiet stretch", 40, true},
      {"budget ends long after everything is over", 500, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> logs[2];
    std::string finals[2];
    bool results[2];
    int checks[2] = {0, 0};
    for (int fast = 0; fast < 2; ++fast) {
      Script s;
      auto done = [&] {
        ++checks[fast];
        return c.untilDone && !s.log.empty() && s.log.back().rfind("done", 0) == 0;
      };
      results[fast] = fast ? s.engine.FastForwardUntil(done, c.maxFrames)
                           : s.engine.RunUntil(done, c.maxFrames);
      logs[fast] = s.log;
      finals[fast] = s.Final();
    }
    EXPECT_EQ(logs[1], logs[0]);
    EXPECT_EQ(finals[1], finals[0]);
    EXPECT_EQ(results[1], results[0]);
    // It did skip: the condition was asked far less often than once a frame.
    EXPECT_LT(checks[1] * 2, checks[0]);
  }
}

Routine CountFrames(int* frames) {
  for (;;) {
    co_await NextFrame();
    ++*frames;
  }
}

TEST(FastForward, ANextFrameWaitIsNeverSkipped) {
  Engine engine;
  RoutineOwner owner;
  int frames = 0;
  owner.StartCoroutine(CountFrames(&frames));
  int asked = 0;
  auto later = [&] { return ++asked > 30; };
  EXPECT_TRUE(engine.FastForwardUntil(later, 100));
  EXPECT_EQ(frames, 30);
  EXPECT_EQ(engine.scheduler.Frame(), 30u);
}

}  // namespace
}  // namespace sh
