/*
 * Keeps the installed services, one set per thread, and names sign-in states.
 */
#include "platform/services/OnlineServices.h"

namespace sh {

OnlineServices& OnlineServices::Instance() {
  // Being thread_local, services installed on one thread are not seen from another.
  static thread_local OnlineServices services;
  return services;
}

void OnlineServices::Clear() {
  cloud.reset();
  games.reset();
  alert.reset();
}

const char* AuthStatusName(AuthStatus status) {
  switch (status) {
    case AuthStatus::authenticated:
      return "authenticated";
    case AuthStatus::authenticating:
      return "authenticating";
    case AuthStatus::notAuthenticated:
      break;
  }
  // Also reached by a value outside the enumerators.
  return "notAuthenticated";
}

}  // namespace sh
