/*
 * Turns clip files into trees of symbols, sequences, layers and keys, then plays and draws them.
 * LoadFile() parses into a fresh Definition and stores it only once the whole file has passed its
 * checks, so the later code can index symbols and take the first key or sequence without testing.
 * The playing state lives in the caller's AnimationClip: Advance() moves the frames of its part
 * tree through Step(), and Evaluate() walks the same symbols with a Drawer, composing transforms
 * down to a flat list of sprites.
 */
#include "platform/assets/ClipLibrary.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <numbers>
#include <optional>
#include <set>
#include <sstream>

#include "platform/engine/Log.h"
#include "platform/storage/BoundedRead.h"

namespace sh {

namespace {

using Json = nlohmann::json;

enum class Ease { Linear, In, Out, InOut, Step };

// Frames count from 1 and rotation is in radians, although the file gives degrees. The ease shapes
// the span from this key to the next one, so the last key's ease has no effect.
struct Key {
  int frame = 1;
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, alpha = 1;
  Ease ease = Ease::Linear;
};

struct Layer {
  std::string sprite;  // a sprite layer, or
  // An index into Definition::symbols; a negative value marks a sprite layer, which is what the
  // drawing and checking loops test for.
  int symbol = -1;     // an instance of a symbol, matched to the ClipPart named `instance`
  std::string instance;
  std::vector<Key> keys;
  int order = 0;
  Color tint = Color::White();
};

struct Sequence {
  std::string name;
  int frames = 1;
  bool loop = true;
  std::vector<Layer> layers;
};

struct Symbol {
  std::string name;
  std::vector<Sequence> sequences;

