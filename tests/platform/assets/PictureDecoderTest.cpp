// Downloaded pictures: refused on their declared size before any decoder sees them, and decoded
// on a thread of their own.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/assets/PictureDecoder.h"
#include "platform/assets/PictureHeader.h"
#include "platform/assets/RuntimeImages.h"
#include "platform/sdl/SdlImageDecoder.h"
#include "server/ServerFixture.h"

namespace sh {
namespace {

// Goes through a file and reads it back in binary, so the cases start from real encoder output. A
// failed save is recorded without stopping, and the string then holds whatever the file had, which
// is empty if it can't be opened.
std::string Saved(SDL_Surface* s, const std::filesystem::path& file, bool jpeg) {
  EXPECT_EQ(jpeg ? IMG_SaveJPG(s, file.c_str(), 90) : IMG_SavePNG(s, file.c_str()), 0)
      << IMG_GetError();
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Overwrites width bytes from at, most significant first, the order PNG and JPEG use for sizes:
// 20000 in four bytes becomes 00 00 4E 20. The string isn't grown, so at + width must lie within
// it.
void PutBig(std::string& bytes, size_t at, uint32_t value, int width) {
  for (int i = 0; i < width; ++i)
    bytes[at + i] = static_cast<char>((value >> (8 * (width - 1 - i))) & 0xFF);
}

// Where a JPEG's first frame header keeps its height (its width follows).
size_t JpegFrameSize(const std::string& b) {
  // Skips the two-byte start marker, then stands on the FF of one segment per pass. The bound
  // keeps the reads up to at + 3 inside the string.
  for (size_t at = 2; at + 4 < b.size();) {
    const auto marker = static_cast<unsigned char>(b[at + 1]);
    // Markers C0 to C2 open baseline, extended and progressive frames. After the marker come two
    // length bytes and one precision byte, which puts the height at + 5 and the width at + 7.
    if (marker >= 0xC0 && marker <= 0xC2) return at + 5;
    // A segment's length counts its own two bytes but not the marker's, hence the extra 2: a
    // length of 16 moves on by 18. Without the unsigned casts, bytes of 0x80 and above could turn
    // negative.
    at += 2 + (static_cast<unsigned char>(b[at + 2]) << 8 | static_cast<unsigned char>(b[at + 3]));
  }
  return std::string::npos;
}

TEST(PictureDecoder, PicturesAreRefusedOnTheirDeclaredSizeAndDecodedOffTheCallingThread) {
  test::TempDir dir;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 40, 160, 200));
  const std::string png = Saved(s, dir.path() / "icon.png", false);
  const std::string jpeg = Saved(s, dir.path() / "icon.jpg", true);
  SDL_FreeSurface(s);
  // A small file declaring 20000 x 20000 pixels: 1.6 GB once decoded.
  std::string pngBomb = png;
  // Eight signature bytes, four of chunk length and four of chunk type come before the width at 16
  // and the height at 20. The chunk's checksum is not updated, so the expected message also shows
  // that the size is judged without it.
  PutBig(pngBomb, 16, 20000, 4);
  PutBig(pngBomb, 20, 20000, 4);
  std::string jpegBomb = jpeg;
  ASSERT_NE(JpegFrameSize(jpeg), std::string::npos);
  // Height comes first in the file but second in the message, so this pair is reported as 1025 x
  // 30000. The width is just one over the limit of 1024.
  PutBig(jpegBomb, JpegFrameSize(jpeg), 30000, 2);
  PutBig(jpegBomb, JpegFrameSize(jpeg) + 2, 1025, 2);

