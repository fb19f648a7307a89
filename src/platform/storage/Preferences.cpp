#include "platform/storage/Preferences.h"

#include <cerrno>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/CorruptCopies.h"
#include "platform/storage/WriteFailures.h"

// File format: one compact JSON object, each value wrapped in a one-key object
// whose key names its type, so an int never comes back as a float or a bool:
//   {"gameMode":{"s":"normal"},"odyseeLevel":{"i":3},"volume":{"f":0.5},"muted":{"b":false}}
// JSON has no infinities or NaN; such floats are written as the strings "inf",
// "-inf" and "nan".

namespace sh {

namespace {
using nlohmann::json;

json FloatToJson(float f) {
  if (std::isnan(f)) return "nan";
  if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
  return f;
}

std::optional<float> FloatFromJson(const json& j) {
  if (j.is_number()) return j.get<float>();
  if (!j.is_string()) return std::nullopt;
  const auto& s = j.get_ref<const std::string&>();
  if (s == "inf") return std::numeric_limits<float>::infinity();
  if (s == "-inf") return -std::numeric_limits<float>::infinity();
  if (s == "nan") return std::numeric_limits<float>::quiet_NaN();
  return std::nullopt;
}

std::optional<Preferences::Value> OneFromJson(const std::string& tag, const json& v) {
  if (tag == "s" && v.is_string()) return Preferences::Value{v.get<std::string>()};
  if (tag == "b" && v.is_boolean()) return Preferences::Value{v.get<bool>()};
  if (tag == "i" && v.is_number_integer()) {
    // Reject what an int cannot hold rather than wrap it.
    if (v.is_number_unsigned()) {
      auto u = v.get<uint64_t>();
      if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
      return Preferences::Value{static_cast<int>(u)};
    }
    auto n = v.get<int64_t>();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
      return std::nullopt;
    return Preferences::Value{static_cast<int>(n)};
  }
  if (tag == "f") {
    if (auto f = FloatFromJson(v)) return Preferences::Value{*f};
  }
  return std::nullopt;
}

json ToJson(const Preferences::Entry& e) {
  json out = json::object();
  if (const auto* s = std::get_if<std::string>(&e.text)) out["s"] = *s;
  if (const auto* i = std::get_if<int>(&e.text)) out["i"] = *i;
  if (e.level) out["f"] = FloatToJson(*e.level);
  if (e.flag) out["b"] = *e.flag;
  return out;
}

// One tagged value, or a float and a bool side by side ({"f":0.5,"b":true}).
std::optional<Preferences::Entry> FromJson(const json& j) {
  if (!j.is_object() || j.empty() || j.size() > 2) return std::nullopt;
  if (j.size() == 2 && !(j.contains("f") && j.contains("b"))) return std::nullopt;
  Preferences::Entry e;
  for (const auto& [tag, v] : j.items()) {
    std::optional<Preferences::Value> value = OneFromJson(tag, v);
    if (!value) return std::nullopt;
    if (auto* s = std::get_if<std::string>(&*value)) e.text = std::move(*s);
    if (auto* i = std::get_if<int>(&*value)) e.text = *i;
    if (auto* f = std::get_if<float>(&*value)) e.level = *f;
    if (auto* b = std::get_if<bool>(&*value)) e.flag = *b;
  }
  return e;
}

// Kept aside for recovery by hand; logged either way.
void KeepAside(const std::filesystem::path& file, bool move) {
  std::string error;
  if (std::optional<std::filesystem::path> aside = KeepCorruptCopy(file, move, &error))
    Log::Error("Preferences file {0} kept as {1}", file.string(), aside->string());
  else
    Log::Error("Preferences file {0} could not be kept aside: {1}", file.string(), error);
}

}  // namespace

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {
  if (!file_.empty()) Load();
}

void Preferences::ReportWrongType(const std::string& key, const char* type) const {
  if (!reported_.insert(key + '/' + type).second) return;
  Log::Warning("Preference {0} holds no {1} value; its default is used", key, type);
}

std::string Preferences::GetString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const auto* v = std::get_if<std::string>(&it->second.text);
  if (!v) ReportWrongType(key, "string");
  return v ? *v : fallback;
}

int Preferences::GetInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const auto* v = std::get_if<int>(&it->second.text);
  if (!v) ReportWrongType(key, "int");
  return v ? *v : fallback;
}

float Preferences::GetFloat(const std::string& key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (!it->second.level) ReportWrongType(key, "float");
  return it->second.level.value_or(fallback);
}

bool Preferences::GetBool(const std::string& key, bool fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (!it->second.flag) ReportWrongType(key, "bool");
  return it->second.flag.value_or(fallback);
}

