#include <gtest/gtest.h>

#include <string>

#include "platform/engine/HitTest.h"
#include "platform/engine/ScrollArea.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/sdl/Camera.h"
#include "platform/sdl/SdlInput.h"
#include "platform/text/TextField.h"

namespace sh {
namespace {

// A cell-sized target at (x, y) drawn at `order`; `button` gives it its own handler.
struct Target {
  Node* node;
  TapCollider* collider;
  int pressed = 0;
};

// The sprite sits on a child node while the collider is on the parent. The sprite's sorting order
// decides which of several overlapping targets is on top.
Target MakeTarget(Node& root, const char* name, Vec3 at, int order) {
  Node* n = root.CreateChild(name);
  n->localPosition = at;
  auto* art = n->CreateChild("sprite")->AddComponent<SpriteRenderer>();
  art->spriteName = name;
  art->sortingOrder = order;
  auto* collider = n->AddComponent<TapCollider>();
  collider->enabled = true;
  return Target{n, collider};
}

class SdlInputTest : public testing::Test {
 protected:
  SdlInputTest() {
    camera.Fit(720, 1280);
    // What the game's input will find under each tap.
    callbacks.onTap = [this](Vec2 at, bool) {
      Node* hit = FindTapTarget(root, at).node;
      if (hit) taps.push_back(hit);
      return hit != nullptr;
    };
  }
  Vec2 PixelOf(Vec3 world) const { return camera.WorldToScreen(world.x, world.y); }

  Node root{"root"};
  Camera camera;
  InputCallbacks callbacks;
  std::vector<Node*> taps;
};

TEST_F(SdlInputTest, TheTopmostEnabledColliderTakesTheTap) {
  Target low = MakeTarget(root, "floor", {64, -20, 0}, 10);
  Target high = MakeTarget(root, "raised", {64, -20, 0}, 15);
  Target off = MakeTarget(root, "disabled", {64, -20, 0}, 30);
  // Its order of 30 would beat 15 and 10, so this shows that a disabled collider is passed over
  // and does not block the ones beneath.
  off.collider->enabled = false;
  EXPECT_EQ(FindTapTarget(root, {64, -20}).node, high.node);
  high.node->SetActive(false);
  EXPECT_EQ(FindTapTarget(root, {64, -20}).node, low.node);
  // Outside every box.
  EXPECT_EQ(FindTapTarget(root, {64, -300}).node, nullptr);
}

TEST_F(SdlInputTest, ATapReachesTheGameAtItsReleasePoint) {
  Target cell = MakeTarget(root, "cell", {192, -20, 0}, 10);
  Target button = MakeTarget(root, "button", {640, -1580, 0}, 2);
  SdlInput input(root, camera, callbacks);
  Vec2 b = PixelOf({640, -1580, 0});
  input.Press(-2, b.x, b.y);
  input.Release(-2, b.x, b.y);
  Vec2 c = PixelOf({192, -20, 0});
  input.Press(-2, c.x, c.y);
  input.Release(-2, c.x + 3, c.y + 3);  // a small wobble is still a tap
  EXPECT_EQ(taps, (std::vector<Node*>{button.node, cell.node}));
  EXPECT_EQ(input.TapCount(), 2u);
}

TEST_F(SdlInputTest, NoLostOrDoubleTaps) {
  Target cell = MakeTarget(root, "cell", {64, -20, 0}, 10);
  SdlInput input(root, camera, callbacks);
  Vec2 p = PixelOf({64, -20, 0});
  // A drag is no tap; a second finger during a tap is ignored; releases without a press do nothing.
  input.Press(-2, p.x, p.y);
  input.Release(-2, p.x + 200, p.y);
  input.Release(-2, p.x, p.y);
  input.Press(7, p.x, p.y);
  input.Press(8, p.x, p.y);
  input.Release(8, p.x, p.y);
  EXPECT_TRUE(input.PointerDown());
  input.Release(7, p.x, p.y);
  EXPECT_FALSE(input.PointerDown());
  EXPECT_EQ(taps.size(), 1u);

  // A touch comes as a finger event and as a synthetic mouse click: it counts once.
  SDL_Event e{};
  for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
    e = SDL_Event{};
    e.type = type;
    e.tfinger.fingerId = 3;
    e.tfinger.x = p.x / 720.0f;
    e.tfinger.y = p.y / 1280.0f;
    input.Handle(e);
  }
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    e = SDL_Event{};
    e.type = type;
    e.button.which = SDL_TOUCH_MOUSEID;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(p.x);
    e.button.y = static_cast<int>(p.y);
    input.Handle(e);
  }
  EXPECT_EQ(taps.size(), 2u);
  EXPECT_EQ(taps.back(), cell.node);
}

TEST_F(SdlInputTest, KeysChooseActionsAndTheBackKeyActsOnRelease) {
  std::vector<int> keys;
  int backs = 0;
  callbacks.onActionKey = [&](int k) { keys.push_back(k); };
  callbacks.onBack = [&] { ++backs; };
  SdlInput input(root, camera, callbacks);
  auto key = [&](Uint32 type, SDL_Keycode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    e.key.repeat = repeat;
    input.Handle(e);
  };
  key(SDL_KEYDOWN, SDLK_1);
  key(SDL_KEYDOWN, SDLK_5);
  key(SDL_KEYDOWN, SDLK_5, 1);  // held: not a second press
  // Outside the action keys, so it must not appear in the list below.
  key(SDL_KEYDOWN, SDLK_6);
  key(SDL_KEYDOWN, SDLK_ESCAPE);
  EXPECT_EQ(backs, 0);
  key(SDL_KEYUP, SDLK_ESCAPE);
  EXPECT_EQ(keys, (std::vector<int>{1, 5}));
  EXPECT_EQ(backs, 1);
}

