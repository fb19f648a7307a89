#pragma once
// The daily challenge's requests and the reading of their answers.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/web/WebRequest.h"
#include "world/DailyServerSettings.h"
#include "world/DailyTime.h"
#include "world/PersistentData.h"

namespace sh {

WebRequest ProbeRequest(const DailyServerSettings& s);
WebRequest TimeRequest(const DailyServerSettings& s);
WebRequest IdRequest(const DailyServerSettings& s);
// The form in the server's field order; `replay` (the run's replay JSON) is sent last when given.
WebRequest UploadRequest(const DailyServerSettings& s, const Score& score,
                         const std::string& userID, const LocalDateTime& day,
                         const std::string& username, const std::string& replay);
WebRequest TableRequest(const DailyServerSettings& s, const LocalDateTime& day);

// Letters and digits only: "Jo Doe!" becomes "JoDoe".
std::string CleanUsername(std::string_view typed);
// The id as issued, every whitespace character removed.
std::string CleanUserId(std::string_view body);

// The day's table from its JSON, in rank order; nullopt when the body is not a table.
std::optional<std::vector<Score>> ParseDailyTable(std::string_view body);

}  // namespace sh
