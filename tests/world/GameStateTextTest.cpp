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
  // Plain ASCII is escaped by the direct writer itself; UTF-8 and bad bytes are not.
  const std::string texts[] = {
      "quote \" backslash \\ tab \t newline \n bell \x07 \xC3\xA9 \xFF",
      "quote \" backslash \\ / \b \f \r \t \n \x01 \x1f \x7f {\"retryJson\":\"empty\"}",
  };
  for (const std::string& text : texts) {
    GameState odd;
    odd.gameData = GameData{};
    odd.gameData->retryJson = text;
    odd.gameData->playerHealth = -2147483647 - 1;
    odd.playerData = PlayerData{true};
    odd.tiles = std::vector<TileData>{};
    EXPECT_EQ(ToJson(odd), ToJsonByTree(odd)) << text;
    GameState back;
    std::string error;
    EXPECT_TRUE(FromJson(ToJson(odd), back, error)) << error;
  }
  // The bad byte reads back as U+FFFD; plain ASCII reads back as written.
  GameState ascii;
  ascii.gameData = GameData{};
  ascii.gameData->retryJson = texts[1];
  ascii.playerData = PlayerData{false};
  ascii.tiles = std::vector<TileData>{};
  GameState back;
  std::string error;
  ASSERT_TRUE(FromJson(ToJson(ascii), back, error)) << error;
  EXPECT_EQ(back.gameData->retryJson, texts[1]);
}

}  // namespace
}  // namespace sh
