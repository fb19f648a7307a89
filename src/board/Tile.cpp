/*
 * Builds a board cell and changes its look and state during play: danger tint, selection icon, and
 * the way from floor through cracked floor to lava. CreatePrefab links the child sprites that the
 * other instance methods rely on. The restColor field ties lava and danger together: MakeLava
 * stores a transparent colour there and ToggleTileDanger keeps its alpha, so a tint does not bring
 * the hidden floor picture back over the lava clip. Cells are pooled, and OnDespawned clears the
 * marks and hands back the effects before the next use.
 */
#include "board/Tile.h"

#include <algorithm>
#include <numbers>

#include "board/GameController.h"
#include "board/RuneTile.h"
#include "board/SettingsKeys.h"
#include "board/SpikeWall.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Tween.h"

namespace sh {

namespace {
SpriteRenderer* AddSpriteChild(Node* parent, const char* name, Vec3 at, bool visible) {
  Node* n = parent->CreateChild(name);
  n->localPosition = at;
  auto* s = n->AddComponent<SpriteRenderer>();
  s->enabled = visible;
  return s;
}
}  // namespace

std::unique_ptr<Node> Tile::CreatePrefab() {
  auto root = std::make_unique<Node>("Tile");
  // Room for the nine sprite children and lavaLight; raise it when adding a child.
  root->ReserveChildren(10);
  Tile* t = root->AddComponent<Tile>();
  t->sprite = AddSpriteChild(root.get(), "sprite", {}, true);
  t->runeSprite = AddSpriteChild(root.get(), "rune", {}, false);
  t->runeSprite->spriteName = "rune";
  t->spikeSpriteTop = AddSpriteChild(root.get(), "spikeTop", {}, false);
  t->spikeSpriteTop->spriteName = "spikeTop";
  t->spikeSpriteBottom = AddSpriteChild(root.get(), "spikeBottom", {}, false);
  t->spikeSpriteBottom->spriteName = "spikeBottom";
  t->spikeSpriteLeft = AddSpriteChild(root.get(), "spikeLeft", {}, false);
  t->spikeSpriteLeft->spriteName = "spikeLeft";
  t->spikeSpriteRight = AddSpriteChild(root.get(), "spikeRight", {}, false);
  t->spikeSpriteRight->spriteName = "spikeRight";
  t->selectionSprite = AddSpriteChild(root.get(), "selection", kSelectionRest, false);
  t->previewSprite = AddSpriteChild(root.get(), "preview", {}, false);
  t->dangerMarkSprite = AddSpriteChild(root.get(), "dangerMark", {}, false);
  t->dangerMarkSprite->spriteName = "dangerMark";
  t->lavaLight = root->CreateChild("lavaLight");
  t->lavaLight->AddComponent<SpriteRenderer>()->spriteName = "lavaLight";
  t->lavaLight->SetActive(false);
  t->boxCollider = root->AddComponent<TapCollider>();
  return root;
}

// Draw order within a cell: the floor, then rune, spikes and danger mark one above it, then
// preview and selection two above. Unit::MoveTolayer builds on the floor's value too.
void Tile::MoveTileToLayer(int layer) {
  sprite->sortingOrder = layer;
  runeSprite->sortingOrder = layer + 1;
  spikeSpriteTop->sortingOrder = layer + 1;
  spikeSpriteBottom->sortingOrder = layer + 1;
  spikeSpriteLeft->sortingOrder = layer + 1;
  spikeSpriteRight->sortingOrder = layer + 1;
  previewSprite->sortingOrder = layer + 2;
  selectionSprite->sortingOrder = layer + 2;
  dangerMarkSprite->sortingOrder = layer + 1;
}

// Reads two hex digits per channel after removing each "0x" and "#". "#FFB3A8" gives 255, 179, 168
// and alpha 255; only a text of exactly eight digits supplies its own alpha. A pair that runs past
// the end reads as 0, and a character that is not a hex digit counts as 0, so bad input gives a
// wrong colour but no error.
Color32 Tile::HexToColor(std::string hex) {
  for (const char* token : {"0x", "#"}) {
    for (size_t at = hex.find(token); at != std::string::npos; at = hex.find(token))
      hex.erase(at, std::char_traits<char>::length(token));
  }
  auto pair = [&](size_t at) -> uint8_t {
    if (at + 2 > hex.size()) return 0;
    unsigned value = 0;
    for (size_t i = at; i < at + 2; ++i) {
      char c = hex[i];
      unsigned d = (c >= '0' && c <= '9')   ? static_cast<unsigned>(c - '0')
                   : (c >= 'a' && c <= 'f') ? static_cast<unsigned>(c - 'a' + 10)
                   : (c >= 'A' && c <= 'F') ? static_cast<unsigned>(c - 'A' + 10)
                                            : 0u;
      value = value * 16 + d;
    }
    return static_cast<uint8_t>(value);
  };
  Color32 c;
  c.r = pair(0);
  c.g = pair(2);
  c.b = pair(4);
  c.a = hex.size() == 8 ? pair(6) : 255;
  return c;
}

// The mark setting is looked up only when danger turns on, since clearing hides the mark whatever
// the setting says.
void Tile::ToggleTileDanger(bool isActive) {
  ToggleTileDanger(isActive,
                   isActive && Engine::Instance().prefs.GetBool(settings::kDangerMarks, false),
                   Tweener::Current());
}

// The early exit needs both tests: a sprite may hold the target colour for a moment while a
// running tween is still taking it elsewhere, and then a new fade has to start.
void Tile::ToggleTileDanger(bool isActive, bool marks, Tweener& tweens) {
  // The tint keeps the cell's own alpha (lava draws through its clip), and clearing it
  // returns to the cell's rest colour so the checker pattern survives the first turn.
  static const Color kDanger = HexToColor("#FFB3A8").ToColor();
  // The colour-blind setting adds a mark, so danger is not told by colour alone.
  dangerMarkSprite->enabled = isActive && marks;
  Color to = restColor;
  if (isActive) {
    to = kDanger;
    to.a = restColor.a;
  }
  // Clearing a tint that is not there changes nothing on screen: skip the tween.
  if (sprite->color == to && !tweens.IsTweening(sprite)) return;
  tweens.Fade(sprite, to, 0.2f, isActive ? Ease::OutSine : Ease::InSine);
}

// Angles are in radians for a picture that points up at rest, so left is a quarter turn one way
// and right a quarter turn the other.
float Tile::RuneRotation(RuneDir dir) {
  constexpr float pi = std::numbers::pi_v<float>;
  switch (dir) {
    case RuneDir::up:
      return 0.0f;
    case RuneDir::down:
      return pi;
    case RuneDir::left:
      return pi / 2.0f;
    case RuneDir::right:
      return -pi / 2.0f;
  }
  return 0.0f;
}

// Works in three ways. Switching off clears the icon, the recorded type and the tap area. An
// enemy's mark shows only an icon, and the types empty and shield have none. Otherwise the
// player's active action picks the icon, and the cell can be tapped; hook is the one action
// recorded as something other than shield.
void Tile::ToggleSelectionSprite(bool active, bool isEnemey, SelectionType enemySelectionType) {
  Node* sel = selectionSprite->node();
  // Only the throw icon is turned, so the angle is reset first or the next icon would inherit it.
  sel->localRotation = 0.0f;
  if (!active) {
    isHighlighted = false;
    currentSelectionType = SelectionType::empty;
    selectionSprite->enabled = false;
    boxCollider->enabled = false;
    return;
  }
  isHighlighted = true;
  if (isEnemey) {
    const char* name = nullptr;
    switch (enemySelectionType) {
      case SelectionType::hook:
        name = "selectionEnemyHook";
        break;
      case SelectionType::push:
        name = "selectionEnemyPush";
        break;
      case SelectionType::arrow:
        name = "selectionEnemyArrow";
        break;
      case SelectionType::leap:
        name = "selectionIconJump";
        break;
      case SelectionType::leapStun:
        name = "selectionIconLeapStun";
        break;
      case SelectionType::empty:
      case SelectionType::shield:
        break;
    }
    if (name) {
      selectionSprite->spriteName = name;
      selectionSprite->enabled = true;
    }
    // Leaves before the tap area and currentSelectionType are touched: an enemy's mark does not
    // make a cell a choice for the player.
    return;
  }
  GameController* gc = GameController::Instance;
  using A = GameController::ActiveAction;
  A action = gc ? gc->activeAction : A::idle;
  switch (action) {
    case A::shield:
      selectionSprite->spriteName = "selectionIconShield";
      currentSelectionType = SelectionType::shield;
      break;
    case A::hook:
      selectionSprite->spriteName = "selectionIconHook";
      currentSelectionType = SelectionType::hook;
      break;
    case A::throwShield: {
      selectionSprite->spriteName = "selectionIconThrow";
      currentSelectionType = SelectionType::shield;
      if (gc && gc->player) {
        Unit::MoveDir d = GameController::GetDirection(gc->GetTile(gc->player), this);
        // The cast works because MoveDir and RuneDir number their directions alike, up 0 to right
        // 3. A throw to the left is 2 in both and turns the icon by pi / 2.
        sel->localRotation = RuneRotation(static_cast<RuneDir>(d));
      }
      break;
    }
    case A::leap:
      selectionSprite->spriteName =
          gc && gc->canLeapStun ? "selectionIconLeapStun" : "selectionIconJump";
      currentSelectionType = SelectionType::shield;
      break;
    default:
      selectionSprite->spriteName = "selectionIconDash";
      currentSelectionType = SelectionType::shield;
      break;
  }
  selectionSprite->enabled = true;
  boxCollider->enabled = true;
}

std::string Tile::Gilded(std::string name, bool lastDepth) {
  if (lastDepth) name += "_Gold";
  return name;
}

// Call it once per cell use: the drop is subtracted from the current height, so a second call
// would sink the cell by another 35.
void Tile::MakeLava(bool withEmbers) {
  Engine& engine = Engine::Instance();
  type = Type::lava;
  sprite->spriteName = "tileLava";
  // Alpha 0 hides the floor picture, as the clip draws the lava. The same value goes to restColor,
  // so that clearing a danger tint does not bring the floor back.
  sprite->color = Color{1, 1, 1, 0};
  restColor = sprite->color;
  node()->localPosition.y -= kLavaDrop;
  // Makes up for the drop: 39 - 35 = 4, the height of kSelectionRest on a floor cell.
  selectionSprite->node()->localPosition = kSelectionOnLava;
  if (withEmbers) {
    lavaLight->SetActive(true);
    if (!lavaParticle) lavaParticle = engine.pool.Spawn("lavaParticle", node());
  }
  if (!swf) {
    Node* clip = engine.pool.Spawn("lava", node());
    swf = clip->GetComponent<AnimationClip>();
    if (!swf) {
      swf = clip->AddComponent<AnimationClip>();
      swf->clipName = "lava";
    }
  }
  // The order is copied once, so the cell needs its layer before it turns to lava.
  swf->sortingOrder = sprite->sortingOrder;
}

// The first call only cracks the floor, and the second turns it to lava. The embers spawned by the
// first stay on through the second, which is why that one passes false to MakeLava.
void Tile::Crack() {
  GameController* gc = GameController::Instance;
  Engine& engine = Engine::Instance();
  bool lastDepth = gc && gc->IsLastDepth();
  if (!isCracked) {
    isCracked = true;
    // The board's left edge counts as a wall, and testing x == 0 first also keeps grid[x - 1] from
    // being read at -1.
    bool wallLeft = x == 0 || (gc && gc->grid[x - 1][y] && gc->grid[x - 1][y]->type == Type::wall);
    sprite->spriteName = Gilded(wallLeft ? "tileFloorCrackWall" : "tileFloorCrack", lastDepth);
    if (!lavaParticle) lavaParticle = engine.pool.Spawn("lavaParticle", node());
    if (auto* fx = lavaParticle->GetComponent<ParticleEffect>())
      fx->sortingOrder = sprite->sortingOrder + 3;
    return;
  }
  hasRune = false;
  runeSprite->enabled = false;
  engine.audio().Play("jumpImpact");
  if (gc) {
    int order = gc->layerManager->GetNextHighestSortingLayer() + 25;
    // Spawned before MakeLava lowers the node, so the effect gets the height the floor had.
    gc->SpawnEffect("leapParticle", gc->tileAnchor, node()->localPosition, order);
  }
  MakeLava(false);
  node()->name = "Lava " + std::to_string(x) + "/" + std::to_string(y);
}

void Tile::OnDespawned() {
  Engine& engine = Engine::Instance();
  sprite->color = Color::White();
  // MakeLava leaves both colours transparent; without this a reused floor cell would be invisible.
  restColor = Color::White();
  sprite->node()->localPosition = Vec3{};
  boxCollider->enabled = false;
  selectionSprite->node()->localPosition = kSelectionRest;
  selectionSprite->node()->localRotation = 0.0f;
  selectionSprite->enabled = false;
  previewSprite->enabled = false;
  dangerMarkSprite->enabled = false;
  runeSprite->enabled = false;
  runeSprite->node()->localRotation = 0.0f;
  spikeSpriteTop->enabled = false;
  spikeSpriteBottom->enabled = false;
  spikeSpriteLeft->enabled = false;
  spikeSpriteRight->enabled = false;
  spikeSpriteBottom->node()->localPosition = Vec3{};
  lavaLight->SetActive(false);
  isSpikeWall = isHookWall = hasRune = isExit = isExitLocked = false;
  isHighlighted = isCracked = isAffectedByEnemy = false;
  currentSelectionType = SelectionType::empty;
  runeDir = RuneDir::up;
  type = Type::floor;
  unit = nullptr;
  // These are pooled objects of their own. The pointers must be cleared as well, because Crack and
  // MakeLava spawn a new effect or clip only when they find null.
  if (lavaParticle) engine.pool.Despawn(lavaParticle);
  lavaParticle = nullptr;
  if (swf) engine.pool.Despawn(swf->node());
  swf = nullptr;
}

}  // namespace sh
