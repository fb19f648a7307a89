/*
 * Turns a decoded form into an entry for storage, stopping at the first check that fails and
 * leaving its reason for the answer. The set of fields is checked first, then each value, and last
 * the date and name are rewritten into the form that is stored. Nothing here touches storage: the
 * caller looks up the user, and the entry's number and check outcome are filled in later.
 */
#include "server/DailyUpload.h"

#include <algorithm>

#include "server/CivilDate.h"
#include "server/DisplayName.h"
#include "world/DailyProtocol.h"
#include "world/Score.h"

namespace sh::server {
namespace {

constexpr std::array<std::string_view, 8> kFields{
    "userID", "result", "depth", "score", "combinedScore", "deathtype", "date", "username"};

// The whole field as a number in [low, high], digits only (no sign, no spaces).
std::optional<int> Number(const FormFields& form, std::string_view name, int low, int high,
                          std::string& reason) {
  // Needs the field to be present: the lookup is dereferenced unchecked, which the loop over
  // kFields at the start of ValidateDailyUpload allows.
  const auto& text = form.find(name)->second;
  // Nine digits at most, so the value fits an int before the range is looked at.
  const auto value = ParseSmallNumber(text, 9);
  if (!value || *value < low || *value > high) {
    reason = std::string(name) + " must be a whole number from " + std::to_string(low) + " to " +
             std::to_string(high);
    return std::nullopt;
  }
  return value;
}

bool IsUserId(std::string_view id) {
  return id.size() == 32 && std::all_of(id.begin(), id.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

}  // namespace

std::optional<DailyEntry> ValidateDailyUpload(const FormFields& form,
                                              std::chrono::system_clock::time_point now,
                                              std::string& reason) {
  for (std::string_view name : kFields) {
    if (!form.contains(name)) {
      reason = "missing field " + std::string(name);
      return std::nullopt;
    }
  }
  // A replay is let through here although the upload route takes it out of the form beforehand.
  for (const auto& [name, value] : form) {
    if (name != "replay" && std::find(kFields.begin(), kFields.end(), name) == kFields.end()) {
      reason = "unknown field " + name;
      return std::nullopt;
    }
  }
  DailyEntry entry;
  entry.userId = form.find("userID")->second;
  if (!IsUserId(entry.userId)) {
    reason = "userID is not an id this server issues";
    return std::nullopt;
  }
  const auto result = Number(form, "result", 1, 2, reason);
  if (!result) return std::nullopt;
  const auto depth = Number(form, "depth", 1, 10, reason);
  if (!depth) return std::nullopt;
  const auto score = Number(form, "score", 0, 10000, reason);
  if (!score) return std::nullopt;
  const std::string& combinedText = form.find("combinedScore")->second;
  const int64_t combined = GetCombinedScore(*result, *depth, *score);
  // Compared as text, so the field must be written exactly as to_string writes it: a leading zero
  // or a plus sign is refused even when the number is right.
  if (combinedText != std::to_string(combined)) {
    reason = "combinedScore does not match result, depth and score";
    return std::nullopt;
  }
  const std::string& deathtype = form.find("deathtype")->second;
  if (std::find(kDeathTypes.begin(), kDeathTypes.end(), deathtype) == kDeathTypes.end()) {
    reason = "deathtype must be lava, spike, bomb, melee or ranged";
    return std::nullopt;
  }
  const auto date = ParseDashedDate(form.find("date")->second);
  if (!date) {
    reason = "date must be a real day written Y-M-D";
    return std::nullopt;
  }
  // Positive when the upload's date is ahead of the server's. With the server at 2024-3-7, the
  // days 2024-3-6 to 2024-3-8 pass, which leaves room for players whose local date differs from
  // UTC.
  const int offset = DaysBetween(UtcDate(now), *date);
  if (offset < -1 || offset > 1) {
    reason = "date is more than a day away from the server's date";
    return std::nullopt;
  }
  const std::string& typed = form.find("username")->second;
  // Judged on the name as sent; the length limit below applies to the cleaned one.
  if (HidesWhatItIs(typed)) {
    reason = "username holds control, direction or invisible characters";
    return std::nullopt;
  }
  std::string username = sh::CleanUsername(typed);
  if (username.size() > kMaxUsernameLength) {
    reason = "username is longer than 32 characters";
    return std::nullopt;
  }
  // Written anew, so 2024-03-07 and 2024-3-7 both land on the day 2024-3-7, the spelling the
  // display route looks up.
  entry.date = DashedDate(*date);
  entry.result = *result;
  entry.depth = *depth;
  entry.score = *score;
  entry.combinedScore = combined;
  entry.deathtype = deathtype;
  entry.username = std::move(username);
  return entry;
}

}  // namespace sh::server
