#pragma once
// JSON text written straight into a string, for the day tables' rows: a day of 100,000 entries
// is answered without building a document first.

#include <string>
#include <string_view>

namespace sh::server {

// Appends `text` as a JSON string, quotes included (control characters escaped).
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace sh::server
