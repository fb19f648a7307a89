/*
 * Plays a recorded run on a live board by feeding it one action at a time from the engine's
 * per-frame hook. Open builds the board and the controls and installs the hook; from then on Drive
 * waits until the board can take the next action, Apply performs it and position_ moves on. There
 * is no undo: Seek destroys the board, starts the replay afresh and lets the same Drive run
 * without pauses up to the wanted position. A failure stops Drive until the next Seek clears it.
 * The frame hook, the key taker, the game speed and the lent preferences belong to the engine
 * outside, and Close hands them back.
 */
#include "sim/ReplayViewer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "board/GameController.h"
#include "board/SettingsKeys.h"
#include "board/Tile.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/OnlineServices.h"
#include "platform/sound/Audio.h"
#include "player/InteractionController.h"
#include "player/UIController.h"
#include "sim/SimSession.h"
#include "world/BackClosable.h"
#include "world/BoardInput.h"
#include "world/GameStateCreator.h"
#include "world/LevelTransitionController.h"
#include "world/RetryMenuController.h"

namespace sh {

namespace {
// Far beyond what one action or the start of a board takes.
constexpr int kMaxFrames = 60 * 600;
// The run's own settings, lent for as long as its board stands.
constexpr const char* kLentKeys[] = {"gameMode", "fixedDailyTime", "odyseeLevel"};

// Set by Open only once its board stands. Close and the destructor clear it only when it still
// names them, so a viewer that goes late does not take the keys from one opened after it.
ReplayViewer* g_shown = nullptr;

// Read accepts a depth of 0 (none given) or exactly this value: an expert replay passes with 0 or
// 7 and is refused with 1.
int FirstDepth(const std::string& mode) { return mode == "expert" ? 7 : 1; }
}  // namespace

// Gone without Close: its engine is going too (the game quits while a replay shows), and the
// board goes with it; only what reaches outside the scene is given back.
ReplayViewer::~ReplayViewer() {
  // Close has given everything back by now, and the hooks may already belong to another viewer.
  if (closed_) return;
  if (g_shown == this) g_shown = nullptr;
  if (!g_shown) BoardInput::keyTaker = nullptr;
  if (engine_) {
    // The hook holds a bare pointer to this viewer, so it must not outlive it.
    engine_->beforeFrame = nullptr;
    engine_->prefs.EndLoans();
  }
}

ReplayViewer* ReplayViewer::Shown() { return g_shown; }

// The checks run from the cheap to the costly, and the first that fails gives the reason. `out`
// may be filled even when the answer is false, so use it only on true.
bool ReplayViewer::Read(const std::string& text, Replay& out, std::string& error) {
  if (!ParseReplay(text, out, error)) return false;
  if (!HeadlessGame::CheckOptions(out.options, error)) return false;
  if (out.options.mode == "tutorial") {
    error = "the lesson is not kept as a replay";
    return false;
  }
  // The window starts every run at its mode's first depth; later ones are the simulator's.
  if (out.options.depth != 0 && out.options.depth != FirstDepth(out.options.mode)) {
    error = "the run starts at depth " + std::to_string(out.options.depth) +
            ", which only the simulator plays";
    return false;
  }
  // Checked here, and not only when the board is built, so that a saved board which cannot be read
  // is reported before the player's screen is left.
  if (out.start && !SimSession::CheckSavedBoard(*out.start, out.options.mode, error)) return false;
  return true;
}

// The hooks go in only after StartBoard has succeeded, so a failed Open leaves neither the frame
// nor the keys pointing at this viewer. The controls come after the board because they are placed
// by its anchor.
bool ReplayViewer::Open(Engine& engine, Replay replay, std::string& error) {
  engine_ = &engine;
  replay_ = std::move(replay);
  // Closed, the board goes back to the speed the settings chose.
  gameSpeed_ = engine.prefs.GetInt(settings::kGameSpeed, 1);
  if (!settings::IsGameSpeed(gameSpeed_)) gameSpeed_ = 1;
  if (!StartBoard(error)) {
    TakeDownBoard();
    return false;
  }
  BuildControls();
  g_shown = this;
  engine.beforeFrame = [this] { Drive(); };
  BoardInput::keyTaker = [this](int key) { return PressActionKey(key); };
  engine.platform.SetGameSpeed(Speed());
  playing_ = true;
  Refresh();
  Log::Info("Replay viewer: {0} run on seed {1}, {2} actions", replay_.options.mode,
            replay_.options.engineSeed, replay_.actions.size());
  return true;
}

// Shared by Open and Seek, so it must bring back everything a run starts from: the seed, the run's
// settings and position_. The keys are lent before they are set; the other way round the run's
// mode and day would land in the player's own preferences.
bool ReplayViewer::StartBoard(std::string& error) {
  Engine& engine = *engine_;
  const NewBoardOptions& o = replay_.options;
  Preferences& prefs = engine.prefs;
  for (const char* key : kLentKeys) prefs.Lend(key);
  // Seeded before the board is built, so that whatever the building draws comes out the same on
  // each replay.
  engine.random.Seed(o.engineSeed);
  prefs.SetString("gameMode", o.mode);
  if (o.mode == "daily") prefs.SetString("fixedDailyTime", o.date + " 00:00:00");
  // A day below 1 plays as day 1.
  if (o.mode == "odysee") prefs.SetInt("odyseeLevel", std::max(1, o.day));
  position_ = 0;
  readySince_ = -1.0;
  // A loaded run is restored from its text and does not go through the controller's StartBoard.
  if (replay_.start) return OpenSavedBoard(*replay_.start, error);
  BuildBoard();
  board_.gc->StartBoard();
  return true;
}

void ReplayViewer::BuildBoard() {
  board_ = BuildGameScene(*engine_);
  GameController& gc = *board_.gc;
  // These flags are set before the board starts or is restored, so they hold from its first turn.
  // Turn boards are kept only when some step resumes, because Apply's resume branch is what reads
  // them here.
  gc.lookAhead = true;
  gc.savesHeroTurns = false;
  gc.keepsTurnBoards = std::any_of(replay_.actions.begin(), replay_.actions.end(),
                                   [](const ReplayStep& s) { return s.resume; });
  if (gc.levelTransitionController) gc.levelTransitionController->Setup();
}

// A saved board restored as the game restores a run it opens again.
bool ReplayViewer::OpenSavedBoard(const std::string& text, std::string& error) {
  SavedBoard saved;
  // Read before anything is built, so a text that fails leaves no half-made board of its own
  // behind.
  if (!SimSession::ReadSavedBoard(text, replay_.options.mode, saved, error)) return false;
  BuildBoard();
  if (!board_.stateCreator->CreateGameState(saved.state, false, saved.checked)) {
    error = "its saved board could not be opened";
    return false;
  }
  return true;
}

// Does nothing when Open never ran. The loans end after the board is destroyed, since the board
// runs on the lent mode and day.
void ReplayViewer::TakeDownBoard() {
  if (!engine_) return;
  Engine& engine = *engine_;
  if (board_.root) DestroyGameScene(engine, board_);
  board_ = GameScene{};
  engine.prefs.EndLoans();
}

// A second call returns at once, which matters because the scene's teardown calls Close again
// after the player has. The hooks are removed before the board is destroyed, so neither a frame
// nor a key can reach a board that is gone.
void ReplayViewer::Close() {
  if (closed_) return;
  closed_ = true;
  if (g_shown == this) g_shown = nullptr;
  if (g_shown == nullptr) BoardInput::keyTaker = nullptr;
  if (engine_) {
    engine_->beforeFrame = nullptr;
    engine_->platform.SetGameSpeed(gameSpeed_);
  }
  if (auto* back = node()->GetComponent<BackClosable>()) back->MarkClosed();
  TakeDownBoard();
  Log::Info("Replay viewer closed");
  // Moved out before it is called: it runs once, and code inside it that clears onClose does not
  // destroy the function still running.
  if (auto done = std::exchange(onClose, nullptr)) done();
}

void ReplayViewer::Play() {
  // At the end or after a failure there is nothing to play; Seek and StepBack clear a failure and
  // make Play work again.
  if (Finished() || !failure_.empty()) return;
  playing_ = true;
  Refresh();
}

void ReplayViewer::Pause() {
  playing_ = false;
  stepOnce_ = false;
  Refresh();
}

void ReplayViewer::TogglePlay() {
  if (playing_)
    Pause();
  else
    Play();
}

void ReplayViewer::StepForward() {
  // Only a flag is set here; Drive plays the action once the board is ready. Several presses
  // before that count as one step.
  if (position_ >= Length() || !failure_.empty()) return;
  playing_ = false;
  stepOnce_ = true;
  Refresh();
}

// From position 5 this replays four actions from the start. At 0 it still rebuilds the board,
// which also clears a failure.
bool ReplayViewer::StepBack() { return Seek(position_ == 0 ? 0 : position_ - 1); }

// Runs the engine's frames inside this call and returns when the board is there. A position past
// the end is cut to the last: 12 of 10 becomes 10.
bool ReplayViewer::Seek(size_t position) {
  if (!engine_ || closed_) return false;
  Engine& engine = *engine_;
  position = std::min(position, Length());
  playing_ = false;
  stepOnce_ = false;
  // Replayed without a sound: a whole run of blows at once is no sound the player made.
  std::unique_ptr<AudioController> audio =
      std::exchange(engine.audioController, std::make_unique<HeadlessAudio>());
  // The board before goes with every routine it runs; the viewer's own nodes stay.
  DestroyGameScene(engine, board_);
  engine.scheduler.Sweep();
  // Must be empty before the frames run, because Drive does nothing while a failure stands.
  failure_.clear();
  std::string error;
  bool ok = StartBoard(error);
  if (ok) {
    seeking_ = true;
    seekTo_ = position;
    // Reaching the count is not enough: the last action's effects must play out too. For position
    // 3, Drive applies actions 0, 1 and 2, then frames go on until the board waits for its next
    // step or the run is over. A failure ends the wait at once.
    auto there = [&] {
      if (!failure_.empty()) return true;
      if (position_ < seekTo_) return false;
      return RunIsOver(board_.gc) || ReadyForNext() || Finished();
    };
    // The frame limit makes the call return even when the board never becomes ready. That case has
    // no reason of its own yet, so one is given below.
    ok = engine.RunUntil(there, kMaxFrames) && failure_.empty();
    seeking_ = false;
    if (!ok && failure_.empty()) Fail("the board never reached action " + std::to_string(position));
  } else {
    Fail(error);
  }
  // Reached on success and failure alike, so the player's sound comes back either way.
  engine.audioController = std::move(audio);
  Refresh();
  return ok;
}

void ReplayViewer::NextSpeed() {
  // Goes round 1, 2, 4 and back to 1. Seek leaves the index alone, so the chosen speed outlasts a
  // rebuilt board.
  speedIndex_ = (speedIndex_ + 1) % kSpeeds.size();
  if (engine_) engine_->platform.SetGameSpeed(Speed());
  Refresh();
}

namespace {
// The board takes an action only when all of these hold, isBusy() among them. Finished and
// ReadyForNext share this test, so the end of a replay and its next action are judged alike.
bool HeroTurnWaits(const GameController* gc) {
  return gc && !gc->gameEnd && gc->isPlayerTurn && gc->canTap && gc->player && gc->player->isBusy();
}
}  // namespace

bool ReplayViewer::Finished() const {
  return position_ >= Length() && (RunIsOver(board_.gc) || HeroTurnWaits(board_.gc));
}

bool ReplayViewer::ReadyForNext() const {
  GameController* gc = board_.gc;
  if (!gc || position_ >= Length()) return false;
  // After a death there is no hero's turn to wait for, so a retry step waits for the offer to show
  // instead.
  if (replay_.actions[position_].retry) return RetryMenuController::Shown(*gc) != nullptr;
  return HeroTurnWaits(gc);
}

// Between frames, as the player's own taps come.
void ReplayViewer::Drive() {
  if (closed_) return;
  // The board switches every button it finds on and off with its turns; these are not its.
  for (const MenuButton& b : layers_.Buttons()) b.collider->enabled = true;
  if (!failure_.empty() || !board_.gc) return;
  // While seeking only the target counts. Otherwise an action is wanted when the replay plays or a
  // single step was asked for.
  const bool wanted = seeking_ ? position_ < seekTo_ : playing_ || stepOnce_;
  if (!wanted || !ReadyForNext()) {
    // The pause before an action is counted afresh each time the board becomes ready.
    readySince_ = -1.0;
    if (playing_ && Finished()) Pause();
    if (!seeking_) Refresh();
    return;
  }
  // The first ready frame notes the time and later ones wait for kBeat: ready at 10.0, the action
  // plays on the first frame at 10.5 or later. Seeks and single steps skip the wait.
  if (!seeking_ && !stepOnce_) {
    const double now = engine_->Time();
    if (readySince_ < 0.0) readySince_ = now;
    if (now - readySince_ < kBeat) return;
  }
  readySince_ = -1.0;
  stepOnce_ = false;
  std::string why;
  // On failure position_ stays at the refused action. The message counts from 1, so position 4
  // reads "action 5".
  if (!Apply(replay_.actions[position_], why)) {
    Fail("action " + std::to_string(position_ + 1) + ": " + why);
    return;
  }
  // Holds for a resume step too: it opens a new board through OpenSavedBoard, which leaves
  // position_ alone, where StartBoard would set it to 0.
  ++position_;
  if (!seeking_) Refresh();
}

// Abandon, resume and retry are handled first because they carry no cell; their default 0,0 would
// otherwise be tapped as a real one.
bool ReplayViewer::Apply(const ReplayStep& step, std::string& why) {
  GameController& gc = *board_.gc;
  if (step.abandon) {
    // Giving up must be the last step: of 8 actions only the one at position 7 passes.
    if (position_ + 1 != Length()) {
      why = "nothing follows giving the run up";
      return false;
    }
    gc.Abandon();
    return true;
  }
  if (step.resume) {
    // The game closed and opened again: on from the last turn's board, on a seed of its own.
    const std::string board = gc.lastTurnBoard;
    if (board.empty()) {
      why = "no board is saved to resume";
      return false;
    }
    // The saved text was copied above because its controller dies with the scene here. `gc` must
    // not be used after this, and the reseeding comes before the restore, as in StartBoard.
    Engine& engine = *engine_;
    DestroyGameScene(engine, board_);
    engine.scheduler.Sweep();
    engine.random.Seed(step.engineSeed);
    return OpenSavedBoard(board, why);
  }
  if (step.retry) {
    RetryMenuController* offer = RetryMenuController::Shown(gc);
    if (!offer || gc.hasRetried) {
      why = "no retry is offered";
      return false;
    }
    offer->Retry();
    return true;
  }
  Tile* tile = gc.TileAt(step.x, step.y);
  if (!tile) {
    why = "its cell is off the board";
    return false;
  }
  const std::string name = SimSession::kActionNames[static_cast<size_t>(step.action)];
  // The order is that of a player's turn: choosing the action marks the cells it offers, then a
  // marked cell is tapped. The first test that fails skips the rest, so a cell that was not
  // offered is never tapped.
  if (!ChooseAction(gc, step.action) || !tile->isHighlighted || !tile->boxCollider->enabled ||
      !gc.interactionController->OnTap(tile->node())) {
    // Takes back the choice made by ChooseAction, so the board is not left with marked cells and a
    // pressed button.
    if (gc.interactionController) gc.interactionController->ClearHighlights();
    gc.activeAction = GameController::ActiveAction::idle;
    if (gc.uiController) gc.uiController->ToggleActiveButton();
    why = name + " does not offer cell (" + std::to_string(step.x) + "," + std::to_string(step.y) +
          ")";
    return false;
  }
  return true;
}

// The reason stays in failure_ and blocks Drive, Play and StepForward until a Seek. During a Seek
// it is also what ends the frame loop. Without an alert service the reason is only logged and
// kept.
void ReplayViewer::Fail(std::string why) {
  failure_ = std::move(why);
  playing_ = false;
  stepOnce_ = false;
  Log::Warning("Replay viewer: the replay stops at {0}", failure_);
  if (AlertDialog* alert = OnlineServices::Instance().alert.get()) {
    AlertContent content;
    content.title = MenuText("replay.error.title");
    content.message = Log::Format(MenuText("replay.error.stops"), failure_);
    content.confirmText = MenuText("button.ok");
    alert->Show(std::move(content));
  }
  Refresh();
}

// Called once, from Open. The controls hang from the viewer's own node and not from the board's,
// so they survive each board that Seek destroys.
void ReplayViewer::BuildControls() {
  Node* root = node();
  controls_ = root->CreateChild("replayControls");
  // Where the board's own bar stands, whatever the screen's offset.
  const Vec3 anchor =
      board_.gc && board_.gc->gameAnchor ? board_.gc->gameAnchor->WorldPosition() : Vec3{};
  controls_->localPosition = anchor;
  // Every tap on the board lands here and goes nowhere: the run plays itself.
  Node* shield = controls_->CreateChild("replayShield");
  shield->localPosition = Vec3{640, -1200, 0};
  auto* cover = shield->AddComponent<SpriteRenderer>();
  cover->spriteName = "overlay";
  cover->drawMode = SpriteRenderer::DrawMode::Stretched;
  cover->size = Vec2{3000, 4400};
  cover->color = Color{0, 0, 0, 0};
  cover->sortingOrder = kOrder;
  auto* catcher = shield->AddComponent<TapCollider>();
  catcher->size = cover->size;
  catcher->enabled = true;
  catcher->onTap = [] {};

  // Below the board's counters, which stay in sight: over the bar's own buttons.
  layers_.Panel(controls_, "replayPanel", "panelDark", Vec3{640, -1630, 0}, Vec2{1320, 380}, 1);
  TextLabel* title = layers_.Text(controls_, "replayTitle", Vec3{90, -1485, 0}, 40, 3);
  title->align = TextLabel::Align::Left;
  title->color = Color::Bytes(231, 207, 175);
  title->text = Log::Format(MenuText("replay.title"), MenuText("button." + replay_.options.mode));
  if (!replay_.options.date.empty()) title->text += "  " + replay_.options.date;
  stepText = layers_.Text(controls_, "replayStep", Vec3{1190, -1485, 0}, 36, 3);
  stepText->align = TextLabel::Align::Right;
  stepText->color = Color::Bytes(231, 207, 175);

  slider.Build(layers_, controls_, "replaySlider", Vec3{640, -1565, 0}, 1040, 3, [this](float v) {
    // Refresh moves the slider too; without this test that move would come back as a seek.
    if (sliderMoving_ || Length() == 0) return;
    // The slider's 0 to 1 is rounded to a whole action: 0.5 of 7 actions is 3.5 and becomes 4. A
    // move that rounds to the current position is dropped, since each Seek replays from the start.
    const auto to = static_cast<size_t>(std::lround(v * static_cast<float>(Length())));
    if (to != position_) Seek(to);
  });

  auto button = [this](const char* name, const char* sprite, float x, float width, auto handler) {
    MenuButton b = layers_.Button(controls_, name, sprite, Vec3{x, -1680, 0}, Vec2{width, 130}, 3,
                                  std::move(handler));
    b.collider->enabled = true;
    return b;
  };
  backButton = button("replayBack", "button", 230, 220, [this] { StepBack(); });
  layers_.Sprite(backButton.node, "replayBackIcon", "iconBack", Vec3{}, Vec2{80, 80}, 5);
  playButton = button("replayPlay", "button", 520, 320, [this] { TogglePlay(); });
  forwardButton = button("replayForward", "button", 810, 220, [this] { StepForward(); });
  SpriteRenderer* ahead =
      layers_.Sprite(forwardButton.node, "replayForwardIcon", "iconBack", Vec3{}, Vec2{80, 80}, 5);
  ahead->flipX = true;
  speedButton = button("replaySpeed", "button", 1060, 220, [this] { NextSpeed(); });
  closeButton = button("replayClose", "buttonRound", 1200, 120, [this] { Close(); });
  // The helper sets buttons in the bar's row, 130 high. Close is lifted out of that row and made
  // square, its collider included, so the tap area matches what is seen.
  closeButton.node->localPosition = Vec3{1200, -1390, 0};
  closeButton.bg->size = Vec2{120, 120};
  closeButton.collider->size = Vec2{120, 120};
  layers_.Sprite(closeButton.node, "replayCloseIcon", "iconClose", Vec3{}, Vec2{64, 64}, 5);
  layers_.Stack(kOrder);

  auto* back = root->AddComponent<BackClosable>();
  back->onBack = [this] { Close(); };
  back->MarkShown();
}

void ReplayViewer::Refresh() {
  // Nothing to update until BuildControls has made the labels.
  if (!stepText) return;
  stepText->text = Log::Format(MenuText("replay.step"), position_, Length());
  if (playButton.text) playButton.text->text = MenuText(playing_ ? "replay.pause" : "replay.play");
  if (speedButton.text) speedButton.text->text = std::to_string(Speed()) + "\u00d7";
  sliderMoving_ = true;
  // An empty replay shows a full slider, which also avoids dividing by zero. Otherwise 3 of 12
  // stands at 0.25.
  slider.SetValue(Length() == 0 ? 1.0f
                                : static_cast<float>(position_) / static_cast<float>(Length()));
  sliderMoving_ = false;
}

// Keys press the buttons on screen instead of calling the handlers, so a key and a tap take the
// same path.
bool ReplayViewer::PressActionKey(int key) {
  switch (key) {
    case 1:
      return BoardInput::PressButton(backButton.node);
    case 2:
      return BoardInput::PressButton(playButton.node);
    case 3:
      return BoardInput::PressButton(forwardButton.node);
    case 5:
      return BoardInput::PressButton(speedButton.node);
    default:
      return false;
  }
}

bool ReplayViewer::Navigate(Nav key) {
  switch (key) {
    case Nav::left:
      return BoardInput::PressButton(backButton.node);
    case Nav::right:
      return BoardInput::PressButton(forwardButton.node);
    case Nav::up:
    case Nav::down:
      // Up and down do the same because the speeds only go round.
      return BoardInput::PressButton(speedButton.node);
    case Nav::enter:
      return BoardInput::PressButton(playButton.node);
  }
  return false;
}

}  // namespace sh
