#include "platform/storage/ObscuredFileStore.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/CorruptCopies.h"
#include "platform/storage/DataPaths.h"
#include "platform/storage/WriteFailures.h"

// On disk: "SHKS", format 1, then five little-endian 64-bit words (nonce, key check, length,
// checksum of the plain bytes) and the plain bytes XORed with a keystream drawn from the key
// and the nonce. The nonce changes with every write, so equal records differ on disk.

namespace sh {

namespace {
constexpr std::array<char, 4> kMagic{'S', 'H', 'K', 'S'};
constexpr char kFormat = 1;
constexpr size_t kWord = 8;
constexpr size_t kHeader = kMagic.size() + 1 + 4 * kWord;

uint64_t Fnv1a(std::string_view bytes) {
  uint64_t h = 14695981039346656037ull;
  for (char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

uint64_t SplitMix(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint64_t KeyCheck(uint64_t keyHash, uint64_t nonce) {
  uint64_t state = keyHash ^ nonce ^ 0x6B65792D63686B21ull;
  return SplitMix(state);
}

void Xor(std::string& bytes, size_t from, uint64_t keyHash, uint64_t nonce) {
  uint64_t state = keyHash ^ (nonce * 0xD6E8FEB86659FD93ull);
  uint64_t word = 0;
  for (size_t i = 0; from + i < bytes.size(); ++i) {
    if (i % kWord == 0) word = SplitMix(state);
    bytes[from + i] = static_cast<char>(static_cast<unsigned char>(bytes[from + i]) ^
                                        static_cast<unsigned char>(word >> (8 * (i % kWord))));
  }
}

void PutWord(std::string& out, uint64_t v) {
  for (size_t i = 0; i < kWord; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

uint64_t GetWord(std::string_view in, size_t at) {
  uint64_t v = 0;
  for (size_t i = 0; i < kWord; ++i)
    v |= static_cast<uint64_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
  return v;
}

uint64_t NewNonce() {
  static std::atomic<uint64_t> counter{0};
  uint64_t state =
      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
      (counter.fetch_add(1) << 32) ^ static_cast<uint64_t>(::getpid());
  return SplitMix(state);
}

std::filesystem::path WithSuffix(std::filesystem::path p, const char* suffix) {
  p += suffix;
  return p;
}

struct StoredCopy {
  std::optional<std::string> bytes;
  bool missing = false;
  std::string error;
};

StoredCopy ReadScrambled(const std::filesystem::path& file, const std::string& key) {
  StoredCopy copy;
  int err = 0;
  std::optional<std::string> stored = ReadWholeFile(file, err, ObscuredFileStore::kMaxFileBytes);
  if (!stored) {
    copy.missing = err == ENOENT;
    copy.error = ErrnoText(err);
    return copy;
  }
  copy.bytes = ObscuredFileStore::Unscramble(*stored, key, copy.error);
  return copy;
}
}  // namespace

ObscuredFileStore::ObscuredFileStore(std::filesystem::path directory)
    : directory_(std::move(directory)) {}

void ObscuredFileStore::SetDirectory(std::filesystem::path directory) {
  directory_ = std::move(directory);
}

std::filesystem::path ObscuredFileStore::Directory() const {
  return directory_.empty() ? UserDataDir() : directory_;
}

void ObscuredFileStore::SetKey(std::string key) { key_ = std::move(key); }

std::string ObscuredFileStore::Key() const {
  if (!key_.empty()) return key_;
  if (const char* env = std::getenv(kKeyVariable); env && *env) return env;
  return kDefaultKey;
}

std::filesystem::path ObscuredFileStore::Path(std::string_view name) const {
  return Directory() / std::filesystem::path(std::string(name));
}

bool ObscuredFileStore::Exists(std::string_view name) const {
  std::error_code ec;
  const std::filesystem::path file = Path(name);
  return std::filesystem::is_regular_file(file, ec) ||
         std::filesystem::is_regular_file(WithSuffix(file, ".bak"), ec);
}

std::string ObscuredFileStore::Scramble(std::string_view plain, std::string_view key,
                                        uint64_t nonce) {
  const uint64_t keyHash = Fnv1a(key);
  std::string out(kMagic.begin(), kMagic.end());
  out.push_back(kFormat);
  PutWord(out, nonce);
  PutWord(out, KeyCheck(keyHash, nonce));
  PutWord(out, plain.size());
  PutWord(out, Fnv1a(plain));
  out.append(plain);
  Xor(out, kHeader, keyHash, nonce);
  return out;
}

std::optional<std::string> ObscuredFileStore::Unscramble(std::string_view stored,
                                                         std::string_view key, std::string& error) {
  const std::string_view magic(kMagic.data(), kMagic.size());
  const std::string_view start = stored.substr(0, magic.size());
  if (start != magic.substr(0, start.size())) {
    error = "not a save file";
    return std::nullopt;
  }
  if (stored.size() < kHeader) {
    error = "truncated (" + std::to_string(stored.size()) + " bytes)";
    return std::nullopt;
  }
  if (stored[kMagic.size()] != kFormat) {
    error = "unknown format " + std::to_string(static_cast<unsigned char>(stored[kMagic.size()]));
    return std::nullopt;
  }
  size_t at = kMagic.size() + 1;
  const uint64_t nonce = GetWord(stored, at);
  const uint64_t check = GetWord(stored, at + kWord);
  const uint64_t length = GetWord(stored, at + 2 * kWord);
  const uint64_t checksum = GetWord(stored, at + 3 * kWord);
  const uint64_t keyHash = Fnv1a(key);
  if (check != KeyCheck(keyHash, nonce)) {
    error = "written with a different save key";
    return std::nullopt;
  }
  const uint64_t body = stored.size() - kHeader;
  if (body != length) {
    error = body < length
                ? "truncated (" + std::to_string(body) + " of " + std::to_string(length) + " bytes)"
                : std::to_string(body - length) + " bytes too long";
    return std::nullopt;
  }
  std::string plain(stored);
  Xor(plain, kHeader, keyHash, nonce);
  plain.erase(0, kHeader);
  if (Fnv1a(plain) != checksum) {
    error = "damaged (checksum mismatch)";
    return std::nullopt;
  }
  return plain;
}

std::optional<std::string> ObscuredFileStore::ReadCopy(const std::filesystem::path& file,
                                                       std::string& error) const {
  StoredCopy copy = ReadScrambled(file, Key());
  if (copy.bytes) return copy.bytes;
  error = copy.missing ? "missing" : copy.error;
  if (!copy.missing) Log::Error("Save file {0} cannot be used: {1}", file.string(), copy.error);
  return std::nullopt;
}

std::optional<std::string> ObscuredFileStore::ReadAll(std::string_view name,
                                                      std::string* error) const {
  const std::filesystem::path file = Path(name);
  std::string mainError;
  if (auto bytes = ReadCopy(file, mainError)) return bytes;
  std::string backupError;
  const std::filesystem::path backup = WithSuffix(file, ".bak");
  if (auto bytes = ReadCopy(backup, backupError)) {
    Log::Warning("Save file {0} is {1}; using its backup {2}", file.string(), mainError,
                 backup.string());
    return bytes;
  }
  if (error) *error = "main copy " + mainError + ", backup " + backupError;
  return std::nullopt;
}

std::optional<std::string> ObscuredFileStore::ReadBackup(std::string_view name,
                                                         std::string* error) const {
  std::string why;
  std::optional<std::string> bytes = ReadCopy(WithSuffix(Path(name), ".bak"), why);
  if (!bytes && error) *error = "backup " + why;
  return bytes;
}

bool ObscuredFileStore::WriteAll(std::string_view name, std::string_view bytes,
                                 std::string* error) {
  const std::filesystem::path file = Path(name);
  auto fail = [&](const std::string& reason) {
    Log::Error("Save file {0} could not be written: {1}", file.string(), reason);
    ReportWriteFailure(file, reason);
    if (error) *error = reason;
    return false;
  };

  // Never written when it could not be read back.
  if (bytes.size() + kHeader > kMaxFileBytes)
    return fail(std::to_string(bytes.size()) + " bytes, more than a file of the store may hold");
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) return fail(ec.message());

  // The new copy goes to disk first: if that fails (a full disk) neither old copy changes.
  const std::string key = Key();
  std::string why;
  if (!WriteTempFile(file, Scramble(bytes, key, NewNonce()), &why)) return fail(why);
  auto abandon = [&](const std::string& reason) {
    DiscardTempFile(file);
    return fail(reason);
  };

  int err = 0;
  std::optional<std::string> old = ReadWholeFile(file, err, kMaxFileBytes);
  if (old && Unscramble(*old, key, why)) {
    // The copy about to be replaced is good: it becomes the backup.
    if (!AtomicWriteFile(WithSuffix(file, ".bak"), *old, &why))
      return abandon("its backup could not be written: " + why);
  } else if (old || err == EFBIG) {
    // Kept for recovery by hand, never over the backup nor over an earlier damaged copy.
    Log::Error("Save file {0} is {1}; moving it aside", file.string(), old ? why : ErrnoText(err));
    std::string moveError;
    std::optional<std::filesystem::path> aside = KeepCorruptCopy(file, true, &moveError);
    if (!aside) return abandon("the damaged copy could not be moved aside: " + moveError);
    Log::Error("Save file {0} kept as {1}", file.string(), aside->string());
  } else if (err != ENOENT) {
    return abandon("the current copy cannot be read: " + ErrnoText(err));
  }

  if (!CommitTempFile(file, &why)) return fail(why);
  return true;
}

std::optional<std::string> ObscuredFileStore::ReadMain(std::string_view name,
                                                       std::string* error) const {
  std::string why;
  std::optional<std::string> bytes = ReadCopy(Path(name), why);
  if (!bytes && error) *error = "main copy " + why;
  return bytes;
}

std::optional<std::filesystem::path> ObscuredFileStore::SetAside(std::string_view name, Copy copy) {
  const std::filesystem::path file = Path(name);
  const std::filesystem::path source = copy == Copy::backup ? WithSuffix(file, ".bak") : file;
  std::string error;
  std::optional<std::filesystem::path> aside = KeepCorruptCopy(source, file, true, &error);
  if (aside)
    Log::Error("Save file {0} kept as {1}", source.string(), aside->string());
  else
    Log::Error("Save file {0} could not be kept aside: {1}", source.string(), error);
  return aside;
}

bool ObscuredFileStore::Delete(std::string_view name) {
  const std::filesystem::path file = Path(name);
  std::vector<std::filesystem::path> doomed;
  for (const char* suffix : {"", ".bak", ".tmp", ".bak.tmp"})
    doomed.push_back(WithSuffix(file, suffix));
  for (std::filesystem::path& kept : CorruptCopies(file)) doomed.push_back(std::move(kept));
  bool ok = true;
  for (const std::filesystem::path& path : doomed) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    if (ec) {
      Log::Error("Save file {0} could not be deleted: {1}", path.string(), ec.message());
      ok = false;
    }
  }
  return ok;
}

}  // namespace sh
