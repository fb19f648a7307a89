/*
 * Renders sound recipes into float mixes, scales those to 16-bit samples and wraps the samples as
 * WAV bytes. AddVoice does the synthesis for effects, loops and sequences alike: it runs
 * oscillator, filter, tremolo, envelope and crackle in short blocks and adds the result into a
 * buffer its caller has sized and zeroed. The Mix functions differ in how they size that buffer,
 * whether voices wrap round its end, and how the echo is run over the finished sum. Nothing
 * mutable is shared between calls; noise generators, filters and delay lines are locals seeded or
 * zeroed afresh.
 */
#include "platform/sound/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sh::synth {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kDt = 1.0 / kSampleRate;
// 19845 Hz, a little below the 22050 Hz Nyquist limit. The filter needs that margin because its
// tan() term grows without bound as the cutoff nears Nyquist.
constexpr float kMaxFreq = 0.45f * kSampleRate;
// A release shorter than this clicks.
constexpr float kMinRelease = 0.002f;
// Echo repeats quieter than this are inaudible under the mix.
constexpr double kEchoFloor = 1e-4;

// xorshift32: small, fast and the same on every platform.
class Rng {
 public:
  // Xorshift maps zero to zero, so a zero seed would give a constant stream; it is swapped for a
  // fixed nonzero one.
  explicit Rng(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // Keeps the top 24 bits, which a float holds exactly, so the result lies in [0, 1) and cannot
  // round up to 1.
  float Unit() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }
  float Signed() { return Unit() * 2.0f - 1.0f; }

 private:
  uint32_t state_;
};

// Each voice and each note gets its own noise stream, so editing one leaves the others alone.
uint32_t HashSeed(uint32_t a, uint32_t b) {
  uint32_t h = a ^ (b + 0x9E3779B9u + (a << 6) + (a >> 2));
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  h ^= h >> 16;
  return h;
}

// Attack, decay and release shape of one voice. The inverse fields are initialised from the
// clamped fields above them, so the declaration order matters.
struct Envelope {
  double attack, decay, sustain, release, gate, gateLevel;
  double invAttack, invDecay, invRelease;

  Envelope(const Voice& v, double gateSeconds)
      : attack(std::max(v.attack, 0.0f)),
        decay(std::max(v.decay, 0.0f)),
        sustain(std::clamp(v.sustain, 0.0f, 1.0f)),
        release(std::max(v.release, kMinRelease)),
        gate(gateSeconds),
        gateLevel(0.0),
        invAttack(attack > 0.0 ? 1.0 / attack : 0.0),
        invDecay(decay > 0.0 ? 1.0 / decay : 0.0),
        invRelease(1.0 / release) {
    // Done last because Held reads the other fields. Release starts from this level, so a note let
    // go in the middle of its attack fades from where it was instead of jumping.
    gateLevel = Held(gateSeconds);
  }

  // Level while the gate is open: a straight attack to 1, then a squared fall to sustain. With
  // attack 0.01, decay 0.2 and sustain 0.5, t = 0.11 gives x = 0.5 and a level of 0.5 + 0.5 * 0.25
  // = 0.625. Zero attack or decay skips its branch, so the zero inverse is not used.
  double Held(double t) const {
    if (t < attack) return t * invAttack;
    t -= attack;
    if (t < decay) {
      double x = 1.0 - t * invDecay;
      return sustain + (1.0 - sustain) * x * x;
    }
    return sustain;
  }
  // After the gate the level follows a squared curve down to exactly 0; halfway through the
  // release a quarter of gateLevel is left.
  double Level(double t) const {
    if (t < gate) return Held(t);
    double x = (t - gate) * invRelease;
    return x >= 1.0 ? 0.0 : gateLevel * (1.0 - x) * (1.0 - x);
  }
};

// sin and cos of 2 pi rate t, stepped every `stride` samples by rotation (a complex multiply
// instead of a sin call).
class Phasor {
 public:
  Phasor(double rate, int stride)
      : cosStep_(std::cos(kTwoPi * rate * kDt * stride)),
        sinStep_(std::sin(kTwoPi * rate * kDt * stride)) {}
  double Sin() const { return sin_; }
  double Cos() const { return cos_; }
  void Advance() {
    // The new cosine waits in a local because the sine update still needs the old one.
    double c = cos_ * cosStep_ - sin_ * sinStep_;
    sin_ = sin_ * cosStep_ + cos_ * sinStep_;
    cos_ = c;
  }

