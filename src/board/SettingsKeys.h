#pragma once
// Preference keys of the desktop settings that sit beside the phone's.

namespace sh::settings {

// bool: danger cells also carry a hatched mark, so danger is never told by colour alone.
inline constexpr const char* kDangerMarks = "dangerMarks";
// bool, one per mode ("hintUsed.normal"): the run in progress of that mode has asked for a hint,
// so its resumed board stays marked.
inline constexpr const char* kHintUsedPrefix = "hintUsed.";

// int: a tap on a target of the chosen action shows its preview and a second tap on that cell
// acts. 0 (auto): only when the tap is a finger's; 1: always; 2: never.
inline constexpr const char* kConfirmTaps = "confirmTaps";
enum ConfirmTaps : int { kConfirmTapsAuto = 0, kConfirmTapsOn = 1, kConfirmTapsOff = 2 };

// int 1, 2 or 4: how many game steps run per displayed frame.
inline constexpr const char* kGameSpeed = "gameSpeed";

// The next speed after `speed` in 1, 2, 4 (anything else starts over at 1).
inline int NextGameSpeed(int speed) { return speed == 1 ? 2 : speed == 2 ? 4 : 1; }
inline bool IsGameSpeed(int speed) { return speed == 1 || speed == 2 || speed == 4; }

}  // namespace sh::settings
