/*
 * Turns the records into compact JSON text and back. Each record has one field list, a generic
 * lambda that hands keys and members to the visitor it is given: Writer builds a JSON object from
 * them, Reader fills the record. Reading passes through Parse, which bounds size and depth, and
 * then ReadTree, which fills a fresh record and moves it to the caller only if no problem was
 * noted. Saved boards differ on the way out, where SavedBoardText writes them without a tree, and
 * on the way in, where FromJsonCarried also finds them inside an enclosing object.
 */
#include "world/PersistentDataJson.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"
#include "world/SavedBoardText.h"

// Each record lists its members once, in declaration order; the same list drives the writer
// and the reader, so the two cannot drift apart.

namespace sh {

namespace {
using Json = nlohmann::ordered_json;

// Deeper than any record nests (a saved board is three levels).
constexpr int kMaxDepth = 16;

// Indexed by the enumerator's value, so the order must follow the enumeration: entry 5 is
// killChain. The saved text holds these names, so after a rename a strict read refuses the old
// name and a tolerant read drops that achievement.
constexpr std::array<std::string_view, 7> kAchievementNames{
    "completeNormal", "completeExpert", "completeDaily", "flyingLeap",
    "doubleBomb",     "killChain",      "lure"};

// --- member lists ---

constexpr auto kGameData = [](auto& v, auto& d) {
  // Here v is a Writer or a Reader, and d is the record, const when writing. The member's C++ type
  // picks the overload of v, so changing a type in the struct also changes what the reader
  // accepts.
  v("playerHealth", d.playerHealth);
  v("depth", d.depth);
  v("maxDepth", d.maxDepth);
  v("chainedKills", d.chainedKills);
  v("killChain", d.killChain);
  v("maxChainedKill", d.maxChainedKill);
  v("canLeapStun", d.canLeapStun);
  v("ID", d.ID);
  v("hasRetried", d.hasRetried);
  v("retryJson", d.retryJson);
  v("odyseeDay", d.odyseeDay);
  v("odyseeHealth", d.odyseeHealth);
  v("odyseeGoal", d.odyseeGoal);
};

constexpr auto kPlayerData = [](auto& v, auto& d) { v("hasShield", d.hasShield); };

constexpr auto kTileData = [](auto& v, auto& d) {
  // Enumerations travel as plain numbers in a tile. The reader checks that they fit 32 bits, not
  // that they match an enumerator.
  v("ID", d.ID);
  v("x", d.x);
  v("y", d.y);
  v("tileType", d.tileType);
  v("isSpikeWall", d.isSpikeWall);
  v("isHookWall", d.isHookWall);
  v("hasSpikesLeft", d.hasSpikesLeft);
  v("hasSpikesRight", d.hasSpikesRight);
  v("hasSpikesBottom", d.hasSpikesBottom);
  v("hasSpikesTop", d.hasSpikesTop);
  v("hasRune", d.hasRune);
  v("runeDir", d.runeDir);
  v("isExit", d.isExit);
  v("isCracked", d.isCracked);
  v("hasUnit", d.hasUnit);
  v("unitType", d.unitType);
  v("unitID", d.unitID);
  v("unitIsStunned", d.unitIsStunned);
  v("stunTimer", d.stunTimer);
  v("bombUnitTimer", d.bombUnitTimer);
  v("bombThrownByX", d.bombThrownByX);
  v("bombThrownByY", d.bombThrownByY);
};

constexpr auto kGameState = [](auto& v, auto& d) {
  // These go through named methods because they need the nested record's field list as an
  // argument. The keys are written even when the members are empty, as null, and a strict read
  // wants the keys present.
  v.NullableObject("gameData", d.gameData, kGameData);
  v.NullableObject("playerData", d.playerData, kPlayerData);
  v.NullableList("tiles", d.tiles, kTileData);
};

constexpr auto kScore = [](auto& v, auto& d) {
  v("result", d.result);
  v("depth", d.depth);
  v("score", d.score);
  v("combinedScore", d.combinedScore);
  v("deathtype", d.deathtype);
  v("playername", d.playername);
};

constexpr auto kHighscores = [](auto& v, auto& d) { v.NullableList("scores", d.scores, kScore); };

// Achievements have a method of their own because they are stored by name, unlike the numeric
// enumerations of a tile.
constexpr auto kUnlocks = [](auto& v, auto& d) { v.Achievements("achievements", d.achievements); };

constexpr auto kSynch = [](auto& v, auto& d) {
  v("leaderBoardType", d.leaderBoardType);
  v("score", d.score);
  v("highscoreData", d.highscoreData);
};

constexpr auto kSaveGame = [](auto& v, auto& d) {
  v("gameMode", d.gameMode);
  v("saveStateJon", d.saveStateJon);
};

constexpr auto kGeneral = [](auto& v, auto& d) {
  v("hasShownTutorialIntroduction", d.hasShownTutorialIntroduction);
  v("hasStartedFirstGame", d.hasStartedFirstGame);
  v("hasStartedFirstWeekly", d.hasStartedFirstWeekly);
  v("hasCompletedFirstGame", d.hasCompletedFirstGame);
  v("winStreakAmount", d.winStreakAmount);
  v("totalGamesPlayed", d.totalGamesPlayed);
  v("totalGamesWon", d.totalGamesWon);
  v("totalGameProgress", d.totalGameProgress);
  v("totalTimeSpendInGame", d.totalTimeSpendInGame);
  v("rateGameCounter", d.rateGameCounter);
  v.List("highscoreSynchData", d.highscoreSynchData, kSynch);
  v.List("saveGames", d.saveGames, kSaveGame);
  v("userID", d.userID);
  v("userName", d.userName);
  v("currentDate", d.currentDate);
  v("currentChallengeID", d.currentChallengeID);
  v("isDailyReplay", d.isDailyReplay);
  v("userELO", d.userELO);
  v("userBestELO", d.userBestELO);
  v("openChallengeIDs", d.openChallengeIDs);
  v("gameState", d.gameState);
};

constexpr auto kDocument = [](auto& v, auto& d) {
  // The members are strings, so the JSON they hold is written escaped inside the outer document.
  v("highscoresData", d.highscoresData);
  v("unlocksData", d.unlocksData);
  v("generalSaveDataData", d.generalSaveDataData);
  v("gameStateData", d.gameStateData);
};

// --- writing ---

// The float's own shortest text, so 0.1f is written 0.1 and not 0.10000000149011612.
Json FloatJson(float f) {
  // The library would dump a non-finite number as null, which Reader refuses for a float; 0 keeps
  // the record readable.
  if (!std::isfinite(f)) return 0.0;
  char buffer[32];
  // One byte is held back because to_chars writes no terminator and strtod needs one.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer - 1, f);
  if (ec != std::errc{}) return static_cast<double>(f);
  *end = '\0';
  return std::strtod(buffer, nullptr);
}

// Visitor that builds one JSON object from a field list. The ordered object keeps keys as they
// were first assigned, so the order of calls in a list is the order in the text. Reader has
// matching overloads and method names; a new kind of member needs both sides.
class Writer {
 public:
  Json out = Json::object();

