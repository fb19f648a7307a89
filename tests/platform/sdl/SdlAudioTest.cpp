/*
 * Checks the sound controller by playing sounds through SDL's dummy driver and then asking the
 * controller and SDL_mixer what their channels are doing. Recipes are parsed into a book, Open
 * starts making the sounds from it in the background, and a sound can be played once it is ready;
 * most tests therefore open through a helper that waits. Only one controller may hold the device,
 * so a test that opens a second must release the first. Log captures stand before the calls whose
 * messages they count.
 */
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/assets/AssetManifest.h"
#include "platform/engine/Log.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sound/SoundRecipes.h"
#include "platform/sound/SoundSynth.h"

namespace sh {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  // Copies the old value, since the pointer from getenv may not survive setenv. The optional tells
  // an unset variable from an empty one. The name is kept as a bare pointer, so it must outlive
  // the object, as a literal does.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // A copy would put the old value back a second time, perhaps over a newer one.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Small sounds, so that each test opens quickly.
RecipeBook SmallBook() {
  // At 120 beats a minute a beat lasts half a second, so two one-beat steps make a loop of one
  // second.
  RecipeBook book = ParseRecipes(R"({
    "effects": {
      "blip": {"voices": [{"wave": "sine", "freq": 880, "decay": 2.0}]},
      "thud": {"voices": [{"wave": "noise", "decay": 2.0, "filter": {"type": "lowpass", "cutoff": 400}}]}
    },
    "loops": {
      "testMusic": {"bpm": 120, "stepsPerBeat": 1, "steps": 2,
                    "tracks": [{"voice": {"wave": "pluck", "freq": 220}, "pattern": "x ."}]},
      "testAmbient": {"bpm": 120, "stepsPerBeat": 1, "steps": 2, "drones": [{"wave": "noise"}]}
    }
  })");
  // Not an ASSERT, because those can only be used in functions that return void.
  EXPECT_TRUE(book.errors.empty());
  return book;
}

// Opened with every sound already made, as a test that plays at once needs.
std::unique_ptr<SdlAudio> OpenReady(const RecipeBook& book) {
  auto audio = SdlAudio::Open(book);
  // A failed open is passed on as null, and the callers assert on it.
  if (audio) audio->WaitUntilReady();
  return audio;
}

// The dummy driver needs no sound hardware. It is set while the fixture is built, before the test
// body opens a controller, and put back afterwards.
class SdlAudioTest : public ::testing::Test {
 protected:
  ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
};

TEST_F(SdlAudioTest, EffectsPlayAndStop) {
  auto audio = OpenReady(SmallBook());
  ASSERT_NE(audio, nullptr);
  EXPECT_FALSE(audio->IsPlaying("blip"));
  audio->Play("blip");
  audio->Play("thud");
  EXPECT_TRUE(audio->IsPlaying("blip"));
  EXPECT_TRUE(audio->IsPlaying("thud"));
  EXPECT_NE(audio->ChannelOf("blip"), audio->ChannelOf("thud"));
  audio->Stop("blip");
  EXPECT_FALSE(audio->IsPlaying("blip"));
  EXPECT_TRUE(audio->IsPlaying("thud")) << "stopping one effect leaves the others";
}

TEST_F(SdlAudioTest, MusicAndAmbienceLoopTogetherOnTheirOwnChannels) {
  auto audio = OpenReady(SmallBook());
  ASSERT_NE(audio, nullptr);
  audio->Play("testMusic");
  // The long fade is certain to be still running when its state is read below.
  audio->FadeIn("testAmbient", 60.0f);
  const int music = audio->ChannelOf("testMusic");
  const int ambience = audio->ChannelOf("testAmbient");
  ASSERT_GE(music, 0);
  ASSERT_GE(ambience, 0);
  EXPECT_NE(music, ambience);
  EXPECT_EQ(Mix_FadingChannel(ambience), MIX_FADING_IN);
  // Many effects at once never take a loop's channel.
  for (int i = 0; i < 40; ++i) audio->Play(i % 2 ? "blip" : "thud");
  EXPECT_EQ(audio->ChannelOf("testMusic"), music);
  EXPECT_TRUE(audio->IsPlaying("testAmbient"));

  // Stopping a loop fades it out, so its channel may still sound while the controller already
  // reports it stopped.
  audio->Stop("testMusic");
  EXPECT_FALSE(audio->IsPlaying("testMusic")) << "fading out counts as stopped";
  EXPECT_TRUE(audio->IsPlaying("testAmbient"));
  audio->Play("testMusic");
  EXPECT_TRUE(audio->IsPlaying("testMusic")) << "a loop fading out can start again";
}

