// Readers stop one byte past what they accept, whatever stands behind the name.
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "platform/storage/BoundedRead.h"
#include "server/ServerFixture.h"

namespace sh {
namespace {

// Files of 1000 and 1001 bytes stand on either side of the bound. /dev/zero never ends, so the
// call returns only if the reader itself stops counting at the bound.
TEST(BoundedRead, FilesDevicesAndFoldersAreReadUpToTheirBound) {
  test::TempDir dir;
  const auto exact = dir.path() / "exact";
  const auto over = dir.path() / "over";
  std::ofstream(exact) << std::string(1000, 'a');
  std::ofstream(over) << std::string(1001, 'a');
  const struct {
    std::filesystem::path path;
    int err;  // 0: read whole
    const char* says;
  } cases[] = {
      {exact, 0, ""},
      {over, EFBIG, "is larger than 1000 bytes"},
      {"/dev/zero", EFBIG, "is larger than 1000 bytes"},
      {dir.path(), EISDIR, "is a folder"},
      {dir.path() / "missing", ENOENT, "cannot read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.string());
    int err = 0;
    std::optional<std::string> text = ReadFileAtMost(c.path, 1000, err);
    EXPECT_EQ(text.has_value(), c.err == 0);
    if (text) {
      EXPECT_EQ(text->size(), 1000u);
    } else {
      EXPECT_EQ(err, c.err);
    }
    // The other overload reports a sentence instead of an errno value. The file that fits never
    // gets to this check.
    std::string error;
    if (!ReadFileAtMost(c.path, 1000, error)) {
      EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
  }
}

// The bound itself is accepted and one more is not: 10 characters pass a limit of 10, 11 fail.
TEST(BoundedRead, AStreamOrALineOverItsBoundIsRefusedAndTheNextLineStillReads) {
  std::string error;
  std::istringstream small(std::string(10, 'x'));
  EXPECT_EQ(ReadStreamAtMost(small, 10, error).value_or(""), std::string(10, 'x'));
  std::istringstream big(std::string(11, 'x'));
  EXPECT_FALSE(ReadStreamAtMost(big, 10, error));
  EXPECT_NE(error.find("larger than 10 bytes"), std::string::npos);

  // The 5000 characters exceed the limit of 100, so the read gives tooLong with an empty line and
  // skips to the next newline. The empty line after it then reads as a line of its own, and the
  // last one counts although no newline ends it.
  std::istringstream lines("short\n" + std::string(5000, 'y') + "\n\nlast");
  std::string line;
  const std::pair<LineRead, std::string> expected[] = {{LineRead::line, "short"},
                                                       {LineRead::tooLong, ""},
                                                       {LineRead::line, ""},
                                                       {LineRead::line, "last"},
                                                       {LineRead::end, ""}};
  for (const auto& [read, text] : expected) {
    EXPECT_EQ(ReadLineAtMost(lines, 100, line), read);
    EXPECT_EQ(line, text);
  }
}

}  // namespace
}  // namespace sh
