/*
 * Splits URL-encoded text into named fields, for upload bodies and query strings alike. ParseForm
 * cuts the text at '&' and '=' first and decodes each piece with DecodeFormText afterwards, so an
 * encoded "%26" or "%3D" stays part of a value. The first error ends the parse and no fields are
 * returned.
 */
#include "server/FormParser.h"

namespace sh::server {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::string> DecodeFormText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out.push_back(' ');
    } else if (c == '%') {
      // An escape cut short by the end of the text counts as broken, like one with a non-hex
      // digit.
      const int high = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
      const int low = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
      if (high < 0 || low < 0) return std::nullopt;
      out.push_back(static_cast<char>(high * 16 + low));
      i += 2;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::optional<FormFields> ParseForm(std::string_view text, std::string& error) {
  FormFields fields;
  size_t start = 0;
  // At the last pair `end` is the text's size, so `start` passes it and the loop ends. Empty text
  // gives an empty form, not an error.
  while (start <= text.size()) {
    size_t end = text.find('&', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view pair = text.substr(start, end - start);
    start = end + 1;
    if (pair.empty()) continue;  // "a=1&&b=2" and a trailing '&' are harmless
    const size_t equals = pair.find('=');
    // Without '=' the whole pair is the name and the value is empty.
    const auto name = DecodeFormText(pair.substr(0, equals));
    const auto value = DecodeFormText(equals == std::string_view::npos ? std::string_view{}
                                                                       : pair.substr(equals + 1));
    if (!name || !value) {
      error = "broken %-escape in the form";
      return std::nullopt;
    }
    if (name->empty()) {
      error = "a form field has no name";
      return std::nullopt;
    }
    // Tested before the insert, so the map never grows beyond the limit.
    if (fields.size() == kMaxFormFields) {
      error = "too many form fields";
      return std::nullopt;
    }
    if (!fields.emplace(*name, *value).second) {
      error = "form field '" + *name + "' given twice";
      return std::nullopt;
    }
  }
  return fields;
}

std::string_view QueryOf(std::string_view target) {
  const size_t mark = target.find('?');
  return mark == std::string_view::npos ? std::string_view{} : target.substr(mark + 1);
}

}  // namespace sh::server
