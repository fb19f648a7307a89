#pragma once
// The local record kept beside the record file before a cloud copy replaces it. The slot holds
// the player's best record by progress: loads of lesser records, hostile or honest, never rotate
// it out (the previous best stays in the slot's backup).

#include <string>
#include <string_view>

namespace sh {

class ObscuredFileStore;

inline constexpr const char* kKeptRecordName = "KeloSaveBeforeCloud";

// `replaced` is the local record about to be replaced; `lastLoaded` the record text the last
// cloud load put in place ("" when none). False (logged) when a record that should have been
// kept could not be written.
bool KeepBeforeCloudLoad(ObscuredFileStore& files, std::string_view replaced,
                         std::string_view lastLoaded);

}  // namespace sh
