#include "platform/text/FontChain.h"

#include <fontconfig/fontconfig.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <system_error>

#include "platform/engine/Log.h"

namespace sh {

namespace {

struct FontSource {
  std::string_view file;      // below a font root, as the Debian package installs it
  std::string_view package;   // named in the log so a missing font says what to install
  const char* family;         // asked of fontconfig, which knows where other systems keep it
  int weight;                 // a fontconfig weight
  std::u32string_view needs;  // characters the font must have to take this place in the chain
};

// Latin and Cyrillic, bold for readability on the board.
constexpr FontSource kLatin{"truetype/dejavu/DejaVuSans-Bold.ttf", "fonts-dejavu-core",
                            "DejaVu Sans", FC_WEIGHT_BOLD, U"WgßñãЖя"};
// Simplified hanzi, kanji and kana in one small file; it has no Latin letters.
constexpr FontSource kCjk{"truetype/droid/DroidSansFallbackFull.ttf", "fonts-droid-fallback",
                          "Droid Sans Fallback", FC_WEIGHT_REGULAR, U"あア跳钩"};

bool IsCjk(std::string_view language) {
  return language == "Japanese" || language == "ChineseSimplified";
}

std::vector<std::filesystem::path> FontRoots() {
  std::vector<std::filesystem::path> roots;
  roots.emplace_back("/usr/share/fonts");
  roots.emplace_back("/usr/local/share/fonts");
  return roots;
}

// A font file below `root`, at the Debian place or directly inside it.
std::filesystem::path FindBelow(const std::filesystem::path& root, const FontSource& source) {
  const std::filesystem::path relative(source.file);
  // A flat folder of font files works too, for a bundled or hand-picked set.
  for (const auto& candidate : {root / relative, root / relative.filename()}) {
    std::error_code error;
    if (std::filesystem::is_regular_file(candidate, error)) return candidate;
  }
  return {};
}

// The font fontconfig offers for the source's family that has every character the place needs:
// the same font where other systems keep it, or another one with the same scripts.
std::filesystem::path AskFontconfig(const FontSource& source) {
  std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> config(FcInitLoadConfigAndFonts(),
                                                               &FcConfigDestroy);
  if (!config) return {};
  std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(),
                                                                  &FcPatternDestroy);
  std::unique_ptr<FcCharSet, decltype(&FcCharSetDestroy)> needs(FcCharSetCreate(),
                                                                &FcCharSetDestroy);
  if (!pattern || !needs) return {};
  for (char32_t c : source.needs) FcCharSetAddChar(needs.get(), c);
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(source.family));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, source.weight);
  FcPatternAddCharSet(pattern.get(), FC_CHARSET, needs.get());
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> match(
      FcFontMatch(config.get(), pattern.get(), &result), &FcPatternDestroy);
  if (!match) return {};
  FcChar8* file = nullptr;
  FcCharSet* has = nullptr;
  if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch ||
      FcPatternGetCharSet(match.get(), FC_CHARSET, 0, &has) != FcResultMatch)
    return {};
  // The match is only the closest font: one without the scripts would leave boxes.
  if (FcCharSetSubtractCount(needs.get(), has) != 0) return {};
  std::filesystem::path found(reinterpret_cast<const char*>(file));
  std::error_code error;
  return std::filesystem::is_regular_file(found, error) ? found : std::filesystem::path();
}

// $SHIELDHOOK_FONTS_DIR first, then fontconfig, then the Debian places.
std::filesystem::path Locate(const FontSource& source) {
  if (const char* env = std::getenv("SHIELDHOOK_FONTS_DIR"); env && *env)
    if (auto found = FindBelow(env, source); !found.empty()) return found;
  if (auto found = AskFontconfig(source); !found.empty()) return found;
  for (const auto& root : FontRoots())
    if (auto found = FindBelow(root, source); !found.empty()) return found;
  static thread_local std::set<std::string_view> reported;
  if (reported.insert(source.file).second) {
    Log::Error("Font {0} not found; install the Debian package {1}", source.file, source.package);
  }
  return {};
}

}  // namespace

std::vector<std::filesystem::path> FontFallbackChain(std::string_view language) {
  const std::array<FontSource, 2> order =
      IsCjk(language) ? std::array{kCjk, kLatin} : std::array{kLatin, kCjk};
  std::vector<std::filesystem::path> chain;
  for (const auto& source : order) {
    if (auto file = Locate(source); !file.empty()) chain.push_back(std::move(file));
  }
  return chain;
}

std::vector<StyledFont> StyledFallbackChain(std::string_view language,
                                            const TextStyle& labelStyle) {
  std::vector<StyledFont> fonts;
  for (auto& file : FontFallbackChain(language)) fonts.push_back({std::move(file), labelStyle});
  return fonts;
}

}  // namespace sh
