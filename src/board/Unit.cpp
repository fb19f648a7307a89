/*
 * Builds and recycles the pooled object behind each piece, and handles its facing, draw order and
 * animation clip. AttachClip hides the static sprite in favour of the clip, and OnDespawned shows
 * it again for the next user. Between uses a unit stays marked dead until OnSpawned clears that.
 * Type, position, ID and directions of move and death are not reset here, so set-up has to fill
 * them in.
 */
#include "board/Unit.h"

#include "board/GameController.h"
#include "board/Tile.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace sh {

std::unique_ptr<Node> Unit::CreatePrefab() {
  auto root = std::make_unique<Node>("Unit");
  Unit* u = root->AddComponent<Unit>();
  Node* s = root->CreateChild("sprite");
  u->sprite = s->AddComponent<SpriteRenderer>();
  // A finger on a unit means its cell (the unit stands 26 units above the cell's middle).
  auto* tap = root->AddComponent<TapCollider>();
  tap->enabled = true;
  tap->offset =
      Vec2{0.0f, static_cast<float>(GameController::tileOffset - GameController::unitTileOffset)};
  return root;
}

void Unit::isBusy(bool value) {
  if (value == isBusy_) return;
  isBusy_ = value;
  Log::Debug("isBusy changed to: {0} on {1}", value, node()->name);
}

void Unit::Turn(const std::string& dir) {
  if (unitType == UnitType::player) return;  // the hero turns itself
  // Non-player pictures face left at scale 1, so right is the mirrored case; any other text means
  // left.
  node()->localScale.x = dir == "right" ? -1.0f : 1.0f;
}

void Unit::MoveTolayer(int tx, int ty) {
  GameController* gc = GameController::Instance;
  if (!gc || !SWF) return;
  Tile* t = gc->TileAt(tx, ty);
  // Two above the floor puts the clip over the cell's rune, spikes and danger mark.
  if (t) SWF->sortingOrder = t->sprite->sortingOrder + 2;
}

AnimationClip* Unit::AttachClip(const std::string& clipName) {
  Engine& engine = Engine::Instance();
  Node* n = engine.pool.Spawn(clipName, node());
  // A reused clip node may still carry the scale of its last use.
  n->localScale = Vec2{1.0f, 1.0f};
  auto* clip = n->GetComponent<AnimationClip>();
  if (!clip) clip = n->AddComponent<AnimationClip>();
  clip->clipName = clipName;
  SWF = clip;
  // The clip draws the unit: the static picture would show through as a ghost.
  sprite->enabled = false;
  return clip;
}

void Unit::SetDrawOrder(int order) {
  sprite->sortingOrder = order;
  if (SWF) SWF->sortingOrder = order;
}

// Both offsets are zeroed first, so one axis stays 0: left gives dx -1, dy 0.
void Unit::Step(MoveDir dir, int& dx, int& dy) {
  dx = 0;
  dy = 0;
  switch (dir) {
    case MoveDir::up:
      dy = -1;
      break;
    case MoveDir::down:
      dy = 1;
      break;
    case MoveDir::left:
      dx = -1;
      break;
    case MoveDir::right:
      dx = 1;
      break;
  }
}

void Unit::OnSpawned() {
  isDead = false;
  isDying = false;
}

// Writes isBusy_ directly, which avoids the setter's log line. The pointers are only forgotten
// here, not freed.
void Unit::ResetToDefaults() {
  isBusy_ = false;
  turnDir = "right";
  isFlying = canFly = isStunned = isHooked = false;
  hookedBy = nullptr;
  hasShield = isDashing = isPassable = waitingFoResponse = false;
  canBePushed = canBePassed = false;
  canBeStunned = true;
  canThrowBomb = canThink = false;
  isObstacle = true;
  canBlock = canCrackAfterLeap = false;
  isDying = false;
  canAct = false;
  isEnemy = false;
  moveUnit = nullptr;
  stunUnit = nullptr;
  pushUnit = nullptr;
  hookUnit = nullptr;
  animationController = nullptr;
  SWF = nullptr;
  bombThrown = nullptr;
  bombBurnParticle = nullptr;
}

void Unit::OnDespawned() {
  // The ability list keeps its entries: spawning a mimic empties it before filling it.
  ResetToDefaults();
  // Set apart from the reset, so that a pointer still held to a pooled unit finds it dead.
  isDead = true;
  node()->localScale = Vec2{1.0f, 1.0f};
  sprite->color = Color::White();
  sprite->flipX = false;
  sprite->enabled = true;
}

}  // namespace sh
