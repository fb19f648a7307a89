/*
 * Builds request values without sending them; Get leaves the method at its default, while Post
 * marks its name-value pairs as a form.
 */
#include "platform/WebRequest.h"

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

}  // namespace sh
