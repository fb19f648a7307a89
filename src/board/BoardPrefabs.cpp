/*
 * Fills a pool's prefab table with named factories, each building a fresh Node and its components
 * on demand. AddBoardPrefabs collects the tile, unit, floater, hero and enemy entries, then
 * generates the effect and clip entries from the two constant tables. RegisterBoardPrefabs runs it
 * on the first call only and gives every pool that same static table. A factory here must
 * therefore capture nothing that belongs to one engine or one pool.
 */
#include "board/BoardPrefabs.h"

#include <memory>
#include <string>

#include "board/Tile.h"
#include "board/Unit.h"
#include "platform/assets/AnimationClip.h"
#include "platform/engine/ObjectPool.h"
#include "platform/engine/SpriteRenderer.h"

namespace sh {

namespace {
struct EffectLook {
  const char* name;
  float lifetime;  // 0: stays until its owner returns it
  bool looping;
};

// How long each effect plays before it returns to the pool by itself.
constexpr EffectLook kEffects[] = {
    {"leapParticle", 1.0f, false},      {"moveParticleup", 0.6f, false},
    {"moveParticledown", 0.6f, false},  {"moveParticleleft", 0.6f, false},
    {"moveParticleright", 0.6f, false}, {"bloodParticle", 1.0f, false},
    {"stunParticle", 1.0f, false},      {"stunParticleLoop", 0.0f, true},
    {"lavaParticle", 0.0f, true},       {"bombParticle", 1.0f, false},
    {"bombBurnParticle", 0.0f, true},   {"runeParticle", 1.0f, false},
    {"teleportParticle", 1.0f, false},  {"ButtonParticles", 0.0f, false},
    {"MenuParticles", 0.0f, true},
};

// Each name serves three times: as the table key, as the node's name and as the clipName its
// AnimationClip gets.
constexpr const char* kClips[] = {"player",         "meleeAnim",  "rangedAnim", "pushAnim",
                                  "bombAnim",       "flyingAnim", "hookAnim",   "blockerAnim",
                                  "mimicAnimation", "leaperAnim", "wallerAnim", "obstructorAnim",
                                  "lava",           "drown"};
}  // namespace

void AddBoardPrefabs(ObjectPool::PrefabTable& table) {
  table.insert_or_assign("Tile", [] { return Tile::CreatePrefab(); });
  AddFloaterPrefabs(table);
  AddPlayerPrefabs(table);
  AddEnemyPrefabs(table);
  table.insert_or_assign("Unit", [] { return Unit::CreatePrefab(); });
  for (const EffectLook& e : kEffects) {
    // The factory outlives this loop, so it captures a copy of the row; the name in it points to a
    // string literal, which lives as long as the program.
    EffectLook look = e;
    table.insert_or_assign(look.name, [look] {
      auto n = std::make_unique<Node>(look.name);
      auto* fx = n->AddComponent<ParticleEffect>();
      fx->effectName = look.name;
      fx->lifetime = look.lifetime;
      fx->looping = look.looping;
      return n;
    });
  }
  for (const char* clipName : kClips) {
    std::string name = clipName;
    table.insert_or_assign(name, [name] {
      auto n = std::make_unique<Node>(name);
      n->AddComponent<AnimationClip>()->clipName = name;
      return n;
    });
  }
  // The glow sits on a child node, so it can be reached apart from the chest's sprite. Its
  // lifetime stays at the component's default, and the sprite gets no name here, unlike
  // playerDead's below.
  table.insert_or_assign("chest", [] {
    auto n = std::make_unique<Node>("chest");
    n->AddComponent<SpriteRenderer>();
    Node* glow = n->CreateChild("chestParticle");
    auto* fx = glow->AddComponent<ParticleEffect>();
    fx->effectName = "chestParticle";
    fx->looping = true;
    return n;
  });
  // Panels drawn by the menus; the board only places them.
  for (const char* panel : {"OdyseeMenu", "PauseMenu", "ResultMenu", "RetryMenu"}) {
    // These nodes start bare: SpawnPanel in ExitFlow.cpp adds the controller to a ResultMenu or
    // RetryMenu that has none.
    std::string name = panel;
    table.insert_or_assign(name, [name] { return std::make_unique<Node>(name); });
  }
  table.insert_or_assign("playerDead", [] {
    auto n = std::make_unique<Node>("playerDead");
    n->AddComponent<SpriteRenderer>()->spriteName = "playerDead";
    return n;
  });
}

void RegisterBoardPrefabs(ObjectPool& pool) {
  // Built once: the factories keep no state of their own, so every engine shares them.
  static const ObjectPool::PrefabTable table = [] {
    ObjectPool::PrefabTable built;
    AddBoardPrefabs(built);
    return built;
  }();
  // The static table lives until the program exits, so it outlasts the call even if the pool keeps
  // only a reference.
  pool.UseSharedPrefabs(table);
}

}  // namespace sh
