/*
 * Holds three sets of sound names against each other: those the manifest lists, those the recipe
 * file describes and those quoted in calls found by scanning src. It then renders the listed
 * recipes and measures the samples for length, loudness and clicks. The recipes are loaded once
 * and shared by the tests, while Measure turns rendered samples into the figures both rendering
 * tests judge. A listed name without a recipe fails in the coverage test and is passed over by the
 * rendering ones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/AssetManifest.h"
#include "platform/sound/Audio.h"
#include "platform/sound/SoundRecipes.h"
#include "platform/sound/SoundSynth.h"

namespace sh {
namespace {

namespace fs = std::filesystem;

// Loaded on the first call and kept for the whole run; faults in the file are gathered in
// book.errors, which the coverage test checks.
const RecipeBook& ShippedRecipes() {
  static const RecipeBook book = LoadRecipes(fs::path(SH_ASSETS_DIR) / "sounds" / "recipes.json");
  return book;
}

std::set<std::string> Manifest() {
  std::set<std::string> names;
  for (auto n : manifest::SoundNames()) names.emplace(n);
  for (auto n : manifest::MusicNames()) names.emplace(n);
  return names;
}

struct Stats {
  double seconds = 0.0, peak = 0.0, rms = 0.0;
  double joinStep = 0.0;  // last sample to first, as when the sound repeats
  double nearJoin = 0.0;  // the biggest step within 10 ms of the join, the join left out
};

// Levels are fractions of full scale: a sample of -16384 counts as 0.5. Fewer than two samples
// leave the figures at zero, which fails the lower limits of the tests.
Stats Measure(const synth::Pcm& pcm) {
  Stats s;
  const auto& x = pcm.samples;
  if (x.size() < 2) return s;
  s.seconds = pcm.Seconds();
  double sum = 0.0;
  for (int16_t v : x) {
    s.peak = std::max(s.peak, std::abs(v / 32768.0));
    sum += (v / 32768.0) * (v / 32768.0);
  }
  s.rms = std::sqrt(sum / static_cast<double>(x.size()));
  s.joinStep = std::abs(x.front() - x.back()) / 32768.0;
  // 441 samples make 10 ms at 44100 a second. Taking at most half the sound keeps the window at
  // the start from running into the one at the end, and the indexes in range.
  const size_t window = std::min<size_t>(441, x.size() / 2);
  for (size_t i = 1; i < window; ++i) {
    s.nearJoin = std::max(s.nearJoin, std::abs(x[i] - x[i - 1]) / 32768.0);
    s.nearJoin = std::max(s.nearJoin, std::abs(x[x.size() - i] - x[x.size() - i - 1]) / 32768.0);
  }
  return s;
}

TEST(AudioManifestTest, NamesAreUniqueAndLoopsAreNamedAsLoops) {
  std::vector<std::string_view> all = manifest::SoundNames();
  all.insert(all.end(), manifest::MusicNames().begin(), manifest::MusicNames().end());
  // The set merges repeats within a list and across both, so a repeat makes it smaller than the
  // joined vector.
  EXPECT_EQ(Manifest().size(), all.size()) << "a name is listed twice";
  // The headless back end keeps a name playing only when it reads as music or ambience.
  HeadlessAudio headless;
  for (auto name : manifest::MusicNames()) {
    headless.Play(name);
    EXPECT_TRUE(headless.IsPlaying(name)) << name << " would not loop headless";
  }
  for (auto name : manifest::SoundNames()) {
    headless.Play(name);
    EXPECT_FALSE(headless.IsPlaying(name)) << name << " would loop headless";
  }
}

// The quoted names in `text` (up to the end of the statement).
void AddQuotedNames(std::string_view text, std::set<std::string>& names) {
  // With no semicolon find gives npos and the whole text stays. Cutting at the semicolon, not at a
  // comma or bracket, lets a conditional such as a ? "x" : "y" yield both names.
  text = text.substr(0, text.find(';'));
  for (size_t open = text.find('"'); open != std::string_view::npos;) {
    size_t close = text.find('"', open + 1);
    if (close == std::string_view::npos) break;
    names.emplace(text.substr(open + 1, close - open - 1));
    open = text.find('"', close + 1);
  }
}

// Every literal name handed to the audio controller under src/ (the rules, the hero, the menus),
// directly or through a one-line Sound("...") helper.
std::set<std::string> NamesPlayedByTheCode() {
  std::set<std::string> names;
  for (const auto& entry :
       fs::recursive_directory_iterator(fs::path(SH_TESTS_DIR) / ".." / "src")) {
    auto ext = entry.path().extension();
    if (ext != ".cpp" && ext != ".h") continue;
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      for (const char* call : {"audio().Play(", "audio().Stop(", "audio().FadeIn(",
                               "audio().IsPlaying(", " Sound(\""}) {
        // Stepping back one character keeps the opening quote of the Sound(" pattern, which
        // AddQuotedNames needs to pair quotes; for the other patterns it is just the bracket. The
        // scan goes line by line, so a name must stand on the line of its call.
        size_t at = line.find(call);
        if (at != std::string::npos)
          AddQuotedNames(std::string_view(line).substr(at + std::strlen(call) - 1), names);
      }
    }
  }
  return names;
}

TEST(AudioManifestTest, EveryNameTheCodePlaysIsInTheManifest) {
  const std::set<std::string> played = NamesPlayedByTheCode();
  EXPECT_GT(played.size(), 20u) << "the scan found too little to be working";
  EXPECT_TRUE(played.contains("step")) << "names chosen by a condition are seen too";
  const std::set<std::string> listed = Manifest();
  for (const std::string& name : played) EXPECT_TRUE(listed.contains(name)) << name;
}

TEST(AudioManifestTest, ShippedRecipesCoverTheManifestExactly) {
  const RecipeBook& book = ShippedRecipes();
  EXPECT_TRUE(book.errors.empty()) << book.errors.front();
  for (auto name : manifest::SoundNames())
    EXPECT_TRUE(book.effects.contains(name)) << name << " has no effect recipe";
  for (auto name : manifest::MusicNames())
    EXPECT_TRUE(book.loops.contains(name)) << name << " has no loop recipe";
  const std::set<std::string> listed = Manifest();
  for (const auto& [name, recipe] : book.effects)
    EXPECT_TRUE(listed.contains(name)) << name << " is not in the manifest";
  for (const auto& [name, recipe] : book.loops)
    EXPECT_TRUE(listed.contains(name)) << name << " is not in the manifest";
}

TEST(AudioManifestTest, EveryEffectIsAudibleShortAndStartsAndEndsQuietly) {
  const RecipeBook& book = ShippedRecipes();
  for (auto name : manifest::SoundNames()) {
    auto it = book.effects.find(name);
    if (it == book.effects.end()) continue;  // reported above
    const synth::Pcm pcm = synth::RenderEffect(it->second);
    const Stats s = Measure(pcm);
    EXPECT_GE(s.seconds, 0.05) << name;
    EXPECT_LE(s.seconds, 3.0) << name;
    EXPECT_GE(s.peak, 0.3) << name;
    EXPECT_GE(s.rms, 0.01) << name;
    // No click when the sound starts or is over.
    EXPECT_LT(std::abs(pcm.samples.front()) / 32768.0, 0.01) << name;
    EXPECT_LT(std::abs(pcm.samples.back()) / 32768.0, 0.01) << name;
  }
}

TEST(AudioManifestTest, EveryLoopIsAudibleAndJoinsWithoutAClick) {
  const RecipeBook& book = ShippedRecipes();
  for (auto name : manifest::MusicNames()) {
    auto it = book.loops.find(name);
    if (it == book.loops.end()) continue;  // reported above
    const Stats s = Measure(synth::RenderLoop(it->second));
    EXPECT_GE(s.seconds, 8.0) << name << " repeats too often to be pleasant";
    EXPECT_LE(s.seconds, 60.0) << name;
    EXPECT_GE(s.peak, 0.2) << name;
    EXPECT_GE(s.rms, 0.02) << name;
    // The step at the join is judged against the steps around it, as a loud or bright loop moves
    // far between samples anyway: with nearJoin 0.02 a joinStep up to 0.03 passes.
    EXPECT_LE(s.joinStep, 1.5 * s.nearJoin) << name << " clicks where it repeats";
  }
}

}  // namespace
}  // namespace sh
