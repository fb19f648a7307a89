/*
 * Decides by progress alone which record wins between the local one, the cloud copy and the kept
 * slot. A cloud copy counts only if its claimed progress matches the record inside it.
 */
#include "services/CloudMerge.h"

#include "services/CloudSaveState.h"

namespace sh {

std::optional<CloudCopy> ReadCloudCopy(std::string_view cloudJson, std::string& error) {
  CloudSaveState state;
  if (!FromJson(cloudJson, state, error)) return std::nullopt;
  std::optional<int> own = RecordProgress(state.persistenDataJSON, error);
  if (!own) return std::nullopt;
  if (*own != state.progress) {
    error = "it claims progress " + std::to_string(state.progress) + " around a record of " +
            std::to_string(*own);
    return std::nullopt;
  }
  return CloudCopy{state.progress, std::move(state.persistenDataJSON)};
}

bool OffersCloudCopy(int localProgress, const std::optional<CloudCopy>& cloud) {
  // Both tests are strict: local 4 against cloud 7 offers the copy, while 7 against 7 neither
  // offers nor writes.
  return cloud && localProgress < cloud->progress;
}

bool WritesLocalRecord(int localProgress, const std::optional<CloudCopy>& cloud) {
  return !cloud || cloud->progress < localProgress;
}

bool TakesKeptSlot(std::optional<int> replacedProgress, std::optional<int> keptProgress,
                   std::optional<int> lastLoadedProgress) {
  if (!replacedProgress) return !keptProgress;
  // Progress equal to the last load's marks the record as that cloud copy, so it fills only an
  // empty slot.
  if (lastLoadedProgress && *replacedProgress == *lastLoadedProgress) return !keptProgress;
  return !keptProgress || *replacedProgress >= *keptProgress;
}

}  // namespace sh
