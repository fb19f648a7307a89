#include "board/RuneTile.h"

#include "board/GameController.h"
#include "platform/engine/Engine.h"

namespace sh {

namespace {
Tile::RuneDir QuarterTurnClockwise(Tile::RuneDir dir) {
  switch (dir) {
    case Tile::RuneDir::up:
      return Tile::RuneDir::right;
    case Tile::RuneDir::right:
      return Tile::RuneDir::down;
    case Tile::RuneDir::down:
      return Tile::RuneDir::left;
    case Tile::RuneDir::left:
      break;
  }
  return Tile::RuneDir::up;
}
}  // namespace

Tile* RuneTile::Owner() {
  if (!tile && node()) tile = node()->GetComponent<Tile>();
  return tile;
}

void RuneTile::Setup(bool reroll) {
  if (!Owner()) return;
  tile->hasRune = true;
  GameController* gc = GameController::Instance;
  // Only a board's first set-up belongs to the seeded sequence; a reroll must not shift it.
  int index = 0;
  if (gc && !reroll)
    index = gc->DrawRange(0, 4);
  else
    index = Engine::Instance().random.Range(0, 4);
  tile->runeSprite->enabled = true;
  SetRuneDirection(static_cast<Tile::RuneDir>(index));
  setupDone = true;
}

void RuneTile::SetRuneDirection(Tile::RuneDir dir) {
  if (!Owner()) return;
  tile->runeDir = dir;
  tile->runeSprite->node()->localRotation = Tile::RuneRotation(dir);
}

Routine RuneTile::CoSwitch() {
  co_await Wait(0.3);
  // A crack may have turned the cell into lava meanwhile, taking the rune with it.
  if (!Owner() || !tile->hasRune) co_return;
  Engine::Instance().audio().Play("exitOpen");
  if (GameController* gc = GameController::Instance) {
    int order = gc->layerManager ? gc->layerManager->GetNextHighestSortingLayer() + 25 : 30;
    gc->SpawnEffect("runeParticle", gc->tileAnchor, tile->node()->localPosition, order);
  }
  SetRuneDirection(QuarterTurnClockwise(tile->runeDir));
}

}  // namespace sh
