#include <gtest/gtest.h>

#include "board/GameController.h"
#include "world/HeadlessGame.h"
#include "world/PersistentDataJson.h"
#include "world/SaveStateManager.h"

namespace sh {
namespace {

// The board's saved text is written directly for speed; it must be the tree writer's bytes.
TEST(GameStateText, DirectWriterMatchesTheTreeWriter) {
  struct Case {
    const char* mode;
    uint64_t seed;
    int depth;
  };
  const Case cases[] = {{"normal", 1, 0}, {"normal", 7, 10}, {"expert", 3, 12}, {"odysee", 2, 0}};
  for (const Case& c : cases) {
    HeadlessGame game;
    NewBoardOptions options;
    options.mode = c.mode;
    options.engineSeed = c.seed;
    options.depth = c.depth;
    std::string error;
    ASSERT_TRUE(game.StartNew(options, error)) << error;
    GameState state = SaveStateManager::BuildGameState(game.gc());
    EXPECT_EQ(ToJson(state), ToJsonByTree(state)) << c.mode << " " << c.seed;
  }
}

TEST(GameStateText, EmptyRecordsAndAwkwardTextsMatchToo) {
  GameState empty;
  EXPECT_EQ(ToJson(empty), ToJsonByTree(empty));
  GameState odd;
  odd.gameData = GameData{};
  odd.gameData->playerHealth = -2147483647 - 1;
  odd.playerData = PlayerData{true};
  odd.tiles = std::vector<TileData>{};
  // Plain ASCII with every escape, and text with UTF-8 (valid and broken).
  for (const char* text :
       {"quote \" backslash \\ tab \t newline \n cr \r ff \f bs \b bell \x07 \x1F \x7F",
        "quote \" backslash \\ bell \x07 \xC3\xA9 \xFF"}) {
    SCOPED_TRACE(text);
    odd.gameData->retryJson = text;
    EXPECT_EQ(ToJson(odd), ToJsonByTree(odd));
    GameState back;
    std::string error;
    EXPECT_TRUE(FromJson(ToJson(odd), back, error)) << error;
  }
}

}  // namespace
}  // namespace sh
