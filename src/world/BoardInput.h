#pragma once
// The one way a player's input reaches the game. The window, the tests, the gamepad, the action
// preview and the replay viewer all come through here, so that a test taps exactly what a click
// there would tap:
//
//   BoardInput input(*engine.sceneRoot, scene);
//   input.PressActionKey(2);   // the hook button, as key 2 presses it
//   input.TapCell(4, 6);       // a click on the middle of cell (4, 6)
//
// Taps go through the hit test: the topmost enabled collider under the point takes the tap. One
// with a handler of its own (a button, a menu item, a note of the lesson) runs it; any other (a
// cell, a unit, an enemy's tooltip) goes to the board. A cell covered by a panel or a note is not
// tapped, as on screen. Every tap, on something or on nothing, then reaches the lesson, which
// waits for taps to move on. A press of a button by a key or a gamepad is no tap: it runs the
// button's handler alone, and only while a finger could press it too (shown and enabled).
// With confirm taps on (the "confirmTaps" setting; by default for a finger's taps), a first tap
// on a target of the chosen action only shows its preview, and a second tap on that cell acts.

#include <functional>
#include <optional>

#include "platform/engine/Geometry.h"
#include "world/GameScene.h"

namespace sh {

class Node;

class BoardInput {
 public:
  // `root` is all the window draws (the engine's scene root). `board` tells the board in play; it
  // is asked afresh after a handler ran, since a button may replace the board. On the menus it
  // is an empty scene.
  BoardInput(Node& root, std::function<GameScene()> board);
  // A board that stays for the whole input (tests, tools).
  BoardInput(Node& root, const GameScene& board);

  // A tap at `at`, a point in board units (the camera maps the pointer there); `touch` when a
  // finger made it. True when the tap did something: a handler ran, the board started an action
  // or a preview waits for its confirming tap.
  bool Tap(Vec2 at, bool touch = false) const;
  // A tap on the middle of cell (x, y); false for a cell off the board.
  bool TapCell(int x, int y, bool touch = false) const;
  // A tap on the middle of `node`'s collider (its position when it has none).
  bool TapNode(const Node& node) const;

  // The pointer rests at `at` without a press (a mouse hovering): the action preview follows
  // the cell under it, if the board is not covered there.
  void Hover(Vec2 at) const;
  // The pointer over the middle of cell (x, y).
  void HoverCell(int x, int y) const;

  // A button pressed by a key or a gamepad. False when it is missing, hidden, disabled or has no
  // handler.
  static bool PressButton(Node* button);
  // Whether taps wait for a confirming second tap under the "confirmTaps" setting.
  static bool ConfirmsTaps(int setting, bool touch);
  // Keys 1-5 (and the gamepad's buttons that stand for them): shield (or dash while the dash
  // button stands in its place), hook, throw, dash (only while shown) and leap, each pressed as
  // PressButton does. A bar without that button calls its toggle instead.
  void PressActionKey(int key) const;

  // A screen standing over the board with keys of its own (the replay viewer): while set, the
  // action keys go to it first, and reach the board only when it did not take them.
  static std::function<bool(int key)> keyTaker;

 private:
  Node& root_;
  std::function<GameScene()> board_;
};

}  // namespace sh
