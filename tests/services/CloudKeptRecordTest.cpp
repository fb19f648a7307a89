// Accepting cloud records, from a hostile server or from the player's other device, never
// leaves the player's best local record in no file.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "services/AlertDialogController.h"
#include "services/Device.h"
#include "services/GameServer.h"
#include "support/StubHttpServer.h"
#include "world/PersistentDataJson.h"

namespace sh {
namespace {

using test::Device;
using test::TempDir;

// Starts devices again and again on the same folders and judges them by the record files left
// there. Record writes a real record and returns its text, Envelope wraps that text as a cloud
// copy, StartAndAccept takes the offer on the menu, and MostGamesOnDisk reads the result back. The
// record manager and the online services are shared by the whole process, so a folder is filled
// before its Device is built, and pending writes are flushed before the files are read.
AlertDialogController& Alert() {
  return static_cast<AlertDialogController&>(*OnlineServices::Instance().alert);
}

// A whole record with these counters, as a device that played them would write it.
std::string Record(const std::filesystem::path& scratch, int progress, int gamesPlayed) {
  // UseFolder drops the record in memory first, so Init reads from `scratch`. Save also writes
  // files there, which is how the same helper both seeds a device's folder and forges a text to
  // serve.
  test::UseFolder(scratch);
  PersistentDataManager& record = PersistentDataManager::Instance();
  record.Init();
  record.generalSaveData.totalGameProgress = progress;
  record.generalSaveData.totalGamesPlayed = gamesPlayed;
  std::string text = record.Save().value_or("");
  record.Reset();
  return text;
}

// The claimed progress is independent of the record's own counter, so a caller can make the two
// disagree.
std::string Envelope(int progress, const std::string& record) {
  CloudSaveState state;
  state.date = "12/24/2026 10:00:00";
  state.progress = progress;
  state.persistenDataJSON = record;
  return ToJson(state);
}

// The most games any copy of the record in `dir` holds: main copies, backups and kept copies.
int MostGamesOnDisk(const std::filesystem::path& dir) {
  ObscuredFileStore files(dir);
  // Stays -1 when no copy can be read, which keeps that case apart from a readable record of 0
  // games.
  int most = -1;
  for (const char* name : {PersistentDataManager::saveFileName, kKeptRecordName}) {
    for (auto copy : {files.ReadMain(name), files.ReadBackup(name)}) {
      PersistentData doc;
      GeneralSaveData general;
      std::string error;
      // The general data is a JSON text inside the JSON record, so a copy counts only if both
      // layers parse.
      if (copy && FromJson(*copy, doc, error, Reading::tolerant) && doc.generalSaveDataData &&
          FromJson(*doc.generalSaveDataData, general, error, Reading::tolerant))
        most = std::max(most, general.totalGamesPlayed);
    }
  }
  return most;
}

// One start of the device: the menu, and the offer taken when there is one.
bool StartAndAccept(Device& device) {
  EXPECT_TRUE(device.flow->RunToScene("MainScene"));
  // The offer depends on the cloud answer, so the download has to finish before the alert is
  // looked for.
  device.Settle();
  device.engine().RunFrames(5);
  if (!Alert().IsShowing()) return false;
  test::Tap(Alert().ConfirmButton());
  EXPECT_TRUE(device.flow->RunToScene("MainScene"));
  device.engine().RunFrames(5);
  return true;
}

// One acceptance would not show whether a second one overwrites the kept 65 games with the empty
// record taken first, hence five starts. The envelope that claims 500 around a record of 0 must
// not be offered at all.
TEST(CloudKeptRecord, AHostileServerAcceptedAgainAndAgainLeavesTheBestLocalRecordOnDisk) {
  // Every answer is "ahead" of the device and holds no games at all.
  enum class Lie { envelopeOnly, wholeRecord };
  for (Lie lie : {Lie::envelopeOnly, Lie::wholeRecord}) {
    TempDir dir;
    const auto device = dir.path() / "device";
    std::filesystem::create_directories(device);
    Record(device, 40, 65);
    const std::string empty0 = Record(dir.path() / "forge0", 0, 0);
    std::vector<std::string> forged;
    for (int i = 1; i <= 6; ++i) forged.push_back(Record(dir.path() / "forge", 100 * i, 0));

    int served = 0;
    test::StubHttpServer stub;
    stub.server.Get("/services/cloud", [&](const httplib::Request&, httplib::Response& res) {
      // Request 1 gets forged[0] with progress 100, request 2 gets 200, and from the sixth on the
      // answer stays at 600, so each start is offered something ahead of what it last accepted.
      const size_t next = static_cast<size_t>(std::min(served++, 5));
      const std::string value = lie == Lie::envelopeOnly
                                    ? Envelope(500, empty0)
                                    : Envelope(100 * static_cast<int>(next + 1), forged[next]);
      res.set_content(
          nlohmann::json{
              {"key", CloudSaveManager::cloudSaveKey}, {"value", value}, {"version", served}}
              .dump(),
          "application/json");
    });
    stub.server.Put("/services/cloud", [&](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"key":"KeloCloudSave","version":99})", "application/json");
    });
    stub.Start();

    int accepted = 0;
    for (int start = 0; start < 5; ++start) {
      LogCapture log;
      Device d(device, stub.Url("/"), "u1");
      if (StartAndAccept(d)) ++accepted;
      if (lie == Lie::envelopeOnly) {
        EXPECT_TRUE(log.Contains("claims progress 500 around a record of 0")) << start;
      }
      PersistentDataManager::Instance().FlushWrites();
      EXPECT_EQ(MostGamesOnDisk(device), 65) << "after start " << start;
    }
    EXPECT_EQ(accepted, lie == Lie::envelopeOnly ? 0 : 5);
  }
}

TEST(CloudKeptRecord, TwoHonestDevicesLoadingEachOthersRunsLoseNoGames) {
  test::GameServer server;
  ASSERT_TRUE(server.Start());
  const std::string id = server.AddUser("player1");
  TempDir dir;
  const std::filesystem::path folders[] = {dir.path() / "phone", dir.path() / "laptop"};
  std::filesystem::create_directories(folders[0]);
  std::filesystem::create_directories(folders[1]);
  Record(folders[0], 30, 65);
  Record(folders[1], 2, 4);
  int most[] = {65, 4};
  int loads = 0;
  for (int turn = 0; turn < 8; ++turn) {
    const int at = turn % 2;
    Device d(folders[at], server.Base(), id);
    if (StartAndAccept(d)) ++loads;
    // A run on this device, counted and pushed.
    PersistentDataManager& record = PersistentDataManager::Instance();
    record.generalSaveData.totalGamesPlayed += 1;
    // Turn 0 takes the phone from 65 to 66 games, turn 1 loads that on the laptop and makes it 67,
    // and turn 7 ends on the laptop with 73.
    most[at] = std::max(most[at], record.generalSaveData.totalGamesPlayed);
    CloudSaveManager::Instance().SaveCloudState();
    // The push must arrive before this device goes away, or the next one would find an older cloud
    // copy.
    d.Settle();
    PersistentDataManager::Instance().FlushWrites();
    EXPECT_EQ(MostGamesOnDisk(folders[at]), most[at]) << "turn " << turn;
  }
  EXPECT_EQ(loads, 7) << "every start after the first takes the other device's run";
  EXPECT_EQ(MostGamesOnDisk(folders[1]), 65 + 8);
}

}  // namespace
}  // namespace sh
