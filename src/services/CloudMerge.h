#pragma once
// What a cloud copy means for the local record, decided from the texts alone; the cloud save
// manager acts on the answer. Kept apart so that hostile texts can be thrown at it directly.

#include <optional>
#include <string>
#include <string_view>

namespace sh {

// A cloud copy that can be used: its progress, which its own record agrees with.
struct CloudCopy {
  int progress = 0;
  std::string record;
};

// Nothing, with `error` set, when the envelope or its record cannot be read, or when the
// envelope's progress is not the progress of the record inside: that envelope would be offered at
// every start while loading it never raised the player's progress.
std::optional<CloudCopy> ReadCloudCopy(std::string_view cloudJson, std::string& error);

// At start-up: the cloud copy is offered only when it is readable and ahead of the local record.
bool OffersCloudCopy(int localProgress, const std::optional<CloudCopy>& cloud);
// After a run: the local record goes up when the cloud copy is unusable or behind it.
bool WritesLocalRecord(int localProgress, const std::optional<CloudCopy>& cloud);

// Whether the local record about to be replaced by a cloud copy takes the slot of the record
// kept before cloud loads. The slot keeps the record with the most progress, so a lesser one
// never rotates it out; a record still as it came from the last cloud load (no run finished on
// it since) is the cloud's, not the player's own, and never takes the slot. Unknown progress
// (an empty or unreadable slot, a record loaded from no cloud copy) counts for nothing.
bool TakesKeptSlot(std::optional<int> replacedProgress, std::optional<int> keptProgress,
                   std::optional<int> lastLoadedProgress);

}  // namespace sh
