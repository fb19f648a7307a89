// The lesson's machinery: bubbles, arrows, its enemies, the taps it waits for
// and the hero turns it hands out. The steps themselves are in TutorialScript.cpp.
#include "player/TutorialController.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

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
  // The arrow stands wholly above its cell, its tip bobbing down to the cell's top edge, so it
  // cannot be read as pointing at the cell below; over a unit it clears the unit's head too.
  constexpr float kCellHalf = 64.0f;
  constexpr float kArrowHalf = 49.0f;
  constexpr float kAboveUnit = 90.0f;
  Vec3 at = GameController::TilePosition(x, y);
  at.y = static_cast<float>(GameController::gridYPos[y]) + kCellHalf + kArrowHalf +
         TutorialArrow::kBob + (raise > 0.0f ? kAboveUnit : 0.0f);
  return at;
}

Vec3 TutorialController::ButtonPoint(const Node* button, float raise) const {
  if (!button || !GC || !GC->gameAnchor) return LessonPoint(0.0f, raise);
  // Buttons sit deeper in the action bar than the bubbles: go through the world.
  Vec3 world = button->WorldPosition();
  Vec3 anchor = GC->gameAnchor->WorldPosition();
  return Vec3{world.x - anchor.x, world.y - anchor.y + raise, 0.0f};
}

namespace {
struct Box {
  Vec3 centre;
  Vec2 half;
  bool Overlaps(const Box& o) const {
    return std::fabs(centre.x - o.centre.x) < half.x + o.half.x &&
           std::fabs(centre.y - o.centre.y) < half.y + o.half.y;
  }
};
}  // namespace

Vec3 TutorialController::ClearSpot(Vec3 at, Vec2 size) const {
  if (!GC || !GC->gameAnchor) return at;
  // What a note must leave in sight: the units, the chain meter and hearts, and the arrows.
  const Vec3 origin = GC->gameAnchor->WorldPosition();
  std::vector<Box> keep;
  auto add = [&](const Node* n, Vec2 half, float lift = 0.0f) {
    if (!n || !n->ActiveInHierarchy()) return;
    const Vec3 w = n->WorldPosition();
    keep.push_back(Box{Vec3{w.x - origin.x, w.y - origin.y + lift, 0.0f}, half});
  };
  for (const Unit* u : GC->units)
    if (u && u->node()) add(u->node(), Vec2{60.0f, 80.0f}, 40.0f);
  if (const UIController* ui = GC->uiController) {
    for (const SpriteRenderer* s : ui->skullIcons) add(s ? s->node() : nullptr, Vec2{40, 40});
    for (const SpriteRenderer* s : ui->heartIcons) add(s ? s->node() : nullptr, Vec2{40, 40});
  }
  for (const TutorialArrow* a : activeTutorialArrows)
    if (a && a->sprite) add(a->sprite->node(), Vec2{43.0f, 49.0f + TutorialArrow::kBob});
  auto clear = [&](Vec3 p) {
    const Box note{p, Vec2{size.x / 2.0f, size.y / 2.0f}};
    for (const Box& k : keep)
      if (note.Overlaps(k)) return false;
    return true;
  };
  // The asked place if it is clear, else the nearest clear one straight above or below it,
  // kept on the board's screen.
  constexpr float kStep = 20.0f;
  const float highest = -size.y / 2.0f - 20.0f;
  const float lowest = -1480.0f + size.y / 2.0f;
  for (float d = 0.0f; d <= 1500.0f; d += kStep) {
    for (float dir : {1.0f, -1.0f}) {
      const Vec3 p{at.x, at.y + dir * d, at.z};
      if (p.y <= highest && p.y >= lowest && clear(p)) return p;
      if (d == 0.0f) break;
    }
  }
  return at;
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
  bubble->placeClear = [this](Vec3 at, Vec2 size) { return ClearSpot(at, size); };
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
  // It bobs towards what it points at.
  arrow->bobToward = dir == "up"      ? Vec2{0.0f, 1.0f}
                     : dir == "left"  ? Vec2{-1.0f, 0.0f}
                     : dir == "right" ? Vec2{1.0f, 0.0f}
                                      : Vec2{0.0f, -1.0f};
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
      // The two enemies came after the hero's turn began: show their threats now, as the
      // lesson has just taught them.
      GC->ToggleDangerTileDisplay(true);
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
