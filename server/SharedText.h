#pragma once
// A text made of pieces shared with others: a whole day's answer is the rows of its blocks, each
// block's text kept by the day's table and used by every answer until the block changes.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sh::server {

class SharedText {
 public:
  using Piece = std::shared_ptr<const std::string>;

  void Append(Piece piece);
  void Append(std::string text) { Append(std::make_shared<const std::string>(std::move(text))); }
  size_t size() const { return ends_.empty() ? 0 : ends_.back(); }
  // The bytes from `offset` to the end of the piece it falls in (empty at or past the end).
  std::string_view From(size_t offset) const;
  std::string Flat() const;

 private:
  std::vector<Piece> pieces_;
  std::vector<size_t> ends_;  // each piece's end, counted from the start of the text
};

}  // namespace sh::server