void Preferences::SetString(const std::string& key, std::string value) {
  ++version_;
  values_[key] = Entry{std::move(value), std::nullopt, std::nullopt};
}
void Preferences::SetInt(const std::string& key, int value) {
  ++version_;
  values_[key] = Entry{value, std::nullopt, std::nullopt};
}
void Preferences::SetFloat(const std::string& key, float value) {
  ++version_;
  Entry& e = values_[key];
  e.text = std::monostate{};
  e.level = value;
}
void Preferences::SetBool(const std::string& key, bool value) {
  ++version_;
  Entry& e = values_[key];
  e.text = std::monostate{};
  e.flag = value;
}

bool Preferences::HasKey(const std::string& key) const { return values_.count(key) > 0; }
void Preferences::DeleteKey(const std::string& key) {
  ++version_;
  values_.erase(key);
}
void Preferences::DeleteAll() {
  ++version_;
  values_.clear();
}

bool Preferences::Save() {
  if (file_.empty()) return true;  // memory only: nothing to write, nothing failed

  json doc = json::object();
  for (const auto& [key, value] : values_)
    if (!lent_.contains(key)) doc[key] = ToJson(value);
  for (const auto& [key, before] : lent_)
    if (before) doc[key] = ToJson(*before);
  // A string that is not valid UTF-8 must not make the whole save fail.
  const std::string text = doc.dump(-1, ' ', false, json::error_handler_t::replace);

  const std::string file = file_.string();
  auto fail = [&](const std::string& reason) {
    Log::Error("Preferences could not be saved to {0}: {1}", file, reason);
    ReportWriteFailure(file_, reason);
    return false;
  };
  // Written, it would be refused at the next start and every setting lost with it.
  if (text.size() > kMaxFileBytes)
    return fail(std::to_string(text.size()) + " bytes, more than the " +
                std::to_string(kMaxFileBytes) + " a preferences file may have");

  const std::filesystem::path dir = file_.parent_path();
  if (!dir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return fail(ec.message());
  }

  std::string error;
  // The preferences hold the player's server id, which signs them in: readable by them alone.
  if (!AtomicWriteFile(file_, text, &error, 0600)) return fail(error);
  return true;
}

void Preferences::Lend(const std::string& key) {
  if (lent_.contains(key)) return;
  auto found = values_.find(key);
  lent_[key] = found == values_.end() ? std::nullopt : std::optional<Entry>(found->second);
}

void Preferences::EndLoans() {
  for (auto& [key, before] : lent_) {
    if (before)
      values_[key] = std::move(*before);
    else
      values_.erase(key);
  }
  lent_.clear();
  ++version_;
}

void Preferences::Load() {
  ++version_;
  if (file_.empty()) return;
  values_.clear();

  const std::string file = file_.string();

  // A file too large to be ours is not read at all: it would be loaded and rewritten at
  // every save.
  std::error_code sizeError;
  const uintmax_t size = std::filesystem::file_size(file_, sizeError);
  if (!sizeError && size > kMaxFileBytes) {
    Log::Error("Preferences file {0} has {1} bytes, more than the {2} it may have; using defaults",
               file, size, kMaxFileBytes);
    KeepAside(file_, true);
    return;
  }

  int err = 0;
  std::optional<std::string> text = ReadWholeFile(file_, err, kMaxFileBytes);
  if (!text && err == ENOENT) return;  // first run

  std::string problem;
  json doc;
  if (!text) {
    Log::Error("Preferences file {0} could not be read: {1}", file, ErrnoText(err));
  } else if (text->find('\0') != std::string::npos) {
    // The parser stops at a NUL and would take a half-overwritten file as whole.
    problem = "contains a NUL byte";
  } else {
    try {
      doc = json::parse(*text);
      if (!doc.is_object()) problem = "not a JSON object";
    } catch (const json::exception& e) {
      problem = e.what();
    }
  }
  if (!problem.empty()) Log::Error("Preferences file {0} is corrupt: {1}", file, problem);

  if (!text || !problem.empty()) {
    // Moved, not deleted, so a player's settings can still be recovered by hand. Only a
    // regular file: a folder in the way is not ours to move, and Save reports it.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file_, ec)) return;
    KeepAside(file_, true);
    return;
  }

  std::vector<std::string> bad;
  for (const auto& [key, entry] : doc.items()) {
    if (auto v = FromJson(entry))
      values_.emplace(key, std::move(*v));
    else
      bad.push_back(key);
  }
  if (bad.empty()) return;

  std::string names;
  for (const auto& key : bad) names += (names.empty() ? "" : ", ") + key;
  Log::Error("Preferences file {0} is corrupt: unreadable values for {1}", file, names);
  // The good values stay in use; a copy keeps the unreadable ones for recovery, as the
  // next Save drops them from the file.
  KeepAside(file_, false);
}

}  // namespace sh
