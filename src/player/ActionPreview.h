#pragma once
// What the hero's chosen action will do, as the rules will play it: drawn over the board before
// the tap. Filled by whoever can play the action ahead (the look-ahead copy); the board only shows
// it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/GameController.h"
#include "board/Unit.h"

namespace sh {

struct PreviewCell {
  int x = 0;
  int y = 0;
  friend bool operator==(const PreviewCell&, const PreviewCell&) = default;
};

// A unit the action moves or kills. `path` runs from where it stands to where it ends, cell by
// cell as the moves go (a unit that only dies has a path of one cell).
struct PreviewedUnit {
  int32_t unitId = 0;
  Unit::UnitType type = Unit::UnitType::player;
  std::vector<PreviewCell> path;
  bool dies = false;
  std::string deathType;  // "lava", "spike", "bomb", "hit", ... as the board names it
  friend bool operator==(const PreviewedUnit&, const PreviewedUnit&) = default;
};

struct ActionPreview {
  GameController::ActiveAction action = GameController::ActiveAction::idle;
  PreviewCell target;
  // The hero first, when it moves or dies; then every other unit in the order it first moved.
  std::vector<PreviewedUnit> units;
  std::vector<PreviewCell> blasts;  // bombs going off, in order
  int heartsLost = 0;
  std::optional<PreviewCell> shieldLanding;  // a thrown shield's cell
  int chainBefore = 0;                       // the meter's drops and chained kills
  int chainAfter = 0;
  int chainedKillsBefore = 0;
  int chainedKillsAfter = 0;

  const PreviewedUnit* Find(int32_t unitId) const {
    for (const PreviewedUnit& u : units)
      if (u.unitId == unitId) return &u;
    return nullptr;
  }
  friend bool operator==(const ActionPreview&, const ActionPreview&) = default;
};

// Reads what the board reported while an action resolved (its events since the tap), with the
// board before it for where units stood and the meter: the same reading for a preview and for
// the real action, so the two can be compared.
struct PreviewStart {
  int32_t heroId = 0;
  int chain = 0;
  int chainedKills = 0;
  // Each unit's kind by id: a unit the action kills may be gone from the board after it.
  std::vector<std::pair<int32_t, Unit::UnitType>> types;
};
PreviewStart PreviewStartOf(const GameController& gc);
ActionPreview ReadActionPreview(const GameController& after, const PreviewStart& before,
                                GameController::ActiveAction action, int x, int y);

}  // namespace sh