  const struct {
    const char* what;
    std::string bytes;
    int width;  // 0: refused
    // Only a part of the message, looked for when width is 0.
    const char* error;
  } cases[] = {
      {"a PNG", png, 64, ""},
      {"a JPEG", jpeg, 64, ""},
      {"a PNG bomb", pngBomb, 0, "declares 20000 x 20000 pixels, more than 1024 on a side"},
      {"a JPEG bomb", jpegBomb, 0, "declares 1025 x 30000 pixels"},
      {"a PNG cut after its signature", png.substr(0, 12), 0, "no header chunk"},
      {"a page instead of a picture", "<html>moved</html>", 0, "not a PNG or JPEG"},
      {"a GIF", "GIF89a\x10\x00\x10\x00", 0, "not a PNG or JPEG"},
  };
  InstallSdlImageDecoder();
  PictureDecoder decoder;
  // Atomic because the decode callback writes these on another thread while the test reads them
  // here.
  std::atomic<int> decodes{0};
  std::atomic<bool> onCaller{false};
  const std::thread::id caller = std::this_thread::get_id();
  // Wraps the real decoding to count the calls and note the thread they come on. A refused picture
  // must never get this far.
  decoder.SetDecode([&](std::string_view bytes, std::string& error) {
    ++decodes;
    if (std::this_thread::get_id() == caller) onCaller = true;
    std::string why;
    // The game's own decoder, reached through the one it installed.
    std::optional<DecodedPicture> picture;
    // This is a different decoder object from the one under test. The view is copied into a string
    // of the job's own, and the wait below holds up only the thread running this callback.
    PictureJob inner = RuntimeImages::Instance().decoder().Submit(std::string(bytes));
    while (!inner.Done()) std::this_thread::yield();
    picture = inner.TakePicture();
    if (!picture) error = inner.Error();
    return picture;
  });
  int expectedDecodes = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PictureJob job = decoder.Submit(c.bytes);
    // A job that never finishes fails the test after ten seconds instead of hanging it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!job.Done() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    ASSERT_TRUE(job.Done());
    std::optional<DecodedPicture> picture = job.TakePicture();
    EXPECT_EQ(picture.has_value(), c.width > 0) << job.Error();
    if (c.width > 0) {
      ++expectedDecodes;
      EXPECT_EQ(picture->width, c.width);
      EXPECT_EQ(picture->pixels.size(), 64u * 48u * 4u);
    } else {
      EXPECT_NE(job.Error().find(c.error), std::string::npos) << job.Error();
    }
    // Only the accepted PNG and JPEG raise the expected count, so it reaches 2 and stays there
    // through the five refusals.
    EXPECT_EQ(decodes.load(), expectedDecodes) << "refused before any decoder saw it";
  }
  EXPECT_FALSE(onCaller.load());
}

TEST(PictureDecoder, ADecodedPictureIsKeptUnderASpriteNameWithinTheBudget) {
  RuntimeImages& images = RuntimeImages::Instance();
  // The image store is one shared instance, so counts are compared with what was there before, and
  // every picture added here is removed again.
  const size_t before = images.Count();
  DecodedPicture small{2, 3, std::string(2 * 3 * 4, '\x7f')};
  std::optional<std::string> name = images.Add(small);
  ASSERT_TRUE(name);
  ASSERT_NE(images.Find(*name), nullptr);
  EXPECT_EQ(images.Find(*name)->size, (Vec2{2, 3}));
  // 2 x 3 pixels at four bytes each need 24 bytes; five are refused.
  EXPECT_FALSE(images.Add(DecodedPicture{2, 3, std::string(5, 'x')})) << "pixels of another size";
  // A side of 1024 pixels is 4 MB: the budget takes a dozen, not the next.
  const size_t room = RuntimeImages::kMaxTotalBytes - images.TotalBytes();
  std::vector<std::string> names;
  while (auto big = images.Add(DecodedPicture{1024, 1024, std::string(1024 * 1024 * 4, 'x')}))
    names.push_back(*big);
  // Whole pictures of 4194304 bytes that fit in the room left; the division drops the remainder,
  // as the store must. The small picture is already counted in TotalBytes.
  EXPECT_EQ(names.size(), room / (1024 * 1024 * 4));
  for (const std::string& n : names) images.Remove(n);
  images.Remove(*name);
  EXPECT_EQ(images.Count(), before);
  // A refusal becomes an empty name, which the next check catches.
  names.assign(
      1, images.Add(DecodedPicture{1024, 1024, std::string(1024 * 1024 * 4, 'x')}).value_or(""));
  EXPECT_FALSE(names[0].empty()) << "removed pictures give their room back";
  images.Remove(names[0]);
}

}  // namespace
}  // namespace sh
