// The art half of the manifest: every sprite, clip, effect and pooled object the
// game asks for has its asset or its prefab.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
// g++ 12 sees uninitialised members inside libstdc++'s own regex code in sanitizer builds.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "board/BoardPrefabs.h"
#include "platform/assets/AssetManifest.h"
#include "platform/assets/ClipLibrary.h"
#include "platform/engine/Node.h"
#include "platform/engine/ObjectPool.h"

namespace sh {
namespace {

namespace fs = std::filesystem;

const fs::path kSprites = fs::path(SH_ASSETS_DIR) / "sprites";
const fs::path kClips = fs::path(SH_ASSETS_DIR) / "clips";
// parent_path() drops the last component, so SH_TESTS_DIR must come without a trailing slash:
// a/tests leads to a/src, but a/tests/ would lead to a/tests/src.
const fs::path kSource = fs::path(SH_TESTS_DIR).parent_path() / "src";

// A file that cannot be opened reads as empty text rather than an error; ParseXml then answers "no
// element", so the caller still fails. Binary mode keeps the byte positions in fault messages
// equal to those on disk.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Checks that the text is well-formed XML with one root element; returns that
// element's attributes, or the first fault.
struct Xml {
  std::string error;
  std::string root;
  std::vector<std::pair<std::string, std::string>> rootAttributes;
};

// One forward pass: i marks the markup being read, j runs ahead inside a tag, and open holds the
// names of elements not yet closed, innermost last. The first fault ends it. Entities are not
// decoded, and a DOCTYPE or CDATA section counts as a tag without a name.
Xml ParseXml(const std::string& s) {
  Xml xml;
  std::vector<std::string> open;
  size_t i = 0;
  auto fail = [&](const std::string& why) {
    xml.error = why + " at byte " + std::to_string(i);
    return xml;
  };
  auto isName = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':' ||
           c == '.';
  };
  bool seenRoot = false;
  while (i < s.size()) {
    if (s[i] != '<') {
      // Text inside an element is stepped over unchecked, but outside the root just white space
      // may stand: the test case that begins with "stray" fails at byte 0.
      if (open.empty() && !std::isspace(static_cast<unsigned char>(s[i])))
        return fail("text outside the root element");
      ++i;
      continue;
    }
    if (s.compare(i, 4, "<!--") == 0 || s.compare(i, 2, "<?") == 0) {
      const char* end = s[i + 1] == '!' ? "-->" : "?>";
      size_t close = s.find(end, i);
      if (close == std::string::npos) return fail("unclosed comment");
      i = close + std::string(end).size();
      continue;
    }
    // Reading s[i + 1] is defined even when the bracket is the last byte, since a std::string
    // yields '\0' at size(); the name is then empty and fails below.
    const bool closing = s[i + 1] == '/';
    size_t j = i + (closing ? 2 : 1);
    size_t nameStart = j;
    while (j < s.size() && isName(s[j])) ++j;
    std::string name = s.substr(nameStart, j - nameStart);
    if (name.empty()) return fail("a tag without a name");
    if (closing) {
      if (open.empty() || open.back() != name) return fail("</" + name + "> closes nothing open");
      open.pop_back();
      i = s.find('>', j);
      if (i == std::string::npos) return fail("unclosed tag");
      ++i;
      continue;
    }
    if (open.empty() && seenRoot) return fail("a second root element");
    std::vector<std::pair<std::string, std::string>> attributes;
    // Each turn skips white space, then either stops at the end of the tag or reads one
    // name="value" pair. On leaving, j stands on '>' or on the '/' of a self-closing tag, which
    // the code after the loop relies on.
    for (;;) {
      while (j < s.size() && std::isspace(static_cast<unsigned char>(s[j]))) ++j;
      if (j >= s.size()) return fail("unclosed tag <" + name);
      if (s[j] == '>' || s.compare(j, 2, "/>") == 0) break;
      size_t a = j;
      while (j < s.size() && isName(s[j])) ++j;
      if (a == j || j >= s.size() || s[j] != '=') return fail("a bad attribute in <" + name);
      std::string key = s.substr(a, j - a);
      ++j;
      if (j >= s.size() || (s[j] != '"' && s[j] != '\'')) return fail("an unquoted attribute");
      size_t end = s.find(s[j], j + 1);
      if (end == std::string::npos) return fail("an unclosed attribute");
      for (const auto& [k, v] : attributes)
        if (k == key) return fail("attribute " + key + " twice");
      attributes.emplace_back(key, s.substr(j + 1, end - j - 1));
      j = end + 1;
    }
    if (open.empty()) {
      xml.root = name;
      xml.rootAttributes = attributes;
      seenRoot = true;
    }
    // A self-closing tag leaves j on '/', so it is not pushed and needs no closing tag.
    if (s[j] == '>') open.push_back(name);
    // The search cannot miss: the loop above ended with '>' at j or right after it, so npos + 1
    // does not arise.
    i = s.find('>', j) + 1;
  }
  if (!open.empty()) return fail("<" + open.back() + "> is never closed");
  if (!seenRoot) return fail("no element");
  return xml;
}

std::optional<std::string> Attribute(const Xml& xml, const std::string& key) {
  for (const auto& [k, v] : xml.rootAttributes)
    if (k == key) return v;
  return std::nullopt;
}

// Stops at the first thing that is no number: "0 0 24 24" gives four values, "0,0,24,24" gives
// one, so a viewBox with commas fails the size check.
std::vector<float> Numbers(const std::string& text) {
  std::vector<float> out;
  std::istringstream in(text);
  float v = 0;
  while (in >> v) out.push_back(v);
  return out;
}

template <class List>
void ExpectNoRepeats(const List& names, const char* list) {
  std::set<std::string_view> seen;
  for (std::string_view n : names) EXPECT_TRUE(seen.insert(n).second) << list << " repeats " << n;
}

TEST(AssetManifest, ListsNameEachThingOnce) {
  ExpectNoRepeats(manifest::SpriteNames(), "SpriteNames");
  ExpectNoRepeats(manifest::ClipNames(), "ClipNames");
  ExpectNoRepeats(manifest::EffectNames(), "EffectNames");
  ExpectNoRepeats(manifest::PooledObjectNames(), "PooledObjectNames");
}

// Guards the parser that the sprite test leans on: one that accepted everything would let broken
// art pass unseen.
TEST(AssetManifest, XmlCheckCatchesBrokenFiles) {
  struct Case {
    const char* text;
    bool ok;
  };
  const Case cases[] = {
      {R"(<svg viewBox="0 0 1 1"><g><rect x="1"/></g></svg>)", true},
      {R"(<?xml version="1.0"?><!-- art --><svg a='1'/>)", true},
      {R"(<svg><g></svg>)", false},
      {R"(<svg x=1/>)", false},
      {R"(<svg x="1" x="2"/>)", false},
      {R"(<svg/><svg/>)", false},
      {R"(<svg><rect x="1></svg>)", false},
      {R"(stray <svg/>)", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseXml(c.text).error.empty(), c.ok) << c.text;
}

TEST(AssetManifest, EverySpriteHasAnSvgWithASize) {
  for (std::string_view name : manifest::SpriteNames()) {
    const fs::path file = kSprites / (std::string(name) + ".svg");
    ASSERT_TRUE(fs::exists(file)) << "no art for sprite " << name;
    const Xml xml = ParseXml(ReadFile(file));
    ASSERT_TRUE(xml.error.empty()) << file << ": " << xml.error;
    EXPECT_EQ(xml.root, "svg") << file;
    const std::optional<std::string> viewBox = Attribute(xml, "viewBox");
    // ASSERT rather than EXPECT, as the next lines dereference viewBox and index box up to 3; the
    // cost is that the first such failure hides the sprites after it.
    ASSERT_TRUE(viewBox) << file << " has no viewBox";
    const std::vector<float> box = Numbers(*viewBox);
    ASSERT_EQ(box.size(), 4u) << file;
    EXPECT_GT(box[2], 0.0f) << file;
    EXPECT_GT(box[3], 0.0f) << file;
    // the renderer reads the natural size from width and height: they must agree
    EXPECT_EQ(Numbers(Attribute(xml, "width").value_or("")), std::vector<float>{box[2]}) << file;
    // value_or makes a missing height an empty list, which differs from the one-number list, so
    // absence fails just as a wrong size does.
    EXPECT_EQ(Numbers(Attribute(xml, "height").value_or("")), std::vector<float>{box[3]}) << file;
  }
}

TEST(AssetManifest, EveryClipLoadsAndEverySpriteItDrawsExists) {
  ClipLibrary library;
  for (std::string_view name : manifest::ClipNames()) {
    const fs::path file = kClips / (std::string(name) + ".json");
    ASSERT_TRUE(library.LoadFile(file)) << file;
    EXPECT_TRUE(library.Has(name));
    const std::vector<std::string> sprites = library.SpritesUsed(name);
    EXPECT_FALSE(sprites.empty()) << name;
    for (const std::string& sprite : sprites)
      EXPECT_TRUE(fs::exists(kSprites / (sprite + ".svg"))) << name << " draws missing " << sprite;
  }
}

TEST(AssetManifest, EveryPooledNameIsAPrefab) {
  ObjectPool pool;
  RegisterBoardPrefabs(pool);
  // Panels the menus build in their own scenes may register elsewhere.
  const std::set<std::string_view> scenePanels{"PauseMenu", "ResultMenu", "RetryMenu",
                                               "OdyseeMenu"};
  for (std::string_view name : manifest::PooledObjectNames())
    EXPECT_TRUE(pool.HasPrefab(name) || scenePanels.contains(name)) << name << " is no prefab";
  for (std::string_view name : manifest::ClipNames())
    EXPECT_TRUE(pool.HasPrefab(name)) << "clip " << name << " is no prefab";
  // The border dust lives in the board scene and the chest carries its own glow.
  for (std::string_view name : manifest::EffectNames()) {
    if (name == "dust" || name == "chestParticle") continue;
    EXPECT_TRUE(pool.HasPrefab(name)) << "effect " << name << " is no prefab";
  }
  Node scene("scene");
  // Spawned for real, because chestParticle is looked for as a child node of the chest, which the
  // check by prefab name above leaves out.
  Node* chest = pool.Spawn("chest", &scene);
  ASSERT_NE(chest, nullptr);
  EXPECT_NE(chest->Find("chestParticle"), nullptr) << "the chest has no child chestParticle";
  pool.Despawn(chest);
}

// Sprite names written into the code as literals, read from the source: a
// picture the code asks for by a name the manifest forgot fails here.
std::set<std::string> SpriteLiteralsInSource() {
  std::set<std::string> names;
  // Captures everything up to the semicolon, line breaks included, so both arms of a conditional
  // spread over several lines are seen.
  const std::regex assignment(R"re(spriteName\s*=\s*([^;]*);)re");
  const std::regex literal(R"re("([A-Za-z][A-Za-z0-9_]*)")re");
  const std::regex helper(R"re((DigitSprite|Gilded)\(\s*"([A-Za-z][A-Za-z0-9_]*)")re");
  for (const auto& entry : fs::recursive_directory_iterator(kSource)) {
    if (entry.path().extension() != ".cpp") continue;
    const std::string text = ReadFile(entry.path());
    // The iterators point into text and, further in, rhs; both are named strings so that they
    // outlive the matches. The default-built end marks the finish of the inner scans as well.
    for (std::sregex_iterator it(text.begin(), text.end(), assignment), end; it != end; ++it) {
      const std::string rhs = (*it)[1];
      // Bases already expanded by a helper in this assignment. DigitSprite("x") asks for x0 to x4
      // and not for x alone, so the plain literal pass below must leave x out.
      std::set<std::string> helped;
      for (std::sregex_iterator h(rhs.begin(), rhs.end(), helper); h != end; ++h) {
        const std::string base = (*h)[2];
        helped.insert(base);
        if ((*h)[1] == "Gilded") {
          names.insert(base);
          names.insert(base + "_Gold");
        } else {
          for (int d = 0; d < 5; ++d) names.insert(base + std::to_string(d));
        }
      }
      for (std::sregex_iterator l(rhs.begin(), rhs.end(), literal); l != end; ++l)
        if (!helped.contains((*l)[1])) names.insert((*l)[1]);
    }
  }
  return names;
}

TEST(AssetManifest, TheManifestCoversEverySpriteTheCodeNames) {
  // Begin and end come from separate calls, so SpriteNames() has to hand out the same container
  // both times.
  const std::set<std::string_view> listed(manifest::SpriteNames().begin(),
                                          manifest::SpriteNames().end());
  const std::set<std::string> used = SpriteLiteralsInSource();
  // Without this floor a scan that found nothing would pass, since the loop below would check no
  // name.
  EXPECT_GT(used.size(), 20u) << "the source scan found too little to be working";
  for (const std::string& name : used) EXPECT_TRUE(listed.contains(name)) << name;
}

}  // namespace
}  // namespace sh
