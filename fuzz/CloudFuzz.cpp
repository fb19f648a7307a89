// libFuzzer target for the cloud record's merge with the local one: the bytes up to the first
// newline are the cloud slot's text, the rest a local record. Whatever they hold, an offered or
// kept record must be one whose own progress is the one it is compared by, and a kept record
// with more progress is never given up for a lesser one.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine/Log.h"
#include "services/CloudMerge.h"
#include "services/CloudSaveState.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sh::Log::SetLevel(sh::LogLevel::Off);
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('\n');
  const std::string cloudText = input.substr(0, split);
  const std::string localText = split == std::string::npos ? "" : input.substr(split + 1);

  std::string error;
  const std::optional<sh::CloudCopy> cloud = sh::ReadCloudCopy(cloudText, error);
  if (cloud) {
    std::string again;
    const std::optional<int> own = sh::RecordProgress(cloud->record, again);
    if (!own || *own != cloud->progress) __builtin_trap();
  }
  const std::optional<int> local = sh::RecordProgress(localText, error);
  for (int localProgress : {local.value_or(0), 0, -1, 2147483647, -2147483647 - 1}) {
    const bool offered = sh::OffersCloudCopy(localProgress, cloud);
    const bool written = sh::WritesLocalRecord(localProgress, cloud);
    if (offered && (written || localProgress >= cloud->progress)) __builtin_trap();
  }
  // The local record replaced by the cloud copy, against the cloud copy kept from before.
  const std::optional<int> kept = cloud ? std::optional<int>(cloud->progress) : std::nullopt;
  for (const std::optional<int>& lastLoaded : {std::optional<int>(), kept, local}) {
    const bool takes = sh::TakesKeptSlot(local, kept, lastLoaded);
    if (takes && kept && (!local || *local < *kept)) __builtin_trap();
    if (!kept && !takes) __builtin_trap();
  }
  return 0;
}
