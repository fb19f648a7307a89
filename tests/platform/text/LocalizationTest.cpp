/*
 * Tests the game's language tables as data and the Localization class that serves them. The
 * LocalizationFiles tests mostly bypass the class: they parse the JSON of each supported language
 * with ReadLanguageFiles, reduce it to key sets with KeysOf, and compare those with English, with
 * the hand-kept list from GameKeys and with the literals KeyLiterals finds in the sources. The
 * Localization tests drive the class itself, on small tables written to a TempLangDir or on
 * environment variables set through EnvGuard. English must come first in
 * Localization::Languages(), because the file tests take front() as the reference table.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/storage/Preferences.h"
#include "platform/text/Localization.h"

namespace sh {
namespace {

namespace fs = std::filesystem;

const fs::path kLangDir = fs::path(SH_ASSETS_DIR) / "lang";
// The source folder is found as a sibling of the tests folder: "/p/tests" gives "/p/src".
// SH_TESTS_DIR must not end in a slash, as parent_path() would then strip only the slash and give
// "/p/tests/src".
const fs::path kSourceDir = fs::path(SH_TESTS_DIR).parent_path() / "src";

// Reads the bytes unchanged, without newline translation. A file that can't be opened gives an
// empty string instead of an error; for a language file the JSON parse then fails, and the
// is_discarded() check reports it.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

void WriteFile(const fs::path& file, std::string_view text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
}

// Builds one key per name, in the order given: "help." with "wardog" and ".desc" gives
// "help.wardog.desc". The dots belong to the prefix and suffix, as none are added here.
std::vector<std::string> Expand(std::string_view prefix, const std::vector<std::string>& names,
                                std::string_view suffix = "") {
  std::vector<std::string> keys;
  keys.reserve(names.size());
  for (const auto& name : names) keys.push_back(std::string(prefix) + name + std::string(suffix));
  return keys;
}

// Every key the game's screens show, each prefix joined with its enum or mode names.
std::vector<std::string> GameKeys() {
  const std::vector<std::string> modes = {"normal", "expert", "daily", "odysee", "tutorial"};
  const std::vector<std::string> deaths = {"lava", "spike", "bomb", "melee", "ranged"};
  const std::vector<std::string> enemies = {"wardog", "centaur", "minotaur",  "gator",
                                            "medusa", "satyr",   "cyclops",   "mimic",
                                            "leaper", "waller",  "obstructor"};
  const std::vector<std::string> trophyErrors = {
      "loading", "authFailed",  "leaderboardEmpty", "noinet", "leaderboardLoadFail",
      "empty",   "androidLogin"};
  std::vector<std::string> languages;
  // Languages are also button captions, so a newly supported language makes its own key, such as
  // "button.German", required in English without an edit here.
  for (auto name : Localization::Languages()) languages.emplace_back(name);
  std::vector<std::string> steps;
  // Gives the step numbers 1 to 32 as text. The sub-step "tutorial.step.8.1" doesn't fit this
  // pattern and is listed by hand below; a longer tutorial needs a higher bound here.
  for (int i = 1; i <= 32; ++i) steps.push_back(std::to_string(i));

  std::vector<std::string> keys = {"button.abandon",
                                   "button.dangerTiles.off",
                                   "button.dangerTiles.on",
                                   "button.dash",
                                   "button.embark",
                                   "button.expert",
                                   "button.help",
                                   "button.hook",
                                   "button.leap",
                                   "button.leap.stun",
                                   "button.music.off",
                                   "button.music.on",
                                   "button.normal",
                                   "button.not",
                                   "button.odysee",
                                   "button.ok",
                                   "button.privacy",
                                   "button.quit",
                                   "button.retry",
                                   "button.share",
                                   "button.shield",
                                   "button.sound.off",
                                   "button.sound.on",
                                   "button.throw",
                                   "button.tutorial",
                                   "button.world",
                                   "button.yes",
                                   "cloud.cloud",
                                   "cloud.load.android",
                                   "continue.desc",
                                   "daily.username.desc",
                                   "error.authFailed",
                                   "error.done",
                                   "error.highscores.empty",
                                   "error.highscores.load",
                                   "error.loading",
                                   "error.loading.highscores",
                                   "error.nointernet",
                                   "error.upload",
                                   "loginmenu.desc.login",
                                   "loginmenu.desc.logout",
                                   "loginmenu.login",
                                   "loginmenu.logout",
                                   "odysee.day",
                                   "odysee.desc",
                                   "quit.desc",
                                   "result.lose",
                                   "result.win",
                                   "retry.desc.unlock",
                                   "retry.header",
                                   "tutorial.step.8.1"};
  for (const auto& group : {
           Expand("result.desc.win.", modes),
           Expand("result.item.win.", modes),
           Expand("result.desc.lose.", deaths),
           Expand("help.", enemies),
           Expand("help.", enemies, ".desc"),
           Expand("daily.error.", {"nointernet", "servererror"}),
           Expand("trophy.error.", trophyErrors),
           Expand("button.", languages),
           Expand("tutorial.step.", steps),
       }) {
    keys.insert(keys.end(), group.begin(), group.end());
  }
  return keys;
}

struct LanguageFile {
  std::string language;
  // The ordered variant keeps the keys as they stand in the file. The plain json type sorts them
  // by itself, which would make the check for sorted keys pass on an unsorted file.
  nlohmann::ordered_json doc;
};

// Returns the files in the order of Localization::Languages(), which callers rely on when they
// take front() as English.
std::vector<LanguageFile> ReadLanguageFiles() {
  std::vector<LanguageFile> files;
  for (auto language : Localization::Languages()) {
    const auto text = ReadFile(kLangDir / (std::string(language) + ".json"));
    // The last argument turns exceptions off, so bad JSON becomes a discarded value and the test
    // can name the language instead of ending in a throw.
    files.push_back({std::string(language), nlohmann::ordered_json::parse(text, nullptr, false)});
  }
  return files;
}

std::set<std::string> KeysOf(const nlohmann::ordered_json& doc) {
  std::set<std::string> keys;
  for (const auto& item : doc.items()) keys.insert(item.key());
  return keys;
}

// Changes one environment variable for the life of the guard.
class EnvGuard {
 public:
  // A null value removes the variable, while "" leaves it set but empty. Both are needed, since
  // the locale tests check that an empty variable is passed over like an absent one. Only the
  // pointer to the name is kept, so the name must outlive the guard; the callers pass literals.
  EnvGuard(const char* name, const char* value) : name_(name) {
    // The old value is copied into a string before the change, because setenv and unsetenv may
    // invalidate the pointer getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  // A variable that was absent before is removed again, not left empty. The environment belongs to
  // the whole process, so without this step one test's locale would reach the next.
  ~EnvGuard() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  // A copy would restore the variable a second time, possibly after a later guard had changed it,
  // so copying is ruled out.
  EnvGuard(const EnvGuard&) = delete;
  EnvGuard& operator=(const EnvGuard&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A folder of language files for one test, deleted with the object. Its name contains the running
// test's name, so it has to be created inside a test body: current_test_info() is null elsewhere.
class TempLangDir {
 public:
  TempLangDir() {
    dir_ = fs::temp_directory_path() /
           ("sh-lang-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run may have left under the same name. A leftover German.json,
    // for example, would spoil a test that expects that file to be absent.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~TempLangDir() { fs::remove_all(dir_); }
  void Write(std::string_view language, std::string_view text) const {
    WriteFile(dir_ / (std::string(language) + ".json"), text);
  }
  const fs::path& Path() const { return dir_; }

 private:
  fs::path dir_;
};

TEST(LocalizationFiles, EveryFileParsesAsSortedTextsWithNoEmptyValue) {
  for (const auto& file : ReadLanguageFiles()) {
    SCOPED_TRACE(file.language);
    // These two checks are fatal because the loop below needs an object to walk. They end the
    // whole test, so languages after the first broken file aren't examined in that run.
    ASSERT_FALSE(file.doc.is_discarded());
    ASSERT_TRUE(file.doc.is_object());
    std::string previous;
    for (const auto& item : file.doc.items()) {
      EXPECT_TRUE(item.value().is_string()) << item.key();
      if (item.value().is_string()) {
        EXPECT_FALSE(item.value().get<std::string>().empty()) << item.key();
      }
      // Strictly increasing: sorted for review, and no key written twice.
      EXPECT_LT(previous, item.key());
      previous = item.key();
    }
  }
}

TEST(LocalizationFiles, EnglishHoldsEveryKeyTheGameShows) {
  const auto english = KeysOf(ReadLanguageFiles().front().doc);
  const auto shown = GameKeys();
  // Compares the list's length with its number of distinct keys, so a key listed by hand that one
  // of the expanded groups also produces makes the test fail.
  EXPECT_EQ(shown.size(), std::set<std::string>(shown.begin(), shown.end()).size());
  for (const auto& key : shown) EXPECT_TRUE(english.contains(key)) << key;
}

// Quoted texts of key characters only that begin with a key group; one ending
// in "." is a prefix the code completes with an enum or mode name.
std::set<std::string> KeyLiterals(const std::string& code) {
  static const std::vector<std::string> groups = {
      "button.", "result.", "tutorial.",  "help.",  "error.",    "daily.", "trophy.",
      "odysee.", "cloud.",  "loginmenu.", "retry.", "continue.", "quit."};
  auto keyChar = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
  };
  std::set<std::string> keys;
  for (size_t open = code.find('"'); open != std::string::npos; open = code.find('"', open + 1)) {
    // Walks over key characters and accepts the text only if the next character is a quote.
    // "error.upload failed {0}" stops at the space and is rejected. The search then resumes one
    // character on, so that text's closing quote is tried as an opening one and fails at the comma
    // after it.
    size_t close = open + 1;
    while (close < code.size() && keyChar(code[close])) ++close;
    if (close >= code.size() || code[close] != '"') continue;
    const std::string text = code.substr(open + 1, close - open - 1);
    for (const auto& group : groups) {
      if (text.starts_with(group)) keys.insert(text);
    }
    open = close;  // a closing quote opens nothing
  }
  return keys;
}

// Checks the scanner on its own, since the scan of the sources is worth only as much as
// KeyLiterals. The sample holds a full key, two prefixes, a log message with spaces, and texts
// such as "Welcome" and ".desc" that start with no key group.
TEST(LocalizationFiles, KeyLiteralsAreFoundInCode) {
  const std::string code = R"(
    label->text = Text("button.leap.stun");  // "not.a.key"
    auto t = Text("result.desc.win." + mode) + "help." + name + ".desc";
    Log::Error("error.upload failed {0}", x); Show("Welcome"); Show("quit.desc");)";
  const std::set<std::string> expected = {"button.leap.stun", "result.desc.win.", "help.",
                                          "quit.desc"};
  EXPECT_EQ(KeyLiterals(code), expected);
}

TEST(LocalizationFiles, EnglishHoldsEveryKeyTheCodeAsksFor) {
  const auto english = KeysOf(ReadLanguageFiles().front().doc);
  std::set<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(kSourceDir)) {
    const auto ext = entry.path().extension();
    if (ext != ".cpp" && ext != ".h") continue;
    // Merging into a set keeps one copy of a key that several sources use.
    found.merge(KeyLiterals(ReadFile(entry.path())));
  }
  // Guards against an empty pass: if the scan found nothing, the loop below would have nothing to
  // check and the test would succeed. One key known to be in the sources shows that the scan
  // works.
  EXPECT_TRUE(found.contains("button.leap.stun"))
      << "the scan of " << kSourceDir << " found " << found.size() << " keys";
  for (const auto& key : found) {
    if (key.ends_with('.')) {
      // Keys that share a prefix stand together in the sorted set, at or after the prefix itself,
      // so looking at the first one is enough. For "help." with help.centaur and help.wardog
      // present, lower_bound gives help.centaur, which matches. This proves that some key
      // completes the prefix, not that each name the code may append has one.
      auto next = english.lower_bound(key);
      EXPECT_TRUE(next != english.end() && next->starts_with(key)) << "no key starts with " << key;
    } else {
      EXPECT_TRUE(english.contains(key)) << key;
    }
  }
}

TEST(LocalizationFiles, GermanIsCompleteAndOthersCoverMenusButtonsAndResults) {
  const auto files = ReadLanguageFiles();
  const auto english = KeysOf(files.front().doc);
  // The groups "help." and "tutorial." aren't listed, so this test accepts a gap there in a table
  // other than German. EveryTableHoldsEveryKey below is stricter and reports such a gap too.
  const std::vector<std::string> required = {"button.", "result.", "retry.",    "continue.",
                                             "quit.",   "cloud.",  "error.",    "daily.",
                                             "trophy.", "odysee.", "loginmenu."};
  for (const auto& file : files) {
    SCOPED_TRACE(file.language);
    const auto keys = KeysOf(file.doc);
    // A key English lacks is a typo: it would never be shown.
    for (const auto& key : keys) EXPECT_TRUE(english.contains(key)) << key;
    for (const auto& key : english) {
      bool menuKey = false;
      for (const auto& prefix : required) menuKey = menuKey || key.starts_with(prefix);
      if (file.language == "German" || menuKey) {
        EXPECT_TRUE(keys.contains(key)) << key;
      }
    }
  }
}

// No language falls back to English for any text: every table holds every key.
TEST(LocalizationFiles, EveryTableHoldsEveryKey) {
  const auto files = ReadLanguageFiles();
  ASSERT_EQ(files.size(), Localization::Languages().size());
  const auto english = KeysOf(files.front().doc);
  // The loop only compares tables with English, so a key missing from all of them would go
  // unnoticed. These two keys, the last tutorial step and an enemy description, pin the far ends
  // of the English table.
  EXPECT_TRUE(english.contains("tutorial.step.32"));
  EXPECT_TRUE(english.contains("help.obstructor.desc"));
  for (const auto& file : files) {
    SCOPED_TRACE(file.language);
    const auto keys = KeysOf(file.doc);
    for (const auto& key : english) EXPECT_TRUE(keys.contains(key)) << key;
  }
}

TEST(LocalizationFiles, RealTablesLoadAndTranslate) {
  Localization texts;
  // The capture has to exist before LoadDirectory runs, or messages from loading would be missed.
  LogCapture log;
  EXPECT_TRUE(texts.LoadDirectory(kLangDir));
  // The message after << is evaluated only when the check fails, which here means there is at
  // least one line, so front() is never called on an empty list.
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
  struct Case {
    const char* language;
    const char* key;
    const char* expected;
  };
  const Case cases[] = {
      {"English", "button.leap.stun", "Stun Leap"},
      {"English", "odysee.day", "Day"},
      {"German", "button.shield", "Schild"},
      {"German", "tutorial.step.8.1", "Autsch! In einem echten Lauf kostet dich das ein Herz."},
      {"Japanese", "button.yes", "はい"},
      {"ChineseSimplified", "button.hook", "钩索"},
      {"Russian", "result.lose", "Поражение"},
      // The lesson speaks every language (the fallback itself is tested below).
      {"Spanish", "tutorial.step.1",
       "¡Bienvenido, héroe! Las profundidades están llenas de monstruos. "
       "Toca para empezar el entrenamiento."},
      {"Japanese", "help.wardog.desc",
       "すぐ隣にいる者にかみつきます。近づかれる前に溶岩かトゲへ突き落としましょう。"},
  };
  for (const auto& c : cases) {
    // The tables are loaded once and the language is switched per row, so this also shows that
    // changing the language needs no reload.
    texts.SetLanguage(c.language);
    EXPECT_EQ(texts.Get(c.key), c.expected) << c.language << " " << c.key;
  }
}

TEST(Localization, FallsBackToEnglishThenToTheKeyLoggedOnce) {
  TempLangDir dir;
  dir.Write("English", R"({"a": "A en", "b": "B en", "p": "{0} of {1}"})");
  dir.Write("German", R"({"a": "A de"})");
  Localization texts;
  LogCapture log;
  // Five of the seven languages have no file here and loading still succeeds: absence alone is a
  // failure only for English, as WithoutEnglishEveryKeyReadsAsItself shows.
  ASSERT_TRUE(texts.LoadDirectory(dir.Path()));
  texts.SetLanguage("German");
  struct Case {
    const char* key;
    const char* expected;
    bool has;
  };
  const Case cases[] = {
      {"a", "A de", true},
      {"b", "B en", true},
      {"p", "{0} of {1}", true},  // placeholders are the caller's
      {"missing.key", "missing.key", false},
      {"", "", false},
  };
  for (const auto& c : cases) {
    // The lookup is repeated on purpose. With two Get calls and one Has call for "missing.key",
    // the count of 1 below proves that the missing key is logged once, not once per call.
    EXPECT_EQ(texts.Get(c.key), c.expected) << c.key;
    EXPECT_EQ(texts.Get(c.key), c.expected) << c.key;
    EXPECT_EQ(texts.Has(c.key), c.has) << c.key;
  }
  EXPECT_EQ(log.Count("missing.key"), 1u);
  EXPECT_EQ(log.Count("B en"), 0u);
  // Keys lists a table's own entries only: "b" and "p" can be read in German through English but
  // don't appear here.
  EXPECT_EQ(texts.Keys("German"), std::vector<std::string>{"a"});
}

TEST(Localization, MalformedFilesAreLoggedAndTheirGoodEntriesStillServe) {
  TempLangDir dir;
  dir.Write("English", R"({"a": "A en", "b": "B en", "c": "C en", "d": "D en"})");
  // The entry for "a" is complete before the cut, yet the table below expects "A en": a file that
  // doesn't parse is dropped whole. Russian, by contrast, parses, so only its bad entries are
  // dropped and "d" still gives "D ru".
  dir.Write("German", R"({"a": "A de", )");                                    // cut short
  dir.Write("Spanish", R"(["a", "b"])");                                       // not an object
  dir.Write("Russian", R"({"a": 3, "b": "", "c": {"x": "y"}, "d": "D ru"})");  // bad values
  dir.Write("Japanese", "{\"a\": \"\xff\xfe\"}");                              // not UTF-8
  dir.Write("Portuguese", R"({"a": "first", "a": "second"})");                 // twice
  Localization texts;
  LogCapture log;
  // A false result doesn't mean that nothing was loaded. The lookups below run on the same object
  // and still find the good entries.
  EXPECT_FALSE(texts.LoadDirectory(dir.Path()));
  for (const char* file :
       {"German.json", "Spanish.json", "Russian.json", "Japanese.json", "Portuguese.json"}) {
    EXPECT_GE(log.Count(file), 1u) << file;
  }
  EXPECT_EQ(log.Count("ChineseSimplified.json"), 1u);  // only missing: a warning, not a failure
  struct Case {
    const char* language;
    const char* key;
    const char* expected;
  };
  const Case cases[] = {
      {"German", "a", "A en"},   {"Spanish", "a", "A en"},      {"Russian", "a", "A en"},
      {"Russian", "b", "B en"},  {"Russian", "c", "C en"},      {"Russian", "d", "D ru"},
      {"Japanese", "a", "A en"}, {"Portuguese", "a", "second"}, {"ChineseSimplified", "a", "A en"},
  };
  for (const auto& c : cases) {
    texts.SetLanguage(c.language);
    EXPECT_EQ(texts.Get(c.key), c.expected) << c.language << " " << c.key;
  }
}

TEST(Localization, WithoutEnglishEveryKeyReadsAsItself) {
  TempLangDir dir;
  dir.Write("German", R"({"a": "A de"})");
  Localization texts;
  LogCapture log;
  EXPECT_FALSE(texts.LoadDirectory(dir.Path()));
  EXPECT_EQ(log.Count("English.json"), 1u);
  // No language has been selected yet, and the German text isn't used to fill the gap. The
  // fallback goes to English alone, then to the key; "a" reads "A de" only once German is
  // selected.
  EXPECT_EQ(texts.Get("a"), "a");
  texts.SetLanguage("German");
  EXPECT_EQ(texts.Get("a"), "A de");
  EXPECT_EQ(texts.Get("b"), "b");
}

TEST(Localization, UnsupportedLanguageSelectsEnglish) {
  Localization texts;
  for (const char* name : {"French", "english", "", "Chinese"}) {
    // Starting from German makes the result meaningful: had the object already been on English, a
    // call that did nothing would pass as well. The capture is created after this line so that it
    // counts only the message of the second SetLanguage.
    texts.SetLanguage("German");
    LogCapture log;
    texts.SetLanguage(name);
    EXPECT_EQ(texts.CurrentLanguage(), "English") << name;
    EXPECT_EQ(log.Lines().size(), 1u) << name;
  }
  // No directory was loaded in this test, so selecting a language depends on the supported names
  // and not on whether a table exists.
  for (auto name : Localization::Languages()) {
    texts.SetLanguage(name);
    EXPECT_EQ(texts.CurrentLanguage(), name);
  }
  EXPECT_EQ(Localization::Languages().size(), 7u);
  EXPECT_EQ(Localization::Languages()[3], "Portuguese");  // the slider's middle position
}

TEST(Localization, LocaleNamesMapToTheSupportedLanguages) {
  struct Case {
    const char* locale;
    const char* language;
  };
  // The rows fix the matching rules: letter case doesn't matter, "_" and "-" both separate, and a
  // codeset or "@euro" is ignored. Chinese depends on more than the language code: "zh" alone, CN,
  // SG and Hans give ChineseSimplified, while TW, HK and Hant give English. A language's full
  // name, such as "german", isn't a locale and also gives English.
  const Case cases[] = {
      {"de_DE.UTF-8", "German"},
      {"de_AT", "German"},
      {"DE_de", "German"},
      {"de_DE@euro", "German"},
      {"es_MX.UTF-8", "Spanish"},
      {"pt_BR", "Portuguese"},
      {"pt-PT", "Portuguese"},
      {"ru_RU.KOI8-R", "Russian"},
      {"ja_JP.UTF-8", "Japanese"},
      {"zh_CN.UTF-8", "ChineseSimplified"},
      {"zh_SG", "ChineseSimplified"},
      {"zh-Hans-CN", "ChineseSimplified"},
      {"zh", "ChineseSimplified"},
      {"zh_TW.UTF-8", "English"},
      {"zh_HK", "English"},
      {"zh-Hant", "English"},
      {"fr_FR.UTF-8", "English"},
      {"en_US.UTF-8", "English"},
      {"C", "English"},
      {"POSIX", "English"},
      {"", "English"},
      {"german", "English"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Localization::LanguageFromLocale(c.locale), c.language) << c.locale;
  }
}

TEST(Localization, DeviceLanguageReadsTheLocaleVariablesInPosixOrder) {
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* expected;
  };
  // LC_ALL wins over LC_MESSAGES, which wins over LANG, and an empty value counts as unset. In the
  // third row the empty LC_ALL is skipped, so "ru_RU" decides and "ja_JP" is never reached.
  const Case cases[] = {
      {nullptr, nullptr, "ja_JP.UTF-8", "Japanese"},
      {"de_DE.UTF-8", nullptr, "ja_JP.UTF-8", "German"},
      {"", "ru_RU", "ja_JP", "Russian"},
      {"", "", "fr_FR.UTF-8", "English"},
      {nullptr, nullptr, nullptr, "English"},
  };
  for (const auto& c : cases) {
    // All three variables are set or removed for each row, so the locale of the machine running
    // the tests can't affect the result. The guards undo their changes at the end of each pass.
    EnvGuard all("LC_ALL", c.lcAll);
    EnvGuard messages("LC_MESSAGES", c.lcMessages);
    EnvGuard lang("LANG", c.lang);
    EXPECT_EQ(Localization::DeviceLanguage(), c.expected) << c.expected;
  }
}

TEST(Localization, PreferredLanguageKeepsASupportedStoredNameElseEnglish) {
  // Both variables outrank LANG, so they are removed for the whole test; otherwise the device
  // column, which sets only LANG, might have no effect.
  EnvGuard all("LC_ALL", nullptr);
  EnvGuard messages("LC_MESSAGES", nullptr);
  struct Case {
    const char* stored;  // nullptr: never stored
    const char* device;
    const char* expected;
  };
  // The device's language is asked only when no name or an empty one is stored. A stored but
  // unsupported name doesn't fall through to it: "French" on a Japanese device gives English, not
  // Japanese.
  const Case cases[] = {
      {nullptr, "ja_JP.UTF-8", "Japanese"},
      {nullptr, "fr_FR.UTF-8", "English"},
      {"", "de_DE", "German"},
      {"German", "ja_JP", "German"},
      {"ChineseSimplified", "", "ChineseSimplified"},
      {"French", "ja_JP", "English"},
  };
  for (const auto& c : cases) {
    EnvGuard lang("LANG", c.device);
    Preferences prefs;
    if (c.stored) prefs.SetString("language", c.stored);
    EXPECT_EQ(Localization::PreferredLanguage(prefs), c.expected)
        << (c.stored ? c.stored : "(none)") << " / " << c.device;
  }
}

TEST(Localization, TheSharedInstanceReadsTheGamesTables) {
  Localization& texts = Localization::Instance();
  // The instance is shared by the whole process, so its language is saved as a string of its own
  // and put back at the end. The checks between are the non-fatal kind, so a failed one doesn't
  // skip the restoring line.
  const std::string before = texts.CurrentLanguage();
  texts.SetLanguage("German");
  EXPECT_EQ(texts.Get("button.leap.stun"), "Schocksprung");
  texts.SetLanguage("English");
  EXPECT_EQ(texts.Get("button.leap.stun"), "Stun Leap");
  EXPECT_EQ(&texts, &Localization::Instance());
  texts.SetLanguage(before);
}

}  // namespace
}  // namespace sh
