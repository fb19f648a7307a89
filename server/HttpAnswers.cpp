/*
 * Writes the plain-text and JSON answers the routes share, and reads request bodies under a size
 * limit, answering 413 itself on failure.
 */
#include <algorithm>

#include "server/ServerContext.h"

namespace sh::server {

void Answer(httplib::Response& res, int status, std::string_view line) {
  std::string text;
  // Keeps the answer to one printable line of at most 200 characters, whatever text a reason
  // carries.
  for (char c : line.substr(0, 200)) text.push_back(c >= 0x20 && c < 0x7f ? c : '?');
  res.status = status;
  res.set_content(text + "\n", "text/plain; charset=utf-8");
}

void AnswerJson(httplib::Response& res, const std::string& json) {
  res.status = 200;
  res.set_content(json, "application/json");
}

bool ReadBody(const httplib::ContentReader& reader, size_t limit, std::string& body,
              httplib::Response& res) {
  bool tooLarge = false;
  const bool complete = reader([&](const char* data, size_t length) {
    // Tested before appending, so `body` never exceeds `limit`; exactly `limit` bytes are
    // accepted.
    if (body.size() + length > limit) {
      tooLarge = true;
      return false;
    }
    body.append(data, length);
    return true;
  });
  // The reader also fails when the body is beyond the server-wide limit, before any byte.
  if (tooLarge || !complete) {
    Answer(res, 413, "request body too large or incomplete");
    return false;
  }
  return true;
}

}  // namespace sh::server
