#pragma once
// The maker's web addresses: the site the promotion list comes from, the newsletter page and
// the community invitation. Fixed settings of the build, which "links.json" in the data folder
// may replace ({"webSiteBase": ..., "newsletterPage": ..., "communityPage": ...}).

#include <filesystem>
#include <string>

namespace sh {

struct ServiceLinks {
  std::string webSiteBase;  // ends with '/'; empty: the score server's address
  std::string serverBase;   // the score server's address, set by the front end
  std::string newsletterPage = "https://shieldandhook.example/newsletter";
  std::string communityPage = "https://shieldandhook.example/community";

  static ServiceLinks& Current();
  // Reads links.json when there is one; a broken file or a non-web address is logged and the
  // settings stay as they were.
  static void Load(const std::filesystem::path& dataDir);
  // The promotion list's address: below webSiteBase, else below serverBase.
  std::string PromoListUrl() const;
};

}  // namespace sh
