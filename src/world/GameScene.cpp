/*
 * Builds the node tree of the board scene, puts its controllers on one node and wires them to each
 * other through plain pointers. The GameScene it returns is a set of borrowed pointers: the nodes
 * belong to the engine's tree until DestroyGameScene detaches the root and hands it to the
 * scheduler for deletion. The board is started by the caller, after the wiring is done.
 */
#include "world/GameScene.h"

#include "board/BoardPrefabs.h"
#include "board/GameController.h"
#include "board/LayerManager.h"
#include "player/ActionBar.h"
#include "player/InteractionController.h"
#include "player/TutorialController.h"
#include "player/UIController.h"
#include "world/GameStateCreator.h"
#include "world/LevelController.h"
#include "world/LevelTransitionController.h"
#include "world/SpawnController.h"

namespace sh {

namespace {
// `name` serves as both node name and sprite name, so renaming a border piece also changes the
// picture it asks for.
SpriteRenderer* BorderSprite(Node* parent, const char* name, Vec3 at, Vec2 size) {
  Node* n = parent->CreateChild(name);
  n->localPosition = at;
  auto* s = n->AddComponent<SpriteRenderer>();
  s->spriteName = name;
  s->drawMode = SpriteRenderer::DrawMode::Tiled;
  s->size = size;
  s->sortingOrder = 1;
  return s;
}
}  // namespace

GameScene BuildGameScene(Engine& engine) {
  // "Tile" stands for the whole set of board prefabs: if it is registered, the set is not
  // registered again.
  if (!engine.pool.HasPrefab("Tile")) RegisterBoardPrefabs(engine.pool);

  GameScene scene;
  scene.root = engine.sceneRoot->CreateChild("GameScene");
  Node* controllers = scene.root->CreateChild("GameController");
  scene.gc = controllers->AddComponent<GameController>();
  scene.layers = controllers->AddComponent<LayerManager>();
  scene.level = controllers->AddComponent<LevelController>();
  scene.spawn = controllers->AddComponent<SpawnController>();
  scene.ui = controllers->AddComponent<UIController>();
  scene.interaction = controllers->AddComponent<InteractionController>();
  scene.tutorial = controllers->AddComponent<TutorialController>();
  scene.stateCreator = controllers->AddComponent<GameStateCreator>();
  scene.gc->levelTransitionController = controllers->AddComponent<LevelTransitionController>();

  GameController* gc = scene.gc;
  // The links run both ways: the game controller reaches its helpers through these fields, and the
  // helpers reach it through GC.
  gc->layerManager = scene.layers;
  gc->levelController = scene.level;
  gc->uiController = scene.ui;
  gc->interactionController = scene.interaction;
  gc->tutorialController = scene.tutorial;
  gc->gameStateCreator = scene.stateCreator;
  scene.level->GC = gc;
  scene.level->spawnController = scene.spawn;
  scene.level->levelParts = LevelController::LevelParts();
  scene.spawn->GC = gc;
  scene.ui->GC = gc;
  scene.interaction->GC = gc;
  scene.tutorial->GC = gc;
  scene.stateCreator->GC = gc;

  gc->gameAnchor = scene.root->CreateChild("gameAnchor");
  gc->tileAnchor = gc->gameAnchor->CreateChild("tileAnchor");
  gc->unitAnchor = gc->gameAnchor->CreateChild("unitAnchor");

  // The board spans x 0..1280 and y 0..-1280; the border frames it.
  Node* border = gc->tileAnchor->CreateChild("border");
  scene.level->fakeWall = BorderSprite(border, "fakeWall", {640, 200, 0}, {1536, 256});
  scene.level->fakeWallTop = BorderSprite(border, "fakeWallTop", {640, 72, 0}, {1536, 48});
  // Placed by their centres, the side walls touch the board without covering it: the left one
  // spans x -48 to 0, the right one 1280 to 1328.
  scene.level->fakeWallLeft = BorderSprite(border, "fakeWallLeft", {-24, -640, 0}, {48, 1376});
  scene.level->fakeWallRight = BorderSprite(border, "fakeWallRight", {1304, -640, 0}, {48, 1376});
  scene.level->fakeWallBottom = BorderSprite(border, "fakeWallBottom", {640, -1304, 0}, {1376, 48});
  Node* dust = gc->gameAnchor->CreateChild("dust");
  scene.level->dust = dust->AddComponent<ParticleEffect>();
  scene.level->dust->effectName = "dust";
  scene.level->dust->looping = true;
  BuildActionBar(scene);
  return scene;
}

void DestroyGameScene(Engine& engine, GameScene& scene) {
  if (!scene.root) return;
  // The board is torn down while its nodes are still attached. Clearing `scene` at the end makes a
  // second call return at once.
  if (scene.gc) scene.gc->TearDownBoard();
  if (auto owned = scene.root->Detach()) engine.scheduler.DeferDelete(std::move(owned));
  scene = GameScene{};
}

// Only the controller, bar and input are filled in. `root` stays null, so DestroyGameScene does
// nothing with this result.
GameScene BoardInPlay() {
  GameScene live;
  live.gc = GameController::Instance;
  if (live.gc) {
    live.ui = live.gc->uiController;
    live.interaction = live.gc->interactionController;
  }
  return live;
}

}  // namespace sh
