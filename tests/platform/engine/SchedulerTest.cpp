/*
 * Drives coroutines through an Engine frame by frame and checks in which frame each one resumes,
 * ends or is freed. A RoutineOwner starts a routine, which runs at once to its first wait;
 * engine.Step or RunFrames then resumes it when its wait is over. Routines report through the
 * shared trace or through pointers to test locals, so those must outlive them. The frame counts
 * rest on a fixed step of 1/60 s.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"

namespace sh {
namespace {

class SchedulerTest : public ::testing::Test {
 protected:
  // Owners are locals of the test bodies, so they are destroyed before this engine, which belongs
  // to the fixture.
  Engine engine;
  std::vector<std::string> trace;

  // The name is taken by value so that it lives in the routine's frame; a reference to the
  // caller's temporary would dangle after the first wait. The three trace entries mark the start,
  // the end of the timed wait and the frame after it.
  Routine Steps(std::string name, double seconds) {
    trace.push_back(name + ":start");
    co_await Wait(seconds);
    trace.push_back(name + ":after-wait");
    co_await NextFrame();
    trace.push_back(name + ":end");
  }
};

TEST_F(SchedulerTest, StartingRunsToTheFirstWaitAtOnce) {
  RoutineOwner owner;
  owner.StartCoroutine(Steps("a", 0.25));
  EXPECT_EQ(trace, std::vector<std::string>{"a:start"});
}

TEST_F(SchedulerTest, SecondsWaitResumesOnTheFirstFrameThatReachesIt) {
  RoutineOwner owner;
  owner.StartCoroutine(Steps("a", 0.25));
  engine.RunFrames(14);  // 14/60 s < 0.25 s
  EXPECT_EQ(trace.size(), 1u);
  engine.Step();  // 15/60 s == 0.25 s exactly
  EXPECT_EQ(trace.back(), "a:after-wait");
  // NextFrame costs a frame of its own, so the end comes at frame 16, not 15.
  engine.Step();
  EXPECT_EQ(trace.back(), "a:end");
}

TEST_F(SchedulerTest, ZeroSecondsAndNextFrameNeverResumeInTheSameFrame) {
  RoutineOwner owner;
  owner.StartCoroutine(Steps("a", 0.0));
  EXPECT_EQ(trace.size(), 1u);
  engine.Step();
  // Had NextFrame resumed in the same frame, the last entry would already be "a:end".
  EXPECT_EQ(trace.back(), "a:after-wait");
}

Routine WaitFor(bool* flag, int* resumedAt, Engine* engine) {
  // A local of the routine lives in its frame, so the condition stays valid while the routine is
  // suspended.
  auto raised = [flag] { return *flag; };
  co_await WaitUntil(raised);
  *resumedAt = static_cast<int>(engine->scheduler.Frame());
}

TEST_F(SchedulerTest, WaitUntilIsTestedAtOnceThenOncePerFrame) {
  RoutineOwner owner;
  bool already = true;
  int at = -1;
  owner.StartCoroutine(WaitFor(&already, &at, &engine));
  // No Step has run yet, so the frame counter still reads 0.
  EXPECT_EQ(at, 0) << "a condition that already holds does not wait";

  bool later = false;
  int laterAt = -1;
  owner.StartCoroutine(WaitFor(&later, &laterAt, &engine));
  engine.RunFrames(3);
  EXPECT_EQ(laterAt, -1);
  later = true;
  engine.Step();
  // Three frames pass with the flag down, and the test in the fourth finds it up.
  EXPECT_EQ(laterAt, 4);
}

Routine Child(std::vector<std::string>* trace) {
  trace->push_back("child:start");
  co_await Wait(0.1);
  trace->push_back("child:end");
}

Routine Parent(std::vector<std::string>* trace, Engine* engine, uint64_t* endFrame) {
  trace->push_back("parent:start");
  // The child runs inside this await up to its own wait, and the parent stays suspended until the
  // child ends.
  co_await Child(trace);
  trace->push_back("parent:after-child");
  *endFrame = engine->scheduler.Frame();
}

TEST_F(SchedulerTest, AwaitingAChildRunsItAndResumesInTheFrameItEnds) {
  RoutineOwner owner;
  uint64_t endFrame = 0;
  owner.StartCoroutine(Parent(&trace, &engine, &endFrame));
  EXPECT_EQ(trace, (std::vector<std::string>{"parent:start", "child:start"}));
  // 6/60 s reaches 0.1 s, so the child ends in frame 6 and the parent must go on in that frame
  // rather than in frame 7.
  engine.RunFrames(6);  // 0.1 s
  EXPECT_EQ(trace.back(), "parent:after-child");
  EXPECT_EQ(endFrame, 6u);
}

Routine Instant(int* counter) {
  ++*counter;
  co_return;
}

Routine AwaitsInstant(int* counter) {
  co_await Instant(counter);
  co_await Instant(counter);
  ++*counter;
}

TEST_F(SchedulerTest, ChildThatNeverWaitsDoesNotSuspendTheParent) {
  RoutineOwner owner;
  int counter = 0;
  RoutineRef ref = owner.StartCoroutine(AwaitsInstant(&counter));
  // Two children and the parent add one each, all within StartCoroutine, as no frame has been
  // stepped.
  EXPECT_EQ(counter, 3);
  EXPECT_FALSE(owner.IsRunning(ref));
}

TEST_F(SchedulerTest, DestroyingTheOwnerEndsItsRoutines) {
  auto owner = std::make_unique<RoutineOwner>();
  owner->StartCoroutine(Steps("a", 0.1));
  RoutineOwner other;
  other.StartCoroutine(Steps("b", 0.1));
  // The owner goes before any frame runs, so "a" never gets past its start, while "b" ends in
  // frame 7 of the 10.
  owner.reset();
  engine.RunFrames(10);
  EXPECT_EQ(trace, (std::vector<std::string>{"a:start", "b:start", "b:after-wait", "b:end"}));
  EXPECT_EQ(engine.scheduler.RunningCount(), 0u);
}

TEST_F(SchedulerTest, StopCoroutineEndsOnlyThatRoutine) {
  RoutineOwner owner;
  RoutineRef a = owner.StartCoroutine(Steps("a", 0.1));
  RoutineRef b = owner.StartCoroutine(Steps("b", 0.1));
  owner.StopCoroutine(a);
  EXPECT_FALSE(owner.IsRunning(a));
  EXPECT_TRUE(owner.IsRunning(b));
  engine.RunFrames(10);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "a:end"), 0);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "b:end"), 1);
}

// Sets its flag when the routine frame holding it is destroyed.
struct FreedFlag {
  // Points at a local of the test, which must still exist when the routine's frame is destroyed.
  bool* freed;
  ~FreedFlag() { *freed = true; }
};

Routine HoldUntilTold(bool* freed, bool* go) {
  // Being a local, this is destroyed either when the body runs to its end or when the suspended
  // frame is destroyed, which covers both finishing and being stopped.
  FreedFlag flag{freed};
  auto told = [go] { return *go; };
  co_await WaitUntil(told);
  co_await NextFrame();
}

// The frame of a routine that ended or was stopped is freed at the end of that very frame,
// however quiet the frames around it are, and not before.
TEST_F(SchedulerTest, AFrameIsFreedAtTheEndOfTheFrameItsRoutineEndsOrIsStopped) {
  enum class End { finishes, stopped, ownerStopped, ownerDestroyed };
  for (End end : {End::finishes, End::stopped, End::ownerStopped, End::ownerDestroyed}) {
    SCOPED_TRACE(static_cast<int>(end));
    bool freed = false;
    bool go = false;
    auto owner = std::make_unique<RoutineOwner>();
    RoutineOwner bystander;
    // Waits 100 s, or 6000 frames, so it stays suspended throughout and shows that ending the
    // other routine leaves it alone.
    bystander.StartCoroutine(Steps("quiet", 100.0));
    RoutineRef ref = owner->StartCoroutine(HoldUntilTold(&freed, &go));
    engine.RunFrames(5);
    EXPECT_FALSE(freed);
    switch (end) {
      case End::finishes:
        go = true;
        engine.Step();  // the condition holds: on to the next frame
        EXPECT_FALSE(freed);
        engine.Step();  // the routine ends in this frame
        break;
      case End::stopped:
        owner->StopCoroutine(ref);
        engine.Step();
        break;
      case End::ownerStopped:
        owner->StopAllCoroutines();
        engine.Step();
        break;
      case End::ownerDestroyed:
        owner.reset();
        engine.Step();
        break;
    }
    EXPECT_TRUE(freed);
    EXPECT_EQ(engine.scheduler.RunningCount(), 1u);  // the bystander runs on
    // Clears the bystander so that the next way of ending starts with no routine running.
    bystander.StopAllCoroutines();
    engine.Step();
    EXPECT_EQ(engine.scheduler.RunningCount(), 0u);
  }
}

TEST_F(SchedulerTest, RoutinesResumeInStartOrderWithinAFrame) {
  RoutineOwner owner;
  // The names are out of alphabetical order, so sorting by name could not pass for start order.
  // All three waits of 0.05 s end in frame 3.
  for (const char* n : {"c", "a", "b"}) owner.StartCoroutine(Steps(n, 0.05));
  trace.clear();
  engine.RunFrames(3);
  EXPECT_EQ(trace, (std::vector<std::string>{"c:after-wait", "a:after-wait", "b:after-wait"}));
}

// A component whose routine takes the component off its node and then keeps
// using it: the component must stay alive until the routine has yielded.
class SelfRemoving : public Component {
 public:
  int steps = 0;
  Routine CoRemoveSelf() {
    co_await NextFrame();
    node()->RemoveComponent(this);
    ++steps;  // still valid memory: freed only after this resume
    co_await NextFrame();
    ++steps;  // never reached: the component's routines ended with it
  }
};

TEST_F(SchedulerTest, RemovingAComponentFromItsOwnRoutineIsSafe) {
  Node* n = engine.sceneRoot->CreateChild("n");
  auto* c = n->AddComponent<SelfRemoving>();
  c->StartCoroutine(c->CoRemoveSelf());
  // The first frame removes the component; the other two would resume the routine again if the
  // removal had not ended it.
  engine.RunFrames(3);
  EXPECT_EQ(n->GetComponent<SelfRemoving>(), nullptr);
  EXPECT_EQ(engine.scheduler.RunningCount(), 0u);
}

TEST_F(SchedulerTest, RetiredOwnerStartsNothing) {
  Node* n = engine.sceneRoot->CreateChild("n");
  auto* c = n->AddComponent<SelfRemoving>();
  n->RemoveComponent(c);
  // This uses c after it has left its node, so it relies on the component's memory outlasting
  // RemoveComponent. The refusal shows as a ref that tests false.
  RoutineRef ref = c->StartCoroutine(c->CoRemoveSelf());
  EXPECT_FALSE(ref);
  engine.RunFrames(2);
  EXPECT_EQ(engine.scheduler.RunningCount(), 0u);
}

Routine Throws() {
  // Waiting first makes the throw happen inside engine.Step instead of inside StartCoroutine.
  co_await NextFrame();
  throw std::runtime_error("boom");
}

TEST_F(SchedulerTest, AnExceptionInARoutineIsLoggedAndEndsIt) {
  LogCapture log;
  RoutineOwner owner;
  RoutineRef ref = owner.StartCoroutine(Throws());
  // The exception must not escape from Step, or the test would fail here.
  engine.Step();
  EXPECT_TRUE(log.Contains("Error: boom"));
  EXPECT_FALSE(owner.IsRunning(ref));
}

TEST_F(SchedulerTest, RunUntilStopsWhenTheConditionHoldsOrTheLimitIsReached) {
  RoutineOwner owner;
  owner.StartCoroutine(Steps("a", 0.5));
  auto ended = [this] { return !trace.empty() && trace.back() == "a:end"; };
  EXPECT_TRUE(engine.RunUntil(ended, 100));
  // The 0.5 s wait ends in frame 30 and NextFrame adds one, so the run stops at frame 31, well
  // under the limit of 100.
  EXPECT_EQ(engine.scheduler.Frame(), 31u);
  auto never = [] { return false; };
  EXPECT_FALSE(engine.RunUntil(never, 5));
}

}  // namespace
}  // namespace sh