// A mouse resting over the board reaches the game as a hover at its point in board units (the
// action preview follows it); a held button's motion is a drag, and H asks for a hint.
TEST_F(SdlInputTest, AMouseMovingWithNoButtonHoversAndHAsksForAHint) {
  std::vector<Vec2> hovers;
  int hints = 0;
  callbacks.onHover = [&](Vec2 at) { hovers.push_back(at); };
  callbacks.onHint = [&] { ++hints; };
  SdlInput input(root, camera, callbacks);
  const Vec2 cell = PixelOf({192, -20, 0});
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = static_cast<Sint32>(cell.x);
  move.motion.y = static_cast<Sint32>(cell.y);
  input.Handle(move);
  ASSERT_EQ(hovers.size(), 1u);
  EXPECT_NEAR(hovers[0].x, 192.0f, 2.0f);
  EXPECT_NEAR(hovers[0].y, -20.0f, 2.0f);
  move.motion.state = SDL_BUTTON_LMASK;
  input.Handle(move);
  EXPECT_EQ(hovers.size(), 1u) << "a drag is no hover";
  SDL_Event h{};
  h.type = SDL_KEYDOWN;
  h.key.keysym.sym = SDLK_h;
  input.Handle(h);
  EXPECT_EQ(hints, 1);
}

// Key presses as SDL sends them while a text field has the keyboard.
SDL_Event Key(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.keysym.mod = mod;
  return e;
}

SDL_Event Typed(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // The event holds a fixed-size array, so longer text is cut and stays terminated.
  SDL_strlcpy(e.text.text, text, sizeof e.text.text);
  return e;
}

TEST_F(SdlInputTest, AFocusedTextFieldTakesTypingAndEditingKeysButNotTheBackKey) {
  std::vector<int> actions;
  int backs = 0;
  callbacks.onActionKey = [&](int k) { actions.push_back(k); };
  callbacks.onBack = [&] { ++backs; };
  SdlInput input(root, camera, callbacks);
  auto* field = root.CreateChild("field")->AddComponent<TextField>();
  int submitted = 0;
  field->onSubmit = [&] { ++submitted; };

  input.Handle(Key(SDLK_1));
  EXPECT_EQ(actions, std::vector<int>{1}) << "without focus, 1 chooses the first action";
  field->Focus();
  // "Jo1" is typed, Left puts the caret before the 1, Backspace removes the o, and " D" goes in
  // there: "J D1". End and "!" make "J D1!", and Return submits. The first key press adds no text,
  // since characters arrive as text events.
  for (const SDL_Event& e : {Key(SDLK_1), Typed("Jo1"), Key(SDLK_LEFT), Key(SDLK_BACKSPACE),
                             Typed(" D"), Key(SDLK_END), Typed("!"), Key(SDLK_RETURN)})
    input.Handle(e);
  EXPECT_EQ(field->Text(), "J D1!");
  EXPECT_EQ(actions.size(), 1u) << "digits typed into the field choose no action";
  EXPECT_EQ(submitted, 1);
  SDL_Event escape{};
  escape.type = SDL_KEYUP;
  escape.key.keysym.sym = SDLK_ESCAPE;
  input.Handle(escape);
  EXPECT_EQ(backs, 1) << "the back key still works";
  field->Blur();
}

TEST_F(SdlInputTest, WheelDragAndArrowKeysScrollTheTopmostScrollArea) {
  SdlInput input(root, camera, callbacks);
  Node* area = root.CreateChild("scrollUI");
  Node* content = area->CreateChild("content");
  // Half scale makes content units differ from world units, which the drag below depends on.
  content->localScale = Vec2{0.5f, 0.5f};
  for (int i = 0; i < 20; ++i)
    content->CreateChild("row" + std::to_string(i))->localPosition.y = -100.0f - 180.0f * i;
  auto* scroll = area->AddComponent<ScrollArea>();
  scroll->SetContent(content, 900.0f);
  // 20 rows of 180 plus 20 make 3620, far more than the window of 900, so there is room to scroll.
  scroll->SetContentLength(180.0f * 20 + 20.0f);
  EXPECT_TRUE(content->Children()[0]->active());
  // Row 5 stands at -100 - 180 x 5 = -1000, beyond the 900 that show.
  EXPECT_FALSE(content->Children()[5]->active()) << "below the window";

  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = -2;  // two notches towards the player: down the list
  input.Handle(wheel);
  // Each notch moves 180, the height of one row; the arrow key below goes back by the same step.
  EXPECT_FLOAT_EQ(scroll->Offset(), 360.0f);
  input.Handle(Key(SDLK_UP));
  EXPECT_FLOAT_EQ(scroll->Offset(), 180.0f);

  // A drag upwards moves the rows with the pointer (content at half scale), and is no tap.
  const int pixels = 100;
  input.Press(-2, 300, 800);
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.state = SDL_BUTTON_LMASK;
  move.motion.y = 800 - pixels;
  input.Handle(move);
  // Pixels divided by the camera scale give world units, and dividing by 0.5 turns those into
  // content units. 100 pixels thus scroll 200 / scale.
  EXPECT_FLOAT_EQ(scroll->Offset(), 180.0f + pixels / camera.Scale() / 0.5f);
  input.Release(-2, 300, 800 - pixels);
  EXPECT_EQ(input.TapCount(), 0u);

  scroll->ScrollBy(-1e6f);
  EXPECT_FLOAT_EQ(scroll->Offset(), 0.0f) << "not above the first row";
}

}  // namespace
}  // namespace sh
