/*
 * Checks how the score server's address is chosen among a server.json, the SHIELDHOOK_SERVER
 * variable and a command line value, and how the folder and probe addresses follow from it. Each
 * test calls Load on its own temporary folder and compares the settings, the error and the log. A
 * bad file or variable is logged and passed over, while a bad command line value makes Load fail.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/engine/Log.h"
#include "server/ServerFixture.h"
#include "world/DailyServerSettings.h"

namespace sh {
namespace {

TEST(DailyServerSettings, TheCommandLineWinsOverTheEnvironmentOverTheFile) {
  struct Case {
    const char* name;
    const char* file;  // server.json, or null for none
    const char* env;
    const char* cli;
    std::optional<std::string> base, folder, probe;  // nullopt: Load fails
    const char* logged;
  };
  const Case cases[] = {
      {"nothing set", nullptr, nullptr, "", "", "", "", nullptr},
      {"file", R"({"serverBase":"http://a:1"})", nullptr, "", "http://a:1/", "http://a:1/",
       "http://a:1/time.php", nullptr},
      {"file with folder and probe",
       R"({"serverBase":"http://a:1/","gameFolder":"http://b/game","probePage":"https://c/"})",
       nullptr, "", "http://a:1/", "http://b/game/", "https://c/", nullptr},
      {"environment over file", R"({"serverBase":"http://a:1"})", "http://e:2/", "", "http://e:2/",
       "http://e:2/", "http://e:2/time.php", nullptr},
      {"command line over both", R"({"serverBase":"http://a:1"})", "http://e:2/", "http://c:3",
       "http://c:3/", "http://c:3/", "http://c:3/time.php", nullptr},
      {"broken file ignored", "{not json", nullptr, "", "", "", "", "server.json ignored"},
      {"file of the wrong type ignored", R"({"serverBase":7})", nullptr, "", "", "", "",
       "must be a text"},
      {"file naming no web address ignored", R"({"serverBase":"file:///etc/passwd"})", nullptr, "",
       "", "", "", "http://"},
      {"bad environment falls back to the file", R"({"serverBase":"http://a:1"})", "ftp://x", "",
       "http://a:1/", "http://a:1/", "http://a:1/time.php", "SHIELDHOOK_SERVER ignored"},
      {"bad command line is an error", nullptr, nullptr, "localhost:8080", std::nullopt,
       std::nullopt, std::nullopt, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    // The temporary stream closes at the end of the statement, so the text is on disk before Load
    // reads it.
    if (c.file) std::ofstream(dir.path() / "server.json") << c.file;
    // Cases without a variable must unset it, or one inherited from the shell would win over the
    // file.
    if (c.env)
      setenv("SHIELDHOOK_SERVER", c.env, 1);
    else
      unsetenv("SHIELDHOOK_SERVER");
    LogCapture log;
    std::string error;
    std::optional<DailyServerSettings> s = DailyServerSettings::Load(dir.path(), c.cli, error);
    unsetenv("SHIELDHOOK_SERVER");
    if (!c.base) {
      EXPECT_FALSE(s);
      EXPECT_NE(error.find("http://"), std::string::npos) << error;
      continue;
    }
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->serverBase, *c.base);
    EXPECT_EQ(s->gameFolder, *c.folder);
    EXPECT_EQ(s->probePage, *c.probe);
    if (c.logged) {
      EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
    } else {
      // A load in which nothing was ignored must leave the log empty.
      EXPECT_TRUE(log.Lines().empty());
    }
  }
}

// A settings file that never ends (a device, a pipe) is read to its bound, not to the end.
TEST(DailyServerSettings, AnEndlessFileIsIgnoredAfterABoundedRead) {
  test::TempDir dir;
  // The device yields zero bytes without end, so a read up to the end of the file would never
  // return.
  std::filesystem::create_symlink("/dev/zero", dir.path() / "server.json");
  unsetenv("SHIELDHOOK_SERVER");
  LogCapture log;
  std::string error;
  std::optional<DailyServerSettings> s = DailyServerSettings::Load(dir.path(), "", error);
  // An ignored file is no failure: Load still gives settings, with the same empty base as when
  // nothing is set.
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->serverBase, "");
  EXPECT_TRUE(log.Contains("is larger than")) << "server.json ignored, with its reason";
}

}  // namespace
}  // namespace sh
