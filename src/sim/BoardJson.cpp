/*
 * Turns a board into JSON text. BoardTree gathers the cells, the living units, the run's counters
 * and the board's events under "sim", and on request puts the saved-board record beside it under
 * "gameState". The two public functions share that tree and differ in the JSON type they build it
 * with, the layout of the text and who decides on the record. Run values that do not apply are
 * written as null, while some event and mimic members are left out instead.
 */
#include <nlohmann/json.hpp>

#include "board/EnumNames.h"
#include "board/GameController.h"
#include "board/SpikeWall.h"
#include "board/StunUnit.h"
#include "enemies/AI.h"
#include "player/UIController.h"
#include "sim/BoardPrinter.h"
#include "world/PersistentDataJson.h"
#include "world/SaveStateManager.h"

namespace sh {

namespace {

// The board as a JSON tree of type `ordered_json` (members in the order written, for people)
// or `json` (members sorted, the line protocol's replies).
template <class ordered_json>
ordered_json BoardTree(GameController& gc, bool runOver, bool withGameState) {
  ordered_json cells = ordered_json::array();
  for (int y = 0; y < GameController::gridHeight; ++y)
    for (int x = 0; x < GameController::gridWidth; ++x) {
      const Tile* t = gc.grid[x][y];
      // Positions without a tile are skipped, so a reader must place cells by their x and y, not
      // by their index in the array.
      if (!t) continue;
      ordered_json c;
      c["x"] = x;
      c["y"] = y;
      c["id"] = t->ID;
      c["type"] = Name(t->type);
      c["hookWall"] = t->isHookWall;
      ordered_json spikes = ordered_json::array();
      // The component alone decides here; a tile without one gets an empty array, not null.
      if (const auto* s = t->node()->GetComponent<SpikeWall>()) {
        if (s->hasSpikesTop) spikes.push_back("top");
        if (s->hasSpikesBottom) spikes.push_back("bottom");
        if (s->hasSpikesLeft) spikes.push_back("left");
        if (s->hasSpikesRight) spikes.push_back("right");
      }
      c["spikes"] = spikes;
      // Both branches are wrapped because the conditional operator needs one common type for a
      // name and a null.
      c["rune"] = t->hasRune ? ordered_json(Name(t->runeDir)) : ordered_json(nullptr);
      c["cracked"] = t->isCracked;
      c["exit"] = t->isExit;
      cells.push_back(std::move(c));
    }

  ordered_json units = ordered_json::array();
  for (const Unit* u : gc.units) {
    if (u->isDead) continue;
    ordered_json j;
    j["id"] = u->ID;
    j["kind"] = Name(u->unitType);
    j["x"] = u->x;
    j["y"] = u->y;
    ordered_json abilities = ordered_json::array();
    for (auto a : u->abilityTypes) abilities.push_back(Name(a));
    // The member is there for each unit, but only a mimic's is filled, even if another unit's list
    // holds something.
    j["abilities"] = u->unitType == Unit::UnitType::enemyMimic ? abilities : ordered_json::array();
    // The library reads a braced list of string-first pairs as an object, so this becomes named
    // members, not nested arrays.
    j["flags"] = {{"isEnemy", u->isEnemy},
                  {"isFlying", u->isFlying},
                  {"canFly", u->canFly},
                  {"isStunned", u->isStunned},
                  {"hasShield", u->hasShield},
                  {"canBlock", u->canBlock},
                  {"canThrowBomb", u->canThrowBomb},
                  {"isObstacle", u->isObstacle},
                  {"canBeStunned", u->canBeStunned},
                  {"isBusy", u->isBusy()}};
    // Units without a stun component report 0.
    j["stunTimer"] = u->stunUnit ? u->stunUnit->stunTimer : 0;
    if (u->unitType == Unit::UnitType::enemyMimic) {
      // These two members exist only for a mimic that has an AI component.
      if (const AI* ai = u->node()->GetComponent<AI>()) {
        j["activeAbility"] = Name(ai->nextAbilityType);
        j["abilityCounter"] = ai->abilityCounter;
      }
    }
    units.push_back(std::move(j));
  }

  ordered_json run;
  run["mode"] = gc.Mode();
  run["health"] = gc.playerHealth;
  run["depth"] = gc.depth;
  // What the window's bar shows beside the raw depth ("1/10" for expert's depth 7).
  run["depthShown"] = gc.odyseeData && gc.IsMode("odysee")
                          ? ordered_json(nullptr)
                          : ordered_json(UIController::DepthShown(gc));
  run["maxDepth"] = gc.maxDepth;
  // The pointer is tested as well as the mode because it is dereferenced; both branches write the
  // same three members.
  if (gc.odyseeData && gc.IsMode("odysee")) {
    run["odyseeDay"] = gc.odyseeData->day;
    run["odyseeHearts"] = gc.odyseeData->health;
    run["odyseeGoal"] = gc.odyseeData->goal;
  } else {
    run["odyseeDay"] = nullptr;
    run["odyseeHearts"] = nullptr;
    run["odyseeGoal"] = nullptr;
  }
  run["killChain"] = gc.killChain;
  run["chainedKills"] = gc.chainedKills;
  run["maxChainedKill"] = gc.maxChainedKill;

  run["canLeapStun"] = gc.canLeapStun;
  run["over"] = runOver;
  run["heroDead"] = gc.player && gc.player->isDead;
  // Null while the hero lives and also when there is no hero, so a stale death type is not
  // reported.
  run["deathType"] = gc.player && gc.player->isDead ? ordered_json(Name(gc.playerDeathType))
                                                    : ordered_json(nullptr);

  ordered_json events = ordered_json::array();
  for (const BoardEvent& e : gc.events) {
    ordered_json ev;
    ev["kind"] = Name(e.kind);
    ev["unit"] = e.unitId;
    // An id of 0 counts as no second unit, and the member is left out.
    if (e.otherId) ev["other"] = e.otherId;
    ev["x"] = e.x;
    ev["y"] = e.y;
    if (e.kind == BoardEvent::Kind::move) {
      ev["toX"] = e.toX;
      ev["toY"] = e.toY;
    }
    ev["value"] = e.value;
    if (!e.text.empty()) ev["text"] = e.text;
    events.push_back(std::move(ev));
  }

  // With the ordered type the members stay as run, cells, units, events; the sorted type gives
  // cells, events, run, units.
  ordered_json sim;
  sim["run"] = run;
  sim["cells"] = cells;
  sim["units"] = units;
  sim["events"] = events;

  ordered_json doc;
  // The record goes through its own text form and is parsed back, so it has the same shape as a
  // saved board. Without a hero it is null; when not asked for, the member is absent.
  if (withGameState)
    doc["gameState"] = gc.player ? ordered_json::parse(ToJson(SaveStateManager::BuildGameState(gc)))
                                 : ordered_json(nullptr);
  doc["sim"] = std::move(sim);
  return doc;
}

}  // namespace

// Indents by two spaces and asks for the record each time. dump throws if a string is not valid
// UTF-8.
std::string BoardToJson(GameController& gc, bool runOver) {
  return BoardTree<nlohmann::ordered_json>(gc, runOver, true).dump(2);
}

// dump without an argument adds no line breaks, and those inside strings are escaped, so one reply
// stays one line.
std::string BoardReplyJson(GameController& gc, bool runOver, bool withGameState) {
  return BoardTree<nlohmann::json>(gc, runOver, withGameState).dump();
}

}  // namespace sh
