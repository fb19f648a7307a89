/*
 * Reads result columns, which are held as text, and throws StorageError instead of returning a
 * default when a column is absent, NULL or not a number.
 */
#include "server/SqlConnection.h"

#include <charconv>

#include "server/Storage.h"

namespace sh::server {

int64_t SqlRow::Int(size_t i) const {
  const std::string text = Text(i);
  int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // "12a" stops before its end and an empty text sets ec, so both throw.
  if (ec != std::errc() || end != text.data() + text.size())
    throw StorageError("column " + std::to_string(i) + " is not a number: " + text);
  return value;
}

std::string SqlRow::Text(size_t i) const {
  if (i >= columns.size() || !columns[i])
    throw StorageError("column " + std::to_string(i) + " missing");
  return *columns[i];
}

}  // namespace sh::server
