/*
 * Parses an operator's command line, opens the database and runs one command on it. The words are
 * checked before the storage is opened, so a mistyped command exits with status 2 and leaves the
 * database alone. After that, a failure to open, an unknown entry or user, or a thrown
 * StorageError ends in a message on standard error and status 1.
 */
#include "server/AdminCommand.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "server/Storage.h"

namespace sh::server {
namespace {

constexpr const char* kProgram = "shieldhook-server admin";
// The exit statuses of every program here: 0 done, 1 the work failed, 2 the command was wrong.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr const char* kUsage =
    "usage: shieldhook-server admin --db ADDRESS remove-entry ID | ban USERID | unban USERID |"
    " backup FILE | stats";

std::optional<int64_t> RunNumber(const std::string& text) {
  int64_t id = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
  // from_chars stops at the first character it cannot use, so the end check rejects "12x"; a
  // number too large for int64_t sets ec, and "0" or "-3" fails the lower bound.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || id < 1)
    return std::nullopt;
  return id;
}

int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

int UsageError(const std::string& message) {
  std::cerr << kProgram << ": " << message << "\n";
  return kExitUsage;
}

}  // namespace

int AdminMain(int argc, char** argv) {
  // Skips the program name and the word after it, so argc must be at least 2.
  std::vector<std::string> args(argv + 2, argv + argc);
  std::string database;
  // Read before the options, so that a --db on the command line replaces it; of several, the last
  // one wins.
  if (const char* fromEnvironment = std::getenv("SHIELDHOOK_SERVER_DB")) database = fromEnvironment;
  std::vector<std::string> words;
  for (size_t i = 0; i < args.size(); ++i) {
    // A --db with nothing after it falls through to the plain words, so "stats --db" ends in a
    // usage error.
    if (args[i] == "--db" && i + 1 < args.size()) {
      database = args[++i];
    } else if (args[i].starts_with("--db=")) {
      database = args[i].substr(5);
    } else if (args[i] == "-h" || args[i] == "--help") {
      std::cout << kUsage << "\n";
      return kExitOk;
    } else {
      words.push_back(args[i]);
    }
  }
  if (database.empty()) return UsageError("--db is needed\n" + std::string(kUsage));
  const std::string command = words.empty() ? "" : words.front();
  const bool takesArgument =
      command == "remove-entry" || command == "ban" || command == "unban" || command == "backup";
  // The count must be exact: "ban" alone has one word and "stats x" has two, so both get the usage
  // text.
  if ((command != "stats" && !takesArgument) || words.size() != (takesArgument ? 2u : 1u))
    return UsageError(kUsage);
  const std::string argument = takesArgument ? words[1] : "";
  std::optional<int64_t> run;
  if (command == "remove-entry" && !(run = RunNumber(argument)))
    return UsageError("remove-entry wants a run number, not '" + argument + "'");

  std::string error;
  std::unique_ptr<Storage> storage = OpenStorage(database, error);
  if (!storage) {
    std::cerr << kProgram << ": " << error << "\n";
    return kExitFailure;
  }
  try {
    if (command == "remove-entry") {
      const auto day = storage->RemoveEntry(*run);
      if (!day) {
        std::cerr << kProgram << ": no entry with run number " << *run << "\n";
        return kExitFailure;
      }
      std::cout << "removed run " << *run << " of " << *day << "\n";
    } else if (command == "ban" || command == "unban") {
      // Only ban needs a known user; unban goes straight to SetBanned. A call that changes nothing
      // is still a success and exits with 0.
      if (command == "ban" && !storage->UserExists(argument)) {
        std::cerr << kProgram << ": no user " << argument << "\n";
        return kExitFailure;
      }
      const bool changed = storage->SetBanned(argument, command == "ban", Now());
      std::cout << (command == "ban" ? (changed ? "banned " : "already banned ")
                                     : (changed ? "unbanned " : "was not banned "))
                << argument << "\n";
    } else if (command == "backup") {
      storage->Backup(argument);
      std::cout << "backed up to " << argument << "\n";
    } else {
      for (const auto& [name, count] : storage->Stats()) std::cout << name << ": " << count << "\n";
    }
  } catch (const StorageError& e) {
    std::cerr << kProgram << ": " << e.what() << "\n";
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace sh::server