TEST_F(SdlAudioTest, CategoryVolumesSetTheirChannels) {
  auto audio = OpenReady(SmallBook());
  ASSERT_NE(audio, nullptr);
  struct Case {
    float sound, music;
    int soundLevel, musicLevel;
  };
  // Levels are the volume times 128: 0.5 gives 64 and 0.25 gives 32. Values outside 0 to 1 are
  // clamped, so 2.0 gives 128 and -1.0 gives 0.
  const Case cases[] = {{0.5f, 0.25f, 64, 32}, {1.0f, 0.0f, 128, 0}, {2.0f, -1.0f, 128, 0}};
  audio->Play("testMusic");
  for (const Case& c : cases) {
    audio->SetCategoryVolume("Sound", c.sound);
    audio->SetCategoryVolume("Music", c.music);
    // Played anew in each round, because the effect is short and its channel is looked up below.
    audio->Play("blip");
    EXPECT_FLOAT_EQ(audio->CategoryVolume("Sound"), c.soundLevel / 128.0f);
    EXPECT_FLOAT_EQ(audio->CategoryVolume("Music"), c.musicLevel / 128.0f);
    // A volume of -1 asks the mixer for the current level without changing it.
    EXPECT_EQ(Mix_Volume(audio->ChannelOf("blip"), -1), c.soundLevel) << c.sound;
    EXPECT_EQ(Mix_Volume(audio->ChannelOf("testMusic"), -1), c.musicLevel) << c.music;
  }
  LogCapture log;
  audio->SetCategoryVolume("Voices", 0.1f);
  EXPECT_TRUE(log.Contains("Voices"));
  // The unknown category left the others alone: Sound keeps the 1.0 clamped from the last case.
  EXPECT_FLOAT_EQ(audio->CategoryVolume("Sound"), 1.0f);
}

TEST_F(SdlAudioTest, LoopsStopWhenSilentAndRestartAtTheMusicVolume) {
  auto audio = OpenReady(SmallBook());
  ASSERT_NE(audio, nullptr);
  audio->SetCategoryVolume("Music", 0.5f);
  audio->FadeIn("testMusic", 60.0f);
  audio->Stop("testMusic");  // its volume is still about 0: the mixer would not fade it out
  EXPECT_FALSE(audio->IsPlaying("testMusic"));
  audio->Play("testMusic");
  // Half of the mixer's 128, so the restart must not inherit the nearly silent level at which the
  // fade was cut.
  EXPECT_EQ(Mix_Volume(audio->ChannelOf("testMusic"), -1), 64) << "not the cut fade's volume";

  // A volume change during a fade-out is undone by the mixer when the fade ends.
  audio->Stop("testMusic");
  audio->SetCategoryVolume("Music", 0.25f);
  audio->Play("testMusic");
  EXPECT_EQ(Mix_Volume(audio->ChannelOf("testMusic"), -1), 32);

  // At volume 0 a fade-out has nothing to lower, so the stop must end the loop by some other way.
  audio->SetCategoryVolume("Music", 0.0f);
  audio->Play("testAmbient");
  audio->Stop("testAmbient");
  EXPECT_FALSE(audio->IsPlaying("testAmbient"));
}

TEST_F(SdlAudioTest, UnknownNameLogsOneErrorAndIsIgnored) {
  auto audio = OpenReady(SmallBook());
  ASSERT_NE(audio, nullptr);
  LogCapture log;
  audio->Play("noSuchSound");
  audio->FadeIn("noSuchSound", 1.0f);
  audio->Stop("noSuchSound");
  EXPECT_FALSE(audio->IsPlaying("noSuchSound"));
  // Four calls use the name but only one error is logged, so a sound asked for again and again
  // does not flood the log.
  EXPECT_EQ(log.Count("noSuchSound"), 1u);
  audio->Play("blip");
  EXPECT_TRUE(audio->IsPlaying("blip"));
}

