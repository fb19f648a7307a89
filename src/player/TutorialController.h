#pragma once
// The scripted lesson: its fixed board, the 32 steps with their bubbles and
// arrows, and who may tap when. The board's own code reports the events a step
// waits for (see TutorialSteps.h).

#include <array>
#include <string>
#include <vector>

#include "board/Unit.h"
#include "platform/engine/Geometry.h"
#include "platform/engine/Node.h"
#include "platform/engine/Routine.h"

namespace sh {

class GameController;
class TextBubble;
class TutorialArrow;

class TutorialController : public Component {
 public:
  using Template = std::array<std::array<int, 5>, 5>;  // [row][column] cell codes

  static constexpr int kLastStep = 32;

  // The tutorial board, quadrant by quadrant (top-left, top-right, bottom-left, bottom-right).
  static const std::array<Template, 4> levelParts;

  GameController* GC = nullptr;
  int tutorialStep = 1;
  bool canContinue = false;
  std::vector<TextBubble*> activeTextBubbles;
  std::vector<TutorialArrow*> activeTutorialArrows;

  // The board is built: the lesson begins with its first step.
  void StartTutorial();
  // Runs the current step; a newer step ends the one still running.
  void RunStep();
  Routine CoNextTutorialStep();

  Routine CoCreateTextBubble(std::string text, Vec3 position, double delay);
  // A bubble that removes every bubble 3 s after it appears.
  Routine CoCreateTimedTextBubble(std::string text, Vec3 position, double delay);
  // `dir` is "up", "down", "left" or "right": where the arrow points.
  void CreateArrow(const std::string& dir, Vec3 position);
  void RemoveAllTextBubbles();
  void RemoveAllTutorialArrows();
  Unit* SpawnEnemy(Unit::UnitType enemyType, int x, int y);

  // Every tap, wherever it lands, after the board and the buttons have had it.
  void OnTap();

  // The step opens or closes the hero's taps. Open taps need a hero turn: one starts when
  // none runs, and a hero already acting this turn gets them with the next turn.
  void AllowTaps(bool allowed);
  bool TapsAllowed() const { return tapsAllowed_; }
  // Between the lesson's turns the hero acts on its own: busy from its tap until the action
  // has played, as in a turn, then free to act again if the step still allows it.
  bool HeroActsOutsideTurns() const;
  void OnHeroActionStarted();

  // The lesson's positions are measured from the board's middle; bubbles and arrows sit
  // under the game layer, whose origin is the board's top-left corner.
  static Vec3 LessonPoint(float x, float y);
  Vec3 TileArrowPoint(int x, int y, float raise) const;
  // The place nearest `at` (straight above or below) where a note of `size` covers no unit,
  // no icon of the chain meter or the hearts, and no arrow.
  Vec3 ClearSpot(Vec3 at, Vec2 size) const;
  // Above a button of the action bar (by its node), raised by `raise`.
  Vec3 ButtonPoint(const Node* button, float raise) const;

 private:
  void ShowButton(Node* button);
  void HideButton(Node* button);
  void WaitForTap();
  void StartTurn(bool heroFirst);
  bool HeroWaitsForAction() const;
  bool HeroActing() const;
  Routine CoReopenAfterAction();

  RoutineRef stepRoutine_;
  bool tapsAllowed_ = true;
  uint64_t continueFrame_ = 0;
};

}  // namespace sh
