/*
 * Picks a database backend from the scheme of an address and gives the shared SqlStorage a factory
 * for that backend's connections. Failures, including a StorageError thrown while opening, come
 * back as null with the reason in the error string.
 */
#include <string_view>

#include "server/SqlStorage.h"
#include "server/SqliteConnection.h"
#include "server/Storage.h"

#ifdef SH_WITH_POSTGRESQL
#include "server/PostgresConnection.h"
#endif

namespace sh::server {

std::unique_ptr<Storage> OpenStorage(const std::string& address, std::string& error) {
  const std::string_view text = address;
  try {
    if (text.starts_with("sqlite:")) {
      // Drops the seven characters of the scheme: sqlite:shieldhook.db leaves shieldhook.db.
      std::string path(text.substr(7));
      if (path.empty()) {
        error = "sqlite: needs a file path (sqlite:PATH)";
        return nullptr;
      }
      // The factory holds its own copy of the path, so it does not depend on this call's locals.
      return std::make_unique<SqlStorage>(
          [path] { return std::make_unique<SqliteConnection>(path); });
    }
    if (text.starts_with("postgresql://") || text.starts_with("postgres://")) {
#ifdef SH_WITH_POSTGRESQL
      return std::make_unique<SqlStorage>(
          [address] { return std::make_unique<PostgresConnection>(address); });
#else
      error = "this program is built without PostgreSQL (use sqlite:PATH)";
      return nullptr;
#endif
    }
  } catch (const StorageError& e) {
    error = e.what();
    return nullptr;
  }
  // Only the scheme is repeated: the rest may hold a password.
  error = "unknown database address '" + std::string(text.substr(0, text.find(':'))) +
          ":...' (use sqlite:PATH or postgresql://...)";
  return nullptr;
}

}  // namespace sh::server
