#pragma once
// A small deterministic synthesiser: voices (oscillator, pitch sweep, ADSR,
// filter, modulation) mixed into one-shot effects, and a step sequencer that
// renders loops whose end joins their start. Mono, 44.1 kHz, 16-bit PCM out.
// The same recipe gives the same samples on every run: all noise is seeded.

#include <cstdint>
#include <string>
#include <vector>

namespace sh::synth {

inline constexpr int kSampleRate = 44100;

enum class Wave { Sine, Square, Saw, Triangle, Noise, Pluck };
enum class FilterType { None, LowPass, HighPass, BandPass };

struct Filter {
  FilterType type = FilterType::None;
  float cutoff = 1000.0f;  // Hz
  float cutoffEnd = 0.0f;  // Hz reached at the voice's end; 0 keeps `cutoff`
  float q = 0.707f;        // resonance
  float lfoRate = 0.0f;    // Hz of a slow cutoff wobble
  float lfoDepth = 0.0f;   // octaves
};

struct Voice {
  Wave wave = Wave::Sine;
  float freq = 440.0f;     // Hz; a sequenced note replaces it and scales `freqEnd` alike
  float freqEnd = 0.0f;    // 0: no pitch sweep
  float sweepTime = 0.0f;  // seconds of the sweep; 0: the whole voice
  float start = 0.0f;      // seconds after the effect starts
  // ADSR. The gate of an effect voice is attack + decay + hold; a sequenced note's gate is its
  // length, except for a percussive voice (sustain 0), which always lasts attack + decay + hold.
  float attack = 0.005f;
  float decay = 0.2f;
  float sustain = 0.0f;
  float hold = 0.0f;
  float release = 0.05f;
  float gain = 1.0f;
  float duty = 0.5f;          // square
  float damping = 0.996f;     // pluck: string feedback, lower dies sooner
  float vibratoRate = 0.0f;   // Hz
  float vibratoDepth = 0.0f;  // semitones
  float tremoloRate = 0.0f;   // Hz
  float tremoloDepth = 0.0f;  // 0..1
  float crackle = 0.0f;       // random bursts per second gating the voice; 0: steady
  Filter filter;
};

// A feedback delay on the whole mix. time 0: off.
struct Echo {
  float time = 0.0f;
  float feedback = 0.0f;
  float mix = 0.0f;
};

struct EffectRecipe {
  std::vector<Voice> voices;
  Echo echo;
  float peak = 0.7f;  // the rendered effect is scaled to this peak
  uint32_t seed = 1;
};

struct Note {
  int step = 0;
  int steps = 1;      // length in steps
  float freq = 0.0f;  // 0: the voice's own pitch (drums)
  float velocity = 1.0f;
};

struct Track {
  Voice voice;
  std::vector<Note> notes;
};

struct LoopRecipe {
  float bpm = 100.0f;
  int stepsPerBeat = 4;
  int steps = 64;             // the loop's length
  std::vector<Track> tracks;  // notes whose tails wrap round to the start
  std::vector<Voice> drones;  // steady voices (no envelope) cross-faded at the join
  Echo echo;
  float peak = 0.5f;
  float crossfade = 0.5f;  // seconds
  uint32_t seed = 1;

  double StepSeconds() const;
  int64_t LengthSamples() const;
};

struct Pcm {
  std::vector<int16_t> samples;
  int sampleRate = kSampleRate;
  double Seconds() const { return static_cast<double>(samples.size()) / sampleRate; }
};

// Unscaled float mixes. MixLoop is exactly LengthSamples() long and meant to repeat;
// MixSequence plays the tracks (with echo, without drones) `repeats` times straight through.
std::vector<float> MixEffect(const EffectRecipe& recipe);
std::vector<float> MixLoop(const LoopRecipe& recipe);
std::vector<float> MixSequence(const LoopRecipe& recipe, int repeats);

// Scales the mix to `peak` (silence stays silent) and quantises it.
Pcm ToPcm(const std::vector<float>& mix, float peak);
Pcm RenderEffect(const EffectRecipe& recipe);
Pcm RenderLoop(const LoopRecipe& recipe);

// A complete mono 16-bit RIFF/WAVE file.
std::vector<uint8_t> EncodeWav(const Pcm& pcm);

}  // namespace sh::synth
