#include "sim/BoundedJson.h"

namespace sh {

std::optional<nlohmann::json> ParseBoundedJson(std::string_view text, std::string& error) {
  using nlohmann::json;
  bool tooDeep = false;
  // Values below the limit are dropped as they are read, so nothing deep is ever built.
  json::parser_callback_t limit = [&tooDeep](int depth, json::parse_event_t, json&) {
    if (depth < kMaxJsonNesting) return true;
    tooDeep = true;
    return false;
  };
  json doc = json::parse(text.begin(), text.end(), limit, false);
  if (tooDeep) {
    error = "nested deeper than " + std::to_string(kMaxJsonNesting) + " levels";
    return std::nullopt;
  }
  if (doc.is_discarded()) {
    error = "not valid JSON";
    return std::nullopt;
  }
  return doc;
}

}  // namespace sh
