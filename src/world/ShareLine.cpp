/*
 * Words a run's result as one line of text and, separately, turns the server's upload answer into
 * a viewer address. Neither function keeps state, and an empty address simply drops the link from
 * the line.
 */
#include "world/ShareLine.h"

#include <sstream>

namespace sh {
namespace {

std::string ModeName(const std::string& mode) {
  if (mode == "normal") return "Normal";
  if (mode == "expert") return "Expert";
  if (mode == "daily") return "Daily";
  if (mode == "odysee") return "Odyssey";
  // An unlisted mode is shown under its raw name.
  return mode;
}

}  // namespace

std::string ShareLine(const ShareInfo& info) {
  std::string line = "Shield & Hook " + ModeName(info.mode);
  if (!info.date.empty()) line += " " + info.date;
  if (info.practice) line += " (practice)";
  line += ": " + std::string(info.win ? "won at depth " : "fell at depth ") +
          std::to_string(info.depth) + ", chain " + std::to_string(info.chain);
  if (info.combined > 0) line += ", score " + std::to_string(info.combined);
  if (!info.runUrl.empty()) line += " - watch it: " + info.runUrl;
  return line;
}

std::string RunUrlFromUpload(const std::string& serverBase, const std::string& answer) {
  std::istringstream lines(answer);
  std::string first;
  std::string word;
  std::string id;
  std::string state;
  std::getline(lines, first);
  if (first != "stored") return "";
  lines >> word >> id >> state;
  // A short answer leaves words empty and fails here; 18 digits always fit a signed 64-bit
  // integer.
  if (word != "run" || state != "verified" || id.empty() || id.size() > 18 ||
      id.find_first_not_of("0123456789") != std::string::npos)
    return "";
  return serverBase + "run/" + id;
}

}  // namespace sh
