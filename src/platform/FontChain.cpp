#include "platform/FontChain.h"

#include <array>
#include <cstdlib>
#include <set>
#include <string>

#include "platform/Log.h"

namespace sh {

namespace {

struct FontSource {
  std::string_view file;     // below a font root, as the Debian package installs it
  std::string_view package;  // named in the log so a missing font says what to install
};

// Latin and Cyrillic, bold for readability on the board.
constexpr FontSource kLatin{"truetype/dejavu/DejaVuSans-Bold.ttf", "fonts-dejavu-core"};
// Simplified hanzi, kanji and kana in one small file; it has no Latin letters.
constexpr FontSource kCjk{"truetype/droid/DroidSansFallbackFull.ttf", "fonts-droid-fallback"};

bool IsCjk(std::string_view language) {
  return language == "Japanese" || language == "ChineseSimplified";
}

std::vector<std::filesystem::path> FontRoots() {
  std::vector<std::filesystem::path> roots;
  if (const char* env = std::getenv("SHIELDHOOK_FONTS_DIR"); env && *env) roots.emplace_back(env);
  roots.emplace_back("/usr/share/fonts");
  roots.emplace_back("/usr/local/share/fonts");
  return roots;
}

std::filesystem::path Locate(const FontSource& source) {
  const std::filesystem::path relative(source.file);
  for (const auto& root : FontRoots()) {
    // A flat folder of font files works too, for a bundled or hand-picked set.
    for (const auto& candidate : {root / relative, root / relative.filename()}) {
      std::error_code error;
      if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
  }
  static std::set<std::string_view> reported;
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
