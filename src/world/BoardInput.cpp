#include "world/BoardInput.h"

#include <utility>

#include "board/GameController.h"
#include "board/SettingsKeys.h"
#include "board/Tile.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HitTest.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/WorldTransform.h"
#include "player/ActionPreviewOverlay.h"
#include "player/InteractionController.h"
#include "player/TooltipController.h"
#include "player/TutorialController.h"
#include "player/UIController.h"

namespace sh {

namespace {
// The lesson moves on at a tap anywhere, once its note allows it.
void LessonHearsTap(const GameScene& board) {
  GameController* gc = board.gc;
  if (gc && gc->IsMode("tutorial") && gc->tutorialController) gc->tutorialController->OnTap();
}

bool DashShown(const GameScene& board) {
  const GameController* gc = board.gc;
  return gc && gc->player && !gc->player->hasShield;
}

// The middle of a node's collider in board units (its position when it has none).
Vec2 ColliderCentre(const Node& node) {
  const Vec3 position = node.WorldPosition();
  const WorldTransform world{{position.x, position.y}, node.WorldScale(), node.WorldRotation()};
  const auto* collider = node.GetComponent<TapCollider>();
  return world.Apply(collider ? collider->offset : Vec2{});
}

// The cell a hit on the board's own colliders points at; a button or a panel over it points at
// none.
std::optional<PreviewCell> CellOf(const TapHit& hit) {
  if (!hit.node || (hit.collider && hit.collider->onTap)) return std::nullopt;
  if (const auto* tile = hit.node->GetComponent<Tile>()) return PreviewCell{tile->x, tile->y};
  if (const auto* unit = hit.node->GetComponent<Unit>()) return PreviewCell{unit->x, unit->y};
  return std::nullopt;
}

bool HeroAction(GameController::ActiveAction action) {
  using A = GameController::ActiveAction;
  return action == A::shield || action == A::hook || action == A::throwShield ||
         action == A::dash || action == A::leap;
}

// A tap the confirm rule holds back: a first tap on a target of the chosen action, which only
// shows its preview. The lesson scripts its own taps and is left alone.
bool HeldForConfirm(const GameScene& board, const TapHit& hit, bool touch) {
  GameController* gc = board.gc;
  if (!gc || gc->IsMode("tutorial") || !Engine::HasInstance() || TooltipController::IsTapInfoOpen())
    return false;
  if (!BoardInput::ConfirmsTaps(Engine::Instance().prefs.GetInt(settings::kConfirmTaps, 0), touch))
    return false;
  ActionPreviewOverlay* overlay = ActionPreviewOverlay::For(*gc);
  if (!overlay) return false;
  const std::optional<PreviewCell> cell = CellOf(hit);
  const Tile* tile = cell ? gc->TileAt(cell->x, cell->y) : nullptr;
  const bool target = tile && tile->isHighlighted && tile->boxCollider &&
                      tile->boxCollider->enabled && HeroAction(gc->activeAction) && gc->canTap &&
                      !gc->isPause;
  return target && !overlay->Confirm(*cell);
}

void PressOrToggle(Node* button, void (UIController::*toggle)(), UIController& ui) {
  if (button)
    BoardInput::PressButton(button);
  else
    (ui.*toggle)();
}
}  // namespace

BoardInput::BoardInput(Node& root, std::function<GameScene()> board)
    : root_(root), board_(std::move(board)) {}

BoardInput::BoardInput(Node& root, const GameScene& board)
    : root_(root), board_([board] { return board; }) {}

bool BoardInput::ConfirmsTaps(int setting, bool touch) {
  if (setting == settings::kConfirmTapsOn) return true;
  if (setting == settings::kConfirmTapsOff) return false;
  return touch;
}

bool BoardInput::Tap(Vec2 at, bool touch) const {
  const TapHit hit = FindTapTarget(root_, at);
  bool acted = false;
  bool held = false;
  if (hit.collider && hit.collider->onTap) {
    // Copied first: the handler may take the collider away.
    std::function<void()> handler = hit.collider->onTap;
    // Said before it runs: the handler may take the node away too. Scripts wait for it.
    Log::Info("Tapped {0}", hit.node ? hit.node->name : std::string());
    handler();
    acted = true;
  } else if (hit.node) {
    const GameScene board = board_();
    held = HeldForConfirm(board, hit, touch);
    if (held)
      acted = true;
    else if (board.interaction)
      acted = board.interaction->OnTap(hit.node);
  }
  // Any other tap, wherever it lands, leaves no first tap waiting.
  if (const GameScene board = board_(); !held && board.gc)
    if (Node* n = board.gc->tileAnchor ? board.gc->tileAnchor->Find("actionPreview") : nullptr)
      if (auto* overlay = n->GetComponent<ActionPreviewOverlay>()) overlay->Disarm();
  LessonHearsTap(board_());
  return acted;
}

bool BoardInput::TapCell(int x, int y, bool touch) const {
  const GameScene board = board_();
  Tile* tile = board.gc ? board.gc->TileAt(x, y) : nullptr;
  return tile && Tap(ColliderCentre(*tile->node()), touch);
}

bool BoardInput::TapNode(const Node& node) const { return Tap(ColliderCentre(node)); }

void BoardInput::Hover(Vec2 at) const {
  const GameScene board = board_();
  if (!board.gc) return;
  ActionPreviewOverlay* overlay = ActionPreviewOverlay::For(*board.gc);
  if (!overlay) return;
  overlay->Point(CellOf(FindTapTarget(root_, at)));
  overlay->Refresh();
}

void BoardInput::HoverCell(int x, int y) const {
  const GameScene board = board_();
  Tile* tile = board.gc ? board.gc->TileAt(x, y) : nullptr;
  if (!tile) return;
  Hover(ColliderCentre(*tile->node()));
}

bool BoardInput::PressButton(Node* button) {
  if (!button || !button->ActiveInHierarchy()) return false;
  auto* collider = button->GetComponent<TapCollider>();
  if (!collider || !collider->enabled || !collider->onTap) return false;
  // Copied first: the handler may take the collider away.
  std::function<void()> handler = collider->onTap;
  handler();
  return true;
}

std::function<bool(int)> BoardInput::keyTaker;

void BoardInput::PressActionKey(int key) const {
  if (keyTaker && keyTaker(key)) return;
  const GameScene board = board_();
  UIController* ui = board.ui;
  if (!ui) return;
  switch (key) {
    case 1:
      if (DashShown(board))
        PressOrToggle(ui->dashButton, &UIController::ToggleDash, *ui);
      else
        PressOrToggle(ui->shieldButton, &UIController::ToggleShield, *ui);
      break;
    case 2:
      PressOrToggle(ui->hookButton, &UIController::ToggleHook, *ui);
      break;
    case 3:
      PressOrToggle(ui->throwButton, &UIController::ToggleThrow, *ui);
      break;
    case 4:
      if (DashShown(board)) PressOrToggle(ui->dashButton, &UIController::ToggleDash, *ui);
      break;
    case 5:
      PressOrToggle(ui->leapButton, &UIController::ToggleLeap, *ui);
      break;
    default:
      break;
  }
}

}  // namespace sh
