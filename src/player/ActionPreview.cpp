/*
 * Turns the board's event list into one ActionPreview. PreviewStartOf has to run before the
 * action, while doomed units are still listed, and ReadActionPreview after it, on a board whose
 * events belong to that action alone. The snapshot supplies the unit types, hero id and meter
 * values that the later board may have lost.
 */
#include "player/ActionPreview.h"

#include <algorithm>

namespace sh {

PreviewStart PreviewStartOf(const GameController& gc) {
  PreviewStart start;
  start.heroId = gc.player ? gc.player->ID : 0;
  start.chain = gc.killChain;
  start.chainedKills = gc.chainedKills;
  start.types.reserve(gc.units.size());
  for (const Unit* u : gc.units) start.types.emplace_back(u->ID, u->unitType);
  return start;
}

ActionPreview ReadActionPreview(const GameController& after, const PreviewStart& before,
                                GameController::ActiveAction action, int x, int y) {
  ActionPreview p;
  p.action = action;
  p.target = {x, y};
  // Finds or adds the unit's record. The reference may dangle once `units` grows, so each event
  // fetches it anew.
  auto entry = [&](int32_t id) -> PreviewedUnit& {
    for (PreviewedUnit& u : p.units)
      if (u.unitId == id) return u;
    PreviewedUnit& u = p.units.emplace_back();
    u.unitId = id;
    const auto known = std::find_if(before.types.begin(), before.types.end(),
                                    [id](const auto& t) { return t.first == id; });
    if (known != before.types.end()) {
      u.type = known->second;
    } else {
      for (const Unit* live : after.units)
        if (live->ID == id) u.type = live->unitType;
    }
    return u;
  };
  for (const BoardEvent& e : after.events) {
    switch (e.kind) {
      case BoardEvent::Kind::move: {
        PreviewedUnit& u = entry(e.unitId);
        // The first move also records the start cell: (2,3) to (2,4), then on to (2,5), gives a
        // path of three cells.
        if (u.path.empty()) u.path.push_back({e.x, e.y});
        if (u.path.back() != PreviewCell{e.toX, e.toY}) u.path.push_back({e.toX, e.toY});
        break;
      }
      case BoardEvent::Kind::death: {
        PreviewedUnit& u = entry(e.unitId);
        if (u.path.empty()) u.path.push_back({e.x, e.y});
        u.dies = true;
        u.deathType = e.text;
        break;
      }
      case BoardEvent::Kind::blast:
        p.blasts.push_back({e.x, e.y});
        break;
      case BoardEvent::Kind::damage:
        p.heartsLost += e.value;
        break;
      default:
        break;
    }
  }
  // The partition is stable, so the other units keep the order of their first event.
  std::stable_partition(p.units.begin(), p.units.end(),
                        [&before](const PreviewedUnit& u) { return u.unitId == before.heroId; });
  // A live shield on the board after the throw gives the landing cell; with none it stays unset.
  if (action == GameController::ActiveAction::throwShield) {
    for (const Unit* u : after.units)
      if (u->unitType == Unit::UnitType::shield && !u->isDead)
        p.shieldLanding = PreviewCell{u->x, u->y};
  }
  p.chainBefore = before.chain;
  p.chainAfter = after.killChain;
  p.chainedKillsBefore = before.chainedKills;
  p.chainedKillsAfter = after.chainedKills;
  return p;
}

}  // namespace sh
