/*
 * Turns SDL events into taps, drags, scrolling, text edits and game callbacks. Handle offers an
 * event to the gamepad first, then to the focused text field, and last to the switch on its type,
 * so whatever an earlier stage takes goes no further. Press, Move, Drag and Release share
 * pointer_, which lets one finger or the mouse act at a time; drag_ decides whether its motion
 * goes to a collider or to the topmost scroll area. Positions are in render pixels until the
 * camera converts them to board units.
 */
#include "platform/sdl/SdlInput.h"

#include <cmath>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/HitTest.h"
#include "platform/engine/Log.h"
#include "platform/engine/ScrollArea.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/text/TextField.h"

namespace sh {

// root and camera are kept by reference and must outlive this object.
SdlInput::SdlInput(Node& root, const Camera& camera, InputCallbacks callbacks)
    : root_(root), camera_(camera), callbacks_(std::move(callbacks)) {}

void SdlInput::SetPixelRatio(float x, float y) {
  ratioX_ = x > 0.0f ? x : 1.0f;
  ratioY_ = y > 0.0f ? y : 1.0f;
}

void SdlInput::Press(int64_t id, float x, float y) {
  // A second finger while one is down is not a new tap.
  if (pointer_ != kNoPointer) return;
  pointer_ = id;
  if (Engine::HasInstance()) Engine::Instance().pointerDown = true;
  pressX_ = x;
  pressY_ = y;
  lastY_ = y;
  Vec2 world = camera_.ScreenToWorld(x, y);
  TapHit hit = FindTapTarget(root_, world);
  if (hit.collider && hit.collider->onDrag) {
    drag_ = hit.collider;
    // Calls a copy, since a handler that destroys its collider or replaces onDrag would otherwise
    // destroy the function while it runs.
    std::function<void(TapCollider::DragPhase, Vec2)> handler = drag_->onDrag;
    handler(TapCollider::DragPhase::began, world);
  }
}

void SdlInput::Move(int64_t id, float x, float y) {
  if (pointer_ != id || !drag_) return;
  // The collider may have gone since the last event, so IsAlive has to come before drag_ is
  // dereferenced.
  if (!TapCollider::IsAlive(drag_) || !drag_->onDrag) {
    drag_ = nullptr;
    return;
  }
  std::function<void(TapCollider::DragPhase, Vec2)> handler = drag_->onDrag;
  handler(TapCollider::DragPhase::moved, camera_.ScreenToWorld(x, y));
}

bool SdlInput::Wheel(float x, float y, float notches) {
  TapHit hit = FindTapTarget(root_, camera_.ScreenToWorld(x, y));
  if (!hit.collider || !hit.collider->onWheel) return false;
  std::function<void(float)> handler = hit.collider->onWheel;
  handler(notches);
  return true;
}

// Dividing pixels by the scale gives board units: at scale 0.5, a move from y 500 to 440 scrolls
// (500 - 440) / 0.5 = 120 units down the list.
void SdlInput::Drag(int64_t id, float y) {
  if (pointer_ != id) return;
  ScrollArea* area = ScrollArea::Topmost();
  const float scale = camera_.Scale();
  // A finger moving up pulls the rows up with it: further down the list.
  if (area && scale > 0.0f) area->DragBy((lastY_ - y) / scale);
  // Kept up to date even with no scroll area, so that one appearing mid-gesture does not jump by
  // the distance already moved.
  lastY_ = y;
}

void SdlInput::Release(int64_t id, float x, float y) {
  if (pointer_ != id) return;
  // Freed before a handler runs, so code called from here already sees the pointer as up.
  pointer_ = kNoPointer;
  if (Engine::HasInstance()) Engine::Instance().pointerDown = false;
  if (drag_) {
    // A drag ends where the pointer comes up and is never a tap.
    TapCollider* dragged = std::exchange(drag_, nullptr);
    if (TapCollider::IsAlive(dragged) && dragged->onDrag) {
      std::function<void(TapCollider::DragPhase, Vec2)> handler = dragged->onDrag;
      handler(TapCollider::DragPhase::ended, camera_.ScreenToWorld(x, y));
    }
    return;
  }
  // A drag is not a tap: the finger must come up near where it went down.
  float slop = std::max(12.0f, 0.03f * static_cast<float>(camera_.WindowWidth()));
  // The allowance is 3% of the window width with a floor of 12 pixels: 38.4 at 1280 wide, 12 at
  // 400 or less.
  if (std::hypot(x - pressX_, y - pressY_) > slop) return;
  Tap(x, y, id != kMouse);
}

bool SdlInput::Tap(float x, float y, bool touch) {
  const Vec2 world = camera_.ScreenToWorld(x, y);
  Log::Debug("Tap at ({0},{1})", world.x, world.y);
  if (!callbacks_.onTap || !callbacks_.onTap(world, touch)) return false;
  ++taps_;
  return true;
}

void SdlInput::SyncTextInput() {
  const bool wanted = TextField::Focused() != nullptr;
  if (wanted != (SDL_IsTextInputActive() == SDL_TRUE)) {
    if (wanted)
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
  }
}

// True keeps the event from the game. Key releases return false even with a field focused, so
// Escape still reaches onBack when it comes up.
bool SdlInput::EditText(const SDL_Event& event) {
  TextField* field = TextField::Focused();
  if (!field) return false;
  if (event.type == SDL_TEXTINPUT) {
    field->Insert(event.text.text);
    return true;
  }
  if (event.type != SDL_KEYDOWN) return false;
  const SDL_Keycode key = event.key.keysym.sym;
  const bool ctrl = (event.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
  switch (key) {
    case SDLK_BACKSPACE:
      field->Backspace();
      return true;
    case SDLK_DELETE:
      field->Delete();
      return true;
    case SDLK_LEFT:
      field->MoveCaret(-1);
      return true;
    case SDLK_RIGHT:
      field->MoveCaret(1);
      return true;
    case SDLK_HOME:
      field->Home();
      return true;
    case SDLK_END:
      field->End();
      return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      // Holding Enter submits once; its repeats are still consumed.
      if (!event.key.repeat) field->Submit();
      return true;
    case SDLK_v:
      if (!ctrl) return true;  // typed text arrives as SDL_TEXTINPUT
      if (char* clip = SDL_GetClipboardText()) {
        field->Insert(clip);
        SDL_free(clip);
      }
      return true;
    case SDLK_ESCAPE:
    case SDLK_F11:
      return false;
    default:
      // Printable keys come again as text; they must not also choose actions.
      return true;
  }
}

// Calls onNavigate without testing it, and an empty std::function throws when called, so the
// caller checks first, as Handle does.
void SdlInput::Navigate(SDL_Keycode key) {
  switch (key) {
    case SDLK_UP:
      callbacks_.onNavigate(NavKey::up);
      break;
    case SDLK_DOWN:
      callbacks_.onNavigate(NavKey::down);
      break;
    case SDLK_LEFT:
      callbacks_.onNavigate(NavKey::left);
      break;
    case SDLK_RIGHT:
      callbacks_.onNavigate(NavKey::right);
      break;
    case SDLK_PAGEUP:
      callbacks_.onNavigate(NavKey::pageUp);
      break;
    case SDLK_PAGEDOWN:
      callbacks_.onNavigate(NavKey::pageDown);
      break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      callbacks_.onNavigate(NavKey::enter);
      break;
    default:
      break;
  }
}

void SdlInput::Handle(const SDL_Event& event) {
  if (gamepad_.Handle(event)) return;
  if (EditText(event)) return;
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Touches arrive as finger events; their mouse copies would tap twice.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      float x = static_cast<float>(event.button.x) * ratioX_;
      float y = static_cast<float>(event.button.y) * ratioY_;
      // Remembered because the wheel case takes its position from here, not from its own event.
      mouseX_ = x;
      mouseY_ = y;
      if (event.type == SDL_MOUSEBUTTONDOWN)
        Press(kMouse, x, y);
      else
        Release(kMouse, x, y);
      break;
    }
    case SDL_MOUSEMOTION: {
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      mouseX_ = static_cast<float>(event.motion.x) * ratioX_;
      mouseY_ = static_cast<float>(event.motion.y) * ratioY_;
      if (drag_)
        Move(kMouse, mouseX_, mouseY_);
      else if (event.motion.state & SDL_BUTTON_LMASK)
        Drag(kMouse, mouseY_);
      else if (callbacks_.onHover)
        callbacks_.onHover(camera_.ScreenToWorld(mouseX_, mouseY_));
      break;
    }
    case SDL_FINGERMOTION: {
      // Clearing the top two bits makes the id non-negative, so a finger cannot pass for
      // kNoPointer (-1) or kMouse (-2). Finger down and up need the same mask, or the ids of one
      // touch would not match.
      auto id = static_cast<int64_t>(event.tfinger.fingerId & 0x3FFFFFFFFFFFFFFF);
      // SDL reports finger positions as fractions of the window, so 0.25 at 1280 wide is 320; the
      // mouse's pixel ratio plays no part.
      float x = event.tfinger.x * static_cast<float>(camera_.WindowWidth());
      float y = event.tfinger.y * static_cast<float>(camera_.WindowHeight());
      if (drag_)
        Move(id, x, y);
      else
        Drag(id, y);
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
      float notches = static_cast<float>(event.wheel.y);
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      if (Wheel(mouseX_, mouseY_, notches)) break;
      // A wheel turned away from the user is positive and must move up the list, hence the minus:
      // one notch gives -180.
      if (ScrollArea* area = ScrollArea::Topmost()) area->ScrollBy(-notches * kWheelStep);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP: {
      float x = event.tfinger.x * static_cast<float>(camera_.WindowWidth());
      float y = event.tfinger.y * static_cast<float>(camera_.WindowHeight());
      auto id = static_cast<int64_t>(event.tfinger.fingerId & 0x3FFFFFFFFFFFFFFF);
      if (event.type == SDL_FINGERDOWN)
        Press(id, x, y);
      else
        Release(id, x, y);
      break;
    }
    case SDL_KEYDOWN: {
      if (event.key.repeat) break;
      SDL_Keycode key = event.key.keysym.sym;
      // The digit codes are consecutive, so SDLK_3 - SDLK_1 + 1 gives action 3. Further down the
      // chain, Up and Down scroll while a scroll area is up and then do not reach onNavigate; the
      // other navigation keys still do.
      if (key >= SDLK_1 && key <= SDLK_5 && callbacks_.onActionKey)
        callbacks_.onActionKey(static_cast<int>(key - SDLK_1) + 1);
      else if (key >= SDLK_KP_1 && key <= SDLK_KP_5 && callbacks_.onActionKey)
        callbacks_.onActionKey(static_cast<int>(key - SDLK_KP_1) + 1);
      else if (key == SDLK_F11 && callbacks_.onToggleFullscreen)
        callbacks_.onToggleFullscreen();
      else if (key == SDLK_h && callbacks_.onHint)
        callbacks_.onHint();
      else if ((key == SDLK_DOWN || key == SDLK_UP) && ScrollArea::Topmost())
        ScrollArea::Topmost()->ScrollBy(key == SDLK_DOWN ? kWheelStep : -kWheelStep);
      else if (callbacks_.onNavigate)
        Navigate(key);
      break;
    }
    case SDL_KEYUP: {
      SDL_Keycode key = event.key.keysym.sym;
      // The back key acts on release.
      if ((key == SDLK_ESCAPE || key == SDLK_AC_BACK) && callbacks_.onBack) callbacks_.onBack();
      break;
    }
    case SDL_QUIT:
      if (callbacks_.onQuit) callbacks_.onQuit();
      break;
    default:
      break;
  }
}

}  // namespace sh
