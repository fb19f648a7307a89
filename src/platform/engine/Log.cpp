/*
 * Filters, formats and delivers log lines. The header's Write checks the shared level first, so a
 * line below it costs no formatting; FormatLine then fills the placeholders and Emit passes the
 * text to the installed sink, or to stderr when there is none. The level is atomic and a mutex
 * guards the sink, while the quiet flag belongs to one thread. LogCapture borrows both level and
 * sink and puts them back when it ends.
 */
#include "platform/engine/Log.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/engine/QuietThread.h"

namespace sh {

namespace {
LogLevel InitialLevel() {
  const char* env = std::getenv("SHIELDHOOK_LOG");
  if (!env) return LogLevel::Warning;
  std::string_view v(env);
  if (v == "debug") return LogLevel::Debug;
  if (v == "info") return LogLevel::Info;
  if (v == "error") return LogLevel::Error;
  if (v == "off") return LogLevel::Off;
  // Reached by "warning" and by text that matched nothing above; the comparisons are
  // case-sensitive.
  return LogLevel::Warning;
}

std::atomic<LogLevel> g_level{InitialLevel()};
thread_local bool t_quiet = false;
Log::Sink g_sink;
// The record writer logs from its own thread.
std::mutex g_sinkMutex;

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
    case LogLevel::Off:
      break;
  }
  return "";
}
}  // namespace

std::string detail::FormatLine(std::string_view pattern, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(pattern.size() + 16);
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{') {
      size_t close = pattern.find('}', i);
      // Without the length test "{}" would count as index 0. It is copied as written, and so is
      // "{2}" when only two arguments are given.
      if (close != std::string_view::npos && close > i + 1) {
        size_t index = 0;
        bool digits = true;
        for (size_t k = i + 1; k < close; ++k) {
          if (pattern[k] < '0' || pattern[k] > '9') {
            digits = false;
            break;
          }
          index = index * 10 + static_cast<size_t>(pattern[k] - '0');
        }
        if (digits && index < args.size()) {
          out += args[index];
          i = close;
          continue;
        }
      }
    }
    out += pattern[i];
  }
  return out;
}

void Log::SetLevel(LogLevel level) { g_level.store(level); }
LogLevel Log::Level() { return g_level.load(); }

Log::Sink Log::SetSink(Sink sink) {
  std::lock_guard lock(g_sinkMutex);
  Sink previous = std::move(g_sink);
  g_sink = std::move(sink);
  return previous;
}

// Keeping the old value lets these nest: when an inner one ends, the thread stays quiet for the
// outer one.
QuietThread::QuietThread() : before_(t_quiet) { t_quiet = true; }
QuietThread::~QuietThread() { t_quiet = before_; }

void Log::Emit(LogLevel level, const std::string& line) {
  if (t_quiet && level < LogLevel::Error) return;
  // Held while the sink runs, so a sink must not log or call SetSink itself: the mutex is not
  // recursive.
  std::lock_guard lock(g_sinkMutex);
  if (g_sink) {
    g_sink(level, line);
    return;
  }
  std::fprintf(stderr, "[%s] %s\n", LevelName(level), line.c_str());
}

LogCapture::LogCapture() : previousLevel_(Log::Level()) {
  previousSink_ =
      Log::SetSink([this](LogLevel, const std::string& line) { lines_.push_back(line); });
  Log::SetLevel(LogLevel::Debug);
}

LogCapture::~LogCapture() {
  Log::SetSink(std::move(previousSink_));
  Log::SetLevel(previousLevel_);
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

size_t LogCapture::Count(std::string_view text) const {
  size_t n = 0;
  for (const auto& l : lines_)
    if (l.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace sh
