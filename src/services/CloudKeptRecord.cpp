/*
 * Saves the local record into a single slot before a cloud load overwrites it, if the progress
 * comparison in TakesKeptSlot grants it the slot. True means the load may go on, which includes
 * having nothing to keep or leaving the slot as it was.
 */
#include "services/CloudKeptRecord.h"

#include <optional>

#include "platform/engine/Log.h"
#include "platform/storage/ObscuredFileStore.h"
#include "services/CloudMerge.h"
#include "services/CloudSaveState.h"

namespace sh {

namespace {
std::optional<int> ProgressOf(std::string_view record) {
  if (record.empty()) return std::nullopt;
  std::string error;
  return RecordProgress(record, error);
}
}  // namespace

bool KeepBeforeCloudLoad(ObscuredFileStore& files, std::string_view replaced,
                         std::string_view lastLoaded) {
  if (replaced.empty()) return true;
  const std::optional<int> replacedProgress = ProgressOf(replaced);
  std::optional<int> keptProgress;
  // A kept record that cannot be read or parsed leaves keptProgress empty, so it counts as a free
  // slot.
  if (files.Exists(kKeptRecordName)) {
    std::string error;
    if (std::optional<std::string> kept = files.ReadAll(kKeptRecordName, &error))
      keptProgress = ProgressOf(*kept);
  }
  if (!TakesKeptSlot(replacedProgress, keptProgress, ProgressOf(lastLoaded))) {
    Log::Info("The kept local record (progress {0}) holds more than the one replaced ({1})",
              keptProgress.value_or(-1), replacedProgress.value_or(-1));
    return true;
  }
  if (files.WriteAll(kKeptRecordName, replaced)) return true;
  Log::Warning("The local record could not be kept before loading the cloud record");
  return false;
}

}  // namespace sh
