/*
 * Turns JSON sound recipes into synth effects and loops, checking keys, types and ranges on the
 * way. LoadRecipes reads the file and hands its text to ParseRecipes, which runs ParseEffect or
 * ParseLoop on each named entry. A mistake at any depth throws a RecipeError that is caught per
 * recipe, so it costs that recipe and adds one message to book.errors while the others still load.
 * Each JSON object is read through its own ObjectReader, whose Finish must follow the last read.
 */
#include "platform/sound/SoundRecipes.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>

#include "platform/assets/AssetPaths.h"
#include "platform/engine/Log.h"
#include "platform/storage/BoundedRead.h"

namespace sh {

namespace {

using nlohmann::json;
using synth::EffectRecipe;
using synth::LoopRecipe;
using synth::Voice;

// Longest sounds a recipe may ask for: anything longer is a typo, not a sound.
constexpr double kMaxEffectSeconds = 10.0;
constexpr double kMaxLoopSeconds = 120.0;

// Does not derive from std::exception, so a handler for that type lets it pass. Code that can
// reach Fail has to run inside the try block of ParseRecipes.
struct RecipeError {
  std::string message;
};

// The path grows on the way down, so a message reads like "effects.NAME.voices[0].freq: expected a
// number". Being noreturn, it lets callers use a value straight after the check that guards it.
[[noreturn]] void Fail(const std::string& path, std::string_view why) {
  throw RecipeError{path + ": " + std::string(why)};
}

// Reads one JSON object. Every key must be known, so a typo is an error and not a silent default.
class ObjectReader {
 public:
  ObjectReader(const json& j, std::string path) : j_(j), path_(std::move(path)) {
    if (!j_.is_object()) Fail(path_, "expected an object");
  }

  // Does not mark the key as used, so Finish still reports a key that was merely tested.
  bool Has(const char* key) const { return j_.contains(key); }
  std::string Path(std::string_view key) const { return path_ + "." + std::string(key); }

  // The range applies to a written value and not to the fallback, so a default may lie outside it:
  // an echo without "time" gets 0, while a written time must be at least 0.01.
  float Number(const char* key, float fallback, double lo, double hi) {
    used_.insert(key);
    auto it = j_.find(key);
    if (it == j_.end()) return fallback;
    if (!it->is_number()) Fail(Path(key), "expected a number");
    double v = it->get<double>();
    if (!(v >= lo && v <= hi)) Fail(Path(key), Log::Format("{0} is outside [{1}, {2}]", v, lo, hi));
    return static_cast<float>(v);
  }

  // Passing nullopt as the fallback makes the key required; Text works the same way.
  int64_t Integer(const char* key, std::optional<int64_t> fallback, int64_t lo, int64_t hi) {
    used_.insert(key);
    auto it = j_.find(key);
    if (it == j_.end()) {
      if (!fallback) Fail(Path(key), "missing");
      return *fallback;
    }
    // The JSON library stores 4.0 as a floating-point number, so it is refused here although its
    // value is whole.
    if (!it->is_number_integer()) Fail(Path(key), "expected a whole number");
    auto v = it->get<int64_t>();
    if (v < lo || v > hi) Fail(Path(key), Log::Format("{0} is outside [{1}, {2}]", v, lo, hi));
    return v;
  }

  std::string Text(const char* key, std::optional<std::string> fallback) {
    used_.insert(key);
    auto it = j_.find(key);
    if (it == j_.end()) {
      if (!fallback) Fail(Path(key), "missing");
      return *fallback;
    }
    if (!it->is_string()) Fail(Path(key), "expected a string");
    return it->get<std::string>();
  }

  // Null when absent.
  const json* Child(const char* key) {
    used_.insert(key);
    auto it = j_.find(key);
    return it == j_.end() ? nullptr : &*it;
  }

  const json& Array(const char* key, size_t maxSize) {
    const json* child = Child(key);
    if (!child) Fail(Path(key), "missing");
    if (!child->is_array()) Fail(Path(key), "expected an array");
    if (child->size() > maxSize) Fail(Path(key), Log::Format("more than {0} entries", maxSize));
    return *child;
  }

