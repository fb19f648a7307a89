// The turn loop: the hero acts, then every enemy that can attack, then every
// enemy that can move, nearest to the hero first. Turns chain without a loop:
// each turn routine ends by starting the next CoNextTurn.
#include <algorithm>

#include "board/AnimationController.h"
#include "board/Bomb.h"
#include "board/EnumNames.h"
#include "board/GameController.h"
#include "board/StunUnit.h"
#include "enemies/AI.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "player/Player.h"
#include "player/TutorialController.h"
#include "player/UIController.h"
#include "world/PersistentDataJson.h"
#include "world/SaveStateManager.h"

namespace sh {

namespace {
// Upper bound on the passes of one enemy turn. The attack, move and outer loops share a single
// counter, so the bound holds for their sum and not for each loop.
constexpr int kLoopGuard = 100;

bool IsEnemy(const Unit* u) { return u->isEnemy; }

// canAct is the unit's one action for the turn. The flag canSetAbility goes straight to the AI
// check: the counting method passes false, and the loop that picks the attacker passes true.
bool CanAttack(const Unit* u, bool canSetAbility) {
  if (!IsEnemy(u) || u->isStunned || u->isDead || !u->canAct) return false;
  const AI* ai = u->node()->GetComponent<AI>();
  return ai && ai->CheckIfUnitCanAttack(canSetAbility);
}

// Asks for no AI component. An enemy without one is still picked as a mover and spends its action
// standing still, which lets the move loop finish.
bool CanMove(const Unit* u) { return IsEnemy(u) && !u->isStunned && !u->isDead && u->canAct; }
}  // namespace

Routine GameController::CoNextTurn() {
  ToggleDangerTileDisplay(false);
  // Taps are shut before the first wait, so no input arrives while the turn changes hands.
  canTap = false;
  UpdateUnitList();
  co_await Wait(0.25);
  isPlayerTurn = !isPlayerTurn;
  if (IsMode("tutorial")) {
    int step = tutorialController ? tutorialController->tutorialStep : 0;
    // In the tutorial only steps 8 and 18 let the flip stand; at the others the hero is always
    // next. A missing controller counts as step 0 and so gives the hero the turn as well.
    if (step != 8 && step != 18) isPlayerTurn = true;
  }
  Log::Info("Turn started — isPlayerTurn: {0}", isPlayerTurn);
  Report(BoardEvent{.kind = BoardEvent::Kind::turn, .value = isPlayerTurn ? 1 : 0});
  if (isPlayerTurn)
    co_await CoPlayerTurn();
  else
    co_await CoEnemyTurn();
}

Routine GameController::CoPlayerTurn() {
  if (player->isDead) {
    StartCoroutine(CoGameEnd(false));
    co_return;
  }
  if (player->isStunned) {
    playerWasStunnedOnLastTurn = true;
    ++stunCounter;
    Log::Info("Player is stunned — stunCounter: {0}", stunCounter);
    if (stunCounter > 2) {
      if (auto* hero = player->node()->GetComponent<Player>()) hero->RemoveHealth(1, player);
    }
    if (player->stunUnit)
      player->stunUnit->StartCoroutine(player->stunUnit->CoToggleStun(player, false));
    NextTurnCoroutine = StartCoroutine(CoNextTurn());
    co_return;
  }
  playerWasStunnedOnLastTurn = false;
  stunCounter = 0;

  // Saved only where it is read: into an open record, or as the depth's retry point. The
  // simulator has no record open; it prints its boards from the live board, and keeps every
  // turn's only for a replay that resumes.
  SaveStateManager& saver = SaveStateManager::Instance();
  if (lookAhead) {
    // The depth's retry point (and the turn's board when kept) only: the record keeps the
    // player's own run.
    if ((retryJson == "empty" || keepsTurnBoards) && !IsMode("daily") && !IsMode("tutorial")) {
      std::string board = ToJson(SaveStateManager::BuildGameState(*this));
      if (retryJson == "empty") retryJson = board;
      if (keepsTurnBoards) lastTurnBoard = std::move(board);
    }
  } else if (!IsMode("daily") && !IsMode("tutorial") &&
             (retryJson == "empty" ||
              (savesHeroTurns && (saver.RecordOpen() || saver.keepsEveryTurn)))) {
    saver.SaveGameState();
    if (retryJson == "empty") retryJson = saver.saveJson;
  }

  // A lone waller can never be beaten without the shield: hand it back.
  if (!player->hasShield) {
    bool anyOther = false;
    bool allWallers = true;
    for (const Unit* u : units) {
      if (u->isDead || u == player) continue;
      anyOther = true;
      if (u->unitType != Unit::UnitType::enemyWaller) allWallers = false;
    }
    if (anyOther && allWallers) {
      Log::Info("Last enemy is a waller — restoring player shield");
      player->hasShield = true;
      player->isDashing = false;
      activeAction = ActiveAction::idle;
      if (player->animationController)
        player->animationController->PlayPlayer(AnimationController::PlayerAnimation::idle);
      if (uiController) {
        uiController->ToggleActiveButton();
        uiController->UpdateButtonUI();
        uiController->ToggleDashButton(false);
      }
    }
  }

  // The lesson holds taps while its note is up, turn or no turn.
  canTap = !IsMode("tutorial") || !tutorialController || tutorialController->TapsAllowed();
  heroActedThisTurn = false;
  player->isBusy(true);
  ToggleDangerTileDisplay(true);
  Unit* hero = player;
  auto acting = [hero] { return !hero->isBusy(); };
  co_await WaitUntil(acting);

  if (gameWasRestartedFromPause) {
    gameWasRestartedFromPause = false;
    co_return;
  }
  NextTurnCoroutine = StartCoroutine(CoNextTurn());
}

Routine GameController::CoEnemyTurn() {
  if (player->isDead) {
    if (!gameEnd) StartCoroutine(CoGameEnd(false));
    co_return;
  }
  canTap = false;
  // A unit that sank after the list was last refreshed is still listed, but its object is back
  // in the pool: leave it be, or whatever the pool makes of it next (a thrown bomb) would come
  // out able to act, and a bomb that may act but never does holds the turn for ever.
  for (Unit* u : units)
    if ((u->isEnemy || u->unitType == Unit::UnitType::bomb) && !u->isStunned && !u->isDead)
      u->canAct = true;

  // Bomb ticks, in list order; each unit is waited for before the next.
  bool bombTicked = false;
  for (size_t i = 0; i < units.size(); ++i) {
    Unit* u = units[i];
    if (u->unitType == Unit::UnitType::bomb && u->canAct) {
      Log::Info("Bomb tick: {0}", u->node()->name);
      if (auto* bomb = u->node()->GetComponent<Bomb>()) bomb->UpdateTimer();
      bombTicked = true;
    }
    auto idle = [u] { return !u->isBusy(); };
    co_await WaitUntil(idle);
  }
  if (bombTicked) co_await Wait(0.2);

  int loopCounter = 0;
  while (GetAmountOfUnitsThatCanActThisTurn() > 0 && !player->isDead) {
    while (GetAmountOfUnitsThatCanAttackThisTurn() > 0 && !player->isDead) {
      Unit* attacker = nullptr;
      for (Unit* u : units) {
        if (CanAttack(u, true)) {
          attacker = u;
          break;
        }
      }
      if (attacker) {
        Log::Info("Attacking with: {0} ({1})", attacker->node()->name, Name(attacker->unitType));
        attacker->canAct = false;
        if (auto* ai = attacker->node()->GetComponent<AI>()) ai->Attack();
        auto idle = [attacker] { return !attacker->isBusy(); };
        co_await WaitUntil(idle);
        co_await Wait(0.2);
      }
      if (++loopCounter >= kLoopGuard) {
        Log::Error("Endless loop detected in attack phase! Units that can attack: {0}",
                   GetAmountOfUnitsThatCanAttackThisTurn());
        co_return;
      }
    }
    while (GetAmountOfUnitsThatCanMoveThisTurn() > 0 && !player->isDead) {
      std::vector<Unit*> movers;
      for (Unit* u : units)
        if (CanMove(u)) movers.push_back(u);
      const Vec3 heroAt = player->node()->localPosition;
      std::stable_sort(movers.begin(), movers.end(), [&heroAt](const Unit* a, const Unit* b) {
        return Distance(a->node()->localPosition, heroAt) <
               Distance(b->node()->localPosition, heroAt);
      });
      Unit* mover = movers.front();
      Log::Info("Moving: {0} ({1})", mover->node()->name, Name(mover->unitType));
      mover->canAct = false;
      if (auto* ai = mover->node()->GetComponent<AI>()) ai->Move();
      auto idle = [mover] { return !mover->isBusy(); };
      co_await WaitUntil(idle);
      if (++loopCounter >= kLoopGuard) {
        Log::Error("Endless loop detected in move phase! Units that can move: {0}",
                   GetAmountOfUnitsThatCanMoveThisTurn());
        co_return;
      }
    }
    if (++loopCounter >= kLoopGuard) {
      Log::Error("Endless loop detected in outer act phase! Units that can act: {0}",
                 GetAmountOfUnitsThatCanActThisTurn());
      co_return;
    }
  }

  for (Unit* u : units) {
    if (u->unitType == Unit::UnitType::enemyMimic && !u->isDead)
      if (auto* ai = u->node()->GetComponent<AI>()) ai->UpdateMimicAbilityType();
  }
  for (Unit* u : units) {
    if (!u->isEnemy || !u->isStunned) continue;
    if (u->stunUnit && u->stunUnit->stunTimer > 0)
      --u->stunUnit->stunTimer;
    else if (u->stunUnit)
      u->stunUnit->StartCoroutine(u->stunUnit->CoToggleStun(u, false));
  }

  UpdateUnitList();
  if (player->isDead) {
    StartCoroutine(CoGameEnd(false));
    co_return;
  }
  int leftover = 0;
  for (const Unit* u : units) {
    if (u->unitType != Unit::UnitType::player && u->unitType != Unit::UnitType::bomb &&
        u->unitType != Unit::UnitType::barell)
      ++leftover;
  }
  Log::Info("Leftover enemies after turn: {0}", leftover);
  if (leftover != 0) {
    NextTurnCoroutine = StartCoroutine(CoNextTurn());
    co_return;
  }
  if (IsMode("tutorial")) {
    if (tutorialController) {
      if (tutorialController->tutorialStep == 8) {
        tutorialController->tutorialStep = 9;
        tutorialController->RunStep();
      } else if (tutorialController->tutorialStep == 18) {
        tutorialController->RunStep();
      }
    }
    co_return;
  }
  StartCoroutine(CoMovePlayerToExit());
}

// New order: survivors as they stood, then the hero, then the new bombs. From {hero, A, dead B}
// with new bomb C it makes {A, hero, C}. The hero is left out of the loop and added once after it,
// even when dead, because the turn routines still read him.
void GameController::UpdateUnitList() {
  std::vector<Unit*> next;
  next.reserve(units.size() + bombsAdded.size());
  for (Unit* u : units)
    if (!u->isDead && u != player) next.push_back(u);
  if (player) next.push_back(player);
  next.insert(next.end(), bombsAdded.begin(), bombsAdded.end());
  // Without this the same bombs would be added again at the next refresh.
  bombsAdded.clear();
  units = std::move(next);
}

int GameController::GetAmountOfUnitsThatCanActThisTurn() const {
  return static_cast<int>(std::count_if(units.begin(), units.end(), [](const Unit* u) {
    return !u->isStunned && !u->isDead && u->canAct;
  }));
}

// Counts with canSetAbility false, while the pick in CoEnemyTurn asks with true. An attacker may
// therefore be missing on a pass, and the loop there allows for it.
int GameController::GetAmountOfUnitsThatCanAttackThisTurn() const {
  return static_cast<int>(
      std::count_if(units.begin(), units.end(), [](const Unit* u) { return CanAttack(u, false); }));
}

int GameController::GetAmountOfUnitsThatCanMoveThisTurn() const {
  return static_cast<int>(std::count_if(units.begin(), units.end(), CanMove));
}

}  // namespace sh
