#pragma once
// One logger for the whole game. Lines use "{0}", "{1}" placeholders so the
// game's log texts read exactly as written. Quiet (warnings and errors only)
// unless raised; tests can capture lines through a sink.

#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace sh {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

namespace detail {
template <class T>
std::string ToLogText(const T& v) {
  if constexpr (std::is_same_v<T, bool>) {
    return v ? "True" : "False";
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    return std::string(std::string_view(v));
  } else {
    std::ostringstream os;
    os << v;
    return os.str();
  }
}
std::string FormatLine(std::string_view pattern, const std::vector<std::string>& args);
}  // namespace detail

class Log {
 public:
  using Sink = std::function<void(LogLevel, const std::string&)>;

  static void SetLevel(LogLevel level);
  static LogLevel Level();
  // Replaces the stderr sink (nullptr restores it); returns the previous sink.
  static Sink SetSink(Sink sink);
  static bool Enabled(LogLevel level) { return level >= Level(); }

  template <class... A>
  static std::string Format(std::string_view pattern, const A&... args) {
    return detail::FormatLine(pattern, {detail::ToLogText(args)...});
  }

  template <class... A>
  static void Write(LogLevel level, std::string_view pattern, const A&... args) {
    if (!Enabled(level)) return;
    Emit(level, Format(pattern, args...));
  }
  template <class... A>
  static void Debug(std::string_view pattern, const A&... args) {
    Write(LogLevel::Debug, pattern, args...);
  }
  template <class... A>
  static void Info(std::string_view pattern, const A&... args) {
    Write(LogLevel::Info, pattern, args...);
  }
  template <class... A>
  static void Warning(std::string_view pattern, const A&... args) {
    Write(LogLevel::Warning, pattern, args...);
  }
  template <class... A>
  static void Error(std::string_view pattern, const A&... args) {
    Write(LogLevel::Error, pattern, args...);
  }

 private:
  static void Emit(LogLevel level, const std::string& line);
};

// Records every line written while it lives (whatever the level), for tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::vector<std::string>& Lines() const { return lines_; }
  bool Contains(std::string_view text) const;
  size_t Count(std::string_view text) const;

 private:
  std::vector<std::string> lines_;
  Log::Sink previousSink_;
  LogLevel previousLevel_;
};

}  // namespace sh
