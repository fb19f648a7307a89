// Tools keep several engines alive and close them in any order; whichever engine is current
// afterwards must be one that still exists, with its own scheduler, tweens and pool.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/Engine.h"

namespace sh {
namespace {

struct Step {
  enum { make_current, destroy } what;
  int engine;
};

struct Case {
  const char* name;
  std::vector<Step> steps;
  std::optional<int> current;  // the engine current at the end, if any
};

void ExpectCurrent(const std::array<std::unique_ptr<Engine>, 3>& engines, std::optional<int> want,
                   const char* name) {
  if (!want) {
    EXPECT_FALSE(Engine::HasInstance()) << name;
    EXPECT_FALSE(Scheduler::HasCurrent()) << name;
    EXPECT_FALSE(Tweener::HasCurrent()) << name;
    EXPECT_EQ(ObjectPool::Current(), nullptr) << name;
    return;
  }
  Engine* e = engines[static_cast<size_t>(*want)].get();
  ASSERT_NE(e, nullptr) << name;
  ASSERT_TRUE(Engine::HasInstance()) << name;
  EXPECT_EQ(&Engine::Instance(), e) << name;
  EXPECT_EQ(&Scheduler::Current(), &e->scheduler) << name;
  EXPECT_EQ(&Tweener::Current(), &e->tweens) << name;
  EXPECT_EQ(ObjectPool::Current(), &e->pool) << name;
}

TEST(CurrentInstance, ClosingEnginesInAnyOrderLeavesALiveOneCurrent) {
  using S = Step;
  const Case cases[] = {
      {"newest first", {{S::destroy, 2}, {S::destroy, 1}}, 0},
      {"oldest first", {{S::destroy, 0}, {S::destroy, 1}}, 2},
      {"oldest first, then the newest", {{S::destroy, 0}, {S::destroy, 2}}, 1},
      {"middle first, then the newest", {{S::destroy, 1}, {S::destroy, 2}}, 0},
      {"an older one made current, then closed", {{S::make_current, 0}, {S::destroy, 0}}, 2},
      {"the one made current comes back", {{S::make_current, 1}, {S::destroy, 2}}, 1},
      {"all closed", {{S::destroy, 1}, {S::destroy, 0}, {S::destroy, 2}}, std::nullopt},
  };
  for (const Case& c : cases) {
    std::array<std::unique_ptr<Engine>, 3> engines;
    for (auto& e : engines) e = std::make_unique<Engine>();
    for (const Step& step : c.steps) {
      auto& e = engines[static_cast<size_t>(step.engine)];
      if (step.what == Step::make_current)
        e->MakeCurrent();
      else
        e.reset();
    }
    ExpectCurrent(engines, c.current, c.name);
    // Whatever is current can still run a frame.
    if (Engine::HasInstance()) Engine::Instance().Step(1.0 / 60.0);
    for (int i = 2; i >= 0; --i) engines[static_cast<size_t>(i)].reset();
    EXPECT_FALSE(Engine::HasInstance()) << c.name;
  }
}

}  // namespace
}  // namespace sh