  // Compares the object's keys with those asked for so far. A key read after this call would
  // already have been reported as unknown, so a new field's read belongs before it.
  void Finish() const {
    for (const auto& item : j_.items())
      if (!used_.contains(item.key())) Fail(Path(item.key()), "unknown key");
  }

 private:
  // A reference, not a copy: the JSON value must outlive the reader, as the root document in
  // ParseRecipes does.
  const json& j_;
  std::string path_;
  std::set<std::string, std::less<>> used_;
};

synth::Wave ParseWave(const std::string& name, const std::string& path) {
  static const std::map<std::string, synth::Wave, std::less<>> kWaves{
      {"sine", synth::Wave::Sine},   {"square", synth::Wave::Square},
      {"saw", synth::Wave::Saw},     {"triangle", synth::Wave::Triangle},
      {"noise", synth::Wave::Noise}, {"pluck", synth::Wave::Pluck}};
  auto it = kWaves.find(name);
  if (it == kWaves.end())
    Fail(path, "unknown wave \"" + name + "\" (sine, square, saw, triangle, noise, pluck)");
  return it->second;
}

synth::Filter ParseFilter(const json& j, const std::string& path) {
  static const std::map<std::string, synth::FilterType, std::less<>> kTypes{
      {"lowpass", synth::FilterType::LowPass},
      {"highpass", synth::FilterType::HighPass},
      {"bandpass", synth::FilterType::BandPass}};
  ObjectReader r(j, path);
  synth::Filter f;
  std::string type = r.Text("type", std::nullopt);
  auto it = kTypes.find(type);
  if (it == kTypes.end())
    Fail(r.Path("type"), "unknown filter \"" + type + "\" (lowpass, highpass, bandpass)");
  f.type = it->second;
  // The fallback is the value the struct starts with, so the default stays defined in one place,
  // with the synth types.
  f.cutoff = r.Number("cutoff", f.cutoff, 10, 20000);
  f.cutoffEnd = r.Number("cutoffEnd", 0, 0, 20000);
  f.q = r.Number("q", f.q, 0.1, 30);
  f.lfoRate = r.Number("lfoRate", 0, 0, 50);
  f.lfoDepth = r.Number("lfoDepth", 0, 0, 4);
  r.Finish();
  return f;
}

// A drone is steady for the whole loop: an envelope or a sweep would break the join.
constexpr const char* kNotForDrones[] = {"start", "attack",  "decay",   "sustain",
                                         "hold",  "release", "freqEnd", "sweepTime"};

Voice ParseVoice(const json& j, const std::string& path, bool drone) {
  ObjectReader r(j, path);
  // Refused up front, because the shared reads below would accept these keys. For a drone they
  // then just fill in the defaults.
  if (drone)
    for (const char* key : kNotForDrones)
      if (r.Has(key)) Fail(r.Path(key), "not used by a drone (drones are steady)");
  Voice v;
  // Each key of a voice has a fallback, so an empty object is a valid voice: a sine with the
  // default settings.
  v.wave = ParseWave(r.Text("wave", "sine"), r.Path("wave"));
  v.freq = r.Number("freq", v.freq, 1, 20000);
  v.freqEnd = r.Number("freqEnd", 0, 0, 20000);
  v.sweepTime = r.Number("sweepTime", 0, 0, 10);
  v.start = r.Number("start", 0, 0, 10);
  v.attack = r.Number("attack", v.attack, 0, 10);
  v.decay = r.Number("decay", v.decay, 0, 10);
  v.sustain = r.Number("sustain", v.sustain, 0, 1);
  v.hold = r.Number("hold", v.hold, 0, 10);
  v.release = r.Number("release", v.release, 0, 10);
  v.gain = r.Number("gain", v.gain, 0, 4);
  v.duty = r.Number("duty", v.duty, 0.05, 0.95);
  v.damping = r.Number("damping", v.damping, 0.5, 1);
  v.vibratoRate = r.Number("vibratoRate", 0, 0, 50);
  v.vibratoDepth = r.Number("vibratoDepth", 0, 0, 12);
  v.tremoloRate = r.Number("tremoloRate", 0, 0, 50);
  v.tremoloDepth = r.Number("tremoloDepth", 0, 0, 1);
  v.crackle = r.Number("crackle", 0, 0, 5000);
  if (const json* filter = r.Child("filter")) v.filter = ParseFilter(*filter, r.Path("filter"));
  r.Finish();
  return v;
}

synth::Echo ParseEcho(const json& j, const std::string& path) {
  ObjectReader r(j, path);
  synth::Echo e;
  e.time = r.Number("time", 0, 0.01, 2);
  e.feedback = r.Number("feedback", 0, 0, 0.9);
  e.mix = r.Number("mix", 0.3f, 0, 1);
  r.Finish();
  return e;
}

uint32_t ParseSeed(ObjectReader& r) {
  // The upper bound is the largest uint32_t, so the cast loses nothing. A recipe that names no
  // seed gets 1, the same on each load.
  return static_cast<uint32_t>(r.Integer("seed", 1, 0, 0xFFFFFFFFll));
}

EffectRecipe ParseEffect(const json& j, const std::string& path) {
  ObjectReader r(j, path);
  EffectRecipe e;
  const json& voices = r.Array("voices", 32);
  if (voices.empty()) Fail(r.Path("voices"), "no voices");
  for (size_t i = 0; i < voices.size(); ++i)
    e.voices.push_back(ParseVoice(voices[i], r.Path("voices") + Log::Format("[{0}]", i), false));
  if (const json* echo = r.Child("echo")) e.echo = ParseEcho(*echo, r.Path("echo"));
  e.peak = r.Number("peak", e.peak, 0.01, 1);
  e.seed = ParseSeed(r);
  r.Finish();
  // Each stage alone may last 10 s, so the sum needs its own check. A voice with start 0.5, attack
  // 0.01, decay 0.1, hold 0.2 and release 0.4 ends at 1.21 s; the latest voice decides, and an
  // echo's tail is not counted.
  double end = 0;
  for (const Voice& v : e.voices)
    end = std::max<double>(end, v.start + v.attack + v.decay + v.hold + v.release);
  if (end > kMaxEffectSeconds)
    Fail(path, Log::Format("lasts {0} s, longer than {1} s", end, kMaxEffectSeconds));
  return e;
}

// Pattern steps: a note ("D3", "F#4", "Bb2") or a hit at the voice's own pitch ("x" soft, "X"
// loud), optionally ":velocity"; "-" holds the previous note one more step; "." is a rest; "|"
// only marks bars for the reader. A pattern shorter than the loop repeats.
std::vector<synth::Note> ParsePattern(const std::string& text, int loopSteps,
                                      const std::string& path) {
  // Example: "D3 - . x" in a loop of 8 steps gives a D3 at step 0 lasting 2 steps and a soft hit
  // at step 3. The pattern is 4 steps long, so the copy loop at the end repeats them at steps 4
  // and 7.
  std::istringstream in(text);
  std::vector<synth::Note> notes;
  std::string token;
  int step = 0;
  bool holding = false;
  while (in >> token) {
    // Skips the step counter at the end of the loop, so bar marks do not change the timing, nor do
    // they end a held note.
    if (token == "|") continue;
    if (token == ".") {
      holding = false;
    } else if (token == "-") {
      // holding is true only after a note was added, which is what makes notes.back() valid below.
      // Messages count steps from 1.
      if (!holding) Fail(path, Log::Format("step {0}: \"-\" holds no note", step + 1));
      ++notes.back().steps;
    } else {
      std::string pitch = token;
      float velocity = 1.0f;
      if (auto colon = token.find(':'); colon != std::string::npos) {
        pitch = token.substr(0, colon);
        char* end = nullptr;
        std::string number = token.substr(colon + 1);
        velocity = std::strtof(number.c_str(), &end);
        // strtof stops at the first character it cannot use, so *end catches "0.5x". Empty text
        // would pass that test as 0 and needs its own, and the negated range also refuses "nan".
        if (number.empty() || *end != '\0' || !(velocity >= 0.0f && velocity <= 1.0f))
          Fail(path, Log::Format("step {0}: bad velocity in \"{1}\"", step + 1, token));
      }
      synth::Note note{.step = step, .steps = 1, .freq = 0.0f, .velocity = velocity};
      if (pitch == "x" || pitch == "X") {
        // A written velocity wins over the letter's case: "x:0.9" and "X:0.9" are the same hit,
        // while a bare "x" gets 0.6.
        if (token.find(':') == std::string::npos) note.velocity = pitch == "x" ? 0.6f : 1.0f;
      } else {
        note.freq = NoteFrequency(pitch);
        // A hit is stored with a frequency of 0, so an unreadable name must not get through with
        // the 0 that NoteFrequency returns for it.
        if (note.freq <= 0.0f)
          Fail(path, Log::Format("step {0}: \"{1}\" is not a note", step + 1, token));
      }
      notes.push_back(note);
      holding = true;
    }
    ++step;
  }
  if (step == 0) Fail(path, "empty pattern");
  // The check above keeps step from being 0, which would be a division by zero. A 16-step loop
  // takes patterns of 1, 2, 4, 8 or 16 steps; 12 would be cut off at the join, and 32 is longer
  // than the loop.
  if (loopSteps % step != 0)
    Fail(path, Log::Format("{0} steps do not divide the loop's {1}", step, loopSteps));
  std::vector<synth::Note> all;
  for (int offset = 0; offset < loopSteps; offset += step)
    for (synth::Note n : notes) {
      n.step += offset;
      all.push_back(n);
    }
  return all;
}

LoopRecipe ParseLoop(const json& j, const std::string& path) {
  ObjectReader r(j, path);
  LoopRecipe l;
  l.bpm = r.Number("bpm", l.bpm, 30, 300);
  l.stepsPerBeat = static_cast<int>(r.Integer("stepsPerBeat", 4, 1, 16));
  // Required, and read before the tracks because ParsePattern repeats each pattern up to this
  // length. The order of keys in the file does not matter.
  l.steps = static_cast<int>(r.Integer("steps", std::nullopt, 1, 4096));
  if (const json* tracks = r.Child("tracks")) {
    if (!tracks->is_array()) Fail(r.Path("tracks"), "expected an array");
    for (size_t i = 0; i < tracks->size(); ++i) {
      ObjectReader t((*tracks)[i], r.Path("tracks") + Log::Format("[{0}]", i));
      const json* voice = t.Child("voice");
      if (!voice) Fail(t.Path("voice"), "missing");
      synth::Track track;
      track.voice = ParseVoice(*voice, t.Path("voice"), false);
      track.notes = ParsePattern(t.Text("pattern", std::nullopt), l.steps, t.Path("pattern"));
      // Each track has its own reader, so it needs its own Finish; the one for the loop sees just
      // the loop's keys.
      t.Finish();
      l.tracks.push_back(std::move(track));
    }
  }
  if (const json* drones = r.Child("drones")) {
    if (!drones->is_array()) Fail(r.Path("drones"), "expected an array");
    for (size_t i = 0; i < drones->size(); ++i)
      l.drones.push_back(
          ParseVoice((*drones)[i], r.Path("drones") + Log::Format("[{0}]", i), true));
  }
  // Either list may be absent or empty, but not both, as there would be nothing to play.
  if (l.tracks.empty() && l.drones.empty()) Fail(path, "no tracks and no drones");
  if (const json* echo = r.Child("echo")) l.echo = ParseEcho(*echo, r.Path("echo"));
  l.peak = r.Number("peak", l.peak, 0.01, 1);
  l.crossfade = r.Number("crossfade", l.crossfade, 0, 5);
  l.seed = ParseSeed(r);
  r.Finish();
  // Step count and tempo can each be in range and still give a very long loop, so their product is
  // checked once both are known.
  double seconds = l.steps * l.StepSeconds();
  if (seconds > kMaxLoopSeconds)
    Fail(path, Log::Format("lasts {0} s, longer than {1} s", seconds, kMaxLoopSeconds));
  return l;
}

// The log line names the source; book.errors gets the message without it.
void Reject(RecipeBook& book, std::string_view source, const std::string& message) {
  Log::Error("[Sound] {0}: {1}", source, message);
  book.errors.push_back(message);
}

}  // namespace

float NoteFrequency(std::string_view name) {
  static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return 0.0f;
  int semitone = kSemitone[name[0] - 'A'];
  size_t i = 1;
  // An accidental may cross the octave: Cb4 has semitone -1 and ends at 12 * 5 - 1 = 59, the same
  // number as B3.
  if (name[i] == '#' || name[i] == 'b') {
    semitone += name[i] == '#' ? 1 : -1;
    ++i;
  }
  // Exactly one digit must be left. "F#" fails the length test before name[i] is read past its
  // end, and "A10" fails it for having two digits.
  if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') return 0.0f;
  // MIDI numbering: A4 is 12 * 5 + 9 = 69, which gives 440 Hz, and D3 is 12 * 4 + 2 = 50, 19
  // semitones lower, about 146.8 Hz.
  int midi = 12 * (name[i] - '0' + 1) + semitone;
  return static_cast<float>(440.0 * std::exp2((midi - 69) / 12.0));
}

RecipeBook ParseRecipes(std::string_view text, std::string_view source) {
  RecipeBook book;
  json root;
  try {
    // Comments are allowed in the recipe text, which plain JSON would refuse. A syntax error
    // rejects the whole text, unlike a mistake inside one recipe.
    root = json::parse(text, nullptr, true, /*ignore_comments=*/true);
  } catch (const json::parse_error& e) {
    Reject(book, source, Log::Format("not valid JSON ({0})", e.what()));
    return book;
  }
  if (!root.is_object()) {
    Reject(book, source, "expected an object with \"effects\" and \"loops\"");
    return book;
  }
  for (const auto& item : root.items()) {
    const std::string& section = item.key();
    if (section != "effects" && section != "loops") {
      Reject(book, source, section + ": unknown key (effects, loops)");
      continue;
    }
    if (!item.value().is_object()) {
      Reject(book, source, section + ": expected an object of named recipes");
      continue;
    }
    for (const auto& recipe : item.value().items()) {
      const std::string& name = recipe.key();
      const std::string path = Log::Format("{0}.{1}", section, name);
      try {
        if (section == "effects") {
          if (book.loops.contains(name)) Fail(path, "also a loop");
          // The recipe is parsed before anything is inserted, so one that throws leaves no partial
          // entry in the book.
          book.effects.emplace(name, ParseEffect(recipe.value(), path));
        } else {
          // The library walks keys in sorted order, effects before loops, so when both use a name
          // the effect is kept and the loop rejected.
          if (book.effects.contains(name)) Fail(path, "also an effect");
          book.loops.emplace(name, ParseLoop(recipe.value(), path));
        }
      } catch (const RecipeError& e) {
        Reject(book, source, e.message);
      } catch (const json::exception& e) {
        // Errors thrown by the JSON library itself carry no recipe path, so it is added here; they
        // too cost a single recipe.
        Reject(book, source, path + ": " + e.what());
      }
    }
  }
  return book;
}

RecipeBook LoadRecipes(const std::filesystem::path& file) {
  std::string error;
  // Reads at most 1 MiB. A failure comes back as a book with one error and no recipes, so callers
  // handle it like a parse error.
  const std::optional<std::string> text = ReadFileAtMost(file, 1u << 20, error);
  if (!text) {
    RecipeBook book;
    Reject(book, file.string(), error);
    return book;
  }
  return ParseRecipes(*text, file.filename().string());
}

std::filesystem::path DefaultRecipesFile() { return AssetsDir() / "sounds" / "recipes.json"; }

}  // namespace sh
