// The lesson's machinery: bubbles, arrows, its enemies, the taps it waits for
// and the hero turns it hands out. The steps themselves are in TutorialScript.cpp.
#include "player/TutorialController.h"

#include <algorithm>
#include <numbers>

#include "board/GameController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "player/InteractionController.h"
#include "player/TextBubble.h"
#include "player/TutorialArrow.h"
#include "player/UIController.h"
#include "world/LevelController.h"
#include "world/SpawnController.h"

namespace sh {

namespace {
// The board's middle, where the lesson's positions are measured from, in the game layer.
constexpr Vec3 kLessonOrigin{640.0f, -532.0f, 0.0f};
}  // namespace

Vec3 TutorialController::LessonPoint(float x, float y) {
  return Vec3{kLessonOrigin.x + x, kLessonOrigin.y + y, 0.0f};
}

Vec3 TutorialController::TileArrowPoint(int x, int y, float raise) const {
  Vec3 at = GameController::TilePosition(x, y);
  at.y += raise;
  return at;
}

Vec3 TutorialController::ButtonPoint(const Node* button, float raise) const {
  if (!button || !GC || !GC->gameAnchor) return LessonPoint(0.0f, raise);
  // Buttons sit deeper in the action bar than the bubbles: go through the world.
  Vec3 world = button->WorldPosition();
  Vec3 anchor = GC->gameAnchor->WorldPosition();
  return Vec3{world.x - anchor.x, world.y - anchor.y + raise, 0.0f};
}

void TutorialController::StartTutorial() {
  tutorialStep = 1;
  canContinue = false;
  tapsAllowed_ = false;
  if (UIController* ui = GC ? GC->uiController : nullptr) {
    HideButton(ui->shieldButton);
    HideButton(ui->hookButton);
    HideButton(ui->throwButton);
    HideButton(ui->leapButton);
  }
  if (GC) GC->canTap = false;
  RunStep();
}

void TutorialController::RunStep() {
  // One step at a time: a step still waiting on its delays must not show its bubble late.
  if (stepRoutine_) StopCoroutine(stepRoutine_);
  stepRoutine_ = StartCoroutine(CoNextTutorialStep());
}

void TutorialController::ShowButton(Node* button) {
  if (button) button->SetActive(true);
}

void TutorialController::HideButton(Node* button) {
  if (button) button->SetActive(false);
}

void TutorialController::WaitForTap() {
  canContinue = true;
  // The tap that started this step must not also end it.
  continueFrame_ = Engine::Instance().scheduler.Frame();
}

Routine TutorialController::CoCreateTextBubble(std::string text, Vec3 position, double delay) {
  if (delay > 0.0) co_await Wait(delay);
  if (!GC || !GC->gameAnchor) co_return;
  Node* node = Engine::Instance().pool.Spawn("TextBubble", GC->gameAnchor);
  auto* bubble = node->GetComponent<TextBubble>();
  if (!bubble) {
    Log::Error("TextBubble has no bubble component");
    Engine::Instance().pool.Despawn(node);
    co_return;
  }
  bubble->CreateTextBubble(std::move(text), Color::White(), position, GC->layerManager);
  activeTextBubbles.push_back(bubble);
}

Routine TutorialController::CoCreateTimedTextBubble(std::string text, Vec3 position, double delay) {
  co_await CoCreateTextBubble(std::move(text), position, delay);
  co_await Wait(3.0);
  RemoveAllTextBubbles();
}

void TutorialController::CreateArrow(const std::string& dir, Vec3 position) {
  if (!GC || !GC->gameAnchor) return;
  Node* node = Engine::Instance().pool.Spawn("TutorialArrow", GC->gameAnchor);
  auto* arrow = node->GetComponent<TutorialArrow>();
  if (!arrow) {
    Engine::Instance().pool.Despawn(node);
    return;
  }
  node->localPosition = position;
  // The art points down.
  float turn = 0.0f;
  if (dir == "up") turn = std::numbers::pi_v<float>;
  if (dir == "left") turn = std::numbers::pi_v<float> / 2.0f;
  if (dir == "right") turn = -std::numbers::pi_v<float> / 2.0f;
  arrow->sprite->node()->localRotation = turn;
  activeTutorialArrows.push_back(arrow);
  arrow->PointTo(GC->layerManager);
}

void TutorialController::RemoveAllTextBubbles() {
  for (TextBubble* bubble : activeTextBubbles) {
    if (Engine::Instance().pool.IsSpawned(bubble->node()))
      bubble->StartCoroutine(bubble->CoRemove());
  }
  activeTextBubbles.clear();
}

void TutorialController::RemoveAllTutorialArrows() {
  ObjectPool& pool = Engine::Instance().pool;
  for (TutorialArrow* arrow : activeTutorialArrows) {
    arrow->canPoint = false;
    if (pool.IsSpawned(arrow->node())) pool.Despawn(arrow->node());
  }
  activeTutorialArrows.clear();
}

Unit* TutorialController::SpawnEnemy(Unit::UnitType enemyType, int x, int y) {
  SpawnController* spawner =
      GC && GC->levelController ? GC->levelController->spawnController : nullptr;
  Tile* tile = GC ? GC->TileAt(x, y) : nullptr;
  if (!spawner || !tile || tile->unit || tile->type != Tile::Type::floor) {
    // The script's cells are free floor; a hero standing there keeps it.
    Log::Warning("Tutorial enemy at ({0},{1}) has no free floor", x, y);
    return nullptr;
  }
  // The dead leave the list first: a pooled unit coming back must not be listed twice.
  GC->UpdateUnitList();
  Unit* unit = spawner->SpawnEnemy(enemyType, tile);
  GC->SpawnEffect("leapParticle", GC->tileAnchor, tile->node()->localPosition,
                  GC->layerManager ? GC->layerManager->GetNextHighestSortingLayer() + 25 : 0);
  GC->Shake(10.0f, 0.5f);
  Engine::Instance().audio().Play("jumpImpact");
  if (GC->uiController) GC->uiController->UpdateUI();
  return unit;
}

void TutorialController::OnTap() {
  if (!GC || !canContinue || GC->isPause) return;
  if (Engine::Instance().scheduler.Frame() <= continueFrame_) return;
  canContinue = false;
  switch (tutorialStep) {
    case 4:
    case 19:
    case 26:
      // Read, then go: the note closes and the hero may act.
      RemoveAllTextBubbles();
      AllowTaps(true);
      break;
    case 8:
      RemoveAllTextBubbles();
      // The enemies answer from now on; the hero goes first.
      tapsAllowed_ = true;
      StartTurn(true);
      break;
    case 11:
      RemoveAllTextBubbles();
      tapsAllowed_ = true;
      StartTurn(false);
      break;
    case 17:
      GC->activeAction = GameController::ActiveAction::idle;
      if (GC->interactionController) GC->interactionController->ClearHighlights();
      if (GC->uiController) {
        GC->uiController->UpdateButtonUI();
        GC->uiController->ToggleActiveButton();
      }
      RemoveAllTextBubbles();
      // Free play: the next step starts when an enemy turn leaves the board empty.
      tutorialStep = 18;
      AllowTaps(true);
      break;
    case kLastStep:
      RemoveAllTextBubbles();
      RemoveAllTutorialArrows();
      AllowTaps(false);
      GC->StartCoroutine(GC->CoMovePlayerToExit());
      break;
    default:
      RemoveAllTextBubbles();
      ++tutorialStep;
      RunStep();
      break;
  }
}

bool TutorialController::HeroWaitsForAction() const {
  return GC && GC->player && GC->isPlayerTurn && GC->IsRunning(GC->NextTurnCoroutine) &&
         GC->player->isBusy() && !GC->heroActedThisTurn;
}

bool TutorialController::HeroActing() const {
  return GC && GC->player && GC->heroActedThisTurn && GC->player->isBusy();
}

void TutorialController::AllowTaps(bool allowed) {
  tapsAllowed_ = allowed;
  if (!GC) return;
  // A hero still in the middle of an action gets them when it has ended.
  GC->canTap = allowed && !HeroActing();
}

bool TutorialController::HeroActsOutsideTurns() const {
  return GC && GC->player && !GC->IsRunning(GC->NextTurnCoroutine);
}

void TutorialController::OnHeroActionStarted() {
  if (HeroActsOutsideTurns()) StartCoroutine(CoReopenAfterAction());
}

Routine TutorialController::CoReopenAfterAction() {
  Unit* hero = GC->player;
  auto done = [hero] { return !hero->isBusy(); };
  co_await WaitUntil(done);
  if (GC->player != hero || GC->IsRunning(GC->NextTurnCoroutine)) co_return;
  GC->heroActedThisTurn = false;
  if (tapsAllowed_ && !GC->gameEnd) GC->canTap = true;
}

void TutorialController::StartTurn(bool heroFirst) {
  if (!GC || !GC->player || GC->gameEnd) return;
  if (GC->IsRunning(GC->NextTurnCoroutine)) {
    // Only one turn runs: a hero turn already waiting is the turn the step asks for.
    if (HeroWaitsForAction()) GC->canTap = tapsAllowed_;
    return;
  }
  if (heroFirst) GC->isPlayerTurn = false;
  GC->NextTurnCoroutine = GC->StartCoroutine(GC->CoNextTurn());
}

}  // namespace sh
