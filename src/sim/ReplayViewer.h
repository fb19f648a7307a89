#pragma once
// Watching a recorded run: the replay plays on a real board of the engine, through the same
// rules and the same taps as when it was played, with play and pause, one action forward or
// back, three speeds, a slider over the actions and Close.
//
// Nothing of a watched run is kept. Its board is a look-ahead board, so the record, the saved
// run, the run index, achievements, leaderboards and services hear nothing of it; the
// preferences it sets for its run (the mode, the day) are lent and never written.

#include <array>
#include <cstddef>
#include <functional>
#include <string>

#include "platform/engine/Node.h"
#include "platform/engine/SpriteRenderer.h"
#include "services/MenuSlider.h"
#include "sim/Replay.h"
#include "world/GameScene.h"
#include "world/MenuWidgets.h"

namespace sh {

class Engine;

class ReplayViewer : public Component {
 public:
  static constexpr std::array<int, 3> kSpeeds{1, 2, 4};
  // Game seconds the board stands still at each turn before the next action plays.
  static constexpr double kBeat = 0.5;
  // Above the board and its panels, below the loading overlay and the alerts.
  static constexpr int kOrder = 19000;

  ~ReplayViewer() override;

  // `text` as a replay this game can play; false with the reason when it is none.
  static bool Read(const std::string& text, Replay& out, std::string& error);

  // Builds the board and the controls and starts playing. False with `error` when the replay's
  // board cannot be opened; nothing is left built then.
  bool Open(Engine& engine, Replay replay, std::string& error);
  // Takes the board down and gives the lent preferences and the game speed back. Then onClose,
  // once.
  void Close();
  std::function<void()> onClose;

  void Play();
  void Pause();
  void TogglePlay();
  bool Playing() const { return playing_; }
  // The next action plays, and the replay pauses after it.
  void StepForward();
  // The board after one action fewer, replayed from the start.
  bool StepBack();
  // The board after the first `position` actions, replayed from the start without a frame
  // drawn; paused there. False when an action on the way does not fit its board.
  bool Seek(size_t position);
  void NextSpeed();
  int Speed() const { return kSpeeds[speedIndex_]; }

  // Actions played so far, out of Length().
  size_t Position() const { return position_; }
  size_t Length() const { return replay_.actions.size(); }
  // Every action played and the board at rest: the run over, or (a replay that stops before
  // its end) the hero's turn waiting.
  bool Finished() const;
  // Why the replay stopped short (an action its board did not offer); empty while it plays.
  const std::string& Failure() const { return failure_; }
  const GameScene& Board() const { return board_; }

  // The bar's keys while the viewer shows: 1 one back, 2 play or pause, 3 one forward, 5 the
  // next speed. False for a key it has no use for.
  bool PressActionKey(int key);
  // The cursor keys and Enter (a gamepad's pad and A): left and right step, up and down change
  // the speed, Enter plays or pauses.
  enum class Nav { left, right, up, down, enter };
  bool Navigate(Nav key);

  MenuButton backButton;
  MenuButton playButton;
  MenuButton forwardButton;
  MenuButton speedButton;
  MenuButton closeButton;
  MenuSlider slider;
  TextLabel* stepText = nullptr;

  // The viewer on screen, or null.
  static ReplayViewer* Shown();

 private:
  bool StartBoard(std::string& error);
  void BuildBoard();
  bool OpenSavedBoard(const std::string& text, std::string& error);
  void BuildControls();
  void Drive();
  bool ReadyForNext() const;
  bool Apply(const ReplayStep& step, std::string& why);
  void Fail(std::string why);
  void Refresh();
  void TakeDownBoard();

  Engine* engine_ = nullptr;
  Replay replay_;
  GameScene board_;
  Node* controls_ = nullptr;
  MenuLayers layers_;
  size_t position_ = 0;
  // Seeking: actions play as soon as the board takes them, up to this one.
  bool seeking_ = false;
  size_t seekTo_ = 0;
  bool playing_ = false;
  bool stepOnce_ = false;
  double readySince_ = -1.0;
  size_t speedIndex_ = 0;
  int gameSpeed_ = 1;
  std::string failure_;
  bool closed_ = false;
  bool sliderMoving_ = false;
};

}  // namespace sh
