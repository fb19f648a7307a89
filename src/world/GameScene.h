#pragma once
// Builds the board scene: layers, controllers, border and the pooled objects.

#include "platform/engine/Engine.h"

namespace sh {

class GameController;
class LevelController;
class SpawnController;
class LayerManager;
class UIController;
class InteractionController;
class TutorialController;
class GameStateCreator;

struct GameScene {
  Node* root = nullptr;
  GameController* gc = nullptr;
  LevelController* level = nullptr;
  SpawnController* spawn = nullptr;
  LayerManager* layers = nullptr;
  UIController* ui = nullptr;
  InteractionController* interaction = nullptr;
  TutorialController* tutorial = nullptr;
  GameStateCreator* stateCreator = nullptr;
};

// Creates "GameScene" under the engine's scene root. The board is not started.
GameScene BuildGameScene(Engine& engine);
// The board in play, whichever scene built it (the menus build and replace boards): its
// controller, bar and input. Empty when no board is in play.
GameScene BoardInPlay();
// Removes the scene (its routines end; objects are freed at the next safe point).
void DestroyGameScene(Engine& engine, GameScene& scene);

}  // namespace sh
