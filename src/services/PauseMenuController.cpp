/*
 * Shows the pause panel over a running board and turns its buttons into calls on the
 * GameController, the preferences and the audio. The node comes from a pool: Display binds it to a
 * board, builds the widgets the first time, sets isPause and starts CoShow. Hide runs CoHide,
 * which clears isPause and despawns the node, and OnDespawned then drops the board pointer. While
 * hiding_ is set, the buttons that leave the menu do nothing.
 */
#include "services/PauseMenuController.h"

#include <vector>

#include "board/GameController.h"
#include "board/LayerManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "player/Hint.h"
#include "services/MenuController.h"
#include "world/LoadManager.h"
#include "world/PanelSlide.h"

namespace sh {

namespace {
enum Offset : int { kOverlay = 0, kBg = 1, kText = 3, kButtons = 4 };
constexpr Vec2 kButtonSize{600, 110};
constexpr float kZ = -3.0f;

Color WithAlpha(Color c, float a) {
  c.a = a;
  return c;
}
}  // namespace

PauseMenuController* PauseMenuController::Shown(GameController& gc) {
  if (!gc.gameAnchor) return nullptr;
  Node* menu = gc.gameAnchor->Find("PauseMenu");
  // A menu node found by name may already be back in the pool, and then it does not count as
  // shown.
  if (!menu || !Engine::Instance().pool.IsSpawned(menu)) return nullptr;
  return menu->GetComponent<PauseMenuController>();
}

void PauseMenuController::Build() {
  // The pooled node keeps its widgets between uses; building again would stack a second set on
  // top.
  if (built_) return;
  built_ = true;
  Node* root = node();
  const Vec3 c = kPanelCentre;
  overlay = layers_.Overlay(root, c, kOverlay);
  bg = layers_.Panel(root, "bg", "panel", c, Vec2{960, 1240}, kBg);
  TextLabel* header = layers_.Text(root, "header", c + Vec3{0, 530, 0}, 72, kText);
  header->node()->name = "pauseHeader";
  // Offsets from the panel's centre: the five buttons stand at 400, 272, 144, 16 and -112, the
  // sliders at -240 and -358, and the hint button at -486. A new row in between moves everything
  // after it down.
  float y = 400;
  auto row = [&](const char* name, auto handler) {
    MenuButton b =
        layers_.Button(root, name, "button", c + Vec3{0, y, 0}, kButtonSize, kButtons, handler);
    y -= 128;
    return b;
  };
  resumeButton = row("resumeButton", [this] { Resume(); });
  restartButton = row("restartButton", [this] { Restart(); });
  quitButton = row("quitButton", [this] { Quit(); });
  soundButton = row("soundButton", [this] { ToggleSound(); });
  musicButton = row("musicButton", [this] { ToggleMusic(); });
  auto slider = [&](MenuSlider& s, const char* name, const char* icon, auto handler) {
    layers_.Sprite(root, std::string(name) + "Icon", icon, c + Vec3{-360, y, 0}, Vec2{80, 80},
                   kText);
    s.Build(layers_, root, name, c + Vec3{60, y, 0}, 600, kButtons, handler);
    y -= 118;
  };
  slider(soundSlider, "soundSlider", "iconSound", [this](float v) { OnSoundSliderScrolled(v); });
  slider(musicSlider, "musicSlider", "iconMusic", [this](float v) { OnMusicSliderScrolled(v); });
  // Last, so that the boards without hints show no gap.
  y -= 10;
  hintButton = row("hintButton", [this] { AskHint(); });
  header->text = MenuText("pause.header");
  header->color = kMenuInk;
}

bool PauseMenuController::CanRestart() const {
  // With no board bound, the answer is no, which also dims the restart button.
  if (!GC) return false;
  const std::string& mode = GC->Mode();
  return mode != "daily" && mode != "tutorial";
}

void PauseMenuController::RefreshLabels() {
  Preferences& prefs = Engine::Instance().prefs;
  resumeButton.text->text = MenuText("button.resume");
  restartButton.text->text = MenuText("button.restart");
  const bool lesson = GC && GC->Mode() == "tutorial";
  hintButton.text->text = MenuText("button.hint");
  hintButton.node->SetActive(GC && Hint::Offered(*GC));
  // Three cases: the lesson offers to skip, a board that can restart offers to quit, and the daily
  // offers to abandon.
  quitButton.text->text = MenuText(lesson         ? "button.skipLesson"
                                   : CanRestart() ? "button.quit"
                                                  : "button.abandon");
  soundButton.text->text =
      MenuText(prefs.GetBool("sound", true) ? "button.sound.on" : "button.sound.off");
  musicButton.text->text =
      MenuText(prefs.GetBool("music", true) ? "button.music.on" : "button.music.off");
  // The fading is only for the eye; the refusal itself is in Restart, which checks CanRestart
  // again.
  const float restartAlpha = CanRestart() ? 1.0f : 0.2f;
  restartButton.bg->color = WithAlpha(restartButton.bg->color, restartAlpha);
  restartButton.text->color = WithAlpha(restartButton.text->color, restartAlpha);
}

void PauseMenuController::Display(GameController& gc) {
  GC = &gc;
  Build();
  // Cleared before anything is shown, since a true value left from the last hide would make
  // Resume, Quit and Restart return at once.
  hiding_ = false;
  node()->name = "PauseMenu";
  gc.isPause = true;
  Log::Info("Pause menu shown");
  // Above everything on the board, the lesson's notes too: five more orders reserved.
  int base = LayerManager::kModalAbove;
  if (gc.layerManager) {
    // Read before the next layer is reserved, because the menu is stacked from the old top and not
    // from the raised one.
    const int previous = gc.layerManager->highestLayer;
    gc.layerManager->GetNextHighestSortingLayer();
    base = previous + LayerManager::kModalAbove;
  }
  layers_.Stack(base);
  RefreshLabels();
  layers_.EnableButtons(true);
  // A CoHide still waiting from before would otherwise unpause the board and despawn the menu just
  // shown.
  StopAllCoroutines();
  StartCoroutine(CoShow());
}

Routine PauseMenuController::CoShow() {
  Engine& engine = Engine::Instance();
  // Starts the overlay fully clear whatever alpha the last use left, so the fade to 0.5 below has
  // its whole range.
  overlay->color = WithAlpha(overlay->color, 0.0f);
  engine.tweens.MoveLocal(node(), Vec3{0.0f, PanelShownY(), kZ}, 0.3f, Ease::InQuad);
  co_await Wait(0.3);
  if (GC) GC->Shake(12.0f, 0.2f);
  Node* fx = engine.pool.Spawn("MenuParticles", node());
  fx->localPosition = kPanelCentre;
  // Ordered relative to the background, because the base order changes with the board's highest
  // layer.
  if (auto* p = fx->GetComponent<ParticleEffect>()) p->sortingOrder = bg->sortingOrder + 10;
  engine.tweens.Fade(overlay, WithAlpha(overlay->color, 0.5f), 1.0f, Ease::OutSine);
  Preferences& prefs = engine.prefs;
  // SetValue is called without notify, so placing the handles does not change the volumes.
  soundSlider.SetValue(prefs.GetFloat("sound", 0.5f));
  musicSlider.SetValue(prefs.GetFloat("music", 0.5f));
}

void PauseMenuController::Hide() {
  // A second call would restart CoHide from its first wait and keep the board paused for longer.
  if (hiding_) return;
  hiding_ = true;
  layers_.EnableButtons(false);
  StopAllCoroutines();
  StartCoroutine(CoHide());
}

// The overlay fades for 0.2 s, then the panel slides for 0.3 s inside a 0.35 s wait, so the board
// stays paused for about 0.55 s after Hide.
Routine PauseMenuController::CoHide() {
  Engine& engine = Engine::Instance();
  engine.tweens.Fade(overlay, WithAlpha(overlay->color, 0.0f), 0.2f, Ease::OutSine);
  co_await Wait(0.2);
  engine.tweens.MoveLocal(node(), Vec3{0.0f, 1600.0f, kZ}, 0.3f, Ease::InOutSine);
  co_await Wait(0.35);
  // Has to come before the despawn, as OnDespawned sets GC to null.
  if (GC) GC->isPause = false;
  Log::Info("Pause menu hidden");
  engine.pool.Despawn(node());
}

void PauseMenuController::Quit() {
  if (hiding_ || !GC) return;
  if (GC->Mode() == "daily") {
    // One attempt a day: leaving gives it up.
    GC->Abandon();
    // The daily stays on its board and only the menu goes; the other modes load the main scene
    // below.
    Hide();
    return;
  }
  // No second tap may start another scene load while the first is under way; hiding_ is not set on
  // this path.
  layers_.EnableButtons(false);
  if (GC->Mode() == "tutorial") {
    // Skipping the lesson counts as having had it: no later start plays it again.
    Preferences& prefs = Engine::Instance().prefs;
    prefs.SetBool("tutorialDone", true);
    prefs.Save();
  }
  LoadManager::Instance().LoadScene("MainScene", 350);
}

void PauseMenuController::Restart() {
  if (hiding_ || !GC || !CanRestart()) return;
  // Set before the call, so that Restart can already see it; the board stays paused until CoHide
  // has finished.
  GC->gameWasRestartedFromPause = true;
  GC->Restart();
  Hide();
}

void PauseMenuController::AskHint() {
  if (hiding_ || !GC) return;
  // The board is taken from GC before Resume starts the closing, which ends with GC cleared.
  const GameController& gc = *GC;
  Resume();
  // Asked for at once, while the menu is still sliding out and isPause is still true.
  Hint::Ask(gc);
}

// Stores both slider positions before closing; AskHint comes through here too, so a hint request
// saves them as well.
void PauseMenuController::Resume() {
  if (hiding_) return;
  Preferences& prefs = Engine::Instance().prefs;
  prefs.SetFloat("sound", soundSlider.value());
  prefs.SetFloat("music", musicSlider.value());
  prefs.Save();
  Hide();
}

void PauseMenuController::ToggleSound() {
  Engine& engine = Engine::Instance();
  // A missing entry counts as on, here and in RefreshLabels, so the first tap on a fresh install
  // switches the sound off.
  const bool on = !engine.prefs.GetBool("sound", true);
  engine.prefs.SetBool("sound", on);
  engine.audio().SetCategoryVolume("Sound", on ? 0.5f : 0.0f);
  RefreshLabels();
  engine.prefs.Save();
}

void PauseMenuController::ToggleMusic() {
  Engine& engine = Engine::Instance();
  const bool on = !engine.prefs.GetBool("music", true);
  engine.prefs.SetBool("music", on);
  AudioController& audio = engine.audio();
  audio.SetCategoryVolume("Music", on ? 0.5f : 0.0f);
  // Unlike the sound switch, this one also starts or stops the two tracks besides setting the
  // category's volume.
  if (on) {
    audio.Play("desertAmbient");
    audio.Play("gameMusic");
  } else {
    audio.Stop("desertAmbient");
    audio.Stop("gameMusic");
  }
  RefreshLabels();
  engine.prefs.Save();
}

// Called on each move of the handle, so the change is heard while dragging; Resume writes the
// value to the preferences.
void PauseMenuController::OnSoundSliderScrolled(float value) {
  Engine::Instance().audio().SetCategoryVolume("Sound", value);
}

void PauseMenuController::OnMusicSliderScrolled(float value) {
  Engine::Instance().audio().SetCategoryVolume("Music", value);
}

// Makes the pooled menu ready for its next board: no coroutine, no live buttons and no pointer to
// a board that may be gone. built_ stays true, because the widgets are kept.
void PauseMenuController::OnDespawned() {
  StopAllCoroutines();
  hiding_ = false;
  layers_.EnableButtons(false);
  GC = nullptr;
}

}  // namespace sh
