/*
 * Keeps one cell cursor per tile anchor and turns steps into a board position. Move shows or
 * shifts it, Enter passes its cell to the interaction controller as a tap, and a per-frame routine
 * hides it while the board is covered or once a board has been torn down.
 */
#include "player/CellCursor.h"

#include <algorithm>

#include "board/GameController.h"
#include "board/LayerManager.h"
#include "board/Tile.h"
#include "player/InteractionController.h"
#include "player/UIController.h"

namespace sh {

namespace {
constexpr int kBoardSize = 10;
}

CellCursor* CellCursor::For(GameController& gc) {
  if (!gc.tileAnchor) return nullptr;
  if (Node* existing = gc.tileAnchor->Find("cellCursor"))
    if (auto* cursor = existing->GetComponent<CellCursor>()) return cursor;
  Node* n = gc.tileAnchor->CreateChild("cellCursor");
  auto* cursor = n->AddComponent<CellCursor>();
  cursor->GC = &gc;
  cursor->sprite = n->AddComponent<SpriteRenderer>();
  cursor->sprite->spriteName = "cellCursor";
  cursor->sprite->enabled = false;
  cursor->board_ = gc.boardsTornDown;
  cursor->StartCoroutine(cursor->CoFollow());
  return cursor;
}

void CellCursor::Move(int dx, int dy) {
  if (!GC || Covered()) return;
  // The first step only reveals the cursor, on the hero's cell if there is one, and ignores dx and
  // dy; later steps stop at the edge, so x = 9 with dx = 1 stays 9.
  if (!shown) {
    shown = true;
    if (GC->player) {
      x = GC->player->x;
      y = GC->player->y;
    }
  } else {
    x = std::clamp(x + dx, 0, kBoardSize - 1);
    y = std::clamp(y + dy, 0, kBoardSize - 1);
  }
  Place();
}

bool CellCursor::Covered() const { return BoardCovered(*GC); }

bool CellCursor::BoardCovered(const GameController& gc) {
  if (gc.isPause || gc.gameEnd) return true;
  // A panel over the board (Second Chance, results, the odyssee day) takes the board's buttons.
  const UIController* ui = gc.uiController;
  // The pause button's collider stands for the whole board's: disabled means covered, and with no
  // such button the board counts as uncovered.
  const TapCollider* pause =
      ui && ui->restartButton ? ui->restartButton->GetComponent<TapCollider>() : nullptr;
  return pause && !pause->enabled;
}

Routine CellCursor::CoFollow() {
  for (;;) {
    if (GC) {
      if (GC->boardsTornDown != board_) {
        board_ = GC->boardsTornDown;
        // The next Move then starts from the hero's cell again.
        shown = false;
      }
      sprite->enabled = shown && !Covered();
    }
    co_await NextFrame();
  }
}

void CellCursor::Place() {
  node()->localPosition = GameController::TilePosition(x, y);
  sprite->enabled = shown && !Covered();
  // Over the cells and their highlights, under the units' effects.
  sprite->sortingOrder = GC && GC->layerManager ? GC->layerManager->highestLayer + 20 : 100;
}

bool CellCursor::Enter() {
  if (!GC || !shown || Covered() || !GC->interactionController) return false;
  Tile* tile = GC->TileAt(x, y);
  if (!tile) return false;
  Place();
  return GC->interactionController->OnTap(tile->node());
}

}  // namespace sh
