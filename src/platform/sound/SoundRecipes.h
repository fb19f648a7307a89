#pragma once
// The sound recipes: one per effect, music or ambience name, read from
// assets/sounds/recipes.json. A malformed recipe is logged with its name and
// the reason and left out; the others still load.

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sound/SoundSynth.h"

namespace sh {

struct RecipeBook {
  std::map<std::string, synth::EffectRecipe, std::less<>> effects;
  std::map<std::string, synth::LoopRecipe, std::less<>> loops;
  std::vector<std::string> errors;  // each also logged
};

// `source` names the text in error lines (a file name).
RecipeBook ParseRecipes(std::string_view json, std::string_view source = "recipes");
RecipeBook LoadRecipes(const std::filesystem::path& file);
std::filesystem::path DefaultRecipesFile();

// "A4" is 440 Hz, "C#3" and "Db3" are the same key; 0 when `name` is not a note.
float NoteFrequency(std::string_view name);

}  // namespace sh
