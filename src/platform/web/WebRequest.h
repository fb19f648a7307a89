#pragma once
// One web request and its answer, as plain data. Sent through WebClient.

#include <string>
#include <utility>
#include <vector>

namespace sh {

struct WebRequest {
  enum class Method { Get, PostForm, PutText };

  Method method = Method::Get;
  std::string url;
  // PostForm: sent URL-encoded ("a=1&b=x%20y") in this order.
  std::vector<std::pair<std::string, std::string>> form;
  // PutText: sent as is, as UTF-8 text.
  std::string body;
  // Extra request headers, "Name" and "value".
  std::vector<std::pair<std::string, std::string>> headers;
  double connectTimeoutSeconds = 5.0;
  double totalTimeoutSeconds = 10.0;

  static WebRequest Get(std::string url);
  static WebRequest Post(std::string url, std::vector<std::pair<std::string, std::string>> form);
  static WebRequest Put(std::string url, std::string body);
};

struct WebResponse {
  // No answer at all: refused, unreachable, timed out, cancelled, or a malformed address.
  bool networkError = false;
  // An answer with an HTTP status of 400 or more.
  bool httpError = false;
  long status = 0;
  std::string error;        // why it failed, for logs; empty on success
  std::string contentType;  // as the server sent it, e.g. "image/png"
  // The body as received: text as is, images as their encoded bytes (PNG, JPEG) for the
  // sprite loader to decode.
  std::string body;

  bool Failed() const { return networkError || httpError; }
};

}  // namespace sh
