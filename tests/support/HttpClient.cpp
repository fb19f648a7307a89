/*
 * Sends each request with a fresh libcurl handle and blocks until it ends; Get, Post and Put all
 * go through Send. A transport failure leaves the status at 0 and fills `error`, while an HTTP
 * status such as 404 is an ordinary answer with `error` empty. FormEscape and FormBody build the
 * bodies for form posts.
 */
#include "support/HttpClient.h"

#include <curl/curl.h>

#include <mutex>

namespace sh::test {
namespace {

// libcurl may deliver one body in several pieces, hence the append. Returning fewer bytes than
// were given would abort the transfer.
size_t Collect(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

void InitOnce() {
  static std::once_flag once;
  // Global setup must come before the first handle, and call_once keeps threads from racing
  // through it.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

HttpReply HttpClient::Send(const std::string& method, const std::string& path,
                           const std::string& body, const std::vector<std::string>& headers) const {
  InitOnce();
  HttpReply reply;
  CURL* curl = curl_easy_init();
  if (!curl) {
    reply.error = "curl_easy_init failed";
    return reply;
  }
  const std::string url = base_ + path;
  curl_slist* list = nullptr;
  for (const std::string& h : headers) list = curl_slist_append(list, h.c_str());
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  // Keeps libcurl from using signals for timeouts, which do not mix with threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
  if (list) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
  if (method == "POST" || method == "PUT") {
    // libcurl keeps only the pointer, so `body` must live until the transfer ends. The explicit
    // size lets zero bytes through.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  }
  // POSTFIELDS has already made a PUT into a POST with a body; this replaces just the verb. Other
  // methods go out without `body`.
  if (method != "GET" && method != "POST")
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
  const CURLcode rc = curl_easy_perform(curl);
  if (rc == CURLE_OK)
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
  else
    reply.error = curl_easy_strerror(rc);
  // The handle refers to this list during the transfer, so it is freed only afterwards.
  curl_slist_free_all(list);
  curl_easy_cleanup(curl);
  return reply;
}

HttpReply HttpClient::Get(const std::string& path) const { return Send("GET", path, ""); }
HttpReply HttpClient::Post(const std::string& path, const std::string& form) const {
  return Send("POST", path, form);
}
HttpReply HttpClient::Put(const std::string& path, const std::string& body) const {
  return Send("PUT", path, body);
}

std::string FormEscape(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Unsigned, so bytes from 0x80 up give valid table indexes: 0xC3 becomes "%C3". A space becomes
  // "%20", not "+".
  for (unsigned char c : text) {
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' ||
        c == '_' || c == '.' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

std::string FormBody(const std::vector<std::pair<std::string, std::string>>& fields) {
  std::string out;
  for (const auto& [name, value] : fields) {
    if (!out.empty()) out.push_back('&');
    out += FormEscape(name) + "=" + FormEscape(value);
  }
  return out;
}

}  // namespace sh::test
