// The cloud save against a real score server on loopback.
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "services/AlertDialogController.h"
#include "services/Device.h"
#include "services/GameServer.h"
#include "world/MainController.h"

namespace sh {
namespace {

using test::Device;
using test::GameServer;
using test::TempDir;

// Runs devices against a score server inside the test process and checks both ends: the record in
// the device and the slot this key names in the server's storage. A start compares the two
// progress counters, fills an empty slot and offers a cloud copy that is ahead. SaveCloudState
// raises the local progress by one and replaces the cloud copy when that puts the device ahead.
// The traffic runs over engine frames, so the tests call Settle before they look at the server.
constexpr const char* kKey = CloudSaveManager::cloudSaveKey;

AlertDialogController& Alert() {
  return static_cast<AlertDialogController&>(*OnlineServices::Instance().alert);
}

// The progress of the cloud copy on the server, or -1 when the slot is empty or unreadable.
int CloudProgress(GameServer& server, const std::string& id) {
  auto slot = server.storage().Cloud(id, kKey);
  if (!slot) return -1;
  CloudSaveState state;
  std::string error;
  return FromJson(slot->value, state, error) ? state.progress : -1;
}

// An empty slot counts as version 0, the first write makes it 1 and a replacement 2, so a write
// shows even where the progress would look the same.
int64_t CloudVersion(GameServer& server, const std::string& id) {
  auto slot = server.storage().Cloud(id, kKey);
  return slot ? slot->version : 0;
}

TEST(CloudSaveServer, FirstSynchronisationFillsAnEmptySlotWithTheLocalRecord) {
  GameServer server;
  ASSERT_TRUE(server.Start());
  const std::string id = server.AddUser("player1");
  TempDir dir;
  test::WriteLocalRecord(dir.path() / "device", 3);
  LogCapture log;
  Device device(dir.path() / "device", server.Base(), id);
  ASSERT_TRUE(device.flow->RunToScene("MainScene"));
  device.Settle();
  EXPECT_TRUE(log.Contains("no Data found for KeloCloudSave"));
  EXPECT_TRUE(log.Contains("Save initial Save"));
  EXPECT_EQ(CloudProgress(server, id), 3) << "whatever the local counter is";
  EXPECT_EQ(CloudSaveManager::Instance().currentRequestState,
            CloudSaveManager::CloudRequestState::requestNone);
  EXPECT_FALSE(Alert().IsShowing());

  // A fresh record writes progress 0.
  const std::string other = server.AddUser("player2");
  // Building this device replaces the process-wide services and record, so `device` must not be
  // used from here on. The second user is needed because the first one's slot is already filled.
  Device fresh(dir.path() / "fresh", server.Base(), other);
  ASSERT_TRUE(fresh.flow->RunToScene("MainScene"));
  fresh.Settle();
  EXPECT_EQ(CloudProgress(server, other), 0);
}

TEST(CloudSaveServer, ANewerCloudCopyIsOfferedOnTheMenuAndDecliningKeepsTheLocalOne) {
  GameServer server;
  ASSERT_TRUE(server.Start());
  const std::string id = server.AddUser("player1");
  TempDir dir;
  // The cloud copy is made in a folder of its own, since building it writes record files that
  // would otherwise land in the device's folder.
  server.storage().PutCloud(id, kKey, test::CloudJson(dir.path() / "other", 7));
  test::WriteLocalRecord(dir.path() / "device", 5);
  // The second start shows that declining is not remembered: the same 5/7 comparison brings the
  // same offer.
  for (int start = 0; start < 2; ++start) {
    LogCapture log;
    Device device(dir.path() / "device", server.Base(), id);
    ASSERT_TRUE(device.flow->RunToScene("MainScene"));
    device.Settle();
    device.engine().RunFrames(5);
    EXPECT_TRUE(log.Contains("Compare progess for local/cloud: 5/7"));
    ASSERT_TRUE(Alert().IsShowing()) << "start " << start;
    EXPECT_EQ(Alert().TitleText()->text, MenuText("cloud.cloud"));
    EXPECT_EQ(Alert().MessageText()->text, MenuText("cloud.load.android"));
    EXPECT_EQ(Alert().ConfirmButton().text->text, MenuText("button.yes"));
    EXPECT_EQ(Alert().CancelButton().text->text, MenuText("button.not"));
    test::Tap(Alert().CancelButton());
    // Enough frames for a reload to show in LoadCount, had declining started one.
    device.engine().RunFrames(30);
    EXPECT_TRUE(log.Contains("Cancel button clicked"));
    EXPECT_EQ(device.LocalProgress(), 5);
    EXPECT_EQ(device.flow->loader().LoadCount(), 2) << "no reload: splash, then the menu";
    EXPECT_EQ(CloudVersion(server, id), 1) << "nothing was written to the cloud";
    EXPECT_EQ(CloudProgress(server, id), 7);
  }
}

// From 7 the run reaches 8, which beats the cloud's 7 and writes version 2. From 6 it reaches 7, a
// tie, and the slot stays at version 1.
TEST(CloudSaveServer, AFinishedRunReplacesTheCloudCopyOnlyWhenItIsAhead) {
  const struct {
    int localBefore;  // the run's save raises it by one
    bool replaced;
  } cases[] = {{7, true}, {6, false}};
  for (const auto& c : cases) {
    GameServer server;
    ASSERT_TRUE(server.Start());
    const std::string id = server.AddUser("player1");
    TempDir dir;
    server.storage().PutCloud(id, kKey, test::CloudJson(dir.path() / "other", 7));
    test::WriteLocalRecord(dir.path() / "device", c.localBefore);
    Device device(dir.path() / "device", server.Base(), id);
    ASSERT_TRUE(device.flow->RunToScene("MainScene"));
    device.Settle();
    // At 6 against 7 the start makes an offer, and it is declined so that the run counts from the
    // device's own 6.
    if (Alert().IsShowing()) test::Tap(Alert().CancelButton());
    CloudSaveManager::Instance().SaveCloudState();
    device.Settle();
    EXPECT_EQ(device.LocalProgress(), c.localBefore + 1);
    EXPECT_EQ(CloudProgress(server, id), c.replaced ? 8 : 7) << c.localBefore;
    EXPECT_EQ(CloudVersion(server, id), c.replaced ? 2 : 1) << c.localBefore;
  }
}

// Each device lives in its own block because the next one takes over the shared singletons. The
// phone goes from 0 to 3, the laptop gives up its 1 for that 3 and pushes 4, and the phone, still
// at 3, is then behind.
TEST(CloudSaveServer, TwoDataFoldersAreTwoDevicesOfOnePlayer) {
  GameServer server;
  ASSERT_TRUE(server.Start());
  const std::string id = server.AddUser("player1");
  TempDir dir;
  const auto phone = dir.path() / "phone";
  const auto laptop = dir.path() / "laptop";
  {
    Device a(phone, server.Base(), id);
    ASSERT_TRUE(a.flow->RunToScene("MainScene"));
    a.Settle();
    // An unlock travels with the record, so finding it on the laptop shows that more than the
    // counter was taken over.
    PersistentDataManager::Instance().CompleteAchievement(Unlocks::AchievementName::lure);
    for (int run = 0; run < 3; ++run) {
      CloudSaveManager::Instance().SaveCloudState();
      a.Settle();
    }
    EXPECT_EQ(CloudProgress(server, id), 3);
  }
  {
    test::WriteLocalRecord(laptop, 1);
    Device b(laptop, server.Base(), id);
    ASSERT_TRUE(b.flow->RunToScene("MainScene"));
    b.Settle();
    b.engine().RunFrames(5);
    ASSERT_TRUE(Alert().IsShowing());
    LogCapture log;
    test::Tap(Alert().ConfirmButton());
    EXPECT_TRUE(log.Contains("Yes button clicked"));
    ASSERT_TRUE(b.flow->RunToScene("MainScene"));
    EXPECT_EQ(b.flow->loader().LoadCount(), 3) << "the menu loads again";
    PersistentDataManager& record = PersistentDataManager::Instance();
    EXPECT_EQ(b.LocalProgress(), 3);
    EXPECT_TRUE(record.unlocks.Has(Unlocks::AchievementName::lure));
    // The file itself is the cloud record now; the laptop's own is kept beside it.
    record.Reset();
    record.Init();
    EXPECT_EQ(b.LocalProgress(), 3) << "a restart loads the accepted record";
    std::string error;
    auto kept = record.store().ReadAll(CloudSaveManager::localBackupName, &error);
    ASSERT_TRUE(kept) << error;
    // The counter sits in a JSON text nested inside the record, so its closing quote is escaped
    // with a backslash. The trailing comma keeps 1 from matching 10 or 12.
    EXPECT_NE(kept->find(R"(totalGameProgress\":1,)"), std::string::npos) << "the laptop's own";

    CloudSaveManager::Instance().SaveCloudState();
    b.Settle();
    EXPECT_EQ(CloudProgress(server, id), 4) << "the laptop's progress goes back up";
  }
  {
    Device a(phone, server.Base(), id);
    ASSERT_TRUE(a.flow->RunToScene("MainScene"));
    a.Settle();
    a.engine().RunFrames(5);
    EXPECT_TRUE(Alert().IsShowing()) << "the phone is offered the laptop's progress";
  }
}

}  // namespace
}  // namespace sh
