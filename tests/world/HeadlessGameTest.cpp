#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/GameController.h"
#include "world/HeadlessGame.h"

namespace sh {
namespace {

// Tools keep several games alive; the one made last is in use. Closing an older one must not
// touch the pool, clock or board of the one in use (its objects die spawned and report to the
// current pool).
TEST(HeadlessGameTest, ClosingAnOlderGameLeavesTheOneInUsePlayable) {
  std::string error;
  auto older = std::make_unique<HeadlessGame>();
  ASSERT_TRUE(older->StartNew({}, error)) << error;
  HeadlessGame inUse;
  ASSERT_TRUE(inUse.StartNew({.engineSeed = 5}, error)) << error;
  ObjectPool& pool = inUse.engine().pool;
  const size_t spawned = pool.SpawnedCount();
  const size_t resting = pool.FreeTotal();
  const int depth = inUse.gc().depth;

  older.reset();

  ASSERT_TRUE(Engine::HasInstance());
  EXPECT_EQ(&Engine::Instance(), &inUse.engine());
  EXPECT_EQ(pool.SpawnedCount(), spawned);
  EXPECT_EQ(pool.FreeTotal(), resting);
  EXPECT_TRUE(inUse.IsHeroTurn());
  ASSERT_TRUE(inUse.AdvanceDepth());
  EXPECT_EQ(inUse.gc().depth, depth + 1);
  EXPECT_TRUE(inUse.IsHeroTurn());
}

}  // namespace
}  // namespace sh
