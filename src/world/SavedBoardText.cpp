#include "world/SavedBoardText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>

namespace sh {

namespace {
using Json = nlohmann::ordered_json;

// Bytes each ASCII character takes inside a JSON string, as the tree writer escapes it.
constexpr std::array<uint8_t, 128> kEscapedSize = [] {
  std::array<uint8_t, 128> sizes{};
  for (size_t c = 0; c < sizes.size(); ++c) sizes[c] = c < 0x20 ? 6 : 1;
  for (char c : {'"', '\\', '\b', '\t', '\n', '\f', '\r'}) sizes[static_cast<unsigned char>(c)] = 2;
  return sizes;
}();

// Appends `v` as a JSON string, the tree writer's bytes: plain ASCII is escaped here, measured
// first and then written in place; UTF-8 and bad bytes go through the library.
void AppendQuoted(std::string& out, const std::string& v) {
  size_t size = 2;
  for (char c : v) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x80) {
      out += Json(v).dump(-1, ' ', false, Json::error_handler_t::replace);
      return;
    }
    size += kEscapedSize[u];
  }
  const size_t at = out.size();
  out.resize(at + size);
  char* p = out.data() + at;
  *p++ = '"';
  for (char c : v) {
    const auto u = static_cast<unsigned char>(c);
    if (kEscapedSize[u] == 1) {
      *p++ = c;
      continue;
    }
    *p++ = '\\';
    switch (u) {
      case '"':
        *p++ = '"';
        break;
      case '\\':
        *p++ = '\\';
        break;
      case '\b':
        *p++ = 'b';
        break;
      case '\t':
        *p++ = 't';
        break;
      case '\n':
        *p++ = 'n';
        break;
      case '\f':
        *p++ = 'f';
        break;
      case '\r':
        *p++ = 'r';
        break;
      default: {
        static constexpr char kHex[] = "0123456789abcdef";
        *p++ = 'u';
        *p++ = '0';
        *p++ = '0';
        *p++ = kHex[u >> 4];
        *p++ = kHex[u & 0xF];
      }
    }
  }
  *p = '"';
}

// Writes through a cursor into room made beforehand: a saved board is some two thousand short
// fields, and checking the string's capacity for each piece costs more than the piece. The room
// is a buffer kept from one save to the next, so that it is not cleared for every save.
class GameStateText {
 public:
  GameStateText() : buffer_(Buffer()) {}

  // Room for `bytes` more; whatever is written must fit in it.
  void Reserve(size_t bytes) {
    Commit();
    if (buffer_.size() < used_ + bytes) buffer_.resize(std::max(used_ + bytes, 2 * buffer_.size()));
    p_ = buffer_.data() + used_;
    end_ = p_ + bytes;
  }
  std::string Take() {
    Commit();
    return std::string(buffer_.data(), used_);
  }

  template <size_t N>
  void Key(const char (&key)[N]) {
    if (!first_) *p_++ = ',';
    first_ = false;
    *p_++ = '"';
    Put(key, N - 1);
    *p_++ = '"';
    *p_++ = ':';
  }
  template <size_t N>
  void Int(const char (&key)[N], int32_t v) {
    Key(key);
    p_ = std::to_chars(p_, p_ + kIntDigits, v).ptr;
  }
  template <size_t N>
  void Bool(const char (&key)[N], bool v) {
    Key(key);
    if (v)
      Put("true", 4);
    else
      Put("false", 5);
  }
  template <size_t N>
  void String(const char (&key)[N], const std::string& v) {
    Key(key);
    // The retry board is one whole saved board, the same at every save of a depth: its quoted
    // text is kept from the save before.
    constexpr size_t kKept = 1024;
    thread_local std::string quoted;
    thread_local std::string lastText;
    thread_local std::string lastQuoted;
    const std::string* text = &quoted;
    if (v.size() < kKept) {
      quoted.clear();
      AppendQuoted(quoted, v);
    } else {
      if (v != lastText) {
        lastQuoted.clear();
        AppendQuoted(lastQuoted, v);
        lastText = v;
      }
      text = &lastQuoted;
    }
    Reserve(text->size() + kRoom);
    Put(text->data(), text->size());
  }
  void Null() { Put("null", 4); }
  void Char(char c) { *p_++ = c; }
  void Open() {
    *p_++ = '{';
    first_ = true;
  }
  void Close() {
    *p_++ = '}';
    first_ = false;
  }

