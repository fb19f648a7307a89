#pragma once
// Web pages the game opens in the browser. The addresses are settings of the build; the
// environment may point a test or a store build elsewhere.

#include <string>

namespace sh {

inline constexpr const char* kPrivacyPageAddress = "https://shieldhook.example/privacy";

// SHIELDHOOK_PRIVACY_URL when set, else the built-in address.
std::string PrivacyPageAddress();
// `address` with the query key and value added ("?" or "&" as the address needs).
std::string WithQuery(const std::string& address, const std::string& key, const std::string& value);

}  // namespace sh
