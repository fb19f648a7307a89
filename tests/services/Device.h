#pragma once
// One device of a player: its own data folder (record and preferences) and engine, signed in to
// the score server with the player's user id. One device runs at a time; a device made again on
// the same folder is the same device started again.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/services/OnlineServices.h"
#include "platform/services/ServerCloudStore.h"
#include "services/CloudSaveManager.h"
#include "services/CloudSaveState.h"
#include "services/DesktopServices.h"
#include "services/GameServiceManager.h"
#include "services/ServicesFlow.h"
#include "world/PersistentDataManager.h"

namespace sh::test {

inline std::unique_ptr<Engine> DeviceEngine(const std::filesystem::path& dir) {
  EngineConfig config;
  config.preferencesFile = dir / "prefs.json";
  auto engine = std::make_unique<Engine>(std::move(config));
  engine->web.SetLockstep(true);
  return engine;
}

// Points the process's record at `dir` as a fresh start would.
inline void UseFolder(const std::filesystem::path& dir) {
  PersistentDataManager& record = PersistentDataManager::Instance();
  record.Reset();
  record.store().SetDirectory(dir);
}

inline void ForgetServices() {
  OnlineServices::Instance().Clear();
  CloudSaveManager::Instance().Reset();
  GameServiceManager::Instance().Reset();
}

struct Device {
  Device(const std::filesystem::path& folder, const std::string& serverBase,
         const std::string& userId, const std::string& alias = "")
      : dir(folder) {
    std::filesystem::create_directories(dir);
    ForgetServices();
    UseFolder(dir);
    auto engine = DeviceEngine(dir);
    if (!userId.empty()) engine->prefs.SetString("ID", userId);
    if (!alias.empty()) engine->prefs.SetString("username", alias);
    engine->prefs.Save();
    InstallServerServices(serverBase);
    flow = std::make_unique<ServicesFlow>(std::move(engine));
  }
  ~Device() {
    ForgetServices();
    flow.reset();
    PersistentDataManager::Instance().Reset();
  }
  Engine& engine() { return *flow->engine; }
  ServerCloudStore& cloud() {
    return static_cast<ServerCloudStore&>(*OnlineServices::Instance().cloud);
  }
  // Frames until the cloud store has nothing in flight (answers come a frame after a request).
  void Settle(int frames = 120) {
    auto idle = [this] { return !cloud().Synchronizing(); };
    engine().RunFrames(2);
    EXPECT_TRUE(engine().RunUntil(idle, frames));
    engine().RunFrames(2);
  }
  int LocalProgress() const {
    return PersistentDataManager::Instance().generalSaveData.totalGameProgress;
  }

  std::filesystem::path dir;
  std::unique_ptr<ServicesFlow> flow;
};

// A whole record with `progress`, as a device with that progress would write it.
inline std::string RecordWithProgress(const std::filesystem::path& scratch, int progress) {
  UseFolder(scratch);
  PersistentDataManager& record = PersistentDataManager::Instance();
  record.Init();
  record.generalSaveData.totalGameProgress = progress;
  std::string text = record.Save().value_or("");
  record.Reset();
  return text;
}

// The record on disk in `dir` with `progress` (a device that played before).
inline void WriteLocalRecord(const std::filesystem::path& dir, int progress) {
  std::filesystem::create_directories(dir);
  RecordWithProgress(dir, progress);
}

inline std::string CloudJson(const std::filesystem::path& scratch, int progress) {
  CloudSaveState state;
  state.date = "12/24/2026 10:00:00";
  state.progress = progress;
  state.persistenDataJSON = RecordWithProgress(scratch, progress);
  return ToJson(state);
}

}  // namespace sh::test
