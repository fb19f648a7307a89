#pragma once
// What every executable's command line has in common: the exit codes, one-line usage errors,
// --version, and checks whose messages a player can read. Header-only on purpose: CLI11 is
// slow to compile, so each executable includes it in its one command-line file.

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdint>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace sh::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // the command was fine, the work failed
inline constexpr int kExitUsage = 2;    // the command line or an input it names is wrong

// One line on standard error, "program: message", and the usage exit code.
inline int UsageError(std::string_view program, std::string message) {
  for (char& c : message)
    if (c == '\n' || c == '\r') c = ' ';
  std::cerr << program << ": " << message << "\n";
  return kExitUsage;
}

// Adds --version, printing "program VERSION".
inline void AddVersion(CLI::App& app, std::string_view program, std::string_view version) {
  app.set_version_flag("--version", std::string(program) + " " + std::string(version),
                       "print the version and exit");
}

// Parses the command line. Empty: go on. Otherwise the process exits with the returned code:
// 0 after --help or --version, 2 after a usage error (never CLI11's own codes).
inline std::optional<int> Parse(CLI::App& app, int argc, char** argv, std::string_view program) {
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    app.exit(e);
    return kExitOk;
  } catch (const CLI::CallForAllHelp& e) {
    app.exit(e);
    return kExitOk;
  } catch (const CLI::CallForVersion& e) {
    app.exit(e);
    return kExitOk;
  } catch (const CLI::ParseError& e) {
    return UsageError(program, std::string(e.what()) + " (see --help)");
  }
  return std::nullopt;
}

namespace detail {
// A whole number written with digits only: no sign, no spaces, no exponent.
inline std::optional<uint64_t> Digits(const std::string& text) {
  if (text.empty() || text.size() > 20) return std::nullopt;
  uint64_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc{} || ptr != end) return std::nullopt;
  return value;
}
}  // namespace detail

// A whole number from `least` (0 or more) to INT_MAX, said as "must be N or more" (CLI11's own
// check for this prints a floating-point range up to 1.8e308).
inline CLI::Validator AtLeast(int least) {
  const std::string rule = "must be " + std::to_string(least) + " or more";
  return CLI::Validator(
      [least, rule](std::string& text) -> std::string {
        const auto value = detail::Digits(text);
        if (!value) return rule + ", not '" + text + "'";
        if (*value < static_cast<uint64_t>(least)) return rule + ", not " + text;
        if (*value > static_cast<uint64_t>(std::numeric_limits<int>::max()))
          return rule + ", at most " + std::to_string(std::numeric_limits<int>::max()) + ", not " +
                 text;
        return {};
      },
      "INT >= " + std::to_string(least));
}

// A non-negative decimal number, such as a time in seconds.
inline CLI::Validator NotNegative() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        double value = 0.0;
        const char* end = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(text.data(), end, value);
        if (text.empty() || ec != std::errc{} || ptr != end || !(value >= 0.0) || value > 1e9)
          return "must be a number, 0 or more, not '" + text + "'";
        return {};
      },
      "NUMBER >= 0");
}

// A seed: replays store it as a signed 64-bit number, so the top bit must stay clear.
inline CLI::Validator Seed() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        constexpr auto kMax = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
        const auto value = detail::Digits(text);
        if (!value || *value > kMax)
          return "must be a whole number from 0 to " + std::to_string(kMax) + ", not '" + text +
                 "'";
        return {};
      },
      "SEED");
}

}  // namespace sh::cli