  void operator()(const char* key, int32_t v) { out[key] = v; }
  void operator()(const char* key, bool v) { out[key] = v; }
  void operator()(const char* key, float v) { out[key] = FloatJson(v); }
  void operator()(const char* key, const std::string& v) { out[key] = v; }
  void operator()(const char* key, const std::optional<std::string>& v) {
    // Both arms are made Json so that the conditional has one type. An absent string becomes null
    // and stays distinct from an empty one.
    out[key] = v ? Json(*v) : Json(nullptr);
  }
  void operator()(const char* key, const std::vector<int32_t>& v) { out[key] = v; }

  // Writes each element as an object through its own field list. An empty list gives [], not null.
  template <class T, class Fields>
  void List(const char* key, const std::vector<T>& list, Fields fields) {
    Json items = Json::array();
    for (const T& item : list) items.push_back(Write(item, fields));
    out[key] = std::move(items);
  }
  // Keeps "no list" apart from "empty list": the first is null, the second [].
  template <class T, class Fields>
  void NullableList(const char* key, const std::optional<std::vector<T>>& list, Fields fields) {
    if (list)
      List(key, *list, fields);
    else
      out[key] = nullptr;
  }
  template <class T, class Fields>
  void NullableObject(const char* key, const std::optional<T>& object, Fields fields) {
    out[key] = object ? Write(*object, fields) : Json(nullptr);
  }
  void Achievements(const char* key, const std::vector<Unlocks::AchievementName>& names) {
    Json items = Json::array();
    for (Unlocks::AchievementName a : names) items.push_back(Name(a));
    out[key] = std::move(items);
  }

