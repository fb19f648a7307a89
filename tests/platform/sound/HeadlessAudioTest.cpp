/*
 * A long run of plays must leave a bounded history that still ends with the newest one.
 */
#include <gtest/gtest.h>

#include "platform/sound/Audio.h"

namespace sh {
namespace {

TEST(HeadlessAudio, ALongSessionKeepsOnlyTheNewestPlays) {
  HeadlessAudio audio;
  // Well past twice the kept number, so older plays must have been dropped.
  const size_t plays = HeadlessAudio::kKeptPlays * 5 + 3;
  for (size_t i = 0; i < plays; ++i) audio.Play(i % 2 ? "hit" : "step");
  audio.Play("last");
  EXPECT_GE(audio.Played().size(), HeadlessAudio::kKeptPlays);
  EXPECT_LE(audio.Played().size(), 2 * HeadlessAudio::kKeptPlays);
  EXPECT_EQ(audio.Played().back(), "last");
  EXPECT_EQ(audio.PlayCount("last"), 1u);
}

}  // namespace
}  // namespace sh
