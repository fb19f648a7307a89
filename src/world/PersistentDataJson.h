#pragma once
// JSON text of the persistent records and saved boards: compact, members in
// declaration order, null values as null, enumerations by name.
//
// Readers are strict: a wrong type, a missing member, a number out of range,
// nesting deeper than a record has, or a text larger than kMaxJsonBytes is
// rejected with `error` set, and the output is left untouched.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "world/PersistentData.h"

namespace sh {

inline constexpr size_t kMaxJsonBytes = 4 * 1024 * 1024;

std::string ToJson(const GameState& record);
// The same text built through a JSON tree (slower; the reference for tests).
std::string ToJsonByTree(const GameState& record);
std::string ToJson(const Highscores& record);
std::string ToJson(const Unlocks& record);
std::string ToJson(const GeneralSaveData& record);
std::string ToJson(const PersistentData& record);

bool FromJson(std::string_view text, GameState& out, std::string& error);
bool FromJson(std::string_view text, Highscores& out, std::string& error);
bool FromJson(std::string_view text, Unlocks& out, std::string& error);
bool FromJson(std::string_view text, GeneralSaveData& out, std::string& error);
bool FromJson(std::string_view text, PersistentData& out, std::string& error);

std::string_view Name(Unlocks::AchievementName name);
std::optional<Unlocks::AchievementName> AchievementFromName(std::string_view name);

}  // namespace sh
