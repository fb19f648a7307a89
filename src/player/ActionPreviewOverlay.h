#pragma once
// Shows on the board what the chosen action will do at the cell the player points at (the
// mouse, or the keyboard's or a gamepad's cell cursor): faint copies of the units where they
// end, their paths, marks where they die and why, the bombs that go off, the hearts the hero
// loses, and the meter's change. The board only draws; the layer that can play an action ahead
// fills `source`. Each cell's preview is kept for the turn.

#include <functional>
#include <map>
#include <optional>
#include <tuple>

#include "platform/engine/Node.h"
#include "platform/engine/Routine.h"
#include "player/ActionPreview.h"

namespace sh {

class GameController;

class ActionPreviewOverlay : public Component {
 public:
  using Source = std::function<std::optional<ActionPreview>(
      GameController&, GameController::ActiveAction, int x, int y)>;
  // Filled by the window (or a test); empty, the board shows no previews.
  static Source source;

  // The board's overlay, made on first use under the board's tile anchor.
  static ActionPreviewOverlay* For(GameController& gc);

  // The pointer is over this cell (nothing: it left the board). Moving the cell cursor after
  // this points with the cursor again.
  void Point(std::optional<PreviewCell> cell);
  // A confirming tap on a target cell of the chosen action: true when it is the second tap on
  // that cell this turn (the tap acts); otherwise the cell's preview shows and waits for it.
  bool Confirm(PreviewCell cell);
  // A tap that confirms nothing: the next tap on a target shows its preview first again.
  void Disarm() { armed_.reset(); }
  // What the board shows now; nothing while no preview stands.
  const std::optional<ActionPreview>& Shown() const { return shown_; }
  // Brings the drawing up to date at once (the routine does it every frame).
  void Refresh();

  GameController* GC = nullptr;

 private:
  using Key = std::tuple<int, int, int, int>;  // action, x, y, turn
  std::optional<PreviewCell> Target() const;
  void Update();
  void Show(const std::optional<ActionPreview>& preview);
  void Draw(const ActionPreview& preview);
  Routine CoFollow();

  std::optional<PreviewCell> pointer_;
  bool pointerLast_ = true;
  std::tuple<bool, int, int> cursorSeen_{false, 0, 0};
  std::map<Key, std::optional<ActionPreview>> cache_;
  int turn_ = 0;
  bool wasHeroTurn_ = false;
  int board_ = 0;
  std::optional<Key> shownKey_;
  std::optional<Key> armed_;  // the cell a first confirming tap showed
  std::optional<ActionPreview> shown_;
  Node* drawing_ = nullptr;
};

}  // namespace sh
