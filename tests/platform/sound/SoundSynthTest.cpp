/*
 * Renders small recipes and measures the samples rather than comparing them with stored waveforms:
 * pitch by autocorrelation, loudness by RMS, spectrum by the steps between neighbouring samples.
 * Held and Effect build a recipe that isolates one feature; MixEffect, MixLoop and MixSequence
 * turn recipes into float samples, and RenderEffect into 16-bit ones. The later tests feed recipe
 * text to ParseRecipes and check the fields it read, or the place and reason given for a refusal
 * and the matching log line. Measuring windows are chosen from the envelope times, so a change to
 * Held's attack or release can move sound into or out of them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/sound/SoundRecipes.h"
#include "platform/sound/SoundSynth.h"

namespace sh::synth {
namespace {

// Keeps the time and pitch arithmetic below in double.
constexpr double kRate = kSampleRate;

// Index of the sample at a time, with fractions cut off: at 44100 samples a second, 0.5 s is
// sample 22050.
size_t At(double seconds) { return static_cast<size_t>(seconds * kRate); }

// Root mean square of [from, to) seconds, the end clipped to the buffer. A window with no samples
// gives 0 instead of a division by zero, so it reads as silence.
double Rms(const std::vector<float>& x, double from, double to) {
  double sum = 0.0;
  size_t a = At(from), b = std::min(At(to), x.size());
  for (size_t i = a; i < b; ++i) sum += static_cast<double>(x[i]) * x[i];
  return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0.0;
}

// Pitch of [from, to) seconds: the lag of the strongest autocorrelation, refined by a parabola.
double Pitch(const std::vector<float>& x, double from, double to) {
  size_t a = At(from), b = std::min(At(to), x.size());
  auto corr = [&](size_t lag) {
    double sum = 0.0;
    for (size_t i = a; i + lag < b; ++i) sum += static_cast<double>(x[i]) * x[i + lag];
    // A mean, not a sum: longer lags have fewer products to add, and a sum would mark them down
    // for that alone.
    return sum / static_cast<double>(b - a - lag);
  };
  const size_t minLag = 10;  // 4.4 kHz
  // At most half the window, so every lag is averaged over at least about half the samples and the
  // divisor above stays positive. A window of 20 ms holds about 882 samples, which limits the lag
  // to 441, or 100 Hz; longer windows reach 1000 samples, about 44 Hz.
  const size_t maxLag = std::min<size_t>(1000, (b - a) / 2);
  // Room for index maxLag + 1, because the peak test and the parabola read a neighbour on each
  // side of the lag.
  std::vector<double> c(maxLag + 2);
  for (size_t lag = minLag - 1; lag <= maxLag + 1; ++lag) c[lag] = corr(lag);
  // The first peak near the best one, so that twice the period never wins.
  double best = *std::max_element(c.begin() + minLag, c.begin() + maxLag);
  size_t lag = minLag;
  // A 440 Hz tone has a period of 100.2 samples, so lags near 100, 200 and 301 score almost alike;
  // going upwards stops at 100. When no lag qualifies the loop ends at maxLag, whose neighbours
  // have been computed too.
  for (; lag < maxLag; ++lag)
    if (c[lag] > 0.9 * best && c[lag] >= c[lag - 1] && c[lag] >= c[lag + 1]) break;
  // The top of the parabola through the peak and its two neighbours, as an offset in samples.
  // Whole lags are too coarse for high notes: 1318.5 Hz has a period of 33.45 samples, and a lag
  // of 33 would read as 1336 Hz, 1.4 % off.
  double shift = 0.5 * (c[lag - 1] - c[lag + 1]) / (c[lag - 1] - 2 * c[lag] + c[lag + 1]);
  return kRate / (static_cast<double>(lag) + shift);
}

// How much of the signal is high frequency: 0 for DC, about 1.4 for white noise.
double Brightness(const std::vector<float>& x, double from, double to) {
  // One sample later than the window, since each step looks back at x[i - 1].
  size_t a = At(from) + 1, b = std::min(At(to), x.size());
  double diff = 0.0, sum = 0.0;
  for (size_t i = a; i < b; ++i) {
    double d = static_cast<double>(x[i]) - x[i - 1];
    diff += d * d;
    sum += static_cast<double>(x[i]) * x[i];
  }
  // Dividing by the signal's own energy makes the result independent of loudness. Independent
  // samples have differences of twice their variance, hence the square root of 2 for white noise;
  // a signal that flips sign at each sample reaches 2. The window must hold some sound, as silence
  // would give 0/0.
  return std::sqrt(diff / sum);
}

// A voice with a flat level: a 10 ms attack, no decay, full sustain for the given seconds and a 50
// ms release. The short ramps let a test measure the middle without the envelope disturbing it.
// Loops pass 0 seconds and let the note's steps set the length.
Voice Held(Wave wave, float freq, float seconds) {
  Voice v;
  v.wave = wave;
  v.freq = freq;
  v.attack = 0.01f;
  v.decay = 0.0f;
  v.sustain = 1.0f;
  v.hold = seconds;
  v.release = 0.05f;
  return v;
}

// Wraps voices in a recipe whose other settings keep their defaults; the seed matters only to
// tests that compare different ones.
EffectRecipe Effect(std::vector<Voice> voices, uint32_t seed = 1) {
  EffectRecipe r;
  r.voices = std::move(voices);
  r.seed = seed;
  return r;
}

TEST(SoundSynthTest, OscillatorsPlayTheirPitch) {
  struct Case {
    Wave wave;
    float freq;
  };
  const Case cases[] = {{Wave::Sine, 110.0f},  {Wave::Sine, 440.0f},     {Wave::Square, 220.0f},
                        {Wave::Saw, 330.0f},   {Wave::Triangle, 880.0f}, {Wave::Pluck, 196.0f},
                        {Wave::Pluck, 880.0f}, {Wave::Pluck, 1318.5f}};
  for (const Case& c : cases) {
    Voice v = Held(c.wave, c.freq, 0.5f);
    v.damping = 0.999f;
    std::vector<float> out = MixEffect(Effect({v}));
    EXPECT_NEAR(Pitch(out, 0.1, 0.3), c.freq, c.freq * 0.004)
        << "wave " << static_cast<int>(c.wave) << " at " << c.freq << " Hz";
  }
}

// An exponential sweep passes the geometric mean at half time: 800 to 200 Hz is at 400 and 150 to
// 600 Hz at 300. A linear sweep would be at 500 and 375, far outside the 2 % allowed.
TEST(SoundSynthTest, PitchSweepsExponentiallyToItsEnd) {
  struct Case {
    float from, to;
  };
  for (Case c : {Case{800.0f, 200.0f}, Case{150.0f, 600.0f}}) {
    Voice v = Held(Wave::Sine, c.from, 0.8f);
    v.freqEnd = c.to;
    v.sweepTime = 0.4f;
    std::vector<float> out = MixEffect(Effect({v}));
    double middle = std::sqrt(c.from * c.to);  // halfway in time is halfway in octaves
    // Only 20 ms around 0.2 s, the middle of the 0.4 s sweep, because the pitch moves while it is
    // measured.
    EXPECT_NEAR(Pitch(out, 0.19, 0.21), middle, middle * 0.02) << c.from << " to " << c.to;
    EXPECT_NEAR(Pitch(out, 0.5, 0.7), c.to, c.to * 0.01) << "holds the end pitch";
  }
}

TEST(SoundSynthTest, EnvelopeRisesDecaysHoldsAndReleases) {
  Voice v = Held(Wave::Sine, 1000.0f, 0.2f);
  v.attack = 0.1f;
  v.decay = 0.1f;
  v.sustain = 0.5f;
  v.release = 0.1f;
  std::vector<float> out = MixEffect(Effect({v}));
  const double full = 1.0 / std::sqrt(2.0);  // RMS of a unit sine
  EXPECT_NEAR(static_cast<double>(out.size()), 0.5 * kRate, 0.002 * kRate);
  EXPECT_NEAR(Rms(out, 0.045, 0.055), 0.5 * full, 0.03);    // halfway up the attack
  EXPECT_NEAR(Rms(out, 0.095, 0.105), full, 0.03);          // the attack's peak
  EXPECT_NEAR(Rms(out, 0.25, 0.35), 0.5 * full, 0.01);      // sustained
  // An eighth is a quarter of the sustained half, so the release falls along a curve; a straight
  // line would still be at 0.25 here.
  EXPECT_NEAR(Rms(out, 0.445, 0.455), 0.125 * full, 0.01);  // halfway down the release
  EXPECT_LT(Rms(out, 0.47, 0.5), 0.02);                     // almost released
  EXPECT_NEAR(out.back(), 0.0f, 1e-3f);
}

// One step lasts 60 / 60 / 1 = 1 s, so the loop is 4 s long. Sustain 0 makes the drum percussive:
// it is over after 0.01 + 0.2 s although its note spans three steps. The organ sustains, so its
// two-step note sounds until 2 s and its 50 ms release is finished before the window at 2.1 s.
TEST(SoundSynthTest, PercussiveNotesIgnoreTheirLengthAndOthersFollowIt) {
  LoopRecipe loop;
  loop.bpm = 60.0f;
  loop.stepsPerBeat = 1;
  loop.steps = 4;
  Voice drum = Held(Wave::Sine, 200.0f, 0.0f);
  drum.decay = 0.2f;
  drum.sustain = 0.0f;
  Voice organ = Held(Wave::Sine, 400.0f, 0.0f);
  LoopRecipe drumLoop = loop;
  drumLoop.tracks = {{drum, {{.step = 0, .steps = 3}}}};
  LoopRecipe organLoop = loop;
  organLoop.tracks = {{organ, {{.step = 0, .steps = 2}}}};
  const std::vector<float> drumOnly = MixLoop(drumLoop);
  const std::vector<float> organOnly = MixLoop(organLoop);
  EXPECT_LT(Rms(drumOnly, 0.25, 4.0), 1e-6) << "a drum stops after its decay";
  EXPECT_GT(Rms(organOnly, 1.8, 1.95), 0.6) << "an organ note holds for its two steps";
  EXPECT_LT(Rms(organOnly, 2.1, 3.9), 1e-6) << "then releases";
}

// The limits are brightness values. Unfiltered noise sits near 1.41; removing the lows pushes it
// higher and removing the highs pulls it down. For scale, a pure 500 Hz tone would score 2 sin(pi
// * 500 / 44100), about 0.07.
TEST(SoundSynthTest, FiltersShapeTheSpectrum) {
  struct Case {
    FilterType type;
    float cutoff;
    double minBright, maxBright;
  };
  const Case cases[] = {
      {FilterType::None, 0.0f, 1.3, 1.5},          // white noise
      {FilterType::LowPass, 500.0f, 0.0, 0.12},    // dull
      {FilterType::HighPass, 8000.0f, 1.55, 2.0},  // only hiss
      {FilterType::BandPass, 2000.0f, 0.45, 0.8},  // between the two
  };
  for (const Case& c : cases) {
    Voice v = Held(Wave::Noise, 0.0f, 0.5f);
    v.filter.type = c.type;
    v.filter.cutoff = c.cutoff;
    std::vector<float> out = MixEffect(Effect({v}));
    // Leaves out the attack and the release at either end of the half second.
    double b = Brightness(out, 0.05, 0.45);
    EXPECT_GE(b, c.minBright) << "filter " << static_cast<int>(c.type);
    EXPECT_LE(b, c.maxBright) << "filter " << static_cast<int>(c.type);
  }
  // A narrow band-pass on noise rings at its centre.
  Voice whistle = Held(Wave::Noise, 0.0f, 0.5f);
  whistle.filter = {.type = FilterType::BandPass, .cutoff = 1000.0f, .q = 20.0f};
  // By the usual meaning of q the band is about 1000 / 20 = 50 Hz wide, narrow enough for the
  // noise to show a period that Pitch can find.
  EXPECT_NEAR(Pitch(MixEffect(Effect({whistle})), 0.1, 0.4), 1000.0, 30.0);
  // A falling cutoff darkens the sound as it goes.
  Voice sweep = Held(Wave::Noise, 0.0f, 0.5f);
  sweep.filter = {.type = FilterType::LowPass, .cutoff = 8000.0f, .cutoffEnd = 200.0f};
  std::vector<float> out = MixEffect(Effect({sweep}));
  // Brightness already divides by loudness, so the level lost as the cutoff falls does not affect
  // this comparison.
  EXPECT_GT(Brightness(out, 0.02, 0.1), 4.0 * Brightness(out, 0.4, 0.5));
}

// Exact equality of the 16-bit samples is required, so all randomness in a render has to come from
// the recipe's seed.
TEST(SoundSynthTest, SameRecipeGivesTheSameSamplesAndTheSeedChangesThem) {
  Voice noise = Held(Wave::Noise, 0.0f, 0.2f);
  noise.crackle = 200.0f;
  noise.filter = {
      .type = FilterType::BandPass, .cutoff = 3000.0f, .lfoRate = 3.0f, .lfoDepth = 1.0f};
  Voice pluck = Held(Wave::Pluck, 220.0f, 0.2f);
  pluck.vibratoRate = 5.0f;
  pluck.vibratoDepth = 0.5f;
  const EffectRecipe recipe = Effect({noise, pluck}, 7);
  const Pcm first = RenderEffect(recipe);
  RenderEffect(Effect({noise}, 99));  // no state may leak from one render into the next
  const Pcm again = RenderEffect(recipe);
  EXPECT_EQ(first.samples, again.samples);
  EXPECT_NE(first.samples, RenderEffect(Effect({noise, pluck}, 8)).samples);
  // Plain noise has to follow the seed by itself; in the mix above, another part of the recipe
  // could account for the difference.
  const Voice hiss = Held(Wave::Noise, 0.0f, 0.1f);
  EXPECT_NE(RenderEffect(Effect({hiss}, 7)).samples, RenderEffect(Effect({hiss}, 8)).samples);
}

// A loop built to have sound left over at its end. A step is 60 / 120 / 2 = 0.25 s, so the note on
// step 7 starts at 1.75 s and its 0.9 s decay runs past the 2 s length, with the echo adding more.
LoopRecipe RingingLoop() {
  LoopRecipe loop;
  loop.bpm = 120.0f;
  loop.stepsPerBeat = 2;
  loop.steps = 8;  // 2 s
  loop.seed = 3;
  loop.echo = {.time = 0.15f, .feedback = 0.3f, .mix = 0.4f};
  Voice string = Held(Wave::Pluck, 220.0f, 0.0f);
  string.sustain = 0.0f;
  string.decay = 0.9f;
  Voice drum = Held(Wave::Noise, 0.0f, 0.0f);
  drum.sustain = 0.0f;
  drum.decay = 0.1f;
  drum.filter = {.type = FilterType::LowPass, .cutoff = 900.0f};
  // The last string note rings 0.4 s past the loop's end.
  loop.tracks = {{string, {{.step = 2, .freq = 220.0f}, {.step = 7, .freq = 330.0f}}},
                 {drum, {{.step = 1}, {.step = 5, .velocity = 0.5f}}}};
  return loop;
}

TEST(SoundSynthTest, LoopPlayedBackToBackSoundsLikeContinuousPlay) {
  const LoopRecipe loop = RingingLoop();
  const std::vector<float> once = MixLoop(loop);
  // The second repeat is the one to compare: it begins with the tail of the first still sounding,
  // as in endless play, while the first begins from silence.
  const std::vector<float> straight = MixSequence(loop, 3);
  ASSERT_EQ(static_cast<int64_t>(once.size()), loop.LengthSamples());
  ASSERT_GE(straight.size(), 2 * once.size());
  float loudest = 0.0f, worst = 0.0f;
  for (size_t i = 0; i < once.size(); ++i) {
    loudest = std::max(loudest, std::abs(once[i]));
    worst = std::max(worst, std::abs(once[i] - straight[once.size() + i]));
  }
  // Rules out a pass on two silent buffers, and gives the relative limit below a real size.
  EXPECT_GT(loudest, 0.1f);
  EXPECT_LT(worst, 1e-4f * loudest) << "the second repeat of straight play is the loop";
  // No note starts before step 1, at 0.25 s, so sound in the first 0.2 s can only be the tail
  // folded back from the end.
  EXPECT_GT(Rms(once, 0.0, 0.2), 0.01) << "the ringing tail comes round to the start";
}

// The biggest step between neighbouring samples within `window` samples of the join, the join
// itself left out: a click is a step bigger than the signal makes around it.
float StepsNearTheJoin(const std::vector<float>& x, size_t window) {
  float biggest = 0.0f;
  for (size_t i = 1; i < window; ++i) {
    biggest = std::max(biggest, std::abs(x[i] - x[i - 1]));
    // Walks back from the last sample while the line above walks forward from the first. The
    // buffer must hold at least `window` samples, or the index would wrap below zero.
    biggest = std::max(biggest, std::abs(x[x.size() - i] - x[x.size() - i - 1]));
  }
  return biggest;
}

// Three drones that do not repeat in 3 s: a sine with a broken cycle count, filtered noise, and
// the same noise with a tremolo. A sine starting at phase zero and simply cut at 303.9 cycles
// would jump from about -0.59 to 0 at the join, while its ordinary steps stay below 0.015.
TEST(SoundSynthTest, DronesThatDoNotFitTheLoopStillJoinWithoutAClick) {
  Voice hum = Held(Wave::Sine, 101.3f, 0.0f);  // 303.9 cycles in 3 s
  Voice wind = Held(Wave::Noise, 0.0f, 0.0f);
  wind.filter = {.type = FilterType::LowPass, .cutoff = 300.0f, .lfoRate = 0.7f, .lfoDepth = 1.0f};
  Voice gusts = wind;
  gusts.tremoloRate = 0.45f;  // 1.35 cycles in 3 s: snapped to a whole one
  gusts.tremoloDepth = 0.8f;
  for (const Voice& drone : {hum, wind, gusts}) {
    LoopRecipe loop;
    loop.bpm = 60.0f;
    loop.stepsPerBeat = 1;
    loop.steps = 3;
    loop.crossfade = 0.4f;
    loop.drones = {drone};
    const std::vector<float> out = MixLoop(loop);
    // The crossfade must not lengthen or shorten the loop.
    ASSERT_EQ(out.size(), At(3.0));
    const float join = std::abs(out.front() - out.back());
    EXPECT_LE(join, 1.5f * StepsNearTheJoin(out, At(0.01)))
        << "wave " << static_cast<int>(drone.wave);
    // The level must carry over the join as well: a fade that dips or swells there would be heard
    // as a pulse on each repeat, even without a click.
    const double before = Rms(out, 2.9, 3.0), after = Rms(out, 0.0, 0.1);
    EXPECT_GT(after, 0.6 * before);
    EXPECT_LT(after, 1.6 * before);
  }
}

// The largest magnitude, 2.0, is brought to the peak of 0.5, a gain of 0.25. The samples become
// 0.5, -0.25 and 0.125 of full scale, which is 16384, -8192 and 4096.
TEST(SoundSynthTest, PcmIsScaledToItsPeakAndSilenceStaysSilent) {
  const Pcm loud = ToPcm({0.0f, 2.0f, -1.0f, 0.5f}, 0.5f);
  EXPECT_EQ(loud.samples, (std::vector<int16_t>{0, 16384, -8192, 4096}));
  // With no peak to divide by, the gain would be 0.9 / 0, so silence needs its own path.
  const Pcm quiet = ToPcm({0.0f, 0.0f, 0.0f}, 0.9f);
  EXPECT_EQ(quiet.samples, (std::vector<int16_t>{0, 0, 0}));
}

// Checks the bytes at their fixed offsets: a 44-byte header, then three samples of two bytes each.
TEST(SoundSynthTest, WavFileHasAMono16BitHeader) {
  Pcm pcm;
  pcm.samples = {1, -2, 300};
  const std::vector<uint8_t> wav = EncodeWav(pcm);
  ASSERT_EQ(wav.size(), 44u + 6u);
  auto text = [&](size_t at) { return std::string(wav.begin() + at, wav.begin() + at + 4); };
  // WAV numbers are little-endian. The top byte is widened to unsigned before its shift so that it
  // cannot run into the sign bit of an int.
  auto u32 = [&](size_t at) {
    return wav[at] | wav[at + 1] << 8 | wav[at + 2] << 16 |
           static_cast<uint32_t>(wav[at + 3]) << 24;
  };
  auto u16 = [&](size_t at) { return wav[at] | wav[at + 1] << 8; };
  EXPECT_EQ(text(0), "RIFF");
  // The RIFF size leaves out its own eight bytes of tag and size: 50 - 8 = 42.
  EXPECT_EQ(u32(4), 42u);
  EXPECT_EQ(text(8), "WAVE");
  EXPECT_EQ(text(12), "fmt ");
  EXPECT_EQ(u16(20), 1);  // PCM
  EXPECT_EQ(u16(22), 1);  // mono
  EXPECT_EQ(u32(24), 44100u);
  EXPECT_EQ(u16(34), 16);  // bits
  EXPECT_EQ(text(36), "data");
  EXPECT_EQ(u32(40), 6u);
  EXPECT_EQ(u16(44), 1);
  EXPECT_EQ(u16(46), 0xFFFE);  // -2, little-endian
  EXPECT_EQ(u16(48), 300);
}

// Each semitone multiplies the pitch by 2^(1/12): C4 is nine below A4, so 440 * 2^(-9/12) =
// 261.63. Anything that is not wholly a note name gives 0 rather than a near match: a letter
// outside A to G, lower case, a missing octave, octave 9 or trailing text.
TEST(SoundRecipesTest, NoteNamesGiveEqualTemperedPitches) {
  struct Case {
    const char* name;
    float hz;
  };
  const Case cases[] = {{"A4", 440.0f},   {"A3", 220.0f},  {"C4", 261.63f}, {"C#4", 277.18f},
                        {"Db4", 277.18f}, {"Bb1", 58.27f}, {"B0", 30.87f},  {"G8", 6271.93f},
                        {"H4", 0.0f},     {"a4", 0.0f},    {"A", 0.0f},     {"A9", 0.0f},
                        {"A#", 0.0f},     {"A4x", 0.0f},   {"", 0.0f}};
  for (const Case& c : cases) EXPECT_NEAR(NoteFrequency(c.name), c.hz, 0.01f) << c.name;
}

TEST(SoundRecipesTest, ReadsEffectsAndLoopPatterns) {
  // The pattern covers eight steps: D4 starts at 0 and two dashes stretch it to three steps, a dot
  // rests on 3, x hits on 4 with the default velocity, X:0.3 and A3:0.5 carry their own on 5 and
  // 6, and a dot ends it.
  const RecipeBook book = ParseRecipes(R"({
    "effects": {"thud": {"peak": 0.8, "seed": 5, "echo": {"time": 0.2, "feedback": 0.4},
      "voices": [{"wave": "sine", "freq": 120, "freqEnd": 40, "decay": 0.3},
                 {"wave": "noise", "start": 0.01, "filter": {"type": "lowpass", "cutoff": 900, "q": 2}}]}},
    "loops": {"tune": {"bpm": 90, "stepsPerBeat": 2, "steps": 8,
      "tracks": [{"voice": {"wave": "pluck"}, "pattern": "D4 - - . | x X:0.3 A3:0.5 ."}],
      "drones": [{"wave": "saw", "freq": 55, "gain": 0.2}]}}
  })");
  EXPECT_TRUE(book.errors.empty());
  ASSERT_TRUE(book.effects.contains("thud"));
  const EffectRecipe& thud = book.effects.at("thud");
  EXPECT_FLOAT_EQ(thud.peak, 0.8f);
  EXPECT_EQ(thud.seed, 5u);
  EXPECT_FLOAT_EQ(thud.echo.feedback, 0.4f);
  ASSERT_EQ(thud.voices.size(), 2u);
  EXPECT_FLOAT_EQ(thud.voices[0].freqEnd, 40.0f);
  EXPECT_EQ(thud.voices[1].wave, Wave::Noise);
  EXPECT_EQ(thud.voices[1].filter.type, FilterType::LowPass);
  EXPECT_FLOAT_EQ(thud.voices[1].filter.q, 2.0f);

  ASSERT_TRUE(book.loops.contains("tune"));
  const LoopRecipe& tune = book.loops.at("tune");
  // 90 beats of two steps make 180 steps a minute.
  EXPECT_NEAR(tune.StepSeconds(), 60.0 / 180.0, 1e-9);
  ASSERT_EQ(tune.drones.size(), 1u);
  ASSERT_EQ(tune.tracks.size(), 1u);
  const std::vector<Note>& notes = tune.tracks[0].notes;
  ASSERT_EQ(notes.size(), 4u);  // "|" is only for the reader
  EXPECT_EQ(notes[0].step, 0);
  EXPECT_EQ(notes[0].steps, 3);
  EXPECT_NEAR(notes[0].freq, 293.66f, 0.01f);
  EXPECT_EQ(notes[1].step, 4);
  EXPECT_FLOAT_EQ(notes[1].freq, 0.0f);  // a hit at the voice's own pitch
  EXPECT_FLOAT_EQ(notes[1].velocity, 0.6f);
  EXPECT_FLOAT_EQ(notes[2].velocity, 0.3f);
  EXPECT_NEAR(notes[3].freq, 220.0f, 0.01f);
  EXPECT_FLOAT_EQ(notes[3].velocity, 0.5f);
}

// Three steps go into twelve four times, so the hit comes back at every third step.
TEST(SoundRecipesTest, ShortPatternsRepeatToFillTheLoop) {
  const RecipeBook book = ParseRecipes(
      R"({"loops": {"beat": {"steps": 12, "tracks": [{"voice": {}, "pattern": "x . ."}]}}})");
  ASSERT_TRUE(book.loops.contains("beat"));
  std::vector<int> steps;
  for (const Note& n : book.loops.at("beat").tracks[0].notes) steps.push_back(n.step);
  EXPECT_EQ(steps, (std::vector<int>{0, 3, 6, 9}));
}

// Each recipe is stored under the name "bad" in its section and holds one fault; `error` is a part
// of the message that must appear, mostly with the path to the faulty value.
TEST(SoundRecipesTest, MalformedRecipeIsRejectedByNameAndTheRestLoad) {
  struct Case {
    const char* section;
    const char* recipe;
    const char* error;
  };
  // The length limits count the whole sound: a hold of 9 s and a release of 5 s make 14, over 10,
  // and 61 steps of 2 s make 122, over 120. A dash can only lengthen a note, so it is refused at
  // the start of a pattern and after a rest.
  const Case cases[] = {
      {"effects", R"({"voices": [{"wave": "sinus"}]})", "unknown wave \"sinus\""},
      {"effects", R"({"voices": [{"decy": 0.1}]})", "bad.voices[0].decy: unknown key"},
      {"effects", R"({"voices": [{"decay": -0.1}]})", "bad.voices[0].decay: -0.1 is outside"},
      {"effects", R"({"voices": [{"freq": 50000}]})", "voices[0].freq: 50000 is outside"},
      {"effects", R"({"voices": [{"freq": "high"}]})", "voices[0].freq: expected a number"},
      {"effects", R"({"voices": []})", "bad.voices: no voices"},
      {"effects", R"({"peak": 0.5})", "bad.voices: missing"},
      {"effects", R"({"voices": {"wave": "sine"}})", "bad.voices: expected an array"},
      {"effects", R"({"voices": [{"filter": {"type": "lowpas"}}]})", "unknown filter \"lowpas\""},
      {"effects", R"({"voices": [{"filter": {"cutoff": 300}}]})", "filter.type: missing"},
      {"effects", R"({"voices": [{"hold": 9, "release": 5}]})", "longer than 10 s"},
      {"effects", R"({"voices": [{}], "echo": {"time": 0.2, "feedback": 1.5}})",
       "echo.feedback: 1.5 is outside"},
      {"effects", R"({"voices": [{}], "seed": 1.5})", "bad.seed: expected a whole number"},
      {"effects", R"(["sine"])", "bad: expected an object"},
      {"loops", R"({"steps": 4, "tracks": [{"voice": {}, "pattern": "A4 H2 . ."}]})",
       "step 2: \"H2\" is not a note"},
      {"loops", R"({"steps": 4, "tracks": [{"voice": {}, "pattern": "A4:2 . . ."}]})",
       "bad velocity in \"A4:2\""},
      {"loops", R"({"steps": 8, "tracks": [{"voice": {}, "pattern": "A4 . ."}]})",
       "3 steps do not divide the loop's 8"},
      {"loops", R"({"steps": 4, "tracks": [{"voice": {}, "pattern": "- A4 . ."}]})",
       "step 1: \"-\" holds no note"},
      {"loops", R"({"steps": 4, "tracks": [{"voice": {}, "pattern": "A4 . - ."}]})",
       "step 3: \"-\" holds no note"},
      {"loops", R"({"steps": 4, "tracks": [{"voice": {}, "pattern": "  "}]})", "empty pattern"},
      {"loops", R"({"steps": 4, "tracks": [{"pattern": "x . . ."}]})", "tracks[0].voice: missing"},
      {"loops", R"({"steps": 4, "drones": [{"wave": "noise", "attack": 0.1}]})",
       "drones[0].attack: not used by a drone"},
      {"loops", R"({"steps": 4})", "no tracks and no drones"},
      {"loops", R"({"drones": [{}]})", "bad.steps: missing"},
      {"loops", R"({"bpm": 0, "steps": 4, "drones": [{}]})", "bad.bpm: 0 is outside"},
      {"loops", R"({"bpm": 30, "stepsPerBeat": 1, "steps": 61, "drones": [{}]})",
       "longer than 120 s"},
  };
  for (const Case& c : cases) {
    const char* good = R"("good": {"voices": [{}]})";
    // Only {0} and {1} are filled in; the other braces belong to the JSON. For a loop the good
    // recipe sits in the other section, which shows that a fault in one does not stop the other
    // from loading.
    const std::string text =
        std::string(c.section) == "effects"
            ? Log::Format(R"({"effects": {{0}, "bad": {1}}})", good, c.recipe)
            : Log::Format(R"({"effects": {{0}}, "loops": {"bad": {1}}})", good, c.recipe);
    LogCapture log;
    const RecipeBook book = ParseRecipes(text, "test.json");
    EXPECT_TRUE(book.effects.contains("good")) << c.error;
    EXPECT_FALSE(book.effects.contains("bad") || book.loops.contains("bad")) << c.error;
    // One fault gives one message, without follow-up errors from the same recipe.
    ASSERT_EQ(book.errors.size(), 1u) << c.error;
    EXPECT_NE(book.errors[0].find(c.error), std::string::npos)
        << "wanted \"" << c.error << "\" in: " << book.errors[0];
    EXPECT_NE(book.errors[0].find(std::string(c.section) + ".bad"), std::string::npos);
    EXPECT_TRUE(log.Contains("test.json")) << "logged with the file's name";
  }
}

// Faults of the text as a whole or of its top level, where no single recipe can be named, plus a
// name used in both sections.
TEST(SoundRecipesTest, UnreadableFilesLogAnErrorAndGiveNoRecipes) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {R"({"effects": {"a": {"voices": [{}]})", "not valid JSON"},
      {"", "not valid JSON"},
      {R"([1, 2])", "expected an object"},
      {R"({"sounds": {}})", "sounds: unknown key"},
      {R"({"effects": [1]})", "effects: expected an object"},
      {R"({"effects": {"both": {"voices": [{}]}}, "loops": {"both": {"steps": 4, "drones": [{}]}}})",
       "loops.both: also an effect"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    const RecipeBook book = ParseRecipes(c.text);
    ASSERT_FALSE(book.errors.empty()) << c.text;
    EXPECT_NE(book.errors[0].find(c.error), std::string::npos) << book.errors[0];
    // Only the loops are checked here: when both sections use one name, it is the loop that is
    // refused.
    EXPECT_TRUE(book.loops.empty()) << c.text;
    EXPECT_TRUE(log.Contains(c.error)) << c.text;
  }
  LogCapture log;
  // A file that cannot be opened gives an empty book and a log line with its path, not an
  // exception.
  const RecipeBook missing = LoadRecipes("/nonexistent/recipes.json");
  EXPECT_TRUE(missing.effects.empty());
  EXPECT_TRUE(log.Contains("/nonexistent/recipes.json"));
}

}  // namespace
}  // namespace sh::synth
