/*
 * Declares the two directions of the name mapping: overloads of Name pick the table by argument
 * type, while FromName needs its enum spelled out, since a string alone cannot select it. An
 * unlisted value gives an empty view, an unlisted name nullopt.
 */
#pragma once
// Enumerator names, written as the game writes them (saved boards, sprite
// names, logs), and the reverse lookups.

#include <optional>
#include <string_view>

#include "board/Tile.h"
#include "board/Unit.h"

namespace sh {

std::string_view Name(Tile::Type v);
std::string_view Name(Tile::SelectionType v);
std::string_view Name(Tile::RuneDir v);
std::string_view Name(Unit::UnitType v);
std::string_view Name(Unit::AbilityType v);
std::string_view Name(Unit::MoveDir v);
std::string_view Name(Unit::DeathType v);

// Declared without a general body; each supported enum needs its own specialization, declared here
// before its first use.
template <class E>
std::optional<E> FromName(std::string_view name);

template <>
std::optional<Tile::Type> FromName<Tile::Type>(std::string_view name);
template <>
std::optional<Tile::SelectionType> FromName<Tile::SelectionType>(std::string_view name);
template <>
std::optional<Tile::RuneDir> FromName<Tile::RuneDir>(std::string_view name);
template <>
std::optional<Unit::UnitType> FromName<Unit::UnitType>(std::string_view name);
template <>
std::optional<Unit::AbilityType> FromName<Unit::AbilityType>(std::string_view name);
template <>
std::optional<Unit::MoveDir> FromName<Unit::MoveDir>(std::string_view name);
template <>
std::optional<Unit::DeathType> FromName<Unit::DeathType>(std::string_view name);

}  // namespace sh
