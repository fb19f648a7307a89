#pragma once
// Small steps shared by movement, pushes, stuns and blasts.

#include "board/Tile.h"
#include "board/Unit.h"

namespace sh {

class GameController;

Unit::MoveDir Opposite(Unit::MoveDir dir);

// Starts a stun (true) or its end (false) on the unit's own stun component,
// so that the routine ends with the unit.
void RequestStun(Unit* unit, bool stunned);
// Starts the one death routine. It runs on the board, which outlives the unit.
void RequestKill(GameController& gc, Unit* unit, Unit::DeathType deathType);
// Achievements are reported from this one place.
void ReportAchievement(GameController& gc, std::string_view name);

// The rune under `tile`, if any, turns a quarter after its delay.
void StartRuneSwitch(Tile* tile);
// The shield falls to the ground where it is; with `drainMeter` the landing
// takes a point off the chain meter.
void DropShield(GameController& gc, Unit* shield, bool drainMeter);

// A drawn child (a floor sprite, a unit's clip) jumps 25 up and settles back
// to its parent's origin over 1.5 s.
void JumpUp(Node* visual);
// The drawn part of a unit that jumps with it.
Node* UnitVisual(Unit* unit);

bool StandsOnLava(const GameController& gc, const Unit* unit);

}  // namespace sh
