/*
 * Turns the cloud envelope into JSON and back, and checks the record carried inside it. The record
 * travels as a text within the envelope, and its members are JSON texts in turn, so reading goes
 * through three layers. FromJson checks the outer layer alone; RecordProgress opens the inner two
 * and gives the progress counter. Failures come back as a false or empty result with a message,
 * not as exceptions from the parser.
 */
#include "services/CloudSaveState.h"

#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>

#include "world/PersistentDataJson.h"

namespace sh {

namespace {
using Json = nlohmann::ordered_json;

// An absent or empty member counts as readable and leaves `read` untouched, so the caller's
// defaults stand. On failure the member's name is put before the parser's message.
template <class T>
bool MemberReads(const std::optional<std::string>& text, const char* name, std::string& error,
                 T* read = nullptr) {
  if (!text || text->empty()) return true;
  T record;
  if (FromJson(*text, record, error)) {
    if (read) *read = std::move(record);
    return true;
  }
  error = std::string(name) + ": " + error;
  return false;
}
}  // namespace

std::string ToJson(const CloudSaveState& state) {
  Json j;
  j["date"] = state.date;
  j["progress"] = state.progress;
  // An unset version is written as an explicit null, which FromJson accepts just like a missing
  // key.
  j["version"] = state.version ? Json(*state.version) : Json(nullptr);
  j["persistenDataJSON"] = state.persistenDataJSON;
  return j.dump();
}

bool FromJson(std::string_view text, CloudSaveState& out, std::string& error) {
  if (text.size() > kMaxCloudRecordBytes) {
    error = "the record is " + std::to_string(text.size()) + " bytes, more than " +
            std::to_string(kMaxCloudRecordBytes);
    return false;
  }
  // With exceptions turned off, bad input gives a discarded value, which the next test catches.
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = "not a JSON object";
    return false;
  }
  auto date = j.find("date");
  auto progress = j.find("progress");
  auto version = j.find("version");
  auto record = j.find("persistenDataJSON");
  if (date == j.end() || !date->is_string()) {
    error = "\"date\" is not a text";
    return false;
  }
  // Read as unsigned, the largest 64-bit numbers would pass as small negative ones.
  if (progress == j.end() || !progress->is_number_integer() ||
      (progress->is_number_unsigned() &&
       progress->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())) ||
      progress->get<int64_t>() < std::numeric_limits<int>::min() ||
      progress->get<int64_t>() > std::numeric_limits<int>::max()) {
    error = "\"progress\" is not a whole number";
    return false;
  }
  if (version != j.end() && !version->is_null() && !version->is_string()) {
    error = "\"version\" is neither null nor a text";
    return false;
  }
  if (record == j.end() || !record->is_string()) {
    error = "\"persistenDataJSON\" is not a text";
    return false;
  }
  CloudSaveState state;
  state.date = date->get<std::string>();
  // The checks above make this cast lossless: 2147483647 passes, while 2147483648 and 1.0 have
  // already been refused.
  state.progress = static_cast<int>(progress->get<int64_t>());
  if (version != j.end() && version->is_string()) state.version = version->get<std::string>();
  state.persistenDataJSON = record->get<std::string>();
  // Assigned last, so a failed read leaves the caller's `out` as it was.
  out = std::move(state);
  return true;
}

// Three of the members are parsed just to prove they can be read; only the general data is kept.
// The chain stops at the first failure, so `error` names that member.
std::optional<int> RecordProgress(std::string_view text, std::string& error) {
  PersistentData doc;
  if (!FromJson(text, doc, error)) return std::nullopt;
  GeneralSaveData general;
  if (!MemberReads<Highscores>(doc.highscoresData, "highscoresData", error) ||
      !MemberReads<Unlocks>(doc.unlocksData, "unlocksData", error) ||
      !MemberReads<GeneralSaveData>(doc.generalSaveDataData, "generalSaveDataData", error,
                                    &general) ||
      !MemberReads<GameState>(doc.gameStateData, "gameStateData", error))
    return std::nullopt;
  return general.totalGameProgress;
}

bool IsReadableRecord(std::string_view text, std::string& error) {
  return RecordProgress(text, error).has_value();
}

std::string CloudDateNow() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The format yields 19 characters and a terminator, which fits.
  char text[32];
  std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &local);
  return text;
}

}  // namespace sh
