// A server that is away, failing or answering nonsense never costs the local record.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "services/AlertDialogController.h"
#include "services/Device.h"
#include "services/GameServer.h"
#include "support/StubHttpServer.h"

namespace sh {
namespace {

using test::Device;
using test::TempDir;

// Runs a device with local progress 5 against six failures: a closed port, an error status, a page
// instead of JSON, an oversized value, an unreadable record and a progress out of range. One stub
// server plays the last five under separate path prefixes, chosen by the base address given to the
// Device. Each case expects its own log text and no offer, then saves a run and loads the record
// again from disk.
TEST(CloudSaveFaults, FailedSynchronisationsOnlyLogAndKeepTheLocalRecord) {
  test::StubHttpServer stub;
  // Ten bytes over the limit before the surrounding JSON is counted, so the value alone is too
  // large.
  const std::string huge(kMaxCloudRecordBytes + 10, 'x');
  stub.server.Get("/id/getID.php", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("u1", "text/plain");
  });
  stub.server.Get("/e500/services/cloud", [](const httplib::Request&, httplib::Response& res) {
    res.status = 500;
    res.set_content("server error", "text/plain");
  });
  stub.server.Get("/garbage/services/cloud", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<html>not a slot</html>", "text/html");
  });
  stub.server.Get("/huge/services/cloud", [&huge](const httplib::Request&, httplib::Response& res) {
    res.set_content(
        nlohmann::json{{"key", "KeloCloudSave"}, {"value", huge}, {"version", 3}}.dump(),
        "application/json");
  });
  stub.server.Get("/broken/services/cloud", [](const httplib::Request&, httplib::Response& res) {
    // A cloud copy "ahead" of the device whose record cannot be read.
    const std::string value =
        R"({"date":"x","progress":99,"version":null,"persistenDataJSON":"{oops"})";
    res.set_content(
        nlohmann::json{{"key", "KeloCloudSave"}, {"value", value}, {"version", 3}}.dump(),
        "application/json");
  });
  stub.server.Get("/overflow/services/cloud", [](const httplib::Request&, httplib::Response& res) {
    // The largest unsigned 64-bit number, which a signed reading takes for -1.
    CloudSaveState state;
    state.date = "x";
    state.persistenDataJSON =
        R"({"highscoresData":"","unlocksData":"","generalSaveDataData":"","gameStateData":""})";
    std::string value = ToJson(state);
    // The number does not fit the field, so it is put into the finished text. The 12 characters
    // replaced are "progress" with its quotes, the colon and the default 0, which relies on ToJson
    // writing no space between them.
    value.replace(value.find("\"progress\":0"), 12, "\"progress\":18446744073709551615");
    res.set_content(
        nlohmann::json{{"key", "KeloCloudSave"}, {"value", value}, {"version", 3}}.dump(),
        "application/json");
  });
  // Here the later push is refused as well. The prefixes without a Put handler answer 404, so a
  // push gets through only under /broken.
  stub.server.Put("/huge/services/cloud",
                  [](const httplib::Request&, httplib::Response& res) { res.status = 413; });
  stub.server.Put("/broken/services/cloud", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"key":"KeloCloudSave","version":4})", "application/json");
  });
  stub.Start();

  const struct {
    std::string base;
    const char* logged;
  } cases[] = {
      {"http://127.0.0.1:" + std::to_string(test::ClosedPort()) + "/", "Cloud Save sync failed."},
      {stub.Url("/e500/"), "Cloud Save sync failed."},
      {stub.Url("/garbage/"), "Cloud Save sync failed."},
      {stub.Url("/huge/"), "is unreadable and is not used"},
      {stub.Url("/broken/"), "is unreadable and is not used"},
      {stub.Url("/overflow/"), "\"progress\" is not a whole number"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    test::WriteLocalRecord(dir.path(), 5);
    // Made anew for each case, so a message from an earlier case cannot satisfy this one.
    LogCapture log;
    Device device(dir.path(), c.base, "u1");
    ASSERT_TRUE(device.flow->RunToScene("MainScene")) << c.base;
    device.Settle();
    device.engine().RunFrames(10);
    EXPECT_TRUE(log.Contains(c.logged)) << c.base;
    EXPECT_FALSE(static_cast<AlertDialogController&>(*OnlineServices::Instance().alert).IsShowing())
        << "nothing to offer: " << c.base;
    EXPECT_EQ(device.LocalProgress(), 5) << c.base;
    // A run still counts and saves on the device.
    CloudSaveManager::Instance().SaveCloudState();
    device.Settle();
    // SaveCloudState raises the local progress from 5 to 6 whether or not the cloud takes the
    // push.
    EXPECT_EQ(device.LocalProgress(), 6) << c.base;
    PersistentDataManager& record = PersistentDataManager::Instance();
    // Dropping the record in memory makes the next check depend on what Init reads from the file.
    record.Reset();
    record.Init();
    EXPECT_EQ(device.LocalProgress(), 6) << "on disk too: " << c.base;
  }
}

}  // namespace
}  // namespace sh
