// Fuzzes the score server's reading of upload forms and query strings.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "server/CivilDate.h"
#include "server/DailyUpload.h"
#include "server/FormParser.h"
#include "world/Score.h"

namespace {

// Compares ASCII ranges directly, so the result does not depend on the locale. Empty text passes.
bool IsAlphanumeric(const std::string& text) {
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace sh::server;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  // When QueryOf yields nothing, the whole input is read as a form body, so one target covers both
  // query strings and posted forms.
  const auto form = ParseForm(QueryOf(text).empty() ? text : QueryOf(text), error);
  if (!form) {
    if (error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
  }
  if (form->size() > kMaxFormFields) __builtin_trap();
  for (const auto& [name, value] : *form)
    if (name.empty()) __builtin_trap();
  // 7 March 2024: the fuzzer's dates are judged against a fixed server day.
  const auto now = std::chrono::sys_days{std::chrono::year{2024} / 3 / 7};
  std::string reason;
  if (auto entry = ValidateDailyUpload(*form, now, reason)) {
    // The entry's total must equal the one recomputed from its own result, depth and score.
    if (entry->combinedScore != sh::GetCombinedScore(entry->result, entry->depth, entry->score))
      __builtin_trap();
    if (entry->username.size() > kMaxUsernameLength || !IsAlphanumeric(entry->username))
      __builtin_trap();
    const auto date = ParseDashedDate(entry->date);
    // The date must parse and print back to the same characters, so an accepted entry carries a
    // date in one spelling only.
    if (!date || DashedDate(*date) != entry->date) __builtin_trap();
  } else if (reason.empty()) {
    __builtin_trap();
  }
  return 0;
}
