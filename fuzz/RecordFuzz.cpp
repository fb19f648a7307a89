// libFuzzer target for the persistent record: any bytes as the whole record, as each of its
// records read strictly and tolerantly, and as the scrambled file. A record that reads must
// write a text that reads back to the same record.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/engine/Log.h"
#include "platform/storage/ObscuredFileStore.h"
#include "world/PersistentDataJson.h"
#include "world/PersistentDataManager.h"

namespace {

template <class T>
void RoundTrip(const std::string& text, sh::Reading reading) {
  T record;
  std::string error;
  if (!sh::FromJson(text, record, error, reading)) return;
  T again;
  if (!sh::FromJson(sh::ToJson(record), again, error) || !(again == record)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sh::Log::SetLevel(sh::LogLevel::Off);
  const std::string text(reinterpret_cast<const char*>(data), size);
  // Not loaded, so the record is read into memory but never written to disk.
  sh::PersistentDataManager& record = sh::PersistentDataManager::Instance();
  record.Reset();
  record.LoadSaveFileData(text);
  for (sh::Reading reading : {sh::Reading::strict, sh::Reading::tolerant}) {
    RoundTrip<sh::PersistentData>(text, reading);
    RoundTrip<sh::GeneralSaveData>(text, reading);
    RoundTrip<sh::Unlocks>(text, reading);
    RoundTrip<sh::Highscores>(text, reading);
    RoundTrip<sh::GameState>(text, reading);
  }
  std::string error;
  sh::ObscuredFileStore::Unscramble(text, sh::ObscuredFileStore::kDefaultKey, error);
  return 0;
}
