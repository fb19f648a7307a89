#include "platform/storage/CorruptCopies.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <system_error>
#include <utility>

namespace sh {

namespace {
// The copy's number: 0 for "<name>.corrupt", N for "<name>.corrupt.N"; nullopt for other files.
std::optional<unsigned> CopyNumber(std::string_view entry, std::string_view stem) {
  if (entry.substr(0, stem.size()) != stem) return std::nullopt;
  entry.remove_prefix(stem.size());
  if (entry.empty()) return 0u;
  if (entry.front() != '.' || entry.size() < 2 || entry.size() > 10) return std::nullopt;
  entry.remove_prefix(1);
  unsigned n = 0;
  auto [end, ec] = std::from_chars(entry.data(), entry.data() + entry.size(), n);
  if (ec != std::errc{} || end != entry.data() + entry.size() || n == 0 || entry.front() == '0')
    return std::nullopt;
  return n;
}

std::vector<std::pair<unsigned, std::filesystem::path>> Numbered(
    const std::filesystem::path& file) {
  std::vector<std::pair<unsigned, std::filesystem::path>> copies;
  const std::string stem = file.filename().string() + ".corrupt";
  std::filesystem::path dir = file.parent_path();
  if (dir.empty()) dir = ".";
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (auto n = CopyNumber(it->path().filename().string(), stem))
      copies.emplace_back(*n, it->path());
  }
  std::sort(copies.begin(), copies.end());
  return copies;
}

std::filesystem::path NameFor(const std::filesystem::path& file, unsigned n) {
  std::filesystem::path p = file;
  p += n == 0 ? std::string(".corrupt") : ".corrupt." + std::to_string(n);
  return p;
}
}  // namespace

std::vector<std::filesystem::path> CorruptCopies(const std::filesystem::path& file) {
  std::vector<std::filesystem::path> paths;
  for (auto& [n, path] : Numbered(file)) paths.push_back(std::move(path));
  return paths;
}

std::optional<std::filesystem::path> KeepCorruptCopy(const std::filesystem::path& file, bool move,
                                                     std::string* error) {
  return KeepCorruptCopy(file, file, move, error);
}

std::optional<std::filesystem::path> KeepCorruptCopy(const std::filesystem::path& source,
                                                     const std::filesystem::path& file, bool move,
                                                     std::string* error) {
  auto copies = Numbered(file);
  const unsigned next = copies.empty() ? 0u : copies.back().first + 1;
  const std::filesystem::path aside = NameFor(file, next);
  std::error_code ec;
  if (move)
    std::filesystem::rename(source, aside, ec);
  else
    std::filesystem::copy_file(source, aside, std::filesystem::copy_options::none, ec);
  if (ec) {
    if (error) *error = ec.message();
    return std::nullopt;
  }
  // The newest copies are the likeliest to hold what the player lost; older ones go.
  copies.emplace_back(next, aside);
  for (size_t i = 0; i + kKeptCorruptCopies < copies.size(); ++i)
    std::filesystem::remove(copies[i].second, ec);
  return aside;
}

}  // namespace sh
