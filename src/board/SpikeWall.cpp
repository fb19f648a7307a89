/*
 * Decides which faces of a wall cell carry spikes, and records it in the wall's flags, the tile's
 * spike sprites and the tile's isSpikeWall mark. Setup draws one to four faces at random without
 * looking at the neighbours. UpdateSpikePositions comes later, once the surrounding cells have
 * their types, because it clears faces by what lies next to them and then shows the rest.
 * RemoveSpikes clears a flag only, and the sprite follows at the next UpdateSpikePositions.
 */
#include "board/SpikeWall.h"

#include <string>
#include <vector>

#include "board/GameController.h"
#include "board/Tile.h"
#include "platform/engine/Engine.h"

namespace sh {

namespace {
enum class Face { top, bottom, left, right };

struct FaceParts {
  bool& flag;
  SpriteRenderer* sprite;
  int dx;
  int dy;
};

// The flag is a reference into the wall, so writing it through the returned copy changes the wall
// itself. The offsets lead to the neighbour that the face looks at, with y growing downwards.
FaceParts Parts(SpikeWall& wall, Face face) {
  Tile* t = wall.tile;
  switch (face) {
    case Face::top:
      return {wall.hasSpikesTop, t->spikeSpriteTop, 0, -1};
    case Face::bottom:
      return {wall.hasSpikesBottom, t->spikeSpriteBottom, 0, 1};
    case Face::left:
      return {wall.hasSpikesLeft, t->spikeSpriteLeft, -1, 0};
    case Face::right:
      break;
  }
  return {wall.hasSpikesRight, t->spikeSpriteRight, 1, 0};
}

// Seeded boards must repeat, so the draws go through the run's generator there.
int Draw(int min, int max) {
  if (GameController* gc = GameController::Instance) return gc->DrawRange(min, max);
  return Engine::Instance().random.Range(min, max);
}
}  // namespace

Tile* SpikeWall::Owner() {
  if (!tile && node()) tile = node()->GetComponent<Tile>();
  return tile;
}

void SpikeWall::Setup() {
  if (!Owner()) return;
  int count = Draw(1, 5);
  std::vector<Face> faces{Face::top, Face::bottom, Face::left, Face::right};
  for (int i = 0; i < count; ++i) {
    // The draw is used as an index, so its upper bound has to be exclusive. Erasing the pick keeps
    // a face from coming up twice: if 1 is drawn twice, the first takes bottom and the second
    // left.
    int k = Draw(0, static_cast<int>(faces.size()));
    FaceParts face = Parts(*this, faces[static_cast<size_t>(k)]);
    faces.erase(faces.begin() + k);
    face.flag = true;
    tile->isSpikeWall = true;
    face.sprite->enabled = true;
  }
  setupDone = true;
}

void SpikeWall::UpdateSpikePositions() {
  if (!Owner()) return;
  GameController* gc = GameController::Instance;
  bool anyLeft = false;
  for (Face f : {Face::top, Face::bottom, Face::left, Face::right}) {
    FaceParts face = Parts(*this, f);
    int nx = tile->x + face.dx;
    int ny = tile->y + face.dy;
    if (face.flag) {
      Tile* next = gc ? gc->TileAt(nx, ny) : nullptr;
      // Without a controller only the board's edge can block a face.
      bool blocked = !GameController::InBounds(nx, ny) || (next && next->type == Tile::Type::wall);
      if (blocked) face.flag = false;
    }
    face.sprite->enabled = face.flag;
    anyLeft = anyLeft || face.flag;
  }
  if (!anyLeft) {
    tile->isSpikeWall = false;
    node()->name = "Wall " + std::to_string(tile->x) + "/" + std::to_string(tile->y);
  }
}

bool SpikeWall::HasSpikes(Unit::MoveDir side) const {
  switch (side) {
    case Unit::MoveDir::up:
      return hasSpikesTop;
    case Unit::MoveDir::down:
      return hasSpikesBottom;
    case Unit::MoveDir::left:
      return hasSpikesLeft;
    case Unit::MoveDir::right:
      break;
  }
  return hasSpikesRight;
}

void SpikeWall::RemoveSpikes(Unit::MoveDir side) {
  switch (side) {
    case Unit::MoveDir::up:
      hasSpikesTop = false;
      break;
    case Unit::MoveDir::down:
      hasSpikesBottom = false;
      break;
    case Unit::MoveDir::left:
      hasSpikesLeft = false;
      break;
    case Unit::MoveDir::right:
      hasSpikesRight = false;
      break;
  }
}

void SpikeWall::UpdateSpikeForTutorial() {
  if (!Owner()) return;
  hasSpikesBottom = true;
  tile->isSpikeWall = true;
  tile->spikeSpriteBottom->enabled = true;
}

}  // namespace sh