 private:
  double cosStep_, sinStep_;
  double cos_ = 1.0, sin_ = 0.0;
};

// sin(2 pi phase) for phase in [0, 1): folded to a quarter wave, then a Taylor series good to
// about 4e-6, far below 16-bit resolution.
double SinCycle(double phase) {
  // Phase 0.4 exceeds a quarter and folds to 0.1, which has the same sine; phase 0.7 becomes -0.3
  // and folds to -0.2.
  double x = phase < 0.5 ? phase : phase - 1.0;
  if (x > 0.25) {
    x = 0.5 - x;
  } else if (x < -0.25) {
    x = -0.5 - x;
  }
  double y = kTwoPi * x;
  double y2 = y * y;
  return y * (1.0 + y2 * (-1.0 / 6 + y2 * (1.0 / 120 + y2 * (-1.0 / 5040 + y2 * (1.0 / 362880)))));
}

// Topology-preserving state-variable filter: stable at any cutoff below Nyquist.
class Svf {
 public:
  // Recomputes the coefficients but leaves ic1_ and ic2_ alone, so the cutoff can move between
  // blocks while the filter's memory carries on. The floor on q keeps the division finite.
  void Set(double cutoff, double q) {
    double fc = std::clamp(cutoff, 10.0, static_cast<double>(kMaxFreq));
    double g = std::tan(std::numbers::pi * fc / kSampleRate);
    k_ = 1.0 / std::max(q, 0.05);
    a1_ = 1.0 / (1.0 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
  }
  // Filters `len` samples in place; the type is chosen once per block, not per sample.
  void Process(FilterType type, double* buf, int len) {
    switch (type) {
      case FilterType::LowPass:
        for (int j = 0; j < len; ++j) buf[j] = Tick(buf[j]).low;
        return;
      case FilterType::HighPass:
        for (int j = 0; j < len; ++j) {
          Out o = Tick(buf[j]);
          // The high-pass is what remains of the input after the band and low parts are taken out,
          // so buf[j] must still hold the input here.
          buf[j] = buf[j] - k_ * o.band - o.low;
        }
        return;
      case FilterType::BandPass:  // unity gain at the centre, whatever the resonance
        for (int j = 0; j < len; ++j) buf[j] = k_ * Tick(buf[j]).band;
        return;
      case FilterType::None:
        return;
    }
  }

 private:
  struct Out {
    double low, band;
  };
  // One step of two trapezoidal integrators. Both outputs are worked out from the old states
  // before either state is updated.
  Out Tick(double v0) {
    double v3 = v0 - ic2_;
    double v1 = a1_ * ic1_ + a2_ * v3;
    double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    return {v2, v1};
  }

  double k_ = 1.0, a1_ = 1.0, a2_ = 0.0, a3_ = 0.0, ic1_ = 0.0, ic2_ = 0.0;
};

// Band-limits the steps of saw and square waves.
double PolyBlep(double t, double dt) {
  // t is the phase since the step and dt the phase per sample. The correction touches only the
  // sample on each side of the step: t = 0.01 with dt = 0.02 scales to 0.5 and returns -0.25.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// Karplus-Strong string: a noise burst circulating in a damped, tuned delay line.
class Pluck {
 public:
  Pluck(double freq, float damping, uint32_t seed) : noise_(seed), damping_(damping) {
    // The two-tap average adds half a sample of delay.
    double delay = std::max(2.0, kSampleRate / freq - 0.5);
    // At 440 Hz the delay is 100.227 - 0.5 = 99.727 samples, so whole_ is 99 and frac_ is 0.273.
    // Next then reads 0.273 of the way from the sample 100 back to the one 99 back.
    whole_ = static_cast<int64_t>(delay);
    frac_ = static_cast<float>(1.0 - (delay - static_cast<double>(whole_)));
    // A power-of-two ring lets a mask stand in for modulo. It also handles the negative indices of
    // the first samples, which land on slots not yet written and read as 0.
    size_t size = 1;
    while (size < static_cast<size_t>(whole_) + 4) size <<= 1;
    ring_.assign(size, 0.0f);
    mask_ = size - 1;
    excite_ = static_cast<int64_t>(std::ceil(delay));
  }
  float Next(int64_t i) {
    // The sample `delay` ago, read between two taps; the previous read is the one before it.
    float a = ring_[static_cast<size_t>(i - whole_ - 1) & mask_];
    float b = ring_[static_cast<size_t>(i - whole_) & mask_];
    float delayed = a + (b - a) * frac_;
    float x;
    // For the first pass of the delay the string is fed smoothed noise. After that each sample is
    // the damped average of two neighbouring delayed reads, which dulls high harmonics faster than
    // low ones.
    if (i < excite_) {
      soft_ = 0.5f * soft_ + 0.5f * noise_.Signed();
      x = soft_;
    } else {
      x = damping_ * 0.5f * (delayed + previous_);
    }
    // Kept up to date during the noise burst too, so the first averaged sample has a valid
    // neighbour.
    previous_ = delayed;
    ring_[static_cast<size_t>(i) & mask_] = x;
    return x;
  }

 private:
  Rng noise_;
  float damping_;
  int64_t whole_ = 2;
  float frac_ = 0.0f;
  std::vector<float> ring_;
  size_t mask_ = 0;
  int64_t excite_ = 0;
  float soft_ = 0.0f;
  float previous_ = 0.0f;
};

// Where a voice is added. It holds a reference, so the buffer must outlive it and must not be
// replaced while in use.
struct Placement {
  std::vector<float>& out;
  int64_t at;
  bool wrap;  // add past the end onto the start (loops)
};

// Control values (envelope, tremolo, vibrato, filter coefficients) change once per block and
// the level is interpolated across it: 0.7 ms steps are inaudible and keep the inner loops tight.
constexpr int kBlock = 32;

// Fills `buf` with `len` samples of the raw oscillator.
void Oscillate(Wave wave, double duty, double& phase, double inc, double sweep, Rng& noise,
               Pluck* pluck, int64_t i0, int len, double* buf) {
  // `phase` is a reference and carries the waveform across blocks, while `inc` is a copy and the
  // caller advances its own frequency. Noise and Pluck read neither, so sweep and vibrato do not
  // affect them.
  switch (wave) {
    case Wave::Sine:
      for (int j = 0; j < len; ++j) {
        buf[j] = SinCycle(phase);
        phase += inc;
        if (phase >= 1.0) phase -= 1.0;
        inc *= sweep;
      }
      return;
    case Wave::Square:
      for (int j = 0; j < len; ++j) {
        // Phase measured from the falling edge, so it is 0 when phase equals duty and PolyBlep can
        // smooth that edge as well.
        double shifted = phase + 1.0 - duty;
        if (shifted >= 1.0) shifted -= 1.0;
        buf[j] = (phase < duty ? 1.0 : -1.0) + PolyBlep(phase, inc) - PolyBlep(shifted, inc);
        phase += inc;
        if (phase >= 1.0) phase -= 1.0;
        inc *= sweep;
      }
      return;
    case Wave::Saw:
      for (int j = 0; j < len; ++j) {
        buf[j] = 2.0 * phase - 1.0 - PolyBlep(phase, inc);
        phase += inc;
        if (phase >= 1.0) phase -= 1.0;
        inc *= sweep;
      }
      return;
    case Wave::Triangle:
      for (int j = 0; j < len; ++j) {
        // Runs from -1 at phase 0 to 1 at phase 0.5 and back. It has corners but no jumps, so it
        // takes no PolyBlep.
        buf[j] = 1.0 - 4.0 * std::abs(phase - 0.5);
        phase += inc;
        if (phase >= 1.0) phase -= 1.0;
        inc *= sweep;
      }
      return;
    case Wave::Noise:
      for (int j = 0; j < len; ++j) buf[j] = noise.Signed();
      return;
    case Wave::Pluck:
      for (int j = 0; j < len; ++j) buf[j] = pluck->Next(i0 + j);
      return;
  }
}

// A voice that has decayed to nothing by the gate's end has no release to render.
double VoiceSeconds(const Envelope& env) {
  return env.gateLevel > 0.0 ? env.gate + env.release : env.gate;
}

// Adds one voice at `pitch` (0: its own) gated for `gate` seconds. A steady voice ignores the
// envelope and lasts exactly `gate`.
void AddVoice(const Voice& v, float pitch, double gate, float velocity, uint32_t seed, bool steady,
              Placement place) {
  const auto size = static_cast<int64_t>(place.out.size());
  // An empty buffer would make the modulo below divide by zero, and without wrap a start past the
  // end would be folded back to a wrong place.
  if (size == 0 || place.at < 0 || (!place.wrap && place.at >= size)) return;
  const Envelope env(v, gate);
  const double total = steady ? gate : VoiceSeconds(env);
  const int64_t n = std::llround(total * kSampleRate);
  if (n <= 0) return;

  const double base = std::clamp(pitch > 0.0f ? pitch : v.freq, 1.0f, kMaxFreq);
  // The sweep is kept as an interval, not a target pitch: a voice going from 200 to 100 Hz played
  // as a 440 Hz note ends at 220 Hz.
  const double ratio = (v.freqEnd > 0.0f && v.freq > 0.0f && !steady) ? v.freqEnd / v.freq : 1.0;
  const double sweepTime = v.sweepTime > 0.0f ? v.sweepTime : total;
  // Per-sample multiplier that reaches `ratio` after sweepTime, so pitch moves by equal intervals
  // in equal times.
  const double sweepStep = std::pow(ratio, kDt / sweepTime);
  const int64_t sweepEnd = std::llround(sweepTime * kSampleRate);

  const FilterType filterType = v.filter.type;
  const double cutRatio = (v.filter.cutoffEnd > 0.0f && v.filter.cutoff > 0.0f)
                              ? v.filter.cutoffEnd / v.filter.cutoff
                              : 1.0;
  const double cutBlockStep = std::pow(cutRatio, kDt * kBlock / std::max(total, kDt));
  double cutoff = v.filter.cutoff;
  Svf svf;

  Rng noise(seed);
  // Crackle draws from its own stream, so turning it on does not change the voice's noise.
  Rng crackleRng(HashSeed(seed, 0xC7AC1Eu));
  const double crackleChance = v.crackle * kDt;
  const double crackleDecay = std::exp(-kDt / 0.004);
  double crackleLevel = 0.0;
  std::vector<Pluck> pluck;
  if (v.wave == Wave::Pluck) pluck.emplace_back(base, std::clamp(v.damping, 0.0f, 1.0f), seed);

  const double amp = static_cast<double>(v.gain) * velocity;
  const double duty = std::clamp(v.duty, 0.05f, 0.95f);
  // Semitones become octaves, the unit exp2 takes.
  const double vibratoDepth = v.vibratoDepth / 12.0;
  // Halved because 1 - cos spans 0 to 2: a depth of 0.4 swings the level between 1 and 0.6,
  // starting at 1.
  const double tremoloDepth = v.tremoloDepth * 0.5;
  const double lfoDepth = v.filter.lfoDepth;
  // The three phasors step a whole block at a time, so each must be advanced once per block and
  // not per sample.
  Phasor vibrato(v.vibratoRate, kBlock);
  Phasor tremolo(v.tremoloRate, kBlock);
  Phasor wobble(v.filter.lfoRate, kBlock);
  auto tremoloLevel = [&] { return 1.0 - tremoloDepth * (1.0 - tremolo.Cos()); };

  double freq = base;
  double phase = 0.0;
  double level = steady ? 1.0 : env.Level(0.0);
  double trem = tremoloLevel();
  int64_t idx = place.at % size;
  double buf[kBlock];
  for (int64_t i0 = 0; i0 < n; i0 += kBlock) {
    const int len = static_cast<int>(std::min<int64_t>(kBlock, n - i0));
    // The sweep stops on a block boundary: with sweepEnd at 100, the block starting at 96 still
    // sweeps throughout.
    const double sweep = i0 < sweepEnd ? sweepStep : 1.0;
    double f = freq;
    if (vibratoDepth > 0.0) f *= std::exp2(vibratoDepth * vibrato.Sin());
    Oscillate(v.wave, duty, phase, std::min(f * kDt, 0.5), sweep, noise,
              pluck.empty() ? nullptr : &pluck.front(), i0, len, buf);
    // Only the unmodulated frequency moves on, by as many steps as Oscillate took; otherwise
    // vibrato would pile up from block to block.
    if (i0 < sweepEnd) freq *= std::pow(sweepStep, len);
    vibrato.Advance();

    if (filterType != FilterType::None) {
      double c = cutoff;
      if (lfoDepth > 0.0) c *= std::exp2(lfoDepth * wobble.Sin());
      svf.Set(c, v.filter.q);
      svf.Process(filterType, buf, len);
      cutoff *= cutBlockStep;
      wobble.Advance();
    }

    tremolo.Advance();
    // Taken at the start of the next block. Since level and trem are carried over, each ramp
    // begins where the last one ended and the joins do not click.
    const double nextLevel = steady ? 1.0 : env.Level((i0 + len) * kDt);
    const double nextTrem = tremoloLevel();
    const double from = level * trem * amp;
    const double slope = (nextLevel * nextTrem * amp - from) / len;
    level = nextLevel;
    trem = nextTrem;
    if (crackleChance > 0.0) {
      for (int j = 0; j < len; ++j) {
        // Silent until the first burst. Each burst resets the level to between 0.3 and 1, and it
        // then dies away with a 4 ms time constant.
        if (crackleRng.Unit() < crackleChance) crackleLevel = 0.3 + 0.7 * crackleRng.Unit();
        buf[j] *= crackleLevel;
        crackleLevel *= crackleDecay;
      }
    }

    for (int j = 0; j < len; ++j, ++idx) {
      if (idx >= size) {
        if (!place.wrap) return;
        // One subtraction is enough because idx rises by one at a time; a voice longer than the
        // loop simply goes round again.
        idx -= size;
      }
      place.out[static_cast<size_t>(idx)] += static_cast<float>(buf[j] * (from + slope * j));
    }
  }
}

double EffectGate(const Voice& v) {
  return std::max(v.attack, 0.0f) + std::max(v.decay, 0.0f) + std::max(v.hold, 0.0f);
}

double NoteGate(const Voice& v, const Note& note, double stepSeconds) {
  // A percussive voice ignores the note's length, so drum hits sound alike whatever their step
  // count.
  if (v.sustain <= 0.0f) return EffectGate(v);
  return std::max(note.steps, 1) * stepSeconds;
}

// Delay line whose length is the echo time. Process reads a slot before overwriting it, so a
// sample returns exactly one line length later. The feedback cap below 1 makes the repeats die
// out.
class EchoLine {
 public:
  explicit EchoLine(const Echo& echo)
      : line_(static_cast<size_t>(std::max<int64_t>(1, std::llround(echo.time * kSampleRate))),
              0.0f),
        feedback_(std::clamp(echo.feedback, 0.0f, 0.95f)),
        mix_(echo.mix) {}
  float Process(float x) {
    float d = line_[pos_];
    // Each repeat a little darker, like sound off sandstone.
    damped_ += 0.4f * (d - damped_);
    line_[pos_] = x + feedback_ * damped_;
    if (++pos_ == line_.size()) pos_ = 0;
    return x + mix_ * d;
  }

 private:
  std::vector<float> line_;
  size_t pos_ = 0;
  float feedback_;
  float mix_;
  float damped_ = 0.0f;
};

double EchoTail(const Echo& echo) {
  if (echo.time <= 0.0f) return 0.0;
  double fb = std::clamp(echo.feedback, 0.0f, 0.95f);
  // Counts repeats until the feedback has shrunk the echo to the floor: 0.5 needs 13.3, rounded up
  // to 14, so a 0.25 s echo rings for 3.5 s. Tiny feedback counts as one repeat and avoids the
  // logarithm of zero.
  double repeats = fb > 0.001 ? std::ceil(std::log(kEchoFloor) / std::log(fb)) : 1.0;
  return echo.time * repeats;
}

// An LFO that runs a whole number of cycles per loop meets itself at the join.
float SnapRate(float rate, double loopSeconds) {
  if (rate <= 0.0f) return 0.0f;
  // A rate of 0.3 Hz over 8 s is 2.4 cycles, rounded to 2, giving 0.25 Hz. Slow rates are raised
  // to one full cycle.
  double cycles = std::max(1.0, std::round(rate * loopSeconds));
  return static_cast<float>(cycles / loopSeconds);
}

void AddTracks(const LoopRecipe& r, int repeats, Placement place) {
  const double stepSeconds = r.StepSeconds();
  const int64_t length = r.LengthSamples();
  for (size_t ti = 0; ti < r.tracks.size(); ++ti) {
    const Track& track = r.tracks[ti];
    // Seeds follow list positions, so inserting a track or note changes the noise of those after
    // it. Repeats share a seed and sound identical.
    uint32_t trackSeed = HashSeed(r.seed, static_cast<uint32_t>(ti + 1));
    for (size_t ni = 0; ni < track.notes.size(); ++ni) {
      const Note& note = track.notes[ni];
      double gate = NoteGate(track.voice, note, stepSeconds);
      uint32_t seed = HashSeed(trackSeed, static_cast<uint32_t>(ni));
      int64_t at = std::llround(note.step * stepSeconds * kSampleRate);
      for (int k = 0; k < repeats; ++k)
        AddVoice(track.voice, note.freq, gate, note.velocity, seed, false,
                 {place.out, place.at + at + k * length, place.wrap});
    }
  }
}

}  // namespace

double LoopRecipe::StepSeconds() const {
  // A zero step makes LengthSamples 0, which the loop and sequence mixers answer with an empty
  // mix.
  if (bpm <= 0.0f || stepsPerBeat <= 0) return 0.0;
  return 60.0 / (static_cast<double>(bpm) * stepsPerBeat);
}

int64_t LoopRecipe::LengthSamples() const {
  // At 120 bpm with 4 steps per beat a step is 0.125 s, so 64 steps make 8 s, or 352800 samples.
  return std::max<int64_t>(0, std::llround(std::max(steps, 0) * StepSeconds() * kSampleRate));
}

std::vector<float> MixEffect(const EffectRecipe& recipe) {
  double end = 0.0;
  for (const Voice& v : recipe.voices)
    end = std::max(end, std::max(v.start, 0.0f) + VoiceSeconds(Envelope(v, EffectGate(v))));
  if (recipe.voices.empty()) return {};
  // High feedback can ring for a very long time (0.3 s at 0.95 takes 180 repeats, or 54 s), so the
  // buffer allows at most 4 s of tail.
  double tail = std::min(EchoTail(recipe.echo), 4.0);
  std::vector<float> out(static_cast<size_t>(std::ceil((end + tail) * kSampleRate)), 0.0f);
  for (size_t i = 0; i < recipe.voices.size(); ++i) {
    const Voice& v = recipe.voices[i];
    int64_t at = std::llround(std::max(v.start, 0.0f) * kSampleRate);
    AddVoice(v, 0.0f, EffectGate(v), 1.0f, HashSeed(recipe.seed, static_cast<uint32_t>(i)), false,
             {out, at, false});
  }
  if (recipe.echo.time > 0.0f) {
    EchoLine echo(recipe.echo);
    for (float& x : out) x = echo.Process(x);
  }
  return out;
}

std::vector<float> MixLoop(const LoopRecipe& recipe) {
  const int64_t length = recipe.LengthSamples();
  if (length <= 0) return {};
  std::vector<float> out(static_cast<size_t>(length), 0.0f);
  AddTracks(recipe, 1, {out, 0, true});

  const double loopSeconds = static_cast<double>(length) / kSampleRate;
  const int64_t fade =
      std::clamp<int64_t>(std::llround(recipe.crossfade * kSampleRate), 0, length / 2);
  // Each drone is rendered `fade` samples beyond the loop; that surplus is what gets blended into
  // the start.
  std::vector<float> drone(static_cast<size_t>(length + fade));
  for (size_t i = 0; i < recipe.drones.size(); ++i) {
    Voice v = recipe.drones[i];
    v.tremoloRate = SnapRate(v.tremoloRate, loopSeconds);
    v.vibratoRate = SnapRate(v.vibratoRate, loopSeconds);
    v.filter.lfoRate = SnapRate(v.filter.lfoRate, loopSeconds);
    // A cutoff that drifted over the loop would not match itself at the join.
    v.filter.cutoffEnd = 0.0f;
    // AddVoice adds to what is there, so the shared buffer must be cleared for each drone.
    std::fill(drone.begin(), drone.end(), 0.0f);
    uint32_t seed = HashSeed(recipe.seed, static_cast<uint32_t>(0x10000 + i));
    AddVoice(v, 0.0f, static_cast<double>(length + fade) / kSampleRate, 1.0f, seed, true,
             {drone, 0, false});
    // The start blends in what follows the end, so the last sample leads into the first.
    for (int64_t j = 0; j < fade; ++j) {
      // Sine and cosine weights have squares that sum to 1, which keeps the loudness of unrelated
      // noise even through the blend.
      double w = (static_cast<double>(j) + 0.5) / static_cast<double>(fade) * std::numbers::pi / 2;
      out[j] += static_cast<float>(drone[j] * std::sin(w) + drone[length + j] * std::cos(w));
    }
    for (int64_t j = fade; j < length; ++j) out[j] += drone[j];
  }

  if (recipe.echo.time > 0.0f) {
    // Run the echo round the loop until it settles, then keep the settled pass.
    EchoLine echo(recipe.echo);
    // With a 3.5 s tail and an 8 s loop this is one pass. Warm-up results are discarded, so every
    // pass feeds the same dry mix while the delay line keeps its contents.
    auto warmup = static_cast<int>(std::ceil(EchoTail(recipe.echo) / loopSeconds));
    for (int pass = 0; pass < warmup; ++pass)
      for (float x : out) echo.Process(x);
    for (float& x : out) x = echo.Process(x);
  }
  return out;
}

std::vector<float> MixSequence(const LoopRecipe& recipe, int repeats) {
  const int64_t length = recipe.LengthSamples();
  if (length <= 0 || repeats <= 0) return {};
  double tail = EchoTail(recipe.echo);
  // Room for the longest note or echo to ring past the last repeat, since nothing wraps here.
  for (const Track& track : recipe.tracks)
    for (const Note& note : track.notes)
      tail = std::max(tail, VoiceSeconds(Envelope(
                                track.voice, NoteGate(track.voice, note, recipe.StepSeconds()))));
  std::vector<float> out(
      static_cast<size_t>(length * repeats + std::llround(std::ceil(tail * kSampleRate))), 0.0f);
  AddTracks(recipe, repeats, {out, 0, false});
  if (recipe.echo.time > 0.0f) {
    EchoLine echo(recipe.echo);
    for (float& x : out) x = echo.Process(x);
  }
  return out;
}

Pcm ToPcm(const std::vector<float>& mix, float peak) {
  Pcm pcm;
  pcm.samples.assign(mix.size(), 0);
  float loudest = 0.0f;
  for (float x : mix) loudest = std::max(loudest, std::abs(x));
  // Silence returns zeros of the same length and avoids dividing by almost nothing.
  if (!(loudest > 1e-9f)) return pcm;
  // With peak 0.7 and a loudest sample of 2.0 the scale is about 11468, so that sample becomes
  // 22937.
  const float scale = std::clamp(peak, 0.0f, 1.0f) * 32767.0f / loudest;
  for (size_t i = 0; i < mix.size(); ++i) {
    long v = std::lround(mix[i] * scale);
    pcm.samples[i] = static_cast<int16_t>(std::clamp(v, -32767L, 32767L));
  }
  return pcm;
}

Pcm RenderEffect(const EffectRecipe& recipe) { return ToPcm(MixEffect(recipe), recipe.peak); }

Pcm RenderLoop(const LoopRecipe& recipe) { return ToPcm(MixLoop(recipe), recipe.peak); }

std::vector<uint8_t> EncodeWav(const Pcm& pcm) {
  const auto dataBytes = static_cast<uint32_t>(pcm.samples.size() * 2);
  const auto rate = static_cast<uint32_t>(pcm.sampleRate);
  std::vector<uint8_t> out(44 + static_cast<size_t>(dataBytes));
  size_t at = 0;
  // Writes the low byte first, as WAV requires, whatever the machine's own byte order.
  auto put = [&out, &at](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at++] = static_cast<uint8_t>(v >> (8 * i));
  };
  auto tag = [&put](const char(&t)[5]) {
    put(static_cast<uint32_t>(t[0]) | static_cast<uint32_t>(t[1]) << 8 |
            static_cast<uint32_t>(t[2]) << 16 | static_cast<uint32_t>(t[3]) << 24,
        4);
  };
  tag("RIFF");
  // The RIFF size leaves out its own first 8 bytes: one second of sound has 88200 data bytes and
  // 88236 here.
  put(36 + dataBytes, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);  // PCM
  put(1, 2);  // mono
  put(rate, 4);
  // Bytes per second, then bytes per sample frame, then bits per sample; all three must change
  // together if the format does.
  put(rate * 2, 4);
  put(2, 2);
  put(16, 2);
  tag("data");
  put(dataBytes, 4);
  for (int16_t s : pcm.samples) put(static_cast<uint16_t>(s), 2);
  return out;
}

}  // namespace sh::synth
