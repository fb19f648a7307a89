/*
 * Three factories each fill in a WebRequest for one HTTP method, moving the caller's strings in;
 * headers and timeouts keep the struct's defaults, and so does the method in Get.
 */
#include "platform/web/WebRequest.h"

namespace sh {

WebRequest WebRequest::Get(std::string url) {
  WebRequest r;
  r.url = std::move(url);
  return r;
}

WebRequest WebRequest::Post(std::string url,
                            std::vector<std::pair<std::string, std::string>> form) {
  WebRequest r;
  r.method = Method::PostForm;
  r.url = std::move(url);
  r.form = std::move(form);
  return r;
}

WebRequest WebRequest::Put(std::string url, std::string body) {
  WebRequest r;
  r.method = Method::PutText;
  r.url = std::move(url);
  r.body = std::move(body);
  return r;
}

}  // namespace sh
