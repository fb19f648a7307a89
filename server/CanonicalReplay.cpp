/*
 * Rebuilds an uploaded replay from the members listed here, so others are dropped; values are
 * checked for type, not for meaning. Keep copies them one by one from the parsed document into an
 * ordered_json, which writes members in the order they were added. The first member that fails
 * ends the work with nullopt.
 */
#include "server/CanonicalReplay.h"

#include <array>
#include <nlohmann/json.hpp>

namespace sh::server {
namespace {

using nlohmann::ordered_json;

// Copies `key` from `from` when it is there and of the kind `is` accepts.
template <class Is>
bool Keep(const nlohmann::json& from, ordered_json& to, const char* key, Is is, bool required,
          std::string& reason) {
  const auto found = from.find(key);
  if (found == from.end()) {
    if (required) reason = std::string("replay: \"") + key + "\" is missing";
    // An absent optional member is a success that writes nothing: the output gets no null or
    // default for it.
    return !required;
  }
  if (!is(*found)) {
    reason = std::string("replay: \"") + key + "\" has the wrong type";
    return false;
  }
  to[key] = *found;
  return true;
}

}  // namespace

std::optional<std::string> CanonicalReplay(std::string_view text, std::string& reason) {
  // The false turns parse exceptions off: malformed text comes back as a discarded value.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    reason = "replay: not a JSON object";
    return std::nullopt;
  }
  // A number written as 2.0 is a float to the parser and is refused.
  const auto integer = [](const nlohmann::json& j) { return j.is_number_integer(); };
  const auto string = [](const nlohmann::json& j) { return j.is_string(); };
  const auto startText = [](const nlohmann::json& j) { return j.is_string() || j.is_null(); };
  ordered_json out = ordered_json::object();
  // The order of these calls is the order of the stored text:
  // {"mode":"daily","z":1,"engineSeed":7,"version":2,"actions":[]} becomes
  // {"version":2,"mode":"daily","engineSeed":7,"actions":[]}.
  if (!Keep(doc, out, "version", integer, true, reason) ||
      !Keep(doc, out, "mode", string, true, reason) ||
      !Keep(doc, out, "date", string, false, reason) ||
      !Keep(doc, out, "day", integer, false, reason) ||
      !Keep(doc, out, "depth", integer, false, reason) ||
      !Keep(doc, out, "engineSeed", integer, true, reason) ||
      !Keep(doc, out, "start", startText, false, reason))
    return std::nullopt;
  const auto actions = doc.find("actions");
  if (actions == doc.end() || !actions->is_array()) {
    reason = "replay: \"actions\" must be an array";
    return std::nullopt;
  }
  ordered_json steps = ordered_json::array();
  // One bad action refuses the whole replay; an empty array passes.
  for (const nlohmann::json& a : *actions) {
    ordered_json step = ordered_json::object();
    if (!a.is_object() || !Keep(a, step, "action", string, true, reason) ||
        !Keep(a, step, "x", integer, false, reason) ||
        !Keep(a, step, "y", integer, false, reason) ||
        !Keep(a, step, "engineSeed", integer, false, reason))
      return std::nullopt;
    steps.push_back(std::move(step));
  }
  out["actions"] = std::move(steps);
  return out.dump();
}

}  // namespace sh::server
