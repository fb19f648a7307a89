/*
 * Holds one set of web addresses per thread and lets a small JSON file replace some of them. Load
 * works on a copy and stores it only when each given address has passed the check, so one bad
 * entry leaves the whole set unchanged.
 */
#include "services/ServiceLinks.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/Log.h"
#include "platform/storage/BoundedRead.h"
#include "platform/web/WebAddress.h"

namespace sh {

namespace {
std::string WithSlash(std::string url) {
  if (!url.empty() && url.back() != '/') url += '/';
  return url;
}
}  // namespace

ServiceLinks& ServiceLinks::Current() {
  // Being thread_local, the settings Load changes are seen only on the thread that called it.
  static thread_local ServiceLinks links;
  return links;
}

void ServiceLinks::Load(const std::filesystem::path& dataDir) {
  const std::filesystem::path file = dataDir / "links.json";
  std::error_code ec;
  // Having no file is the normal case and is not logged.
  if (!std::filesystem::exists(file, ec)) return;
  std::string error;
  const std::optional<std::string> text = ReadFileAtMost(file, 64u << 10, error);
  if (!text) {
    Log::Error("{0}; the built-in web addresses stay", error);
    return;
  }
  // The last argument turns exceptions off; broken text comes back as a discarded value, tested
  // next.
  nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Log::Error("{0} is not a JSON object; the built-in web addresses stay", file.string());
    return;
  }
  ServiceLinks next = Current();
  for (auto [key, field] : {std::pair{"webSiteBase", &next.webSiteBase},
                            std::pair{"newsletterPage", &next.newsletterPage},
                            std::pair{"communityPage", &next.communityPage}}) {
    auto it = doc.find(key);
    if (it == doc.end()) continue;
    if (!it->is_string() || !IsWebAddress(it->get<std::string>())) {
      Log::Error("{0}: \"{1}\" must be an http(s) address; the built-in web addresses stay",
                 file.string(), key);
      return;
    }
    *field = it->get<std::string>();
  }
  // An empty base stays empty here, which is what makes PromoListUrl fall back to serverBase.
  next.webSiteBase = WithSlash(next.webSiteBase);
  Current() = next;
}

std::string ServiceLinks::PromoListUrl() const {
  // serverBase does not pass through Load, so its closing slash is added here.
  const std::string base = webSiteBase.empty() ? WithSlash(serverBase) : webSiteBase;
  if (base.empty()) return "";
  return base + "CrossPromo/CrossPromoGameDataJson.txt";
}

}  // namespace sh
