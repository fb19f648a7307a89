// A long session does not grow: after a few hundred turns over several runs, the pooled
// objects, the live scene, the running routines and the window's caches are as large as after
// the first runs. Played and drawn headless, the way the window plays and draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "board/GameController.h"
#include "platform/assets/AssetPaths.h"
#include "platform/sdl/ClipSet.h"
#include "platform/sdl/OffscreenTarget.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlSession.h"
#include "sim/SimSession.h"

namespace sh {
namespace {

size_t LiveNodes(const Node& node) {
  size_t n = 1;
  for (const auto& child : node.Children()) n += LiveNodes(*child);
  return n;
}

struct Counts {
  size_t pooled = 0;  // spawned and resting
  size_t nodes = 0;
  size_t routines = 0;
  size_t rasters = 0;
  size_t texts = 0;
  size_t effects = 0;
};

TEST(SessionMemory, AFewHundredTurnsLeaveEveryCountFlat) {
  SdlSession sdl{false};
  ASSERT_TRUE(sdl.Ok()) << sdl.Error();
  OffscreenTarget target{360, 640};
  ASSERT_TRUE(target.Ok()) << target.Error();
  ClipSet clips;
  clips.Load(AssetsDir() / "clips");
  SdlRenderer renderer(target.Renderer(), &clips);

  SimSession session;
  std::string error;
  uint64_t seed = 11;
  ASSERT_TRUE(session.New({.mode = "normal", .engineSeed = seed}, error)) << error;
  auto measure = [&] {
    Engine& engine = session.game().engine();
    // The window draws every frame; here a frame after each turn, and the caches' own
    // eviction runs on frame counts, so a second's worth of frames between turns.
    for (int i = 0; i < 60; ++i) renderer.Render(*engine.sceneRoot, engine.Time());
    return Counts{engine.pool.SpawnedCount() + engine.pool.FreeTotal(),
                  LiveNodes(*engine.sceneRoot),
                  engine.scheduler.RunningCount(),
                  renderer.sprites().RasterCount(),
                  renderer.text().BlockCount(),
                  0};
  };
  Counts warm;
  Counts most;
  int runs = 1;
  for (int turn = 0; turn < 300; ++turn) {
    if (session.RunOver()) {
      ASSERT_TRUE(session.New({.mode = "normal", .engineSeed = ++seed}, error)) << error;
      ++runs;
    }
    // Some legal action, varied by the turn so that every kind gets played.
    bool acted = false;
    for (size_t k = 0; k < SimSession::kActionNames.size() && !acted; ++k) {
      auto action = static_cast<SimAction>((turn + k) % SimSession::kActionNames.size());
      auto cells = session.Legal(action);
      if (cells.empty()) continue;
      auto [x, y] = cells[static_cast<size_t>(turn) % cells.size()];
      ASSERT_TRUE(session.Act(action, x, y, false, error)) << error;
      acted = true;
    }
    ASSERT_TRUE(acted || session.RunOver()) << "turn " << turn << " offered nothing";
    Counts now = measure();
    if (turn == 60) warm = now;
    if (turn > 60) {
      most.pooled = std::max(most.pooled, now.pooled);
      most.nodes = std::max(most.nodes, now.nodes);
      most.routines = std::max(most.routines, now.routines);
      most.rasters = std::max(most.rasters, now.rasters);
      most.texts = std::max(most.texts, now.texts);
    }
  }
  EXPECT_GT(runs, 1) << "the session should span several runs";
  // Flat: a new depth may need a few more objects at once than the first ones did, never a
  // share of everything played.
  auto flat = [](size_t later, size_t early) { return later <= early + early / 4 + 16; };
  EXPECT_PRED2(flat, most.pooled, warm.pooled);
  EXPECT_PRED2(flat, most.nodes, warm.nodes);
  EXPECT_PRED2(flat, most.routines, warm.routines);
  // The caches hold what the last seconds drew, which varies with the board's art: within
  // twice the first board's, and never past their caps.
  auto working = [](size_t later, size_t early) { return later <= 2 * early + 16; };
  EXPECT_PRED2(working, most.rasters, warm.rasters);
  EXPECT_PRED2(working, most.texts, warm.texts);
  EXPECT_LE(most.rasters, SpriteCache::kMaxRasters);
}

}  // namespace
}  // namespace sh