  // Every record gets its own Writer, so nested records recurse through here without sharing an
  // output object.
  template <class T, class Fields>
  static Json Write(const T& record, Fields fields) {
    Writer w;
    fields(w, record);
    // The member out is not a local variable, so without the move the whole tree would be copied
    // on return.
    return std::move(w.out);
  }
};

// Indent -1 puts the text on one line without padding. Bytes that are not valid UTF-8 come out as
// U+FFFD, so such a string does not read back byte for byte.
template <class T, class Fields>
std::string Text(const T& record, Fields fields) {
  // Texts from outside (a daily user name) must not make the whole save throw.
  return Writer::Write(record, fields).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// --- reading ---

std::optional<Json> Parse(std::string_view text, std::string& error) {
  // Tested before a tree is built; a text of exactly 4194304 bytes still passes.
  if (text.size() > kMaxJsonBytes) {
    error = "text of " + std::to_string(text.size()) + " bytes is larger than a record can be";
    return std::nullopt;
  }
  // The parser takes a NUL for the end of the text, and would read a half-written file as whole.
  if (text.find('\0') != std::string_view::npos) {
    error = "contains a NUL byte";
    return std::nullopt;
  }
  bool tooDeep = false;
  // Returning false makes the parser drop the value and carry on, not stop. The flag is therefore
  // what turns a too deep text into a failure once the parse is over.
  Json::parser_callback_t limit = [&tooDeep](int depth, Json::parse_event_t, Json&) {
    if (depth <= kMaxDepth) return true;
    tooDeep = true;
    return false;
  };
  try {
    Json j = Json::parse(text.begin(), text.end(), limit);
    if (tooDeep) {
      error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
      return std::nullopt;
    }
    // Valid JSON such as 5 or [] ends here, so Reader can count on having an object.
    if (!j.is_object()) {
      error = "not a JSON object";
      return std::nullopt;
    }
    return j;
  } catch (const Json::exception& e) {
    // Cut off inside the nesting: the depth is the reason worth telling.
    error = tooDeep ? "nested deeper than " + std::to_string(kMaxDepth) + " levels" : e.what();
    return std::nullopt;
  }
}

std::optional<int32_t> ToInt(const Json& j) {
  // True for signed and unsigned integers alike. A number written 3.0 is held as floating point
  // and is refused.
  if (!j.is_number_integer()) return std::nullopt;
  // The parser holds non-negative integers as unsigned. They need their own test:
  // 18446744073709551615 fetched as int64_t would become -1 and pass the range check below. Here
  // 2147483648 is already refused.
  if (j.is_number_unsigned()) {
    auto u = j.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
    return static_cast<int32_t>(u);
  }
  auto n = j.get<int64_t>();
  if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  return static_cast<int32_t>(n);
}

// Reads the members of one object. Every member read must have its type; the first problem is
// kept, naming the member's path, and every later read does nothing. Strict reading also wants
// every member there; tolerant reading (a record of another version) leaves a missing member at
// its default and skips an achievement it does not know, with a warning.
class Reader {
 public:
  // Keeps references to the object and the error text, so both must outlive the reader. Readers
  // for nested objects get the same error text, and so a failure deep inside also stops the outer
  // ones.
  Reader(const Json& object, std::string path, std::string& error, Reading reading)
      : object_(object), path_(std::move(path)), error_(error), reading_(reading) {}

  void operator()(const char* key, int32_t& v) {
    if (const Json* j = Member(key)) {
      if (auto n = ToInt(*j))
        v = *n;
      else
        Fail(key, "must be a 32-bit integer");
    }
  }
  void operator()(const char* key, bool& v) {
    if (const Json* j = Member(key)) {
      if (j->is_boolean())
        v = j->get<bool>();
      else
        Fail(key, "must be true or false");
    }
  }
  void operator()(const char* key, float& v) {
    if (const Json* j = Member(key)) {
      // Anything but a number becomes NaN, so a single test refuses it. The range is compared as
      // double before the cast, since converting a value outside float's range is undefined: 1e39
      // is refused, 3e38 is kept.
      double d = j->is_number() ? j->get<double>() : std::nan("");
      if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max())
        v = static_cast<float>(d);
      else
        Fail(key, "must be a finite number");
    }
  }
  void operator()(const char* key, std::string& v) {
    if (const Json* j = Member(key)) {
      if (j->is_string())
        v = j->get<std::string>();
      else
        Fail(key, "must be a string");
    }
  }
  void operator()(const char* key, std::optional<std::string>& v) {
    if (const Json* j = Member(key)) {
      // An explicit null clears the value, while a missing member in a tolerant read leaves it as
      // it was.
      if (j->is_null())
        v.reset();
      else if (j->is_string())
        v = j->get<std::string>();
      else
        Fail(key, "must be a string or null");
    }
  }
  void operator()(const char* key, std::vector<int32_t>& v) {
    const Json* items = Items(key);
    // Elements are appended, which relies on the vector being empty at the start, as it is in the
    // fresh record from ReadTree. Ok() ends the loop at the first bad element.
    for (size_t i = 0; items && i < items->size() && Ok(); ++i) {
      if (auto n = ToInt((*items)[i]))
        v.push_back(*n);
      else
        Fail(key, i, "must be a 32-bit integer");
    }
  }

  template <class T, class Fields>
  void List(const char* key, std::vector<T>& list, Fields fields) {
    const Json* items = Items(key);
    for (size_t i = 0; items && i < items->size() && Ok(); ++i) {
      const Json& item = (*items)[i];
      // The index becomes part of the nested path, so a bad x in the fourth tile is reported as
      // member "tiles[3].x".
      const std::string path = Path(key) + "[" + std::to_string(i) + "]";
      if (!item.is_object()) {
        Fail(key, i, "must be an object");
        return;
      }
      Reader sub(item, path, error_, reading_);
      // The element is added first and filled in place, so members it lacks keep the struct's
      // defaults. One that fails stays in the list, but ReadTree then discards the whole record.
      fields(sub, list.emplace_back());
    }
  }
  template <class T, class Fields>
  void NullableList(const char* key, std::optional<std::vector<T>>& list, Fields fields) {
    const Json* j = Member(key);
    if (!j) return;
    if (j->is_null()) {
      list.reset();
      return;
    }
    // Null has been dealt with above because List takes only an array. List looks the key up again
    // and reports a wrong type itself.
    List(key, list.emplace(), fields);
  }
  template <class T, class Fields>
  void NullableObject(const char* key, std::optional<T>& object, Fields fields) {
    const Json* j = Member(key);
    if (!j) return;
    if (j->is_null()) {
      object.reset();
    } else if (j->is_object()) {
      Reader sub(*j, Path(key), error_, reading_);
      fields(sub, object.emplace());
    } else {
      Fail(key, "must be an object or null");
    }
  }
  void Achievements(const char* key, std::vector<Unlocks::AchievementName>& names) {
    const Json* items = Items(key);
    for (size_t i = 0; items && i < items->size() && Ok(); ++i) {
      const Json& item = (*items)[i];
      std::optional<Unlocks::AchievementName> name;
      if (item.is_string()) name = AchievementFromName(item.get_ref<const std::string&>());
      // Only an unknown string is skipped, and only in a tolerant read. An item that is not a
      // string, such as 5, fails in both modes.
      if (!name && item.is_string() && reading_ == Reading::tolerant) {
        Log::Warning("Persistent record: unknown achievement \"{0}\" skipped",
                     item.get_ref<const std::string&>());
      } else if (!name) {
        Fail(key, i, "is not an achievement name");
      } else if (std::find(names.begin(), names.end(), *name) == names.end()) {
        names.push_back(*name);  // a name listed twice is kept once
      }
    }
  }

 private:
  // The error text doubles as the state: once it is non-empty, reading has failed. It must
  // therefore be empty when the outermost reader starts.
  bool Ok() const { return error_.empty(); }
  std::string Path(const char* key) const { return path_.empty() ? key : path_ + "." + key; }
  void Fail(const char* key, const std::string& what) {
    if (Ok()) error_ = "member \"" + Path(key) + "\" " + what;
  }
  void Fail(const char* key, size_t index, const std::string& what) {
    if (Ok()) error_ = "\"" + Path(key) + "[" + std::to_string(index) + "]\" " + what;
  }
  // Null means there is nothing to read, either because of a failure or because a tolerant read
  // met a missing member; callers just return. The pointer leads into the parsed document and
  // lives no longer than it.
  const Json* Member(const char* key) {
    if (!Ok()) return nullptr;
    auto it = object_.find(key);
    if (it != object_.end()) return &*it;
    if (reading_ == Reading::strict) Fail(key, "is missing");
    return nullptr;
  }
  // A null value counts as a wrong type here, so plain lists refuse it.
  const Json* Items(const char* key) {
    const Json* j = Member(key);
    if (!j) return nullptr;
    if (j->is_array()) return j;
    Fail(key, "must be an array");
    return nullptr;
  }

  const Json& object_;
  std::string path_;
  std::string& error_;
  Reading reading_;
};

// `out` changes only when the whole document is good.
template <class T, class Fields>
bool ReadTree(const Json& doc, T& out, std::string& error, Reading reading, Fields fields) {
  // The caller's error may still hold an old message. Handed to the Reader directly, it would make
  // Ok() false from the start and nothing would be read.
  std::string problem;
  // A new record supplies the defaults for missing members, so no old value of out slips into the
  // result.
  T record;
  Reader r(doc, "", problem, reading);
  fields(r, record);
  if (!problem.empty()) {
    error = problem;
    return false;
  }
  out = std::move(record);
  return true;
}

template <class T, class Fields>
bool Read(std::string_view text, T& out, std::string& error, Reading reading, Fields fields) {
  std::optional<Json> doc = Parse(text, error);
  // When Parse fails it has already set error, and ReadTree is not run.
  return doc && ReadTree(*doc, out, error, reading, fields);
}
}  // namespace

std::string_view Name(Unlocks::AchievementName name) {
  // A negative value turns into a huge size_t, so one comparison covers both ends of the range.
  // Outside the table the result is an empty view.
  auto i = static_cast<size_t>(name);
  return i < kAchievementNames.size() ? kAchievementNames[i] : std::string_view{};
}

std::optional<Unlocks::AchievementName> AchievementFromName(std::string_view name) {
  // The match is exact, including case: "KillChain" finds nothing. The index becomes the
  // enumerator, which again rests on the table's order.
  for (size_t i = 0; i < kAchievementNames.size(); ++i)
    if (kAchievementNames[i] == name) return static_cast<Unlocks::AchievementName>(i);
  return std::nullopt;
}

// Reading a board still goes through kGameState, so the text written here has to fit that list,
// names and types alike.
std::string ToJson(const GameState& record) { return SavedBoardText(record); }
// The generic writer, kept as the reference the direct one must match.
std::string ToJsonByTree(const GameState& record) { return Text(record, kGameState); }
std::string ToJson(const Highscores& record) { return Text(record, kHighscores); }
std::string ToJson(const Unlocks& record) { return Text(record, kUnlocks); }
std::string ToJson(const GeneralSaveData& record) { return Text(record, kGeneral); }
std::string ToJson(const PersistentData& record) { return Text(record, kDocument); }

bool FromJson(std::string_view text, GameState& out, std::string& error, Reading reading) {
  return Read(text, out, error, reading, kGameState);
}
// Tries the places a board can be in: without the member the whole object is the board, null is
// refused, an object is read from the tree already built, and a string is parsed as a further
// text. out and board change only on success, but carried is set on failure too, so it can be used
// to explain the error.
bool FromJsonCarried(std::string_view text, const char* member, GameState& out, std::string& board,
                     Carried& carried, std::string& error) {
  carried = Carried::bare;
  std::optional<Json> doc = Parse(text, error);
  if (!doc) return false;
  auto it = doc->find(member);
  if (it == doc->end()) {
    // An object that is neither a board nor a carrier also comes this way, and fails with an error
    // such as member "gameData" is missing.
    if (!ReadTree(*doc, out, error, Reading::strict, kGameState)) return false;
    board.assign(text);
    return true;
  }
  carried = Carried::member;
  if (it->is_null()) {
    carried = Carried::null;
    error = std::string("member \"") + member + "\" is null";
    return false;
  }
  if (it->is_object()) {
    if (!ReadTree(*it, out, error, Reading::strict, kGameState)) return false;
    // An object has no separate text to hand over, so it is dumped from the tree in compact form.
    // Extra members that the reader ignored remain in it.
    board = it->dump(-1, ' ', false, Json::error_handler_t::replace);
    return true;
  }
  if (!it->is_string()) {
    error = std::string("member \"") + member + "\" must be a saved board, as an object or a text";
    return false;
  }
  // A board carried as a text is a document of its own.
  std::string inner = std::move(it->get_ref<std::string&>());
  // The string has been moved out, so the outer tree can be freed before the second parse and the
  // two are not held at once. The iterator must not be used after this.
  doc.reset();
  // Strict by default, like the other branches. This overload expects a bare board, so a member
  // inside the inner text is not followed again.
  if (!FromJson(inner, out, error)) return false;
  board = std::move(inner);
  return true;
}

bool FromJson(std::string_view text, Highscores& out, std::string& error, Reading reading) {
  return Read(text, out, error, reading, kHighscores);
}
bool FromJson(std::string_view text, Unlocks& out, std::string& error, Reading reading) {
  return Read(text, out, error, reading, kUnlocks);
}
bool FromJson(std::string_view text, GeneralSaveData& out, std::string& error, Reading reading) {
  return Read(text, out, error, reading, kGeneral);
}
// Success means only that the members read are strings or null. The JSON inside each is still
// unparsed and needs the overload for its own record.
bool FromJson(std::string_view text, PersistentData& out, std::string& error, Reading reading) {
  return Read(text, out, error, reading, kDocument);
}

}  // namespace sh
