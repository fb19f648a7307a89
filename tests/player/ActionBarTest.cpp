/*
 * Checks the hero's action bar, its counters and the cost of a hit on test boards. Most tests
 * write the game state straight into GameController or the hero, call a UIController method to
 * redraw, and read back the sprites, labels and positions; others press the buttons or start a new
 * depth. The order matters: the state has to be set before the redraw call that is meant to show
 * it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "player/HeroTurn.h"
#include "player/Player.h"
#include "player/TutorialController.h"
#include "world/HeadlessGame.h"

namespace sh {
namespace {

using test::Cells;
using test::Highlighted;
using test::ManualBoard;
using A = GameController::ActiveAction;
using UT = Unit::UnitType;

UIController& Bar(ManualBoard& board) { return *board.gc().uiController; }

std::string Pose(Unit* hero) { return hero->SWF->root.Child("_ANIM_clip").sequence; }

TEST(ActionBar, SixTaggedButtonsSitUnderTheBoard) {
  ManualBoard board;
  std::vector<Node*> buttons;
  board.gc().gameAnchor->CollectTagged("button", buttons);
  ASSERT_EQ(buttons.size(), 6u);
  for (Node* b : buttons) {
    auto* tap = b->GetComponent<TapCollider>();
    ASSERT_TRUE(tap) << b->name;
    EXPECT_TRUE(tap->enabled && tap->onTap) << b->name;
    EXPECT_LT(b->WorldPosition().y, -1300.0f) << b->name;
  }
  UIController& ui = Bar(board);
  const std::pair<TextLabel*, const char*> labels[] = {{ui.shieldButtonText, "button.shield"},
                                                       {ui.hookButtonText, "button.hook"},
                                                       {ui.throwButtonText, "button.throw"},
                                                       {ui.dashButtonText, "button.dash"},
                                                       {ui.leapButtonText, "button.leap.stun"}};
  // With no localize function set, a label shows its raw key. The leap label carries the stun key
  // because a fresh board starts with the leap stun ready.
  for (const auto& [label, key] : labels) EXPECT_EQ(label->text, key);
  EXPECT_EQ(ui.heartIcons.size(), 3u);
  EXPECT_EQ(ui.skullIcons.size(), 3u);
}

TEST(ActionBar, LabelsGoThroughTheLocalisationLookup) {
  // localize is static and so outlives the board. The guard clears it when the test ends, even
  // after a failure, and is declared before the board because the labels get their text while the
  // board is built.
  struct Lookup {
    Lookup() {
      UIController::localize = [](std::string_view key) { return "<" + std::string(key) + ">"; };
    }
    ~Lookup() { UIController::localize = nullptr; }
  } lookup;
  ManualBoard board;
  EXPECT_EQ(Bar(board).shieldButtonText->text, "<button.shield>");
  EXPECT_EQ(Bar(board).leapButtonText->text, "<button.leap.stun>");
  board.gc().canLeapStun = false;
  Bar(board).UpdateButtonUI();
  EXPECT_EQ(Bar(board).leapButtonText->text, "<button.leap>");
}

TEST(ActionBar, ThePressedButtonFollowsTheChosenAction) {
  ManualBoard board;
  board.PlaceHero(4, 4);
  UIController& ui = Bar(board);
  struct Look {
    A action;
    SpriteRenderer* sprite;
    TextLabel* label;
    const char* idle;
    const char* pressed;
  };
  // Shield and dash use the same pair of sprites; they also take turns in the same slot of the
  // bar.
  const Look looks[] = {
      {A::shield, ui.shieldButtonSprite, ui.shieldButtonText, "buttonGameUp", "buttonGamePressed"},
      {A::hook, ui.hookButtonSprite, ui.hookButtonText, "buttonGameUp1", "buttonGamePressed1"},
      {A::throwShield, ui.throwButtonSprite, ui.throwButtonText, "buttonGameUp2",
       "buttonGamePressed2"},
      {A::dash, ui.dashButtonSprite, ui.dashButtonText, "buttonGameUp", "buttonGamePressed"},
      {A::leap, ui.leapButtonSprite, ui.leapButtonText, "buttonGameUp3", "buttonGamePressed3"},
  };
  // Starting from idle checks all five buttons unpressed. Each later round presses one and must
  // also put the previous one back.
  for (A chosen : {A::idle, A::shield, A::hook, A::throwShield, A::dash, A::leap}) {
    board.gc().activeAction = chosen;
    ui.ToggleActiveButton();
    for (const Look& l : looks) {
      const bool pressed = l.action == chosen;
      EXPECT_EQ(l.sprite->spriteName, pressed ? l.pressed : l.idle);
      // Pressing flattens the button from above. With the sprite centred on its node, it spans -10
      // ± 110 when idle, so -120 to 100, and -26 ± 94 when pressed, so -120 to 68: the bottom edge
      // stays put and the top drops by 32.
      EXPECT_EQ(l.sprite->size, (Vec2{295.0f, pressed ? 188.0f : 220.0f}));
      EXPECT_EQ(l.sprite->node()->localPosition.y, pressed ? -26.0f : -10.0f);
      EXPECT_EQ(l.label->node()->localPosition, (Vec3{0.0f, pressed ? 6.0f : 30.0f, 0.0f}));
      EXPECT_EQ(l.label->color, pressed ? Color::Bytes(255, 208, 65) : Color::Bytes(231, 207, 175));
    }
  }
  std::vector<Node*> particles;
  // Bursts are looked up among the anchor's children and kept if the pool still counts them as
  // spawned. Six rounds give five bursts, since idle presses nothing.
  for (const auto& child : board.gc().gameAnchor->Children())
    if (child->name == "ButtonParticles" && board.engine().pool.IsSpawned(child.get()))
      particles.push_back(child.get());
  ASSERT_EQ(particles.size(), 5u) << "one burst per press";
  EXPECT_EQ(particles.back()->WorldPosition(), ui.leapButtonSprite->node()->WorldPosition());
  board.engine().RunFrames(61);
  for (Node* p : particles) EXPECT_FALSE(board.engine().pool.IsSpawned(p));
}

TEST(ActionBar, ButtonsStandApartAndTheChosenOneIsDrawnOnTop) {
  ManualBoard board;
  board.PlaceHero(4, 4);
  UIController& ui = Bar(board);
  // Dash is left out because it shares the shield button's slot.
  const std::pair<SpriteRenderer*, A> row[] = {{ui.shieldButtonSprite, A::shield},
                                               {ui.hookButtonSprite, A::hook},
                                               {ui.throwButtonSprite, A::throwShield},
                                               {ui.leapButtonSprite, A::leap}};
  for (const auto& [chosenSprite, action] : row) {
    board.gc().activeAction = action;
    ui.ToggleActiveButton();
    for (size_t i = 0; i + 1 < std::size(row); ++i) {
      SpriteRenderer* left = row[i].first;
      SpriteRenderer* right = row[i + 1].first;
      // Half the width is taken from each centre towards the neighbour. Buttons 295 wide therefore
      // need centres more than 295 apart; touching edges fail too.
      const float leftEdge = left->node()->WorldPosition().x + left->size.x / 2;
      const float rightEdge = right->node()->WorldPosition().x - right->size.x / 2;
      EXPECT_LT(leftEdge, rightEdge) << left->node()->Parent()->name << " overlaps its neighbour";
    }
    for (const auto& [other, unused] : row) {
      if (other != chosenSprite) {
        EXPECT_GT(chosenSprite->sortingOrder, other->sortingOrder);
      }
    }
  }
}

TEST(ActionBar, ThrowSwapsTheShieldButtonForDashAndDimsTheThrowLabel) {
  ManualBoard board;
  Unit* hero = board.PlaceHero(4, 4);
  UIController& ui = Bar(board);
  const float hookY = ui.hookButton->localPosition.y;
  hero->hasShield = false;
  ui.ToggleDashButton(true);
  ui.UpdateButtonUI();
  // Called after UpdateButtonUI has dimmed the label to 0.2, because resetting an unpressed button
  // sets its label colour again and must not bring the alpha back to 1.
  ui.ToggleActiveButton();
  EXPECT_EQ(ui.dashButton->localPosition, (Vec3{UIController::kButtonXs[0], hookY, 0.0f}));
  EXPECT_EQ(ui.shieldButton->localPosition.x, -3000.0f);
  EXPECT_FLOAT_EQ(ui.throwButtonText->color.a, 0.2f) << "a reset keeps the dimmed alpha";
  hero->hasShield = true;
  ui.ToggleDashButton(false);
  ui.UpdateButtonUI();
  EXPECT_EQ(ui.shieldButton->localPosition, (Vec3{UIController::kButtonXs[0], hookY, 0.0f}));
  EXPECT_EQ(ui.dashButton->localPosition.x, -3000.0f);
  EXPECT_FLOAT_EQ(ui.throwButtonText->color.a, 1.0f);
}

TEST(ActionBar, ANewDepthStartsWithTheBarOfAHeroHoldingTheShield) {
  // The last board ended with the shield thrown and the leap stun spent; the new hero holds the
  // shield again, so the bar must say so before the first action.
  HeadlessGame game;
  std::string error;
  ASSERT_TRUE(game.StartNew({.mode = "normal", .engineSeed = 966219909}, error)) << error;
  GameController& gc = game.gc();
  UIController& ui = *gc.uiController;
  gc.player->hasShield = false;
  gc.canLeapStun = false;
  ui.ToggleDashButton(true);
  ui.UpdateButtonUI();
  // Makes sure the bar really shows the old state; otherwise the checks after AdvanceDepth could
  // pass without any refresh.
  ASSERT_FLOAT_EQ(ui.throwButtonText->color.a, 0.2f);

  ASSERT_TRUE(game.AdvanceDepth());
  ASSERT_EQ(gc.depth, 2);
  ASSERT_TRUE(gc.player->hasShield);
  EXPECT_FLOAT_EQ(ui.throwButtonText->color.a, 1.0f) << "throw must not look disabled";
  EXPECT_EQ(ui.leapButtonText->text, gc.canLeapStun ? "button.leap.stun" : "button.leap");
  EXPECT_EQ(ui.shieldButton->localPosition.x, UIController::kButtonXs[0]);
  EXPECT_EQ(ui.dashButton->localPosition.x, -3000.0f);
}

TEST(ActionBar, PressingTheChosenActionAgainDoesNothingAndShieldAfterThrowKeepsThePose) {
  ManualBoard board;
  Unit* hero = board.PlaceHero(4, 4);
  test::OpenHeroTurn(board);
  UIController& ui = Bar(board);
  auto& audio = test::Audio(board);
  ui.ToggleThrow();
  EXPECT_EQ(Pose(hero), "shield");
  // Lets the drawing end in "shieldIdle". If a later press restarted it, the pose would read
  // "shield" again.
  board.engine().RunFrames(30);
  EXPECT_EQ(Pose(hero), "shieldIdle");
  const Cells marked = Highlighted(board.gc());
  ui.ToggleThrow();
  EXPECT_EQ(audio.PlayCount("drawShield"), 1u);
  EXPECT_EQ(Highlighted(board.gc()), marked);
  ui.ToggleShield();
  EXPECT_EQ(audio.PlayCount("drawShield"), 2u);
  EXPECT_EQ(Pose(hero), "shieldIdle") << "the shield pose is not restarted";
  EXPECT_EQ(board.gc().activeAction, A::shield);
}

TEST(ActionBar, NoButtonReactsWhilePausedOrBetweenTurns) {
  const std::function<void(GameController&)> states[] = {
      [](GameController& gc) { gc.isPause = true; },
      [](GameController& gc) { gc.canTap = false; },
  };
  for (const auto& state : states) {
    ManualBoard board;
    Unit* hero = board.PlaceHero(4, 4);
    // Three cells along the hero's column, the enemy gives an accepted throw something to
    // highlight, so the empty set below has meaning.
    board.PlaceEnemy(UT::enemyMelee, 4, 7);
    test::OpenHeroTurn(board);
    // Applied after OpenHeroTurn, which sets canTap and would undo the second state.
    state(board.gc());
    UIController& ui = Bar(board);
    for (Node* button :
         {ui.shieldButton, ui.hookButton, ui.throwButton, ui.leapButton, ui.restartButton}) {
      test::Press(board, button);
      EXPECT_EQ(board.gc().activeAction, A::idle) << button->name;
    }
    // Dash belongs to a hero without the shield, so the shield is taken away before the press; the
    // refusal must come from the pause or the closed taps alone.
    hero->hasShield = false;
    test::Press(board, ui.dashButton);
    EXPECT_EQ(board.gc().activeAction, A::idle);
    EXPECT_TRUE(Highlighted(board.gc()).empty());
    EXPECT_TRUE(test::Audio(board).Played().empty());
    EXPECT_EQ(board.gc().gameAnchor->Find("PauseMenu"), nullptr);
  }
}

TEST(ActionBar, PauseOpensTheMenuOnce) {
  ManualBoard board;
  board.PlaceHero(4, 4);
  test::OpenHeroTurn(board);
  Bar(board).Pause();
  Node* menu = board.gc().gameAnchor->Find("PauseMenu");
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->localPosition, (Vec3{0.0f, 1600.0f, -3.0f}));
  EXPECT_TRUE(board.gc().isPause);
  // isPause is already set, so this call must not add a second menu. The deep search counts menus
  // anywhere below the anchor.
  Bar(board).Pause();
  std::vector<Node*> menus;
  board.gc().gameAnchor->FindAllDeep("PauseMenu", menus);
  EXPECT_EQ(menus.size(), 1u);
}

TEST(ActionBar, CountersShowDepthDayAndBestChain) {
  struct Case {
    const char* mode;
    int depth;
    int maxChain;
    const char* depthText;
    const char* killText;
  };
  // Expert depths are shown from 1: 7 - 6 = 1 and 16 - 6 = 10. In odysee the day from odyseeData
  // takes the place of the depth, and its goal is added to the kill text.
  const Case cases[] = {
      {"normal", 3, 4, "3/10", "4"},
      {"expert", 7, 0, "1/10", "0"},
      {"expert", 16, 2, "10/10", "2"},
      {"odysee", 1, 2, "odysee.day 4", "2/5"},
  };
  for (const Case& c : cases) {
    ManualBoard board({}, c.mode);
    GameController& gc = board.gc();
    gc.depth = c.depth;
    gc.maxChainedKill = c.maxChain;
    gc.odyseeData = OdyseeData{.day = 4, .health = 2, .goal = 5};
    Bar(board).UpdateUI();
    EXPECT_EQ(Bar(board).depthText->text, c.depthText) << c.mode;
    EXPECT_EQ(Bar(board).killText->text, c.killText) << c.mode;
  }
}

TEST(ActionBar, HeartsAndSkulls) {
  ManualBoard board;
  GameController& gc = board.gc();
  UIController& ui = Bar(board);
  struct Case {
    int health;
    int chain;
    std::vector<std::string> hearts;
    std::vector<std::string> skulls;
  };
  // Hearts fill from the left, one per health point. Skulls do the same for chains of 1 and 2, but
  // a chain of 3 turns all three gold.
  const Case cases[] = {
      {3, 0, {"heartFull", "heartFull", "heartFull"}, {"skullEmpty", "skullEmpty", "skullEmpty"}},
      {2, 1, {"heartFull", "heartFull", "heartEmpty"}, {"skullNormal", "skullEmpty", "skullEmpty"}},
      {1,
       2,
       {"heartFull", "heartEmpty", "heartEmpty"},
       {"skullNormal", "skullNormal", "skullEmpty"}},
      {0, 3, {"heartEmpty", "heartEmpty", "heartEmpty"}, {"skullGold", "skullGold", "skullGold"}},
  };
  for (const Case& c : cases) {
    gc.playerHealth = c.health;
    gc.killChain = c.chain;
    ui.UpdateUI();
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(ui.heartIcons[i]->spriteName, c.hearts[i]) << c.health;
      EXPECT_EQ(ui.skullIcons[i]->spriteName, c.skulls[i]) << c.chain;
    }
  }
}

TEST(ActionBar, LessonStepsDecideWhichButtonsWork) {
  ManualBoard board({}, "tutorial");
  Unit* hero = board.PlaceHero(1, 1);
  board.PlaceEnemy(UT::enemyMelee, 1, 4);
  GameController& gc = board.gc();
  TutorialController& lesson = *gc.tutorialController;
  UIController& ui = Bar(board);
  test::OpenHeroTurn(board);
  EXPECT_FALSE(ui.depthText->enabled) << "the lesson has no depth";

  lesson.tutorialStep = 5;
  // Taking the shield away removes the usual reason to refuse a dash, which leaves the lesson as
  // the one that does.
  hero->hasShield = false;
  ui.ToggleDash();
  EXPECT_EQ(gc.activeAction, A::idle) << "never a dash in the lesson";
  hero->hasShield = true;
  ui.ToggleThrow();
  ui.ToggleLeap();
  EXPECT_EQ(gc.activeAction, A::idle) << "throw and leap wait for their steps";

  // At step 12 the press itself moves the lesson on to 13 and closes taps, so hook is chosen while
  // nothing is highlighted yet.
  lesson.tutorialStep = 12;
  ui.ToggleHook();
  EXPECT_EQ(lesson.tutorialStep, 13);
  EXPECT_EQ(gc.activeAction, A::hook);
  EXPECT_FALSE(gc.canTap);
  EXPECT_TRUE(Highlighted(gc).empty()) << "the targets come with the next step";

  // The hook press closed the taps; left closed, they would block the throw as well.
  gc.canTap = true;
  lesson.tutorialStep = 28;
  ui.ToggleThrow();
  EXPECT_EQ(lesson.tutorialStep, 29);
  EXPECT_EQ(gc.activeAction, A::throwShield);
  EXPECT_TRUE(board.At(1, 4)->isHighlighted);

  ui.ToggleShield();
  EXPECT_EQ(gc.activeAction, A::throwShield) << "no bash at step 29";
}

TEST(Health, AHitCostsAHeartAndBreaksTheChainButNotInTheLesson) {
  for (const char* mode : {"normal", "tutorial"}) {
    ManualBoard board({}, mode);
    Unit* hero = board.PlaceHero(4, 4);
    Unit* dog = board.PlaceEnemy(UT::enemyMelee, 4, 5);
    GameController& gc = board.gc();
    gc.playerHealth = 3;
    gc.killChain = 2;
    // In a normal run the hit takes health from 3 to 2 and empties the third heart; in the lesson
    // health stays 3 and no damage event is recorded. The chain falls from 2 to 0 in both.
    hero->node()->GetComponent<Player>()->RemoveHealth(1, dog);
    const bool lesson = std::string(mode) == "tutorial";
    EXPECT_EQ(gc.playerHealth, lesson ? 3 : 2) << mode;
    EXPECT_EQ(gc.killChain, 0) << mode;
    EXPECT_EQ(Bar(board).heartIcons[2]->spriteName, lesson ? "heartFull" : "heartEmpty") << mode;
    EXPECT_EQ(test::Audio(board).PlayCount("playerHit"), 1u);
    EXPECT_EQ(test::EventsOf(gc, BoardEvent::Kind::damage).size(), lesson ? 0u : 1u);
    EXPECT_FALSE(hero->isDead);
  }
}

TEST(Health, TheLastHeartsDeathTypeComesFromTheAttacker) {
  using AB = Unit::AbilityType;
  struct Case {
    const char* name;
    UT kind;  // player: the hero itself
    std::vector<AB> abilities;
    const char* deathType;
  };
  // A mimic is judged by its abilities: ranged decides even when meele is listed first, meele
  // gives "melee" even after push, and with neither the death type is "lava".
  const Case cases[] = {
      {"the hero itself", UT::player, {}, "melee"},
      {"bomb", UT::bomb, {}, "bomb"},
      {"centaur", UT::enemyArcher, {}, "ranged"},
      {"mimic with a bow", UT::enemyMimic, {AB::meele, AB::ranged}, "ranged"},
      {"mimic with a blade", UT::enemyMimic, {AB::push, AB::meele}, "melee"},
      {"wardog", UT::enemyMelee, {}, "melee"},
      {"cyclops", UT::enemyBlocker, {}, "melee"},
      {"leaper", UT::enemyLeaper, {}, "melee"},
      {"mimic without either", UT::enemyMimic, {AB::hook, AB::push}, "lava"},
      {"minotaur", UT::enemyRam, {}, "lava"},
  };
  for (const Case& c : cases) {
    ManualBoard board;
    Unit* hero = board.PlaceHero(4, 4);
    Unit* attacker = hero;
    if (c.kind == UT::bomb)
      attacker = board.PlacePiece(c.kind, 4, 5);
    else if (c.kind != UT::player)
      attacker = board.PlaceEnemy(c.kind, 4, 5);
    // Overwrites the unit's own abilities, even with an empty list, so the table alone decides
    // what the death type is worked out from.
    attacker->abilityTypes = c.abilities;
    board.gc().playerHealth = 1;
    hero->node()->GetComponent<Player>()->RemoveHealth(1, attacker);
    // Waits up to 300 frames for the death to play out before its event is read.
    auto dead = [hero] { return hero->isDead; };
    EXPECT_TRUE(board.engine().RunUntil(dead, 300)) << c.name;
    auto deaths = test::EventsOf(board.gc(), BoardEvent::Kind::death);
    ASSERT_EQ(deaths.size(), 1u) << c.name;
    EXPECT_EQ(deaths[0].text, c.deathType) << c.name;
  }
}

}  // namespace
}  // namespace sh