  // An unknown or empty name shows the first sequence, as a fresh part does.
  const Sequence& Pick(std::string_view sequence) const {
    for (const Sequence& s : sequences)
      if (s.name == sequence) return s;
    // There is a first sequence to return because ParseSymbol() refuses an empty "sequences"
    // array.
    return sequences.front();
  }
};

struct Transform {
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
  Color tint = Color::White();
};

// A frame of a sequence: looping ones wrap, the others hold on the last frame.
int MapFrame(int frame, const Sequence& s) {
  if (frame < 1) frame = 1;
  if (frame <= s.frames) return frame;
  // Taking 1 off before the modulo keeps the result in 1..frames: with 10 frames, frame 11 becomes
  // 10 % 10 + 1 = 1 and frame 20 becomes 19 % 10 + 1 = 10.
  return s.loop ? (frame - 1) % s.frames + 1 : s.frames;
}

// Maps progress between two keys, from 0 up to 1, to the share of the next key's values that is
// mixed in. InOut joins its two halves at 0.5, where both give 0.5. Step stays at 0, so the first
// key's values hold until the next key's frame.
float Eased(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::In:
      return t * t;
    case Ease::Out:
      return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOut:
      return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::Step:
      return 0.0f;
  }
  return t;
}

// Needs a non-empty list with strictly increasing frames, which ParseKeys() ensures; the span
// length below is therefore never zero. Frames outside the keys hold the nearest one. With linear
// keys x = 0 at frame 1 and x = 20 at frame 11, frame 6 gives t = 5 / 10 and x = 10.
Key Sample(const std::vector<Key>& keys, int frame) {
  if (frame <= keys.front().frame) return keys.front();
  for (size_t i = 0; i + 1 < keys.size(); ++i) {
    const Key& a = keys[i];
    const Key& b = keys[i + 1];
    // A frame equal to b's belongs to the next span, so each key shows its exact values on its own
    // frame, even after a Step ease.
    if (frame >= b.frame) continue;
    const float t =
        Eased(a.ease, static_cast<float>(frame - a.frame) / static_cast<float>(b.frame - a.frame));
    auto mix = [t](float u, float v) { return u + (v - u) * t; };
    Key k = a;
    k.x = mix(a.x, b.x);
    k.y = mix(a.y, b.y);
    // Angles mix as plain numbers, not by the shortest way round: keys at 350 and 10 degrees turn
    // back through 180.
    k.rotation = mix(a.rotation, b.rotation);
    k.scaleX = mix(a.scaleX, b.scaleX);
    k.scaleY = mix(a.scaleY, b.scaleY);
    k.alpha = mix(a.alpha, b.alpha);
    return k;
  }
  return keys.back();
}

// A child placed by a key inside its parent's transform. Exact for uniform
// scales; with uneven scales and rotation both, it keeps position and size.
Transform Compose(const Transform& parent, const Key& k, const Color& tint) {
  // The key's offset is scaled, then turned, then moved by the parent. For a parent at (10, 0)
  // with scale 2 and a quarter turn, a key at x = 3 is scaled to 6 and lands at (10, 6).
  const float px = parent.scaleX * k.x;
  const float py = parent.scaleY * k.y;
  const float c = std::cos(parent.rotation);
  const float s = std::sin(parent.rotation);
  // One negative scale flips the parent's space, so a child's turn of 30 degrees must count as
  // -30. Two negative scales amount to a half turn and leave the direction alone, hence the sign
  // of the product.
  const bool mirrored = parent.scaleX * parent.scaleY < 0.0f;
  Transform t;
  t.x = parent.x + c * px - s * py;
  t.y = parent.y + s * px + c * py;
  t.rotation = parent.rotation + (mirrored ? -k.rotation : k.rotation);
  t.scaleX = parent.scaleX * k.scaleX;
  t.scaleY = parent.scaleY * k.scaleY;
  // Tints and alpha multiply down the tree, so fading or colouring a parent affects everything
  // nested in it.
  t.tint = {parent.tint.r * tint.r, parent.tint.g * tint.g, parent.tint.b * tint.b,
            parent.tint.a * tint.a * k.alpha};
  return t;
}

// ---------------------------------------------------------------- parsing

using Error = std::optional<std::string>;

std::optional<Ease> ParseEase(const std::string& name) {
  static const std::map<std::string, Ease, std::less<>> eases{{"linear", Ease::Linear},
                                                              {"in", Ease::In},
                                                              {"out", Ease::Out},
                                                              {"inOut", Ease::InOut},
                                                              {"step", Ease::Step}};
  auto it = eases.find(name);
  if (it == eases.end()) return std::nullopt;
  return it->second;
}

std::optional<Color> ParseTint(const Json& j) {
  if (!j.is_string()) return std::nullopt;
  const std::string s = j.get<std::string>();
  if (s.size() != 7 || s[0] != '#') return std::nullopt;
  int bytes[3];
  for (int i = 0; i < 3; ++i) {
    const std::string pair = s.substr(1 + 2 * i, 2);
    // std::stoi alone would accept a sign or a leading blank, such as "+f", and would throw on
    // text without digits; checking both characters first rules that out.
    if (pair.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return std::nullopt;
    bytes[i] = std::stoi(pair, nullptr, 16);
  }
  return Color::Bytes(bytes[0], bytes[1], bytes[2]);
}

// Reads an optional number into `value`; false when present but not a number.
bool ReadNumber(const Json& j, const char* field, float& value) {
  auto it = j.find(field);
  if (it == j.end()) return true;
  if (!it->is_number()) return false;
  value = it->get<float>();
  // The finite check keeps an overflowing value from spreading through every transform computed
  // from it.
  return std::isfinite(value);
}

// As with the other functions returning Error, an empty result means success and a string says
// what is wrong. Keys read before a failure stay in `keys`, which is harmless because LoadFile()
// then discards the whole Definition.
Error ParseKeys(const Json& j, int frames, std::vector<Key>& keys) {
  if (!j.is_array() || j.empty()) return "\"keys\" must be a non-empty array";
  Key previous;
  // Starting at 0 lets the first key sit on frame 1 and still pass the test for increasing frames.
  // The remaining defaults (position 0, scale 1, alpha 1) are what the first key inherits.
  previous.frame = 0;
  for (const Json& jk : j) {
    if (!jk.is_object()) return "a key must be an object";
    Key k = previous;  // unset fields carry over from the key before
    // The ease is the one field that does not carry over; a key without one is linear even after a
    // key with another ease.
    k.ease = Ease::Linear;
    auto f = jk.find("f");
    if (f == jk.end() || !f->is_number_integer()) return "a key needs an integer frame \"f\"";
    k.frame = f->get<int>();
    if (k.frame < 1 || k.frame > frames)
      return Log::Format("key frame {0} is outside 1..{1}", k.frame, frames);
    if (k.frame <= previous.frame) return "key frames must increase";
    // The inherited angle goes back to degrees because ReadNumber() either overwrites it with the
    // file's degrees or leaves it alone, and the result is converted once below. An "r" of 90 is
    // stored as about 1.571 and becomes 90 again for the next key.
    float degrees = previous.rotation * 180.0f / std::numbers::pi_v<float>;
    if (!ReadNumber(jk, "x", k.x) || !ReadNumber(jk, "y", k.y) || !ReadNumber(jk, "r", degrees) ||
        !ReadNumber(jk, "sx", k.scaleX) || !ReadNumber(jk, "sy", k.scaleY) ||
        !ReadNumber(jk, "a", k.alpha))
      return Log::Format("key {0} has a field that is not a number", k.frame);
    k.rotation = degrees * std::numbers::pi_v<float> / 180.0f;
    if (auto e = jk.find("ease"); e != jk.end()) {
      std::optional<Ease> ease = e->is_string() ? ParseEase(e->get<std::string>()) : std::nullopt;
      if (!ease) return Log::Format("key {0} has an unknown ease", k.frame);
      k.ease = *ease;
    }
    keys.push_back(k);
    previous = k;
  }
  return std::nullopt;
}

}  // namespace

// One parsed clip. Layers refer to symbols by their index in `symbols`, so that vector must not be
// reordered once layers are parsed. The frame rate of 30 applies when the file gives none.
struct ClipLibrary::Definition {
  std::string name;
  double frameRate = 30.0;
  int root = 0;
  std::vector<Symbol> symbols;
  std::map<std::string, int, std::less<>> symbolIndex;
  std::map<std::string, int, std::less<>> firstInstance;  // part name -> its first symbol

