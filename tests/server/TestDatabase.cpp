/*
 * Turns a backend name into the address of an unused database for one test: a file in the test's
 * own folder, or a new PostgreSQL database created through the address that the cluster folder's
 * "url" file holds. When that cannot be done, the address is empty and `skip` says why, so the
 * caller can skip the test instead of failing it.
 */
#include <fstream>
#include <pqxx/pqxx>
#include <random>
#include <sstream>

#include "server/ServerFixture.h"

namespace sh::test {
namespace {

// A missing file gives an empty line, just as an empty file does.
std::string ReadLine(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::string line;
  std::getline(file, line);
  return line;
}

// A database of its own for each test in the cluster the test command started.
std::string FreshPostgresDatabase(std::string& skip) {
  const std::filesystem::path cluster = SH_PG_CLUSTER_DIR;
  const std::string url = ReadLine(cluster / "url");
  if (url.empty()) {
    const std::string reason = ReadLine(cluster / "skip");
    skip = "PostgreSQL cluster not running (" +
           (reason.empty() ? "run the tests through ctest, which starts one" : reason) + ")";
    return "";
  }
  std::random_device random;
  std::ostringstream name;
  // Random names keep tests that run at the same time in one cluster from colliding.
  name << "test_" << std::hex << random() << random();
  try {
    pqxx::connection admin(url);
    // PostgreSQL refuses CREATE DATABASE inside a transaction block, hence the nontransaction.
    pqxx::nontransaction create(admin);
    create.exec("CREATE DATABASE " + name.str());
  } catch (const std::exception& e) {
    skip = std::string("PostgreSQL cluster not usable: ") + e.what();
    return "";
  }
  // Swaps the database name after the last slash: ".../postgres" becomes ".../test_1a2b".
  return url.substr(0, url.rfind('/') + 1) + name.str();
}

}  // namespace

std::string TestDatabase(const std::string& backend, const TempDir& dir, std::string& skip) {
  if (backend == "sqlite") return "sqlite:" + (dir.path() / "test.db").string();
  if (backend == "postgresql") return FreshPostgresDatabase(skip);
  skip = "unknown backend " + backend;
  return "";
}

}  // namespace sh::test
