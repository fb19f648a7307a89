/*
 * Joins shared pieces into one text without copying them and finds the piece at an offset; pieces_
 * and ends_ grow together, so one index serves both.
 */
#include "server/SharedText.h"

#include <algorithm>

namespace sh::server {

void SharedText::Append(Piece piece) {
  if (!piece || piece->empty()) return;
  ends_.push_back(size() + piece->size());
  pieces_.push_back(std::move(piece));
}

std::string_view SharedText::From(size_t offset) const {
  // With ends 3 and 8, offset 3 belongs to the second piece: upper_bound skips the end equal to
  // it.
  const auto end = std::upper_bound(ends_.begin(), ends_.end(), offset);
  if (end == ends_.end()) return {};
  const size_t i = static_cast<size_t>(end - ends_.begin());
  const size_t start = *end - pieces_[i]->size();
  return std::string_view(*pieces_[i]).substr(offset - start);
}

std::string SharedText::Flat() const {
  std::string out;
  out.reserve(size());
  for (const Piece& piece : pieces_) out += *piece;
  return out;
}

}  // namespace sh::server