  // Finds which symbol a named part stands for. A layer of the sequence being shown wins, since
  // different layers may use one name for different symbols; otherwise the clip's first placement
  // of that name is used, so a part keeps its meaning while the current sequence does not show it.
  // Null means that no layer uses the name.
  const Symbol* InstanceSymbol(const Sequence& in, std::string_view part) const {
    for (const Layer& l : in.layers)
      if (l.symbol >= 0 && l.instance == part) return &symbols[static_cast<size_t>(l.symbol)];
    auto it = firstInstance.find(part);
    return it == firstInstance.end() ? nullptr : &symbols[static_cast<size_t>(it->second)];
  }
};

namespace {

using Definition = ClipLibrary::Definition;

Error ParseLayer(const Json& j, int frames, const Definition& def, Layer& layer) {
  if (!j.is_object()) return "a layer must be an object";
  const bool hasSprite = j.contains("sprite");
  const bool hasClip = j.contains("clip");
  // Equal flags mean that the layer has both fields or neither, and both cases are refused.
  if (hasSprite == hasClip) return "a layer needs exactly one of \"sprite\" and \"clip\"";
  if (hasSprite) {
    if (!j["sprite"].is_string() || j["sprite"].get<std::string>().empty())
      return "\"sprite\" must be a non-empty string";
    layer.sprite = j["sprite"].get<std::string>();
  } else {
    if (!j["clip"].is_string()) return "\"clip\" must be a string";
    const std::string symbol = j["clip"].get<std::string>();
    auto it = def.symbolIndex.find(symbol);
    if (it == def.symbolIndex.end()) return Log::Format("unknown symbol \"{0}\"", symbol);
    layer.symbol = it->second;
    // The symbol's own name serves unless "name" replaces it. Giving two layers of the same symbol
    // different names lets each follow a part of its own.
    layer.instance = symbol;
    if (auto n = j.find("name"); n != j.end()) {
      if (!n->is_string() || n->get<std::string>().empty()) return "\"name\" must be a string";
      layer.instance = n->get<std::string>();
    }
  }
  if (auto o = j.find("order"); o != j.end()) {
    if (!o->is_number_integer()) return "\"order\" must be an integer";
    layer.order = o->get<int>();
  }
  if (auto t = j.find("tint"); t != j.end()) {
    std::optional<Color> tint = ParseTint(*t);
    if (!tint) return "\"tint\" must be \"#RRGGBB\"";
    layer.tint = *tint;
  }
  auto keys = j.find("keys");
  if (keys == j.end()) return "a layer needs \"keys\"";
  return ParseKeys(*keys, frames, layer.keys);
}

Error ParseSymbol(const std::string& name, const Json& j, Definition& def, Symbol& symbol) {
  symbol.name = name;
  if (!j.is_object() || !j.contains("sequences") || !j["sequences"].is_array() ||
      j["sequences"].empty())
    return Log::Format("symbol \"{0}\" needs a non-empty \"sequences\" array", name);
  std::set<std::string> seen;
  for (const Json& js : j["sequences"]) {
    Sequence seq;
    if (!js.is_object() || !js.contains("name") || !js["name"].is_string())
      return Log::Format("a sequence of \"{0}\" has no name", name);
    seq.name = js["name"].get<std::string>();
    // Pick() stops at the first match, so a second sequence of the same name could never be shown.
    if (!seen.insert(seq.name).second)
      return Log::Format("symbol \"{0}\" repeats sequence \"{1}\"", name, seq.name);
    const std::string where = name + "/" + seq.name;
    if (!js.contains("frames") || !js["frames"].is_number_integer() || js["frames"].get<int>() < 1)
      return Log::Format("\"{0}\" needs a positive integer \"frames\"", where);
    // Read before the layers, because ParseKeys() checks every key frame against this length.
    seq.frames = js["frames"].get<int>();
    if (auto l = js.find("loop"); l != js.end()) {
      if (!l->is_boolean()) return Log::Format("\"{0}\": \"loop\" must be true or false", where);
      seq.loop = l->get<bool>();
    }
    if (!js.contains("layers") || !js["layers"].is_array())
      return Log::Format("\"{0}\" needs a \"layers\" array", where);
    for (const Json& jl : js["layers"]) {
      Layer layer;
      if (Error e = ParseLayer(jl, seq.frames, def, layer))
        return Log::Format("\"{0}\": {1}", where, *e);
      seq.layers.push_back(std::move(layer));
    }
    symbol.sequences.push_back(std::move(seq));
  }
  return std::nullopt;
}

// A symbol that shows itself, directly or deeper down, would never finish drawing.
Error FindCycle(const Definition& def) {
  // A depth-first walk: meeting a symbol still on the current path is a cycle, while a finished
  // one may be shared by several parents and is not walked again. All sequences count, whichever
  // is playing, because the part's sequence is chosen at run time.
  std::vector<int> state(def.symbols.size(), 0);  // 0 new, 1 on the path, 2 done
  std::function<bool(int)> visit = [&](int i) {
    if (state[static_cast<size_t>(i)] == 1) return true;
    if (state[static_cast<size_t>(i)] == 2) return false;
    state[static_cast<size_t>(i)] = 1;
    for (const Sequence& s : def.symbols[static_cast<size_t>(i)].sequences)
      for (const Layer& l : s.layers)
        if (l.symbol >= 0 && visit(l.symbol)) return true;
    state[static_cast<size_t>(i)] = 2;
    return false;
  };
  for (size_t i = 0; i < def.symbols.size(); ++i)
    if (visit(static_cast<int>(i)))
      return Log::Format("symbol \"{0}\" contains itself", def.symbols[i].name);
  return std::nullopt;
}

// Expects def.name to be set already. The steps depend on each other: symbol indices, then layers
// that look them up, then the root, and last the instance table and cycle check, which need every
// layer.
Error ParseDefinition(const Json& j, Definition& def) {
  if (!j.is_object()) return "the file must hold a JSON object";
  if (auto c = j.find("clip");
      c != j.end() && (!c->is_string() || c->get<std::string>() != def.name))
    return Log::Format("\"clip\" does not match the file name \"{0}\"", def.name);
  if (auto fr = j.find("frameRate"); fr != j.end()) {
    if (!fr->is_number() || !(fr->get<double>() > 0.0) || !std::isfinite(fr->get<double>()))
      return "\"frameRate\" must be a positive number";
    def.frameRate = fr->get<double>();
  }
  auto symbols = j.find("symbols");
  if (symbols == j.end() || !symbols->is_object() || symbols->empty())
    return "\"symbols\" must be a non-empty object";
  // Names first, so that layers may refer to symbols defined later in the file.
  for (auto it = symbols->begin(); it != symbols->end(); ++it) {
    def.symbolIndex[it.key()] = static_cast<int>(def.symbols.size());
    def.symbols.emplace_back();
  }
  // No symbol is added from here on, so the reference into `symbols` stays valid while
  // ParseSymbol() fills it.
  for (auto it = symbols->begin(); it != symbols->end(); ++it) {
    Symbol& symbol = def.symbols[static_cast<size_t>(def.symbolIndex[it.key()])];
    if (Error e = ParseSymbol(it.key(), it.value(), def, symbol)) return e;
  }
  auto root = j.find("root");
  if (root == j.end() || !root->is_string() || !def.symbolIndex.contains(root->get<std::string>()))
    return "\"root\" must name one of the symbols";
  def.root = def.symbolIndex[root->get<std::string>()];
  // emplace keeps an entry that already exists, so the first placement wins. The JSON library
  // iterates objects in key order, so "first" goes by symbol name, not by position in the file.
  for (const Symbol& s : def.symbols)
    for (const Sequence& q : s.sequences)
      for (const Layer& l : q.layers)
        if (l.symbol >= 0) def.firstInstance.emplace(l.instance, l.symbol);
  return FindCycle(def);
}

// ---------------------------------------------------------------- playing and drawing

void Step(ClipPart& part, const Symbol& symbol, int frames, const Definition& def) {
  const Sequence& seq = symbol.Pick(part.sequence);
  // Wrapping needs the consent of both the part and the sequence. In a sequence of 10 frames,
  // frame 9 advanced by 3 becomes 2 when wrapping and stops at 10 otherwise.
  if (part.playing && part.looping && seq.loop) {
    part.frame = MapFrame(std::max(part.frame, 1) + frames, seq);
  } else if (part.playing) {
    part.frame = std::min(std::max(part.frame, 1) + frames, seq.frames);
  }
  // Children advance even when their parent is stopped, each by its own flags. A child whose name
  // no layer uses is passed over together with its subtree.
  for (ClipPart& child : part.children)
    if (const Symbol* s = def.InstanceSymbol(seq, child.name)) Step(child, *s, frames, def);
}

// A part that does not wrap counts against the result only while it plays and has frames left;
// once on its last frame it counts as settled. Children are checked even below a stopped part.
bool PartLoopsOnly(const ClipPart& part, const Symbol& symbol, const Definition& def) {
  const Sequence& seq = symbol.Pick(part.sequence);
  if (part.playing && !(part.looping && seq.loop) && part.frame < seq.frames) return false;
  for (const ClipPart& child : part.children)
    if (const Symbol* s = def.InstanceSymbol(seq, child.name); s && !PartLoopsOnly(child, *s, def))
      return false;
  return true;
}

// The state a child clip shows: its own part, else one of that name further up
// (the game may have set it there), else none: it then follows its parent's frame.
const ClipPart* Lookup(const std::vector<const ClipPart*>& scopes, std::string_view name) {
  for (auto it = scopes.rbegin(); it != scopes.rend(); ++it) {
    // Null entries stand for symbols drawn without a part of their own; the search goes on to the
    // part above them.
    if (!*it) continue;
    for (const ClipPart& c : (*it)->children)
      if (c.name == name) return &c;
  }
  return nullptr;
}

// Walks the symbol tree depth first. `scopes` holds one entry for each level being drawn,
// outermost first, and the recursion ends because FindCycle() has refused symbols that contain
// themselves.
struct Drawer {
  const Definition& def;
  std::vector<ClipDrawItem>& out;
  std::vector<const ClipPart*> scopes;

