#pragma once
// The desktop's platform services over the score server: the cloud slot and the game services,
// both keyed by the player's user id (the daily challenge's "ID", or one of their own).

#include <string>

namespace sh {

// The preference holding the services' own user id when the daily gave none.
inline constexpr const char* kServicesIdKey = "servicesID";

// Installs them for the server at `serverBase`; an empty address installs none (everything
// stays on the device). Also tells the promotion panel where the server is.
void InstallServerServices(const std::string& serverBase);

}  // namespace sh