TEST_F(SdlAudioTest, SoundsAreMadeInTheBackgroundAndOneNotReadyIsSkipped) {
  RecipeBook book = SmallBook();
  // A long loop, made last: it cannot be ready the moment the controller opens.
  RecipeBook slow = ParseRecipes(R"({"effects": {}, "loops": {"longMusic": {"bpm": 60,
      "stepsPerBeat": 1, "steps": 100, "drones": [{"wave": "noise"}],
      "tracks": [{"voice": {"wave": "pluck", "freq": 220}, "pattern": "x ."}]}}})");
  ASSERT_TRUE(slow.errors.empty());
  // Merged into the small book so that the quick sounds are there too. At 60 beats a minute its
  // 100 steps last 100 seconds, long enough to still be in the making.
  book.loops.insert(slow.loops.begin(), slow.loops.end());
  LogCapture log;
  // Opened without the waiting helper, since the state before the sounds are ready is what is
  // tested.
  auto audio = SdlAudio::Open(book);
  ASSERT_NE(audio, nullptr);
  audio->Play("longMusic");
  EXPECT_FALSE(audio->IsPlaying("longMusic")) << "not waited for";
  EXPECT_FALSE(audio->Ready());
  audio->WaitUntilReady();
  EXPECT_TRUE(audio->Ready());
  audio->Play("longMusic");
  EXPECT_TRUE(audio->IsPlaying("longMusic"));
  EXPECT_EQ(log.Count("unknown"), 0u) << "a sound on its way is not an unknown one";
}

TEST_F(SdlAudioTest, ClosingWhileSoundsAreBeingMadeStopsTheSynthesiser) {
  RecipeBook book = SmallBook();
  RecipeBook slow = ParseRecipes(R"({"effects": {}, "loops": {"longMusic": {"bpm": 60,
      "stepsPerBeat": 1, "steps": 100, "drones": [{"wave": "noise"}]}}})");
  book.loops.insert(slow.loops.begin(), slow.loops.end());
  auto audio = SdlAudio::Open(book);
  ASSERT_NE(audio, nullptr);
  // Closes without waiting for readiness, so the long loop is probably still being made. The
  // synthesiser has to stop and let go of the device before the next open.
  audio.reset();
  EXPECT_NE(SdlAudio::Open(SmallBook()), nullptr) << "the device is free again";
}

TEST_F(SdlAudioTest, ReturnsNullWhenTheDeviceCannotOpen) {
  // Overrides the fixture's dummy driver. It is destroyed before the fixture, so dummy is put back
  // first and the outside value after it.
  ScopedEnv broken("SDL_AUDIODRIVER", "no-such-driver");
  LogCapture log;
  EXPECT_EQ(CreateSdlAudio(SmallBook()), nullptr);
  EXPECT_TRUE(log.Contains("runs silent"));
}

TEST_F(SdlAudioTest, OnlyOneControllerOwnsTheDevice) {
  auto first = OpenReady(SmallBook());
  ASSERT_NE(first, nullptr);
  LogCapture log;
  // Refused while the first is alive, and the refusal must not disturb the first one's sounds.
  EXPECT_EQ(SdlAudio::Open(SmallBook()), nullptr);
  EXPECT_TRUE(log.Contains("already open"));
  first->Play("blip");
  EXPECT_TRUE(first->IsPlaying("blip")) << "the first one still plays";
  first.reset();
  EXPECT_NE(SdlAudio::Open(SmallBook()), nullptr) << "free again once the first is gone";
}

TEST_F(SdlAudioTest, SoundsAreHeldAsTheSynthesiserMadeThem) {
  // Converted at load for a stereo device, each sound held twice its samples or more.
  const RecipeBook book = SmallBook();
  // The sounds are rendered here separately to get the expected total.
  size_t made = 0;
  for (const auto& [name, recipe] : book.effects)
    made += synth::RenderEffect(recipe).samples.size();
  for (const auto& [name, recipe] : book.loops) made += synth::RenderLoop(recipe).samples.size();
  auto audio = OpenReady(book);
  ASSERT_NE(audio, nullptr);
  // Each sample takes two bytes, so 1000 samples should hold 2000. A stereo copy would at least
  // double that and fail.
  EXPECT_EQ(audio->SampleBytes(), made * sizeof(int16_t));
  audio->Play("blip");
  EXPECT_TRUE(audio->IsPlaying("blip"));
}

TEST_F(SdlAudioTest, ShippedSoundsAllLoadAndPlay) {
  // Placed before the recipes are loaded, so that trouble in parsing or synthesis is caught as
  // well as trouble in playing.
  LogCapture log;
  auto audio = OpenReady(LoadRecipes(DefaultRecipesFile()));
  ASSERT_NE(audio, nullptr);
  // Effects only have to leave the log free of trouble; the music below must also be reported as
  // playing.
  for (auto name : manifest::SoundNames()) audio->Play(name);
  for (auto name : manifest::MusicNames()) {
    audio->Play(name);
    EXPECT_TRUE(audio->IsPlaying(name)) << name;
  }
  for (const char* trouble : {"unknown", "could not", "[Sound]", "no sounds"})
    EXPECT_EQ(log.Count(trouble), 0u) << trouble << " in:\n" << testing::PrintToString(log.Lines());
}

}  // namespace
}  // namespace sh
