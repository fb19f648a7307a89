#pragma once
// URL-encoded forms and query strings ("a=1&b=x%20y"), read strictly: a field named twice, a
// broken escape or too many fields is an error, never a guess.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace sh::server {

using FormFields = std::map<std::string, std::string, std::less<>>;

inline constexpr size_t kMaxFormFields = 32;

std::optional<FormFields> ParseForm(std::string_view text, std::string& error);
// "%41+b" -> "A b"; nullopt on a broken escape.
std::optional<std::string> DecodeFormText(std::string_view text);
// The part of a request target after '?', or empty.
std::string_view QueryOf(std::string_view target);

}  // namespace sh::server
