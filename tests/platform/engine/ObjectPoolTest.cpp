/*
 * Follows pooled objects through spawning, return and reuse. The fixture registers a Coin, which
 * counts its builds and writes its spawn and despawn calls to a trace, and a Clock, which counts
 * frames in a routine. Comparing pointers, builds and free counts tells reuse from rebuilding. The
 * engine is stepped by hand at sixty frames a second, so timed returns are checked to the frame. A
 * node pointer stays usable after a despawn, because the pool keeps the node, but not once the
 * tree holding it is destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/ObjectPool.h"

namespace sh {
namespace {

// Writes "<tag>:spawned" / "<tag>:despawned" into a shared trace.
class Recorder : public Component {
 public:
  // The trace is borrowed and shared by several recorders, so their lines show the order of calls
  // between them.
  Recorder(std::string tag, std::vector<std::string>* trace)
      : tag_(std::move(tag)), trace_(trace) {}
  void OnSpawned() override { trace_->push_back(tag_ + ":spawned"); }
  void OnDespawned() override { trace_->push_back(tag_ + ":despawned"); }

 private:
  std::string tag_;
  std::vector<std::string>* trace_;
};

// Starts a frame counter each time it is spawned.
class Ticker : public Component {
 public:
  int ticks = 0;
  RoutineRef running;
  // Nothing in this class stops the routine; ending it is left to the pool's despawn. The
  // reference is kept so a test can ask whether it still runs.
  void OnSpawned() override { running = StartCoroutine(Count()); }

 private:
  // Waits before counting, so the spawn itself adds nothing and three frames give three ticks.
  // ticks is not reset on spawn and carries over into the next use.
  Routine Count() {
    for (;;) {
      co_await NextFrame();
      ++ticks;
    }
  }
};

// Stands for something attached during one use of a pooled object. It counts through the test's
// own int, which can still be read after the component is gone.
class Badge : public TransientComponent {
 public:
  explicit Badge(int* removed) : removed_(removed) {}

 protected:
  void OnRemoved() override { ++*removed_; }

 private:
  int* removed_;
};

class ObjectPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The order in which the recorders are added, a, b and then the child's, is the order the
    // trace tests expect.
    engine.pool.RegisterPrefab("Coin", [this] {
      ++built;
      auto node = std::make_unique<Node>("Coin");
      node->AddComponent<Recorder>("a", &trace);
      node->AddComponent<Recorder>("b", &trace);
      node->CreateChild("Shine")->AddComponent<Recorder>("child", &trace);
      return node;
    });
    engine.pool.RegisterPrefab("Clock", [] {
      auto node = std::make_unique<Node>("Clock");
      node->AddComponent<Ticker>();
      return node;
    });
  }

  Node* Root() { return engine.sceneRoot.get(); }

  Engine engine;
  std::vector<std::string> trace;
  int built = 0;
};

TEST_F(ObjectPoolTest, DespawnedObjectIsReusedNotRebuilt) {
  Node* coin = engine.pool.Spawn("Coin", Root());
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->Parent(), Root());
  EXPECT_TRUE(coin->ActiveInHierarchy());
  // Moved on purpose, so the later check shows that a reused object starts at the origin again.
  coin->localPosition = Vec3{4, 5, 6};

  engine.pool.Despawn(coin);
  EXPECT_FALSE(coin->active());
  EXPECT_EQ(Root()->Find("Coin"), nullptr);
  EXPECT_EQ(engine.pool.FreeCount("Coin"), 1u);

  // A different parent from the first time, so reuse has to attach the node anew.
  Node* holder = Root()->CreateChild("Holder");
  Node* again = engine.pool.Spawn("Coin", holder);
  EXPECT_EQ(again, coin);
  EXPECT_EQ(built, 1);
  EXPECT_EQ(again->Parent(), holder);
  EXPECT_TRUE(again->active());
  EXPECT_EQ(again->localPosition, Vec3{});
  EXPECT_EQ(engine.pool.FreeCount("Coin"), 0u);

  // A second one while the first is out is built fresh.
  Node* other = engine.pool.Spawn("Coin", Root());
  EXPECT_NE(other, coin);
  EXPECT_EQ(built, 2);
}

TEST_F(ObjectPoolTest, SharedPrefabsServeEveryPoolAndThePoolsOwnWin) {
  // Counts builder runs for both pools together: one Gem each makes 2, and a reused one leaves it
  // there.
  int gems = 0;
  ObjectPool::PrefabTable table;
  table.insert_or_assign("Gem", [&gems] {
    ++gems;
    return std::make_unique<Node>("Gem");
  });
  // Clashes with the Coin the fixture registered. The pool's own must win even though the table is
  // added later, which the node's name and the build count show at the end.
  table.insert_or_assign("Coin", [] { return std::make_unique<Node>("TableCoin"); });
  engine.pool.UseSharedPrefabs(table);
  {
    ObjectPool other;
    other.UseSharedPrefabs(table);
    EXPECT_TRUE(engine.pool.HasPrefab("Gem"));
    EXPECT_TRUE(other.HasPrefab("Gem"));
    EXPECT_FALSE(other.HasPrefab("Clock")) << "registered on the first pool only";

    Node* mine = engine.pool.Spawn("Gem", Root());
    Node* theirs = other.Spawn("Gem", nullptr);
    EXPECT_NE(mine, theirs);
    EXPECT_EQ(gems, 2);
    // Each pool keeps what comes back to it.
    other.Despawn(theirs);
    EXPECT_EQ(other.FreeCount("Gem"), 1u);
    EXPECT_EQ(engine.pool.FreeCount("Gem"), 0u);
    // Comes from this pool's free list, so no third Gem is built.
    EXPECT_EQ(other.Spawn("Gem", nullptr), theirs);
    EXPECT_EQ(gems, 2);
  }
  Node* coin = engine.pool.Spawn("Coin", Root());
  EXPECT_EQ(coin->name, "Coin");
  EXPECT_EQ(built, 1);
}

TEST_F(ObjectPoolTest, ComponentsHearSpawnAndDespawnInOrderDownTheTree) {
  Node* coin = engine.pool.Spawn("Coin", Root());
  EXPECT_EQ(trace, (std::vector<std::string>{"a:spawned", "b:spawned", "child:spawned"}));
  trace.clear();
  // Despawning runs in the same order as spawning, parent before child, not in reverse.
  engine.pool.Despawn(coin);
  EXPECT_EQ(trace, (std::vector<std::string>{"a:despawned", "b:despawned", "child:despawned"}));
  trace.clear();
  engine.pool.Despawn(coin);  // already back: nothing heard twice
  EXPECT_TRUE(trace.empty());
  engine.pool.Spawn("Coin", Root());
  EXPECT_EQ(trace, (std::vector<std::string>{"a:spawned", "b:spawned", "child:spawned"}));
}

TEST_F(ObjectPoolTest, PooledObjectRidingOnAnotherGoesBackToItsOwnPool) {
  Node* clock = engine.pool.Spawn("Clock", Root());
  Node* coin = engine.pool.Spawn("Coin", clock);
  // Drops the coin's spawn lines so that only what the clock's return causes is left.
  trace.clear();
  engine.pool.Despawn(clock);
  EXPECT_FALSE(engine.pool.IsSpawned(coin));
  EXPECT_EQ(engine.pool.FreeCount("Coin"), 1u);
  EXPECT_EQ(engine.pool.FreeCount("Clock"), 1u);
  // If the coin stayed attached, the next Clock handed out would bring it along.
  EXPECT_NE(coin->Parent(), clock);
  EXPECT_EQ(trace, (std::vector<std::string>{"a:despawned", "b:despawned", "child:despawned"}));
}

TEST_F(ObjectPoolTest, DespawnStopsRoutinesAndTweensOfTheObject) {
  Node* clock = engine.pool.Spawn("Clock", Root());
  auto* ticker = clock->GetComponent<Ticker>();
  // Lasts a full second, so it is still under way when the clock goes back after three frames.
  TweenRef move = engine.tweens.MoveLocal(clock, Vec3{9, 9, 9}, 1.0f, Ease::Linear);
  engine.RunFrames(3);
  EXPECT_EQ(ticker->ticks, 3);

  engine.pool.Despawn(clock);
  EXPECT_FALSE(ticker->IsRunning(ticker->running));
  EXPECT_FALSE(engine.tweens.IsRunning(move));
  engine.RunFrames(5);
  EXPECT_EQ(ticker->ticks, 3);
  EXPECT_EQ(engine.scheduler.RunningCount(ticker), 0u);

  // Spawned again, it runs a fresh routine.
  EXPECT_EQ(engine.pool.Spawn("Clock", Root()), clock);
  engine.RunFrames(2);
  // 3 ticks from the first use plus 2 from this one. The old routine running on beside the new one
  // would have counted more.
  EXPECT_EQ(ticker->ticks, 5);
  EXPECT_EQ(engine.scheduler.RunningCount(ticker), 1u);
}

TEST_F(ObjectPoolTest, TransientComponentsAreGoneFromTheReusedObject) {
  int removed = 0;
  Node* coin = engine.pool.Spawn("Coin", Root());
  coin->AddComponent<Badge>(&removed);
  engine.pool.Despawn(coin);
  // Removal happens within Despawn itself, before another frame is stepped.
  EXPECT_EQ(removed, 1);
  EXPECT_EQ(coin->GetComponent<Badge>(), nullptr);
  engine.Step();
  Node* again = engine.pool.Spawn("Coin", Root());
  EXPECT_EQ(again->GetComponent<Badge>(), nullptr);
  // Only transient components are dropped; those the prefab built stay for the next use.
  EXPECT_NE(again->GetComponent<Recorder>(), nullptr);
}

TEST_F(ObjectPoolTest, UnknownPrefabGivesAnEmptyNamedObjectAndOneWarning) {
  LogCapture log;
  Node* ghost = engine.pool.Spawn("NoSuchArt", Root());
  ASSERT_NE(ghost, nullptr);
  EXPECT_EQ(ghost->name, "NoSuchArt");
  EXPECT_TRUE(ghost->Components().empty());
  EXPECT_TRUE(ghost->Children().empty());
  EXPECT_TRUE(engine.pool.IsSpawned(ghost));
  EXPECT_EQ(log.Count("NoSuchArt"), 1u);

  // The first one is still out, so another is made, but the warning is not repeated for the same
  // name.
  Node* second = engine.pool.Spawn("NoSuchArt", Root());
  EXPECT_NE(second, ghost);
  EXPECT_EQ(log.Count("NoSuchArt"), 1u);
  engine.pool.Despawn(ghost);
  EXPECT_EQ(engine.pool.Spawn("NoSuchArt", Root()), ghost);
}

TEST_F(ObjectPoolTest, DespawnAfterWaitsOnTheGameClock) {
  Node* coin = engine.pool.Spawn("Coin", Root());
  engine.pool.DespawnAfter(coin, 0.5);
  // 29 frames are about 0.483 s, just short of the half second.
  engine.RunFrames(29);
  EXPECT_TRUE(engine.pool.IsSpawned(coin));
  engine.Step();  // 30/60 s
  EXPECT_FALSE(engine.pool.IsSpawned(coin));
  EXPECT_EQ(engine.pool.FreeCount("Coin"), 1u);
}

TEST_F(ObjectPoolTest, EarlierDespawnCancelsTheTimerForTheNextUse) {
  Node* coin = engine.pool.Spawn("Coin", Root());
  engine.pool.DespawnAfter(coin, 0.5);
  engine.RunFrames(10);
  engine.pool.Despawn(coin);
  ASSERT_EQ(engine.pool.Spawn("Coin", Root()), coin);
  // The first timer would have run out at frame 30. Seventy frames in all go well past that, so a
  // timer left over from the earlier use would show.
  engine.RunFrames(60);
  EXPECT_TRUE(engine.pool.IsSpawned(coin));
}

TEST_F(ObjectPoolTest, DespawnAfterAgainMovesTheDeadline) {
  Node* coin = engine.pool.Spawn("Coin", Root());
  engine.pool.DespawnAfter(coin, 0.5);
  engine.RunFrames(20);
  engine.pool.DespawnAfter(coin, 0.5);  // now due at 50/60 s
  // Frame 49: past the first deadline at frame 30, which must no longer count, and one short of
  // the new one.
  engine.RunFrames(29);
  EXPECT_TRUE(engine.pool.IsSpawned(coin));
  engine.Step();
  EXPECT_FALSE(engine.pool.IsSpawned(coin));
}

TEST_F(ObjectPoolTest, IsSpawnedAndCountsFollowTheObject) {
  // Null is a valid question and simply counts as not spawned.
  EXPECT_FALSE(engine.pool.IsSpawned(nullptr));
  Node* loose = Root()->CreateChild("Loose");
  EXPECT_FALSE(engine.pool.IsSpawned(loose));
  engine.pool.Despawn(loose);  // not pooled: left alone
  EXPECT_EQ(loose->Parent(), Root());
  EXPECT_TRUE(loose->active());

  Node* a = engine.pool.Spawn("Coin", Root());
  Node* b = engine.pool.Spawn("Clock", Root(), "Menu");
  EXPECT_TRUE(engine.pool.IsSpawned(a));
  EXPECT_TRUE(engine.pool.IsSpawned(b));
  EXPECT_EQ(engine.pool.SpawnedCount(), 2u);
  engine.pool.Despawn(a);
  EXPECT_FALSE(engine.pool.IsSpawned(a));
  EXPECT_EQ(engine.pool.SpawnedCount(), 1u);
  EXPECT_TRUE(engine.pool.HasPrefab("Coin"));
  EXPECT_FALSE(engine.pool.HasPrefab("Coins"));
}

}  // namespace
}  // namespace sh

namespace sh {
namespace {

TEST_F(ObjectPoolTest, TimedObjectDestroyedWithItsSceneIsForgotten) {
  Node* scene = Root()->CreateChild("scene");
  Node* coin = engine.pool.Spawn("Coin", scene);
  engine.pool.DespawnAfter(coin, 0.1);
  // Read while the coin is still out, so the check after the scene goes can expect exactly one
  // less.
  size_t before = engine.pool.SpawnedCount();
  scene->Detach();  // the scene goes away with the coin still out
  EXPECT_EQ(engine.pool.SpawnedCount(), before - 1);
  // The return was due after 0.1 s, or six frames, so ten frames pass the deadline.
  engine.RunFrames(10);  // the timed return must not touch the freed object
  // The coin was destroyed with its scene rather than returned, so there is nothing to reuse.
  EXPECT_EQ(engine.pool.FreeCount("Coin"), 0u);
}

}  // namespace
}  // namespace sh