  static constexpr size_t kIntDigits = 11;  // "-2147483648"
  static constexpr size_t kRoom = 1024;     // more than one object of the record writes

 private:
  void Put(const char* text, size_t size) {
    std::memcpy(p_, text, size);
    p_ += size;
  }
  void Commit() {
    if (!p_) return;
    // Written past the room made for it: a bound below is wrong, and the text would be too.
    if (p_ > end_) std::abort();
    used_ = static_cast<size_t>(p_ - buffer_.data());
    p_ = end_ = nullptr;
  }
  static std::string& Buffer() {
    thread_local std::string buffer;
    return buffer;
  }

  std::string& buffer_;
  size_t used_ = 0;
  char* p_ = nullptr;
  char* end_ = nullptr;
  bool first_ = true;
};

}  // namespace

std::string SavedBoardText(const GameState& record) {
  GameStateText w;
  const size_t tileCount = record.tiles ? record.tiles->size() : 0;
  w.Reserve(GameStateText::kRoom);
  w.Open();
  w.Key("gameData");
  if (const auto& d = record.gameData) {
    w.Open();
    w.Int("playerHealth", d->playerHealth);
    w.Int("depth", d->depth);
    w.Int("maxDepth", d->maxDepth);
    w.Int("chainedKills", d->chainedKills);
    w.Int("killChain", d->killChain);
    w.Int("maxChainedKill", d->maxChainedKill);
    w.Bool("canLeapStun", d->canLeapStun);
    w.Int("ID", d->ID);
    w.Bool("hasRetried", d->hasRetried);
    w.String("retryJson", d->retryJson);
    w.Int("odyseeDay", d->odyseeDay);
    w.Int("odyseeHealth", d->odyseeHealth);
    w.Int("odyseeGoal", d->odyseeGoal);
    w.Close();
  } else {
    w.Null();
  }
  w.Key("playerData");
  if (const auto& p = record.playerData) {
    w.Open();
    w.Bool("hasShield", p->hasShield);
    w.Close();
  } else {
    w.Null();
  }
  w.Key("tiles");
  if (const auto& tiles = record.tiles) {
    // One object of a tile is some 600 bytes at most: room for all of them at once.
    w.Reserve(GameStateText::kRoom * (tileCount + 1));
    w.Char('[');
    for (size_t i = 0; i < tiles->size(); ++i) {
      if (i) w.Char(',');
      const TileData& t = (*tiles)[i];
      w.Open();
      w.Int("ID", t.ID);
      w.Int("x", t.x);
      w.Int("y", t.y);
      w.Int("tileType", t.tileType);
      w.Bool("isSpikeWall", t.isSpikeWall);
      w.Bool("isHookWall", t.isHookWall);
      w.Bool("hasSpikesLeft", t.hasSpikesLeft);
      w.Bool("hasSpikesRight", t.hasSpikesRight);
      w.Bool("hasSpikesBottom", t.hasSpikesBottom);
      w.Bool("hasSpikesTop", t.hasSpikesTop);
      w.Bool("hasRune", t.hasRune);
      w.Int("runeDir", t.runeDir);
      w.Bool("isExit", t.isExit);
      w.Bool("isCracked", t.isCracked);
      w.Bool("hasUnit", t.hasUnit);
      w.Int("unitType", t.unitType);
      w.Int("unitID", t.unitID);
      w.Bool("unitIsStunned", t.unitIsStunned);
      w.Int("stunTimer", t.stunTimer);
      w.Int("bombUnitTimer", t.bombUnitTimer);
      w.Int("bombThrownByX", t.bombThrownByX);
      w.Int("bombThrownByY", t.bombThrownByY);
      w.Close();
    }
    w.Char(']');
  } else {
    w.Null();
  }
  w.Close();
  return w.Take();
}
}  // namespace sh
