#pragma once
// JSON text of the persistent records and saved boards: compact, members in
// declaration order, null values as null, enumerations by name.
//
// Readers reject a wrong type, a number out of range, nesting deeper than a
// record has, or a text larger than kMaxJsonBytes with `error` set, and leave
// the output untouched. Strict reading also rejects a missing member and an
// unknown achievement; tolerant reading, for records written by other
// versions of the game, gives a missing member its default and skips an
// unknown achievement with a warning. Extra members are always ignored.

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

enum class Reading { strict, tolerant };

bool FromJson(std::string_view text, GameState& out, std::string& error,
              Reading reading = Reading::strict);
// A saved board given either bare or carried in one `member` of an enclosing object (as an
// object or as a text), read with one parse of `text`. `board` gets the board's own text;
// `carried` says where it was found (null: the member is there but null, and refused).
enum class Carried { bare, member, null };
bool FromJsonCarried(std::string_view text, const char* member, GameState& out, std::string& board,
                     Carried& carried, std::string& error);
bool FromJson(std::string_view text, Highscores& out, std::string& error,
              Reading reading = Reading::strict);
bool FromJson(std::string_view text, Unlocks& out, std::string& error,
              Reading reading = Reading::strict);
bool FromJson(std::string_view text, GeneralSaveData& out, std::string& error,
              Reading reading = Reading::strict);
bool FromJson(std::string_view text, PersistentData& out, std::string& error,
              Reading reading = Reading::strict);

std::string_view Name(Unlocks::AchievementName name);
std::optional<Unlocks::AchievementName> AchievementFromName(std::string_view name);

}  // namespace sh
