#pragma once
// A small libcurl client for the tests that talk to a real server on loopback.

#include <string>
#include <utility>
#include <vector>

namespace sh::test {

struct HttpReply {
  long status = 0;  // 0 when no answer came
  std::string body;
  std::string error;
};

class HttpClient {
 public:
  explicit HttpClient(std::string base) : base_(std::move(base)) {}
  HttpReply Get(const std::string& path) const;
  HttpReply Post(const std::string& path, const std::string& form) const;
  HttpReply Put(const std::string& path, const std::string& body) const;
  HttpReply Send(const std::string& method, const std::string& path, const std::string& body,
                 const std::vector<std::string>& headers = {}) const;

 private:
  std::string base_;
};

// Percent-encodes a form value the way the game's web requests do.
std::string FormEscape(const std::string& text);
// "a=1&b=2" from name/value pairs, values escaped.
std::string FormBody(const std::vector<std::pair<std::string, std::string>>& fields);

}  // namespace sh::test
