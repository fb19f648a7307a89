#pragma once
// One cell of the board: its type, hazards and highlight state, and the sprites
// that show them. A pooled scene object ("Tile"); the component sits on its root.

#include <cstdint>
#include <string>

#include "platform/assets/AnimationClip.h"
#include "platform/engine/Geometry.h"
#include "platform/engine/Node.h"
#include "platform/engine/SpriteRenderer.h"

namespace sh {

class Tweener;

class Unit;

class Tile final : public Component {
 public:
  // Stored in saved boards by value: never renumber.
  enum class Type : int32_t { floor = 0, wall = 1, lava = 2, exit = 3 };
  enum class SelectionType : int32_t {
    empty = 0,
    shield = 1,
    hook = 2,
    push = 3,
    arrow = 4,
    leap = 5,
    leapStun = 6
  };
  enum class RuneDir : int32_t { up = 0, down = 1, left = 2, right = 3 };

  // Local offsets of the child sprites at rest.
  static constexpr Vec3 kSelectionRest{0.0f, 4.0f, 0.0f};
  static constexpr Vec3 kSelectionOnLava{0.0f, 39.0f, 0.0f};
  static constexpr float kLavaDrop = 35.0f;

  SpriteRenderer* sprite = nullptr;
  Unit* unit = nullptr;
  SpriteRenderer* runeSprite = nullptr;
  SpriteRenderer* selectionSprite = nullptr;
  SpriteRenderer* previewSprite = nullptr;
  SpriteRenderer* dangerMarkSprite = nullptr;
  SpriteRenderer* spikeSpriteTop = nullptr;
  SpriteRenderer* spikeSpriteBottom = nullptr;
  SpriteRenderer* spikeSpriteLeft = nullptr;
  SpriteRenderer* spikeSpriteRight = nullptr;
  Node* lavaLight = nullptr;
  TapCollider* boxCollider = nullptr;
  AnimationClip* swf = nullptr;  // the pooled "lava" clip while the cell is lava
  Node* lavaParticle = nullptr;  // ember effect of a cracked floor, or the lava's embers

  int32_t x = 0;
  int32_t y = 0;
  int32_t ID = 0;
  Type type = Type::floor;
  bool isSpikeWall = false;
  bool isHookWall = false;
  bool hasRune = false;
  bool isExit = false;
  bool isExitLocked = false;
  bool isHighlighted = false;
  bool isCracked = false;
  bool isAffectedByEnemy = false;
  SelectionType currentSelectionType = SelectionType::empty;
  RuneDir runeDir = RuneDir::up;
  // The colour the floor sprite returns to when a danger tint clears (checker, lava).
  Color restColor = Color::White();

  // Builds the pooled "Tile" object with its child sprites.
  static std::unique_ptr<Node> CreatePrefab();

  void MoveTileToLayer(int layer);
  static Color32 HexToColor(std::string hex);
  void ToggleTileDanger(bool isActive);
  // The same for a whole board's pass: the mark setting and the tweener read once by the caller.
  void ToggleTileDanger(bool isActive, bool marks, Tweener& tweens);
  void ToggleSelectionSprite(bool active, bool isEnemey, SelectionType enemySelectionType);
  void Crack();
  // Turns this cell into lava: sprite, drop, selection offset, lava clip (no sound or effect).
  void MakeLava(bool withEmbers);
  static float RuneRotation(RuneDir dir);

  void OnDespawned() override;

  // Sprite names take the "_Gold" suffix on the last depth.
  static std::string Gilded(std::string name, bool lastDepth);
};

}  // namespace sh
