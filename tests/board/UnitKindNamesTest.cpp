// Each kind's names are ones the game's files have: a sequence of the lava's sinking arms, a help
// text in every language.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "board/UnitKindNames.h"

namespace sh {
namespace {

namespace fs = std::filesystem;
using UT = Unit::UnitType;

nlohmann::json ReadJson(const fs::path& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in);
}

TEST(UnitKindNames, EveryNameIsOneTheClipsAndTextsHave) {
  std::set<std::string> armSequences;
  const nlohmann::json drown = ReadJson(fs::path(SH_ASSETS_DIR) / "clips" / "drown.json");
  for (const auto& sequence : drown["symbols"]["arm"]["sequences"])
    armSequences.insert(sequence["name"].get<std::string>());
  std::vector<nlohmann::json> languages;
  for (const auto& file : fs::directory_iterator(fs::path(SH_ASSETS_DIR) / "lang"))
    if (file.path().extension() == ".json") languages.push_back(ReadJson(file.path()));
  ASSERT_FALSE(languages.empty());

  size_t drowned = 0;
  size_t described = 0;
  for (int i = 0; i <= static_cast<int>(UT::barell); ++i) {
    const auto type = static_cast<UT>(i);
    SCOPED_TRACE("unit type " + std::to_string(i));
    if (const auto arms = DrownSequenceName(type)) {
      ++drowned;
      EXPECT_TRUE(armSequences.contains(std::string(*arms))) << *arms;
    }
    if (const auto info = InfoTextName(type)) {
      ++described;
      const std::string key = "help." + std::string(*info) + ".desc";
      for (const auto& texts : languages) EXPECT_TRUE(texts.contains(key)) << key;
    }
  }
  // The shield and bombs sink with the default arms; the hero and the pieces have no help text.
  EXPECT_EQ(drowned, 13u);
  EXPECT_EQ(described, 11u);
  EXPECT_FALSE(DrownSequenceName(UT::bomb));
  EXPECT_FALSE(InfoTextName(UT::player));
}

}  // namespace
}  // namespace sh
