/*
 * Checks which font files are chosen for each language and that together they can draw its text. A
 * small TrueType reader opens the chosen files and marks the code points they have glyphs for, so
 * coverage is judged from the fonts themselves and not from their names. Every translation is
 * decoded from UTF-8 and looked up in that way. Other tests redirect the search through
 * environment variables, which they restore before they assert anything, and compare the result
 * with the chain found before the change.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/text/FontChain.h"
#include "platform/text/Localization.h"
#include "support/ScratchDir.h"

namespace sh {
namespace {

namespace fs = std::filesystem;

// Reads just enough of a TrueType file to answer "has a glyph for this code
// point" (cmap formats 4 and 12) and "what family is this" (name id 1).
class FontFile {
 public:
  // The table count stands at byte 4, and 16-byte records follow the 12-byte header, each with its
  // tag first and the table's offset 8 bytes in. Record 2 thus starts at 12 + 32 = 44 and has its
  // offset at 52. An unreadable file leaves no data, and the first bounds-checked read then
  // throws.
  explicit FontFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    data_.assign(std::istreambuf_iterator<char>(in), {});
    const uint16_t tables = U16(4);
    for (uint16_t i = 0; i < tables; ++i) {
      const size_t record = 12 + 16 * size_t{i};
      const std::string tag(data_.begin() + record, data_.begin() + record + 4);
      if (tag == "cmap") cmap_ = U32(record + 8);
      if (tag == "name") name_ = U32(record + 8);
    }
    ReadCmap();
  }

  // The size check comes first, so a value beyond the Unicode range gives false and not a read
  // past the end.
  bool Covers(char32_t code) const { return code < covered_.size() && covered_[code]; }

  // Returns the first entry with name id 1. The table holds its entry count at 2 and the start of
  // its text area at 4, then 12-byte records from 6 on; the offset in each record counts from the
  // text area. A font without a name table gives an empty string.
  std::string Family() const {
    if (!name_) return {};
    const size_t count = U16(*name_ + 2);
    const size_t strings = *name_ + U16(*name_ + 4);
    for (size_t i = 0; i < count; ++i) {
      const size_t record = *name_ + 6 + 12 * i;
      const uint16_t platform = U16(record);
      if (U16(record + 6) != 1) continue;
      const size_t length = U16(record + 8);
      const size_t offset = strings + U16(record + 10);
      std::string family;
      // Mac names are bytes, the others UTF-16BE; the families checked here are ASCII.
      const size_t step = platform == 1 ? 1 : 2;
      // For two-byte text this starts at the second byte and reads the low half of each unit: 00
      // 44 00 65 gives De.
      for (size_t k = step - 1; k < length; k += step) family += data_.at(offset + k);
      return family;
    }
    return {};
  }

 private:
  // TrueType numbers are big-endian: bytes 01 02 give 258. The casts to unsigned come first
  // because a plain char may be signed, and a byte such as E0 would then fill the upper bits with
  // ones.
  uint16_t U16(size_t at) const {
    return static_cast<uint16_t>((static_cast<uint8_t>(data_.at(at)) << 8) |
                                 static_cast<uint8_t>(data_.at(at + 1)));
  }
  uint32_t U32(size_t at) const { return (uint32_t{U16(at)} << 16) | U16(at + 2); }

  // Collects the usable subtables first and then reads one of them. Format 12 wins over format 4
  // because it can also describe code points above FFFF.
  void ReadCmap() {
    if (!cmap_) return;
    const uint16_t count = U16(*cmap_ + 2);
    std::optional<size_t> format4;
    std::optional<size_t> format12;
    for (uint16_t i = 0; i < count; ++i) {
      const size_t record = *cmap_ + 4 + 8 * size_t{i};
      const size_t table = *cmap_ + U32(record + 4);
      const uint16_t format = U16(table);
      if (format == 12) format12 = table;
      // The first field of the record is the platform: 3 is Windows and 0 is Unicode. A format 4
      // table of another platform may use a different character encoding.
      if (format == 4 && (U16(record) == 3 || U16(record) == 0)) format4 = table;
    }
    if (format12) {
      const uint32_t groups = U32(*format12 + 12);
      for (uint32_t g = 0; g < groups; ++g) {
        const size_t at = *format12 + 16 + 12 * size_t{g};
        // The end of a group comes from the file, so it is capped at the last code point to keep
        // the index inside the coverage table.
        const uint32_t last = std::min<uint32_t>(U32(at + 4), kCodeSpace - 1);
        // A group stores its first code point and that one's glyph, and the rest count up from
        // there: if 41 hex is glyph 36, then 43 hex is glyph 38. Glyph 0 means there is no glyph.
        for (uint32_t c = U32(at); c <= last; ++c) covered_[c] = U32(at + 8) + (c - U32(at)) != 0;
      }
    } else if (format4) {
      // The file stores twice the segment count. Four parallel arrays follow, with two padding
      // bytes after the first: for 3 segments the ends begin at 14, the starts at 22, the deltas
      // at 28 and the range offsets at 34.
      const size_t segments = U16(*format4 + 6) / 2;
      const size_t ends = *format4 + 14;
      const size_t starts = ends + 2 * segments + 2;
      const size_t deltas = starts + 2 * segments;
      const size_t offsets = deltas + 2 * segments;
      for (size_t s = 0; s < segments; ++s) {
        const uint16_t delta = U16(deltas + 2 * s);
        const uint16_t rangeOffset = U16(offsets + 2 * s);
        const uint32_t first = U16(starts + 2 * s);
        // FFFF is skipped because the last segment holds it merely to mark the end of the list.
        // The counter has 32 bits, so it cannot wrap round at that value.
        for (uint32_t c = first; c <= U16(ends + 2 * s) && c < 0xFFFF; ++c) {
          // The sum is meant to wrap at 16 bits, which lets a delta act as a negative number: 0041
          // plus FFE3 is 10024 hex, cut to 0024, or glyph 36.
          uint16_t glyph = static_cast<uint16_t>(c + delta);
          if (rangeOffset != 0) {
            // A range offset counts from the place where it is itself stored, hence the address of
            // its own entry in the sum. A stored 0 stays 0 without the delta, or a missing glyph
            // would look like a real one.
            const uint16_t stored = U16(offsets + 2 * s + rangeOffset + 2 * size_t{c - first});
            glyph = stored == 0 ? 0 : static_cast<uint16_t>(stored + delta);
          }
          covered_[c] = glyph != 0;
        }
      }
    }
  }

  // One past 10FFFF, the highest Unicode code point, so each code point has its own flag.
  static constexpr uint32_t kCodeSpace = 0x110000;
  std::vector<char> data_;
  std::optional<size_t> cmap_;
  std::optional<size_t> name_;
  std::vector<bool> covered_ = std::vector<bool>(kCodeSpace, false);
};

// Expects valid UTF-8. The lead byte tells how many bytes follow, and its mask shrinks to match.
// For the bytes C3 9F, C3 leaves 3, which is shifted by six bits and joined with 1F to give DF.
// Text that ends in the middle of a character throws.
std::vector<char32_t> DecodeUtf8(const std::string& text) {
  std::vector<char32_t> codes;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k)
      code = (code << 6) | (static_cast<unsigned char>(text.at(i + k)) & 0x3F);
    codes.push_back(code);
    i += 1 + static_cast<size_t>(extra);
  }
  return codes;
}

bool ChainCovers(const std::vector<FontFile>& fonts, char32_t code) {
  for (const auto& font : fonts) {
    if (font.Covers(code)) return true;
  }
  return false;
}

std::vector<FontFile> Open(const std::vector<fs::path>& chain) {
  std::vector<FontFile> fonts;
  fonts.reserve(chain.size());
  for (const auto& file : chain) fonts.emplace_back(file);
  return fonts;
}

TEST(FontChain, EachLanguageGetsExistingFilesItsOwnScriptFirst) {
  struct Case {
    const char* language;
    const char* firstFamily;
    const char* firstFile;
  };
  // The last row is a language the game does not have, which must still get a usable chain, the
  // same as for English.
  const Case cases[] = {
      {"English", "DejaVu Sans", "DejaVuSans-Bold.ttf"},
      {"German", "DejaVu Sans", "DejaVuSans-Bold.ttf"},
      {"Spanish", "DejaVu Sans", "DejaVuSans-Bold.ttf"},
      {"Portuguese", "DejaVu Sans", "DejaVuSans-Bold.ttf"},
      {"Russian", "DejaVu Sans", "DejaVuSans-Bold.ttf"},
      {"Japanese", "Droid Sans Fallback", "DroidSansFallbackFull.ttf"},
      {"ChineseSimplified", "Droid Sans Fallback", "DroidSansFallbackFull.ttf"},
      {"Klingon", "DejaVu Sans", "DejaVuSans-Bold.ttf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    const auto chain = FontFallbackChain(c.language);
    ASSERT_EQ(chain.size(), 2u);
    for (const auto& file : chain) EXPECT_TRUE(fs::is_regular_file(file)) << file;
    EXPECT_EQ(chain.front().filename(), c.firstFile);
    // The family is read from inside the file, so a different font under the expected file name
    // would be caught.
    EXPECT_EQ(FontFile(chain.front()).Family(), c.firstFamily);
    EXPECT_NE(chain.front(), chain.back());
  }
}

TEST(FontChain, CoversASampleOfEachLanguageAndNothingElse) {
  struct Case {
    const char* language;
    char32_t sample;
    bool covered;
  };
  // The Latin letter listed for Chinese comes from the second font of the chain, which shows that
  // the fallback is consulted and not just the first file.
  const Case cases[] = {
      {"English", U'W', true},
      {"German", U'ß', true},
      {"Spanish", U'ñ', true},
      {"Portuguese", U'ã', true},
      {"Russian", U'Ж', true},
      {"Japanese", U'あ', true},
      {"Japanese", U'ア', true},
      {"Japanese", U'跳', true},
      {"ChineseSimplified", U'钩', true},
      {"ChineseSimplified", U'W', true},
      // Private-use code points: no font should claim them, so the check can fail.
      {"English", U'\uE123', false},
      {"Japanese", U'\uF8FF', false},
  };
  for (const auto& c : cases) {
    const auto fonts = Open(FontFallbackChain(c.language));
    EXPECT_EQ(ChainCovers(fonts, c.sample), c.covered)
        << c.language << " U+" << std::hex << static_cast<uint32_t>(c.sample);
  }
  // Each font alone lacks the other's script: the chain is what makes both render.
  const auto latin = FontFallbackChain("English");
  EXPECT_FALSE(FontFile(latin.front()).Covers(U'钩'));
  EXPECT_FALSE(FontFile(latin.back()).Covers(U'W'));
}

TEST(FontChain, EveryCharacterOfEveryTranslationRenders) {
  for (auto language : Localization::Languages()) {
    SCOPED_TRACE(std::string(language));
    std::ifstream in(fs::path(SH_ASSETS_DIR) / "lang" / (std::string(language) + ".json"));
    // Parsing without exceptions turns a missing or broken file into a value that is no object, so
    // the assertion below reports it under the language's name.
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(doc.is_object());
    const auto fonts = Open(FontFallbackChain(language));
    for (const auto& [key, value] : doc.items()) {
      for (char32_t code : DecodeUtf8(value.get<std::string>())) {
        EXPECT_TRUE(ChainCovers(fonts, code))
            << key << " U+" << std::hex << static_cast<uint32_t>(code);
      }
    }
  }
}

TEST(FontChain, AFontsFolderFromTheEnvironmentComesFirst) {
  const auto system = FontFallbackChain("English");
  ASSERT_FALSE(system.empty());
  const test::ScratchDir scratch("sh-fonts-override");
  const fs::path& dir = scratch.path();
  // Only the first font is copied, so the second has to be found somewhere else.
  fs::copy_file(system.front(), dir / system.front().filename());
  const char* old = std::getenv("SHIELDHOOK_FONTS_DIR");
  // Copied before the variable is changed, because the pointer from getenv may not stay valid
  // after that.
  const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  setenv("SHIELDHOOK_FONTS_DIR", dir.c_str(), 1);
  const auto chain = FontFallbackChain("English");
  // The variable is restored before the first assertion, since a failing one leaves the test at
  // once and later tests would see the temporary folder.
  if (saved) {
    setenv("SHIELDHOOK_FONTS_DIR", saved->c_str(), 1);
  } else {
    unsetenv("SHIELDHOOK_FONTS_DIR");
  }
  ASSERT_EQ(chain.size(), 2u);
  EXPECT_EQ(chain.front(), dir / system.front().filename());
  EXPECT_EQ(chain.back(), system.back());  // not in the folder: found in the system roots
  fs::remove_all(dir);
}

TEST(FontChain, TheLabelStyleIsCopiedToEveryFallback) {
  TextStyle outlined;
  outlined.outline = Color::Bytes(16, 10, 8);
  outlined.outlineWidth = 0.2f;
  TextStyle full = outlined;
  full.underlay = Color::Bytes(71, 57, 51, 128);
  full.underlayOffset = Vec2{2.0f, -3.0f};
  full.glow = Color::Bytes(255, 208, 65);
  full.glowWidth = 0.35f;
  // A default style, one with an outline alone and one with every effect: a field dropped on the
  // way to a fallback font shows up in at least one of them.
  for (const TextStyle& style : {TextStyle{}, outlined, full}) {
    for (const char* language : {"German", "Japanese"}) {
      const auto plain = FontFallbackChain(language);
      const auto styled = StyledFallbackChain(language, style);
      ASSERT_EQ(styled.size(), plain.size());
      for (size_t i = 0; i < styled.size(); ++i) {
        // Styling must not change the choice of files or their order, so each entry is compared
        // with the plain chain at the same place.
        EXPECT_EQ(styled[i].file, plain[i]);
        EXPECT_EQ(styled[i].style, style) << language << " font " << i;
      }
    }
  }
  EXPECT_NE(full, outlined);  // the comparison sees every field that differs
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
 public:
  // Saves the old value before setting the new one. A variable that was unset is kept as having no
  // value, so the destructor removes it again and does not leave it empty.
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) saved_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (saved_) {
      setenv(name_, saved_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

// Fonts kept where another system keeps them are found through fontconfig; a font that
// fontconfig offers without the needed scripts is passed over for the next place.
TEST(FontChain, FontconfigFindsFontsOutsideTheDebianPlacesButOnlyWithTheirScripts) {
  // Taken before any variable is changed, this is the baseline that tells which font comes from
  // the usual places.
  const auto debian = FontFallbackChain("English");
  ASSERT_EQ(debian.size(), 2u);
  const fs::path latin = debian.front();
  const fs::path cjk = debian.back();
  struct Case {
    const char* name;
    fs::path onlyFont;  // the one font the fontconfig setup knows
    size_t copiedAt;    // where in the English chain the copy must appear; 2: nowhere
  };
  const Case cases[] = {
      {"the Latin font in another folder", latin, 0},
      {"the CJK font in another folder", cjk, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const test::ScratchDir scratch("sh-fontconfig");
    const fs::path& dir = scratch.path();
    const fs::path copy = dir / "fonts" / "some-vendor-fonts" / c.onlyFont.filename();
    fs::create_directories(copy.parent_path());
    fs::copy_file(c.onlyFont, copy);
    // The stream is a temporary, so the file is complete and closed at the end of this statement,
    // before the font search reads it. The cache is also kept inside the scratch folder.
    std::ofstream(dir / "fonts.conf")
        << "<?xml version=\"1.0\"?><fontconfig><dir>" << (dir / "fonts").string()
        << "</dir><cachedir>" << (dir / "cache").string() << "</cachedir></fontconfig>\n";
    std::vector<fs::path> chain;
    {
      ScopedEnv config("FONTCONFIG_FILE", (dir / "fonts.conf").string());
      // Blanked so that a fonts folder set by whoever runs the tests cannot take first place ahead
      // of fontconfig.
      ScopedEnv noOverride("SHIELDHOOK_FONTS_DIR", "");
      chain = FontFallbackChain("English");
    }
    // The checks below compare paths only, so the files may already be gone.
    fs::remove_all(dir);
    ASSERT_EQ(chain.size(), 2u);
    // The one place the copy has the scripts for takes it; the other falls back to Debian's.
    EXPECT_EQ(chain[c.copiedAt], copy);
    // With two places in the chain, 1 minus the index is the other one: 0 gives 1 and 1 gives 0.
    EXPECT_EQ(chain[1 - c.copiedAt], debian[1 - c.copiedAt]);
  }
}

}  // namespace
}  // namespace sh
