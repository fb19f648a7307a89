/*
 * Looks up the name a unit kind has among the drown sequences and in the help texts. Both public
 * functions find the kind's row by a linear search and pass one of its fields through Named, which
 * turns an empty entry into no value.
 */
#include "board/UnitKindNames.h"

#include <array>

namespace sh {

namespace {
using UT = Unit::UnitType;

struct KindNames {
  UT type;
  std::string_view drown;  // empty: the default arms
  std::string_view info;   // empty: no help text
};

// Lookup compares `type`, so the rows may stand in any order; with a duplicated kind the first row
// would win.
constexpr std::array<KindNames, 15> kKinds{{
    {UT::player, "player", ""},
    {UT::enemyMelee, "meele", "wardog"},
    {UT::enemyArcher, "ranged", "centaur"},
    {UT::enemyRam, "push", "minotaur"},
    {UT::enemyBomb, "bomb", "gator"},
    {UT::enemyFlying, "flying", "medusa"},
    {UT::enemyHook, "hook", "satyr"},
    {UT::enemyBlocker, "blocker", "cyclops"},
    {UT::enemyMimic, "mimic", "mimic"},
    {UT::enemyLeaper, "leaper", "leaper"},
    {UT::enemyWaller, "waller", "waller"},
    {UT::enemyObstructor, "obstructor", "obstructor"},
    {UT::barell, "barell", ""},
    {UT::shield, "", ""},
    {UT::bomb, "", ""},
}};
// Every kind has its row: a new kind without one would sink and read as nothing.
static_assert(kKinds.size() == static_cast<size_t>(UT::barell) + 1);

// Lets callers test the optional alone: for drowning the shield yields nullopt and the hero yields
// "player".
std::optional<std::string_view> Named(std::string_view name) {
  if (name.empty()) return std::nullopt;
  return name;
}

const KindNames* Find(UT type) {
  for (const KindNames& kind : kKinds)
    if (kind.type == type) return &kind;
  return nullptr;
}
}  // namespace

std::optional<std::string_view> DrownSequenceName(UT type) {
  const KindNames* kind = Find(type);
  return kind ? Named(kind->drown) : std::nullopt;
}

std::optional<std::string_view> InfoTextName(UT type) {
  const KindNames* kind = Find(type);
  return kind ? Named(kind->info) : std::nullopt;
}

}  // namespace sh
