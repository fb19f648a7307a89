#include <string_view>

#include "server/SqlStorage.h"
#include "server/SqliteConnection.h"
#include "server/Storage.h"

namespace sh::server {

std::unique_ptr<Storage> OpenStorage(const std::string& address, std::string& error) {
  const std::string_view text = address;
  try {
    if (text.starts_with("sqlite:")) {
      std::string path(text.substr(7));
      if (path.empty()) {
        error = "sqlite: needs a file path (sqlite:PATH)";
        return nullptr;
      }
      return std::make_unique<SqlStorage>(
          [path] { return std::make_unique<SqliteConnection>(path); });
    }
  } catch (const StorageError& e) {
    error = e.what();
    return nullptr;
  }
  error = "unknown database address '" + address + "' (use sqlite:PATH or postgresql://...)";
  return nullptr;
}

}  // namespace sh::server