  void Draw(const Symbol& symbol, const ClipPart* part, int parentFrame, const Transform& at,
            int order) {
    const Sequence& seq = symbol.Pick(part ? std::string_view(part->sequence) : std::string_view());
    // A part that must not loop is clamped here because MapFrame() would wrap it whenever its
    // sequence loops: frame 12 of 10 must show 10, not 2. Without a part, the parent's frame
    // follows the sequence's own loop setting.
    const bool holds = part && !(part->looping && seq.loop);
    int frame = part ? part->frame : parentFrame;
    frame = holds ? std::clamp(frame, 1, seq.frames) : MapFrame(frame, seq);
    // Pushed before the layers are visited, so that Lookup() tries this part's children before
    // those further up.
    scopes.push_back(part);
    for (const Layer& layer : seq.layers) {
      const Key k = Sample(layer.keys, frame);
      const Transform t = Compose(at, k, layer.tint);
      // Skipping a layer this faint also skips everything nested in it, which would inherit the
      // same alpha.
      if (t.tint.a <= 0.001f) continue;
      if (layer.symbol < 0) {
        out.push_back(
            {layer.sprite, t.x, t.y, t.rotation, t.scaleX, t.scaleY, t.tint, order + layer.order});
        continue;
      }
      // The child gets this sequence's mapped frame, not the raw one. Orders add up along the
      // path: a layer of order 2 inside one of order 10 draws at 12.
      Draw(def.symbols[static_cast<size_t>(layer.symbol)], Lookup(scopes, layer.instance), frame, t,
           order + layer.order);
    }
    scopes.pop_back();
  }
};

void CollectSprites(const Definition& def, std::vector<std::string>& out) {
  // The set removes repeats and leaves the names sorted.
  std::set<std::string> names;
  for (const Symbol& s : def.symbols)
    for (const Sequence& q : s.sequences)
      for (const Layer& l : q.layers)
        if (l.symbol < 0) names.insert(l.sprite);
  out.assign(names.begin(), names.end());
}

}  // namespace

// Defined here, where Definition is complete, because destroying the map's unique_ptr members
// needs the full type.
ClipLibrary::ClipLibrary() = default;
ClipLibrary::~ClipLibrary() = default;

ClipLibrary& ClipLibrary::Instance() {
  static ClipLibrary library;
  return library;
}

bool ClipLibrary::LoadDirectory(const std::filesystem::path& dir) {
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      files.push_back(entry.path());
  if (ec) {
    Log::Error("Clip folder {0} cannot be read: {1}", dir.string(), ec.message());
    return false;
  }
  // Directory iteration has no fixed order; sorting makes the order of loading and of log messages
  // repeatable.
  std::sort(files.begin(), files.end());
  bool all = true;
  // LoadFile() stands on the left of && so that it still runs after an earlier file has failed.
  for (const auto& f : files) all = LoadFile(f) && all;
  return all;
}

bool ClipLibrary::LoadFile(const std::filesystem::path& file) {
  std::string readError;
  const std::optional<std::string> text = ReadFileAtMost(file, 8u << 20, readError);
  if (!text) {
    Log::Error("Clip file cannot be read: {0}", readError);
    return false;
  }
  auto def = std::make_unique<Definition>();
  // Set before parsing, which compares the file's "clip" field with it.
  def->name = file.stem().string();
  Error error;
  try {
    error = ParseDefinition(Json::parse(*text), *def);
  } catch (const Json::exception& e) {
    error = e.what();
  }
  if (error) {
    Log::Error("Clip file {0} skipped: {1}", file.string(), *error);
    return false;
  }
  // Reached only after a full parse, so a failed reload leaves the earlier clip in place. A
  // successful one frees the old Definition, and pointers obtained from Find() must not be kept
  // across it.
  clips_[def->name] = std::move(def);
  return true;
}

bool ClipLibrary::Has(std::string_view clipName) const { return Find(clipName) != nullptr; }

const ClipLibrary::Definition* ClipLibrary::Find(std::string_view clipName) const {
  auto it = clips_.find(clipName);
  return it == clips_.end() ? nullptr : it->second.get();
}

void ClipLibrary::Advance(AnimationClip& clip, double dt) const {
  const Definition* def = Find(clip.clipName);
  // Written as !(dt > 0.0) so that NaN is turned away along with zero and negative steps.
  if (!def || !(dt > 0.0) || !std::isfinite(dt)) return;
  double& carry = clip.frameCarry;
  // The tolerance keeps two half-frame steps from summing to just under one frame.
  const double frames = std::floor((carry + dt) * def->frameRate + 1e-9);
  // Time short of a whole frame is kept for the next call. At 30 frames a second, a step of 0.05 s
  // holds 1.5 frames: one is played and about 0.0167 s carried, so the next such step plays two.
  // The max removes the tiny negative remainder the tolerance can leave.
  carry = std::max(0.0, carry + dt - frames / def->frameRate);
  if (frames < 1.0) return;
  // Capped before the cast, since converting a double beyond int's range is undefined, and so that
  // adding it to a frame number has room.
  const int whole = static_cast<int>(std::min(frames, 1.0e6));
  Step(clip.root, def->symbols[static_cast<size_t>(def->root)], whole, *def);
}

void ClipLibrary::Evaluate(const AnimationClip& clip, std::vector<ClipDrawItem>& out) const {
  const Definition* def = Find(clip.clipName);
  if (!def) return;
  Transform origin;
  origin.tint = clip.color;
  Drawer drawer{*def, out, {}};
  // The root has its own part, so the parent frame of 1 passed here is not used.
  drawer.Draw(def->symbols[static_cast<size_t>(def->root)], &clip.root, 1, origin, 0);
}

bool ClipLibrary::LoopsOnly(const AnimationClip& clip) const {
  const Definition* def = Find(clip.clipName);
  // An unknown clip counts as looping only, so a caller waiting for it to end is not held up.
  return !def || PartLoopsOnly(clip.root, def->symbols[static_cast<size_t>(def->root)], *def);
}

bool ClipLibrary::HasPart(std::string_view clipName, std::string_view partName) const {
  const Definition* def = Find(clipName);
  return def && def->firstInstance.find(partName) != def->firstInstance.end();
}

bool ClipLibrary::HasSequence(std::string_view clipName, std::string_view partName,
                              std::string_view sequence) const {
  const Definition* def = Find(clipName);
  if (!def) return false;
  for (const Symbol& s : def->symbols)
    for (const Sequence& q : s.sequences)
      for (const Layer& l : q.layers) {
        // Every placement of the name is tried, because the same name may stand for different
        // symbols in different layers.
        if (l.symbol < 0 || l.instance != partName) continue;
        for (const Sequence& target : def->symbols[static_cast<size_t>(l.symbol)].sequences)
          if (target.name == sequence) return true;
      }
  return false;
}

std::vector<std::string> ClipLibrary::SpritesUsed(std::string_view clipName) const {
  std::vector<std::string> names;
  if (const Definition* def = Find(clipName)) CollectSprites(*def, names);
  return names;
}

}  // namespace sh
