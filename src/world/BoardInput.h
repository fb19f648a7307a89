#pragma once
// What a finger does on the board, the same from the window and from tests: a
// press on a button runs its own handler, a tap on anything else goes to the
// board's input, and every tap, on something or on nothing, then reaches the lesson.

#include "world/GameScene.h"

namespace sh {

class Node;

// A press on an action-bar button. False when the button is hidden or not a button.
bool PressButton(GameScene& scene, Node* button);
// A tap on a cell, a unit, a bubble or any object with a collider but no handler of its own.
void TapObject(GameScene& scene, Node* tapped);
// A tap that hit nothing.
void TapNothing(GameScene& scene);
// The part every tap shares: the lesson hears it.
void AfterAnyTap(GameScene& scene);

}  // namespace sh
