/*
 * Renders a board as plain text: a line with the run's numbers, a grid with one three-character
 * cell per tile, a legend, the spiked faces and a list of living units. BoardToAscii writes these
 * sections in that order into one stream, and the helpers above it turn a tile, a unit or a flag
 * into its sign or word. The board is only read. The grid has room for one sign per cell, so spike
 * directions and unit flags go in the lists under it.
 */
#include <sstream>
#include <string>

#include "board/EnumNames.h"
#include "board/GameController.h"
#include "board/SpikeWall.h"
#include "player/UIController.h"
#include "sim/BoardPrinter.h"

namespace sh {

namespace {
// Case matters: 'm' is the melee enemy and 'M' the mimic, 'o' a bomb and 'O' the obstructor. A
// value without a case falls out of the switch and prints '?'.
char UnitChar(Unit::UnitType t) {
  switch (t) {
    case Unit::UnitType::player:
      return '@';
    case Unit::UnitType::enemyMelee:
      return 'm';
    case Unit::UnitType::enemyArcher:
      return 'a';
    case Unit::UnitType::enemyRam:
      return 'r';
    case Unit::UnitType::enemyBomb:
      return 'g';
    case Unit::UnitType::enemyFlying:
      return 'f';
    case Unit::UnitType::enemyHook:
      return 'k';
    case Unit::UnitType::enemyBlocker:
      return 'c';
    case Unit::UnitType::enemyMimic:
      return 'M';
    case Unit::UnitType::shield:
      return 's';
    case Unit::UnitType::bomb:
      return 'o';
    case Unit::UnitType::enemyLeaper:
      return 'l';
    case Unit::UnitType::enemyWaller:
      return 'w';
    case Unit::UnitType::enemyObstructor:
      return 'O';
    case Unit::UnitType::barell:
      return 'B';
  }
  return '?';
}

// The order of the tests is the priority: an exit flag hides whatever type the tile has.
char CellChar(const Tile& t) {
  if (t.isExit) return 'E';
  switch (t.type) {
    case Tile::Type::wall:
      if (t.isSpikeWall) return t.isHookWall ? '$' : 'S';
      return t.isHookWall ? 'G' : '#';
    case Tile::Type::lava:
      return '~';
    case Tile::Type::exit:
      return 'E';
    case Tile::Type::floor:
      break;
  }
  // Only floor gets this far. A rune wins over a crack, so a cracked rune tile prints its arrow
  // alone.
  if (t.hasRune) {
    switch (t.runeDir) {
      case Tile::RuneDir::up:
        return '^';
      case Tile::RuneDir::down:
        return 'v';
      case Tile::RuneDir::left:
        return '<';
      case Tile::RuneDir::right:
        return '>';
    }
  }
  return t.isCracked ? 'x' : '.';
}

std::string Faces(const SpikeWall& s) {
  std::string f;
  if (s.hasSpikesTop) f += "top ";
  if (s.hasSpikesBottom) f += "bottom ";
  if (s.hasSpikesLeft) f += "left ";
  if (s.hasSpikesRight) f += "right ";
  // Each name brings its own trailing space, so "top left " loses the last one; pop_back on an
  // empty string would be undefined.
  if (!f.empty()) f.pop_back();
  return f;
}

// An unset flag becomes a null pointer, which the unit list skips.
const char* Flag(bool on, const char* name) { return on ? name : nullptr; }
}  // namespace

std::string BoardToAscii(const GameController& gc) {
  std::ostringstream out;
  // The depth as the window's bar shows it; an odyssee board is its day instead.
  const bool odysee = gc.odyseeData && gc.IsMode("odysee");
  out << "mode " << gc.Mode() << "  depth "
      << (odysee ? std::to_string(gc.depth) + "/" + std::to_string(gc.maxDepth)
                 : UIController::DepthShown(gc))
      << "  health " << gc.playerHealth;
  if (gc.odyseeData && gc.IsMode("odysee"))
    out << "  day " << gc.odyseeData->day << "  hearts " << gc.odyseeData->health << "  goal "
        << gc.odyseeData->goal;
  // Four spaces match the row prefix (space, digit, two spaces), so a one-digit column number
  // stands over the middle of its cell.
  out << "\n\n    ";
  for (int x = 0; x < GameController::gridWidth; ++x) out << ' ' << x << ' ';
  out << '\n';
  for (int y = 0; y < GameController::gridHeight; ++y) {
    out << ' ' << y << "  ";
    for (int x = 0; x < GameController::gridWidth; ++x) {
      // The grid is indexed column first, although the map is printed row by row.
      const Tile* t = gc.grid[x][y];
      char cell = t ? CellChar(*t) : ' ';
      char unit = t && t->unit ? UnitChar(t->unit->unitType) : ' ';
      // A unit replaces its tile's sign: a melee enemy prints "[m]", bare floor " . ".
      out << (unit != ' ' ? '[' : ' ') << (unit != ' ' ? unit : cell) << (unit != ' ' ? ']' : ' ');
    }
    out << '\n';
  }
  out << "\nlegend: . floor  # wall  G hook wall  S spike wall  $ spiked hook wall  ~ lava\n"
         "        ^ v < > rune  x cracked  E exit  [u] unit (@ hero)\n";

  bool header = false;
  for (int y = 0; y < GameController::gridHeight; ++y)
    for (int x = 0; x < GameController::gridWidth; ++x) {
      const Tile* t = gc.grid[x][y];
      const SpikeWall* s = t ? t->node()->GetComponent<SpikeWall>() : nullptr;
      // A missing tile leaves `s` null, so the first test also guards the use of `t`.
      if (!s || !t->isSpikeWall) continue;
      // The heading waits for the first spiked wall; a board without one gets no section.
      if (!header) out << "\nspikes:";
      header = true;
      out << "  (" << x << "," << y << ") " << Faces(*s);
    }
  if (header) out << '\n';

  out << "\nunits:\n";
  for (const Unit* u : gc.units) {
    if (u->isDead) continue;
    out << "  " << u->ID << "  " << Name(u->unitType) << "  (" << u->x << "," << u->y << ")";
    if (!u->abilityTypes.empty() && u->unitType == Unit::UnitType::enemyMimic) {
      out << "  abilities";
      for (auto a : u->abilityTypes) out << ' ' << Name(a);
    }
    for (const char* f :
         {Flag(u->isFlying, "flying"), Flag(u->canFly, "canFly"), Flag(u->isStunned, "stunned"),
          Flag(u->hasShield, "hasShield"), Flag(u->canBlock, "canBlock"),
          Flag(u->canThrowBomb, "canThrowBomb"), Flag(u->isEnemy, "enemy")})
      if (f) out << "  " << f;
    out << '\n';
  }
  return out.str();
}

}  // namespace sh
