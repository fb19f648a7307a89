/*
 * Follows the player's pointing and draws the outcome of the chosen action at that cell. Each
 * frame, and at once on a tap, Refresh runs Update, which picks the target from the mouse or the
 * cell cursor, takes the preview from the cache or asks `source` for it, and passes it to Show and
 * Draw. A key of action, cell and turn ties together the cache, the drawing and the first
 * confirming tap.
 */
#include "player/ActionPreviewOverlay.h"

#include <string>

#include "board/GameController.h"
#include "board/LayerManager.h"
#include "board/Tile.h"
#include "platform/engine/SpriteRenderer.h"
#include "player/CellCursor.h"
#include "player/UIController.h"

namespace sh {

ActionPreviewOverlay::Source ActionPreviewOverlay::source;

namespace {
using A = GameController::ActiveAction;

bool HeroAction(A action) {
  return action == A::shield || action == A::hook || action == A::throwShield ||
         action == A::dash || action == A::leap;
}

const char* PictureOf(Unit::UnitType type) {
  using T = Unit::UnitType;
  switch (type) {
    case T::player:
      return "player";
    case T::enemyMelee:
      return "enemyMelee";
    case T::enemyArcher:
      return "enemyArcher";
    case T::enemyRam:
      return "enemyRam";
    case T::enemyBomb:
      return "enemyBomb";
    case T::enemyFlying:
      return "enemyFlying";
    case T::enemyHook:
      return "enemyHook";
    case T::enemyBlocker:
      return "enemyBlocker";
    case T::enemyMimic:
      return "enemyMimic";
    case T::shield:
      return "shield";
    case T::bomb:
      return "bomb0";
    case T::enemyLeaper:
      return "enemyLeaper";
    case T::enemyWaller:
      return "enemyWaller";
    case T::enemyObstructor:
      return "enemyObstructor";
    case T::barell:
      return "barell";
  }
  return "particleDot";
}

// The hero's marks in the colour of its highlights, the others' in a warm white.
Color PathColor(bool hero) {
  return hero ? Color{0.1f, 0.55f, 0.95f, 0.95f} : Color{0.85f, 0.3f, 0.1f, 0.9f};
}

// The board's cell cursor if the keyboard or a gamepad has made one.
const CellCursor* ShownCursor(const GameController& gc) {
  // Looks the cursor up without creating it, unlike CellCursor::For, so previewing with the mouse
  // alone never makes one.
  Node* n = gc.tileAnchor ? gc.tileAnchor->Find("cellCursor") : nullptr;
  return n ? n->GetComponent<CellCursor>() : nullptr;
}

Node* AddSprite(Node& parent, const char* name, Vec3 at, Color color, float scale, int order) {
  Node* n = parent.CreateChild(name);
  n->localPosition = at;
  n->localScale = {scale, scale};
  auto* s = n->AddComponent<SpriteRenderer>();
  s->spriteName = name;
  s->color = color;
  s->sortingOrder = order;
  return n;
}

Node* AddText(Node& parent, const std::string& text, Vec3 at, Color color, float size, int order) {
  Node* n = parent.CreateChild("previewText");
  n->localPosition = at;
  auto* label = n->AddComponent<TextLabel>();
  label->text = text;
  label->color = color;
  label->fontSize = size;
  label->sortingOrder = order;
  return n;
}
}  // namespace

ActionPreviewOverlay* ActionPreviewOverlay::For(GameController& gc) {
  if (!gc.tileAnchor) return nullptr;
  if (Node* existing = gc.tileAnchor->Find("actionPreview"))
    if (auto* overlay = existing->GetComponent<ActionPreviewOverlay>()) return overlay;
  Node* n = gc.tileAnchor->CreateChild("actionPreview");
  auto* overlay = n->AddComponent<ActionPreviewOverlay>();
  overlay->GC = &gc;
  // Starting from the current count keeps the first Update from taking this board for a new one.
  overlay->board_ = gc.boardsTornDown;
  overlay->drawing_ = n->CreateChild("previewMarks");
  overlay->StartCoroutine(overlay->CoFollow());
  return overlay;
}

// An empty cell still makes the pointer the last to point, so leaving the board hides the preview
// even if the cursor is shown.
void ActionPreviewOverlay::Point(std::optional<PreviewCell> cell) {
  pointer_ = cell;
  pointerLast_ = true;
}

bool ActionPreviewOverlay::Confirm(PreviewCell cell) {
  Refresh();  // a new turn or board first, so that an old first tap confirms nothing
  const Key key{static_cast<int>(GC->activeAction), cell.x, cell.y, turn_};
  // The first tap on (4,2) in turn 3 arms {action, 4, 2, 3} and returns false; the second matches
  // and returns true. Choosing another action in between changes the key, so the tap counts as a
  // first one again.
  if (armed_ == key) {
    armed_.reset();
    return true;
  }
  armed_ = key;
  Point(cell);
  // If the cell turns out not to be an offered target, this clears the arming set just above.
  Refresh();
  return false;
}

std::optional<PreviewCell> ActionPreviewOverlay::Target() const {
  if (pointerLast_) return pointer_;
  const CellCursor* cursor = ShownCursor(*GC);
  if (!cursor || !cursor->shown) return std::nullopt;
  return PreviewCell{cursor->x, cursor->y};
}

void ActionPreviewOverlay::Refresh() {
  Update();
  // A first tap confirms only what stands on the board: once its preview goes, so does it.
  if (armed_ && armed_ != shownKey_) armed_.reset();
}

void ActionPreviewOverlay::Update() {
  if (!GC) return;
  if (GC->boardsTornDown != board_) {
    board_ = GC->boardsTornDown;
    cache_.clear();
    pointer_.reset();
    armed_.reset();
  }
  // The cursor points again once it moves.
  if (const CellCursor* cursor = ShownCursor(*GC)) {
    // Only a change in the cursor's state takes the pointing back from the mouse; a cursor that is
    // merely visible would otherwise override it each frame.
    const std::tuple<bool, int, int> seen{cursor->shown, cursor->x, cursor->y};
    if (seen != cursorSeen_) {
      cursorSeen_ = seen;
      if (cursor->shown) pointerLast_ = false;
    }
  }
  // The rise of this flag is what counts as a turn, so a lapse in any of the four conditions leads
  // to a new one: `turn_` goes from 3 to 4, and keys made in turn 3 match nothing.
  const bool heroTurn = GC->isPlayerTurn && !GC->gameEnd && GC->player && GC->canTap;
  if (heroTurn && !wasHeroTurn_) {
    ++turn_;
    cache_.clear();
  }
  wasHeroTurn_ = heroTurn;
  const A action = GC->activeAction;
  const std::optional<PreviewCell> cell = Target();
  const Tile* tile = cell ? GC->TileAt(cell->x, cell->y) : nullptr;
  const bool offered =
      tile && tile->isHighlighted && tile->boxCollider && tile->boxCollider->enabled;
  // `offered` is false when `cell` is empty, since the tile is then null, so the code below this
  // block can dereference `cell`.
  if (!source || !heroTurn || GC->isPause || !HeroAction(action) || !offered ||
      CellCursor::BoardCovered(*GC)) {
    Show(std::nullopt);
    shownKey_.reset();
    return;
  }
  const Key key{static_cast<int>(action), cell->x, cell->y, turn_};
  // An unchanged key leaves the nodes alone, so a still pointer costs no redraw.
  if (shownKey_ == key) return;
  auto found = cache_.find(key);
  if (found == cache_.end())
    found = cache_.emplace(key, source(*GC, action, cell->x, cell->y)).first;
  // Set even when `source` returned nothing: that result is cached too, and a first tap on the
  // cell can still be confirmed.
  shownKey_ = key;
  Show(found->second);
}

void ActionPreviewOverlay::Show(const std::optional<ActionPreview>& preview) {
  if (!preview && !shown_) return;
  shown_ = preview;
  while (!drawing_->Children().empty()) drawing_->Children().back()->Detach();
  if (shown_) Draw(*shown_);
}

// Layers build up from `order`: path dots at the base, unit copies one above, skulls and blasts
// two, texts three. With highestLayer at 10 the cell cursor is at 30, the dots at 31 and the texts
// at 34.
void ActionPreviewOverlay::Draw(const ActionPreview& p) {
  // Over the cells, their highlights and the units, under the floaters.
  const int order = GC->layerManager ? GC->layerManager->highestLayer + 21 : 100;
  Node& marks = *drawing_;
  bool heroFirst = true;
  for (const PreviewedUnit& u : p.units) {
    const bool hero = heroFirst && u.type == Unit::UnitType::player;
    heroFirst = false;
    const Color color = PathColor(hero);
    // The path as a dotted line from cell to cell, the end as a faint copy of the unit.
    for (size_t i = 1; i < u.path.size(); ++i) {
      const Vec3 from = GameController::UnitPosition(u.path[i - 1].x, u.path[i - 1].y);
      const Vec3 to = GameController::UnitPosition(u.path[i].x, u.path[i].y);
      // Small dots go at the quarter points of each step and a larger one on each cell passed
      // through, so a path of three cells gets six small and one large.
      for (float t : {0.25f, 0.5f, 0.75f}) {
        const Vec3 at{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z};
        AddSprite(marks, "particleDot", at, color, 1.1f, order);
      }
      if (i + 1 < u.path.size()) AddSprite(marks, "particleDot", to, color, 1.8f, order);
    }
    // Needs a path of at least one cell, which ReadActionPreview gives each unit it records.
    const PreviewCell end = u.path.back();
    if (u.path.size() > 1)
      AddSprite(marks, PictureOf(u.type), GameController::UnitPosition(end.x, end.y),
                Color{1.0f, 1.0f, 1.0f, 0.45f}, 0.8f, order + 1);
    if (u.dies) {
      const Vec3 at = GameController::UnitPosition(end.x, end.y);
      AddSprite(marks, "skullNormal", at, Color{1.0f, 0.35f, 0.3f, 0.95f}, 0.9f, order + 2);
      AddText(marks, UIController::Text("preview.death." + u.deathType),
              Vec3{at.x, at.y - 52.0f, at.z}, Color{1.0f, 0.85f, 0.8f, 1.0f}, 26.0f, order + 3);
    }
  }
  for (const PreviewCell& b : p.blasts)
    AddSprite(marks, "particleStar", GameController::UnitPosition(b.x, b.y),
              Color{1.0f, 0.6f, 0.2f, 0.9f}, 3.0f, order + 2);
  if (p.shieldLanding)
    AddSprite(marks, "shield", GameController::UnitPosition(p.shieldLanding->x, p.shieldLanding->y),
              Color{0.45f, 0.85f, 1.0f, 0.6f}, 0.8f, order + 1);
  // Hearts lost and the meter's change stand over the hero's end cell.
  const PreviewedUnit* hero = p.units.empty() || p.units.front().type != Unit::UnitType::player
                                  ? nullptr
                                  : &p.units.front();
  PreviewCell heroCell = hero ? hero->path.back() : PreviewCell{};
  // A hero that neither moves nor dies is not in `units`, so its current cell is used.
  if (!hero && GC->player) heroCell = {GC->player->x, GC->player->y};
  const Vec3 above = GameController::UnitPosition(heroCell.x, heroCell.y);
  // The meter's line sits at 96 when no heart is lost and moves up to 144 when the hearts take
  // that place.
  float line = 96.0f;
  if (p.heartsLost > 0) {
    AddSprite(marks, "heartEmpty", Vec3{above.x - 30.0f, above.y + line, above.z}, Color::White(),
              0.6f, order + 3);
    AddText(marks, "-" + std::to_string(p.heartsLost),
            Vec3{above.x + 20.0f, above.y + line, above.z}, Color{1.0f, 0.4f, 0.4f, 1.0f}, 34.0f,
            order + 3);
    line += 48.0f;
  }
  if (p.chainedKillsAfter > p.chainedKillsBefore || p.chainAfter != p.chainBefore) {
    // Lost means the meter fell and no chained kills remain. Otherwise a gain is shown: meter 1 to
    // 3 with kills 0 to 1 gives +3, while meter 3 to 0 with kills 0 to 1 gives +1, since the fall
    // is clamped to 0.
    const bool broken = p.chainAfter < p.chainBefore && p.chainedKillsAfter == 0;
    std::string text = broken ? UIController::Text("preview.chain.lost")
                              : "+" + std::to_string(std::max(0, p.chainAfter - p.chainBefore) +
                                                     p.chainedKillsAfter - p.chainedKillsBefore);
    AddSprite(marks, "chainBadge", Vec3{above.x - 30.0f, above.y + line, above.z},
              Color{1.0f, 1.0f, 1.0f, 0.9f}, 0.4f, order + 3);
    AddText(marks, text, Vec3{above.x + 24.0f, above.y + line, above.z},
            broken ? Color{1.0f, 0.5f, 0.4f, 1.0f} : Color{1.0f, 0.9f, 0.5f, 1.0f}, 30.0f,
            order + 3);
  }
}

Routine ActionPreviewOverlay::CoFollow() {
  for (;;) {
    Refresh();
    co_await NextFrame();
  }
}

}  // namespace sh
