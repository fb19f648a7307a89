/*
 * Translates enum values to names and back through one table per enum, in which an entry's index
 * is the enumerator's numeric value. The Name overloads go through Lookup and the FromName
 * specializations through Reverse, both on the same tables, so the two directions agree.
 * Reordering an enum without its table changes the meaning of names already stored.
 */
#include "board/EnumNames.h"

#include <array>

#include "board/BoardEvent.h"

namespace sh {

namespace {
constexpr std::array<std::string_view, 4> kTileTypes{"floor", "wall", "lava", "exit"};
constexpr std::array<std::string_view, 7> kSelectionTypes{"empty", "shield", "hook",    "push",
                                                          "arrow", "leap",   "leapStun"};
// Serves both Tile::RuneDir and Unit::MoveDir, so the two enums must number their directions
// alike.
constexpr std::array<std::string_view, 4> kDirs{"up", "down", "left", "right"};
constexpr std::array<std::string_view, 15> kUnitTypes{
    "player",      "enemyMelee",  "enemyArcher",  "enemyRam",        "enemyBomb",
    "enemyFlying", "enemyHook",   "enemyBlocker", "enemyMimic",      "shield",
    "bomb",        "enemyLeaper", "enemyWaller",  "enemyObstructor", "barell"};
// Matching is exact: "meele" is this table's spelling and "melee" finds no AbilityType, although
// kDeaths does use "melee".
constexpr std::array<std::string_view, 7> kAbilities{"meele",    "ranged", "push",  "hook",
                                                     "teleport", "bomb",   "shield"};
constexpr std::array<std::string_view, 5> kDeaths{"lava", "spike", "bomb", "melee", "ranged"};

template <class E, size_t N>
std::string_view Lookup(const std::array<std::string_view, N>& names, E v) {
  // A value past the table, or a negative one that the cast turns into a huge index, gives an
  // empty view instead of reading out of bounds.
  auto i = static_cast<size_t>(v);
  return i < N ? names[i] : std::string_view{};
}

template <class E, size_t N>
std::optional<E> Reverse(const std::array<std::string_view, N>& names, std::string_view name) {
  // Linear, case-sensitive search; the matching index is cast straight back to the enum, so "lava"
  // at index 2 of kTileTypes becomes Tile::Type 2.
  for (size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<E>(i);
  return std::nullopt;
}
}  // namespace

std::string_view Name(BoardEvent::Kind v) {
  // The array is local, but the returned view points at a string literal and stays valid after the
  // call.
  constexpr std::array<std::string_view, 10> kinds{
      "turn", "move", "push", "stun", "unstun", "damage", "death", "blast", "achievement", "depth"};
  return Lookup(kinds, v);
}

std::string_view Name(Tile::Type v) { return Lookup(kTileTypes, v); }
std::string_view Name(Tile::SelectionType v) { return Lookup(kSelectionTypes, v); }
std::string_view Name(Tile::RuneDir v) { return Lookup(kDirs, v); }
std::string_view Name(Unit::UnitType v) { return Lookup(kUnitTypes, v); }
std::string_view Name(Unit::AbilityType v) { return Lookup(kAbilities, v); }
std::string_view Name(Unit::MoveDir v) { return Lookup(kDirs, v); }
std::string_view Name(Unit::DeathType v) { return Lookup(kDeaths, v); }

template <>
std::optional<Tile::Type> FromName<Tile::Type>(std::string_view n) {
  return Reverse<Tile::Type>(kTileTypes, n);
}
template <>
std::optional<Tile::SelectionType> FromName<Tile::SelectionType>(std::string_view n) {
  return Reverse<Tile::SelectionType>(kSelectionTypes, n);
}
template <>
std::optional<Tile::RuneDir> FromName<Tile::RuneDir>(std::string_view n) {
  return Reverse<Tile::RuneDir>(kDirs, n);
}
template <>
std::optional<Unit::UnitType> FromName<Unit::UnitType>(std::string_view n) {
  return Reverse<Unit::UnitType>(kUnitTypes, n);
}
template <>
std::optional<Unit::AbilityType> FromName<Unit::AbilityType>(std::string_view n) {
  return Reverse<Unit::AbilityType>(kAbilities, n);
}
template <>
std::optional<Unit::MoveDir> FromName<Unit::MoveDir>(std::string_view n) {
  return Reverse<Unit::MoveDir>(kDirs, n);
}
template <>
std::optional<Unit::DeathType> FromName<Unit::DeathType>(std::string_view n) {
  return Reverse<Unit::DeathType>(kDeaths, n);
}

}  // namespace sh
