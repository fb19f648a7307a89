#include "server/ServerFixture.h"

namespace sh::test {

std::string TestDatabase(const std::string& backend, const TempDir& dir, std::string& skip) {
  if (backend == "sqlite") return "sqlite:" + (dir.path() / "test.db").string();
  skip = "backend " + backend + " not built";
  return "";
}

}  // namespace sh::test
