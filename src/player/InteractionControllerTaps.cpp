// Tap handling: a tap on a highlighted cell starts the chosen action.

#include "board/AnimationController.h"
#include "board/GameController.h"
#include "board/MoveUnit.h"
#include "board/RunObserver.h"
#include "platform/engine/Engine.h"
#include "player/HookUnit.h"
#include "player/InteractionController.h"
#include "player/Player.h"
#include "player/TooltipController.h"
#include "player/TutorialSteps.h"
#include "player/UIController.h"

namespace sh {

namespace {
using A = GameController::ActiveAction;
using PA = AnimationController::PlayerAnimation;

void Pose(Unit* hero, PA anim, int frame = 99) {
  if (hero->animationController) hero->animationController->PlayPlayer(anim, frame);
}

// The cell a tap means: the tapped cell, or the cell of the tapped unit.
Tile* TileOf(Node* tapped, const GameController& gc) {
  // A tile wins over a unit, and a unit stands for the cell it is on. Failing both, the tapped
  // object may be a child of the tile, so its parent is tried.
  if (auto* t = tapped->GetComponent<Tile>()) return t;
  if (const auto* unit = tapped->GetComponent<Unit>()) return gc.GetTile(unit);
  Node* parent = tapped->Parent();
  return parent ? parent->GetComponent<Tile>() : nullptr;
}

// Whether the lesson wants a tap while it holds the taps closed.
bool LessonHearsClosedTap(GameController* gc, A action) {
  if (!tutorial::Active(gc) || action != A::leap) return false;
  const int step = tutorial::Step(gc);
  return step == 21 || step == 22;
}
}  // namespace

// Works through a fixed order of gates: buttons first, so they answer even while the board is
// paused, then the open info panel, the highlight, the pause and the closed taps. Only a tap that
// passes them all reaches the handler of the chosen action.
bool InteractionController::OnTap(Node* tapped) {
  if (!tapped || !GC) return false;
  // A button answers through its own handler.
  if (auto* button = tapped->GetComponent<TapCollider>(); button && button->onTap) {
    // A disabled button still swallows the tap, so it does not fall through to a cell.
    if (!button->enabled) return false;
    button->onTap();
    return true;
  }
  if (TooltipController::IsTapInfoOpen()) return false;
  Tile* tile = TileOf(tapped, *GC);
  // The highlight is the proof of reach: the handlers do not check again that the chosen action
  // can get to the cell.
  if (!tile || !tile->isHighlighted || !tile->boxCollider->enabled) {
    // Not a target: a tap on an enemy tells what it does.
    if (auto* info = tapped->GetComponent<TooltipController>()) info->OnTap();
    return false;
  }
  if (!GC->player || GC->isPause) return false;
  // Copied now because the bash, hook, throw and dash handlers set the active action back to idle,
  // while the observer below still needs to know what was chosen.
  const A action = GC->activeAction;
  // Between turns and during an action nothing may start. The lesson's taps obey its steps
  // too; only the leap steps that teach a refused leap (21, 22) hear a tap while they hold
  // the taps, to open them again.
  if (!GC->canTap && !LessonHearsClosedTap(GC, action)) return false;

  TutorialController* lesson = tutorial::Active(GC) ? GC->tutorialController : nullptr;
  const bool ownTurn = lesson && lesson->HeroActsOutsideTurns();
  // Outside the normal turns the hero is marked busy before the handler runs; if the handler then
  // refuses the tap, the mark is taken back below.
  if (ownTurn) GC->player->isBusy(true);
  bool started = false;
  switch (action) {
    case A::leap:
      started = OnLeapTap(tile);
      break;
    case A::shield:
      started = OnBashTap(tile);
      break;
    case A::hook:
      started = OnHookTap(tile);
      break;
    case A::throwShield:
      started = OnThrowTap(tile);
      break;
    case A::dash:
      started = OnDashTap(tile);
      break;
    default:
      break;
  }
  if (ownTurn && !started && !GC->player->isDead) GC->player->isBusy(false);
  if (started) {
    GC->heroActedThisTurn = true;
    if (ownTurn) lesson->OnHeroActionStarted();
  }
  if (RunObserver* observer = GC->Observer(); started && observer)
    observer->OnHeroAction(*GC, action, tile->x, tile->y);
  return started;
}

void InteractionController::ResetActionBar() {
  GC->activeAction = A::idle;
  if (GC->uiController) {
    GC->uiController->UpdateButtonUI();
    GC->uiController->ToggleActiveButton();
  }
}

void InteractionController::FaceHeroTowards(const Tile* target) {
  Tile* from = HeroTile();
  if (!from || !target) return;
  Unit::MoveDir dir = GameController::GetDirection(from, target);
  Node* hero = GC->player->node();
  if (dir == Unit::MoveDir::left) hero->localScale.x = -1.0f;
  if (dir == Unit::MoveDir::right) hero->localScale.x = 1.0f;
}

// Take the hero at x 2 and an enemy at x 4. Tapping the empty x 6 behind it gives 3, the distance
// of 4 less the cell the enemy fills. Tapping the empty x 3 gives 1, and the enemy itself 99. The
// landing table is asked first because its cells are empty too and would otherwise count as plain
// distance.
int InteractionController::PushPower(const Tile* tapped) const {
  if (std::optional<int> landing = PushLandingPower(tapped)) return *landing;
  if (!tapped->unit) return GameController::GetTileDistance(HeroTile(), tapped);
  return 99;
}

bool InteractionController::OnLeapTap(Tile* tapped) {
  GC->ToggleDangerTileDisplay(false);
  if (tutorial::Active(GC)) {
    const int step = tutorial::Step(GC);
    // At this step a tap on any cell is refused and only opens the taps again.
    if (step == 21) {
      tutorial::AllowTaps(GC);
      return false;
    }
    if (step == 22) {
      // Just one cell is accepted here; any other opens the taps again so the player can retry.
      if (tapped->x != 8 || tapped->y != 6) {
        tutorial::AllowTaps(GC);
        return false;
      }
      tutorial::ClearHints(GC);
      tutorial::GoTo(GC, 23);
    }
  }
  auto* hero = GC->player->node()->GetComponent<Player>();
  if (!hero) return false;
  ClearHighlights();
  Engine::Instance().audio().Play("jumpSwoosh");
  hero->StartCoroutine(hero->CoLeap(tapped));
  return true;
}

bool InteractionController::OnBashTap(Tile* tapped) {
  Unit* hero = GC->player;
  // Checked before anything changes, so a refusal leaves the taps, the highlights and the chosen
  // action as they were.
  if (!hero->moveUnit) return false;
  GC->canTap = false;
  ClearHighlights();
  GC->ToggleDangerTileDisplay(false);
  ResetActionBar();
  Pose(hero, PA::shieldBash);
  Engine::Instance().audio().Play("shieldSwoosh");
  FaceHeroTowards(tapped);
  // Clearing the highlights left the landing table filled, so it can still be read here.
  const int power = PushPower(tapped);
  hero->moveUnit->Move(GameController::GetDirection(HeroTile(), tapped), power, 99);
  // The bash the lesson was waiting for has started, so it moves on.
  if (tutorial::Step(GC) == 3) {
    tutorial::ClearHints(GC);
    tutorial::GoTo(GC, 4);
  }
  return true;
}

bool InteractionController::OnHookTap(Tile* tapped) {
  Unit* hero = GC->player;
  Tile* from = HeroTile();
  if (!hero->hookUnit || !from) return false;
  GC->canTap = false;
  ClearHighlights();
  GC->ToggleDangerTileDisplay(false);
  ResetActionBar();

  Tile* target = nullptr;
  int pullPower = 99;
  // A landing cell may lie behind the hero. With the hero at x 3 and the target at x 6, tapping x
  // 1 gives a pull of 5: the unit goes from 6 past the hero to 1.
  if (std::optional<HookLanding> landing = HookLandingAt(tapped)) {
    target = landing->target;
    pullPower = landing->pullPower;
  } else {
    // The far end of the hook line on the tapped side.
    const Unit::MoveDir side = GameController::GetDirection(from, tapped);
    for (Tile* t : hookTargetTiles) {
      const bool vertical = side == Unit::MoveDir::up || side == Unit::MoveDir::down;
      // Drops targets on the other axis, so the direction test below compares cells of a single
      // row or column.
      if (vertical ? t->x != from->x : t->y != from->y) continue;
      if (GameController::GetDirection(from, t) != side) continue;
      if (!target ||
          GameController::GetTileDistance(from, t) > GameController::GetTileDistance(from, target))
        target = t;
    }
  }
  if (!target) {
    // Nothing on that side to catch: the turn goes on.
    GC->canTap = true;
    return false;
  }
  // Facing and direction follow the target, not the tapped cell, which may be on the opposite
  // side.
  FaceHeroTowards(target);
  Engine::Instance().audio().Play("hookThrow");
  HookUnit* hook = hero->hookUnit;
  // No tile is passed, so CoHook finds the target again from this direction and distance.
  hook->StartCoroutine(hook->CoHook(GameController::GetDirection(from, target),
                                    GameController::GetTileDistance(from, target), hero, nullptr,
                                    pullPower));
  return true;
}

bool InteractionController::OnThrowTap(Tile* tapped) {
  auto* hero = GC->player->node()->GetComponent<Player>();
  if (!hero) return false;
  GC->canTap = false;
  ClearHighlights();
  ResetActionBar();
  GC->ToggleDangerTileDisplay(false);
  FaceHeroTowards(tapped);
  GC->StartCoroutine(GC->CoShake(8.0f, 0.2f));
  Engine::Instance().audio().Play("shieldThrow");
  // Uses the same landing table as the bash, filled when the throw's cells were marked.
  const int power = PushPower(tapped);
  hero->StartCoroutine(hero->CoThrow(GameController::GetDirection(HeroTile(), tapped), power));
  return true;
}

bool InteractionController::OnDashTap(Tile* tapped) {
  Unit* hero = GC->player;
  if (!hero->moveUnit) return false;
  GC->canTap = false;
  ClearHighlights();
  GC->ToggleDangerTileDisplay(false);
  GC->activeAction = A::idle;
  if (UIController* ui = GC->uiController) {
    ui->ToggleDashButton(true);
    ui->UpdateButtonUI();
    ui->ToggleActiveButton();
  }
  Pose(hero, PA::idle);
  FaceHeroTowards(tapped);
  // Set before the move starts, so that it counts as a dash from its first step.
  hero->isDashing = true;
  Engine::Instance().audio().Play("shieldSwoosh");
  Tile* from = HeroTile();
  // Units do not end the dash line, so the power is the plain distance to the tapped cell, without
  // the landing table.
  hero->moveUnit->Move(GameController::GetDirection(from, tapped),
                       GameController::GetTileDistance(from, tapped), 99);
  return true;
}

}  // namespace sh
