// Runs every board-and-moves data file in tests/scenarios/ through the simulator.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "sim/SimSession.h"

namespace sh {
namespace {

using nlohmann::json;

// The result points into sim, so it is valid only while sim lives. Null means that no listed unit
// has this id.
const json* FindUnit(const json& sim, int id) {
  for (const json& u : sim["units"])
    if (u["id"] == id) return &u;
  return nullptr;
}

bool DiedNow(const json& sim, int id) {
  for (const json& e : sim["events"])
    if (e["kind"] == "death" && e["unit"] == id) return true;
  return false;
}

void RunScenario(const std::filesystem::path& file) {
  // Adds the file name to every failure below, since one test runs all the files.
  SCOPED_TRACE(file.filename().string());
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions off, bad text gives a discarded value. A file that can't be opened leaves the
  // text empty and ends the same way, at the assert below.
  const json doc = json::parse(text.str(), nullptr, false);
  ASSERT_FALSE(doc.is_discarded()) << "not valid JSON";
  // A failed ASSERT leaves only this scenario, and the caller goes on to the next file. A key
  // missing from at() throws instead and ends the whole test.
  const json& expect = doc.at("expect");

  SimSession s;
  std::string error;
  ASSERT_TRUE(s.Load(doc.at("state").dump(), doc.at("mode"), doc.at("engineSeed"), error)) << error;
  const bool stopAtHero = doc.value("stop", "") == "hero";
  // Indexes start at 0, so -1 means that every action must play. With refusedAt 2 and four
  // actions, 0, 1 and 3 must play and 2 must be refused.
  const int refusedAt = expect.value("refusedAt", -1);
  const json& actions = doc.at("actions");
  for (int i = 0; i < static_cast<int>(actions.size()); ++i) {
    SimAction action;
    ASSERT_TRUE(SimSession::ParseAction(actions[i].at("action").get<std::string>(), action));
    const bool played = s.Act(action, actions[i].at("x"), actions[i].at("y"), stopAtHero, error);
    ASSERT_EQ(played, i != refusedAt) << "action " << i << ": " << error;
  }

  const json sim = json::parse(s.Json())["sim"];
  EXPECT_EQ(sim["run"]["over"], expect.value("over", false));
  if (expect.contains("health")) {
    EXPECT_EQ(sim["run"]["health"], expect["health"]);
  }
  if (expect.contains("depth")) {
    EXPECT_EQ(sim["run"]["depth"], expect["depth"]);
  }
  const json* hero = nullptr;
  for (const json& u : sim["units"])
    if (u["kind"] == "player") hero = &u;
  // A dead hero may be gone from the units or still listed with the run's heroDead flag set;
  // either passes. Without heroDead in the file, the hero must be listed.
  if (expect.value("heroDead", false)) {
    EXPECT_TRUE(hero == nullptr || sim["run"]["heroDead"] == true);
  } else {
    ASSERT_NE(hero, nullptr) << "the hero is missing";
  }
  if (expect.contains("hero")) {
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ((*hero)["x"], expect["hero"][0]);
    EXPECT_EQ((*hero)["y"], expect["hero"][1]);
  }
  for (const json& id : expect.value("alive", json::array()))
    EXPECT_NE(FindUnit(sim, id), nullptr) << "unit " << id << " should stand";
  for (const json& want : expect.value("cells", json::array())) {
    const json* cell = nullptr;
    for (const json& c : sim["cells"])
      if (c["x"] == want["x"] && c["y"] == want["y"]) cell = &c;
    ASSERT_NE(cell, nullptr) << want.dump();
    // Only the keys the scenario names are compared, so a file can check a cell's type and leave
    // cracked open.
    for (const char* key : {"type", "cracked"}) {
      if (want.contains(key)) {
        EXPECT_EQ((*cell)[key], want[key]) << want.dump();
      }
    }
  }
  // Absence alone would also pass for an id that was never on the board, so a death event is
  // required too.
  for (const json& id : expect.value("dead", json::array())) {
    EXPECT_EQ(FindUnit(sim, id), nullptr) << "unit " << id << " should be gone";
    EXPECT_TRUE(DiedNow(sim, id)) << "unit " << id << " should have died in these actions";
  }
}

TEST(Scenarios, EveryScenarioFileGivesItsExpectedFacts) {
  const std::filesystem::path dir = std::filesystem::path(SH_TESTS_DIR) / "scenarios";
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".json") continue;
    RunScenario(entry.path());
    ++count;
  }
  // Without this floor, an empty folder would pass with nothing run.
  EXPECT_GE(count, 3) << "the scenario folder lost its files";
}

}  // namespace
}  // namespace sh
