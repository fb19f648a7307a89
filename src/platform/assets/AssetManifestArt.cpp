// The art half of the manifest: sprite, clip, effect and pooled-object names.
#include "platform/assets/AssetManifest.h"

namespace sh::manifest {

const std::vector<std::string_view>& SpriteNames() {
  static const std::vector<std::string_view> names{
      // floors, with the variants the level builder draws by digit
      "tileFloor0", "tileFloor1", "tileFloor2", "tileFloor3", "tileFloor4", "tileFloor_Gold",
      "tileFloorWall0", "tileFloorWall1", "tileFloorWall2", "tileFloorWall3", "tileFloorWall4",
      "tileFloorWall_Gold", "tileFloorCrack", "tileFloorCrackWall", "tileFloorCrack_Gold",
      "tileFloorCrackWall_Gold",
      // walls, tops and ends; "Gold" in the middle marks a hook wall
      "tileWall", "tileWallGold", "tileWall_Gold", "tileWallGold_Gold", "tileWallTop",
      "tileWallTopGold", "tileWallTop_Gold", "tileWallTopGold_Gold", "tileWallTopEnd",
      "tileWallTopEndGold", "tileWallTopEnd_Gold", "tileWallTopEndGold_Gold",
      // lava, exits, trophies on the last exit
      "tileLava", "tileLavaTop", "lavaLight", "tileExit", "tileExitShadow", "tileExitOpen",
      "tileExitOpenShadow", "tileExitFleece", "tileExitApple", "tileExitShield",
      // cell dressing
      "rune", "spikeTop", "spikeBottom", "spikeLeft", "spikeRight",
      // border round the board
      "fakeWall", "fakeWallTop", "fakeWallLeft", "fakeWallRight", "fakeWallBottom", "fakeWall_Gold",
      "fakeWallTop_Gold", "fakeWallLeft_Gold", "fakeWallRight_Gold", "fakeWallBottom_Gold",
      // units by kind name, and the pieces on the board
      "player", "enemyMelee", "enemyArcher", "enemyRam", "enemyBomb", "enemyFlying", "enemyHook",
      "enemyBlocker", "enemyMimic", "enemyLeaper", "enemyWaller", "enemyObstructor", "shield",
      "shieldFlying", "bomb0", "bomb1", "barell", "projectile", "projectileUp", "hook", "hookEnemy",
      "rope", "playerDead",
      // cell highlights
      "selectionIconShield", "selectionIconHook", "selectionIconThrow", "selectionIconJump",
      "selectionIconLeapStun", "selectionIconDash", "selectionEnemyHook", "selectionEnemyPush",
      "selectionEnemyArrow", "dangerMark", "cellCursor",
      // action bar
      "heartFull", "heartEmpty", "skullEmpty", "skullNormal", "skullGold", "buttonGameUp",
      "buttonGameUp1", "buttonGameUp2", "buttonGameUp3", "buttonGamePressed", "buttonGamePressed1",
      "buttonGamePressed2", "buttonGamePressed3",
      // floaters, tutorial bubbles and arrow
      "bloodDrop", "chainBadge", "bubble", "bubbleShadow", "bubbleTail", "tutorialArrow",
      // panels, bars and menu buttons
      "panel", "panelDark", "panelHeader", "overlay", "chain", "progressBar", "progressBarBg",
      "button", "buttonPressed", "buttonRound", "buttonPause", "levelIconBg", "loadIcon",
      // icons
      "iconPause", "iconClose", "iconSettings", "iconSound", "iconSoundOff", "iconMusic",
      "iconMusicOff", "iconHelp", "iconBack", "iconDepth", "iconChain", "iconTrophy",
      "iconLanguage", "iconDaily", "iconOdyssey", "iconHero", "iconShield", "iconApple",
      "iconFleece",
      // particle shapes for the effects
      "particleDot", "particleStar", "particleStun", "particleDrop", "particleSmoke",
      "particleSpark"};
  return names;
}

const std::vector<std::string_view>& ClipNames() {
  static const std::vector<std::string_view> names{
      "player",   "meleeAnim",   "rangedAnim",     "pushAnim",   "bombAnim",   "flyingAnim",
      "hookAnim", "blockerAnim", "mimicAnimation", "leaperAnim", "wallerAnim", "obstructorAnim",
      "drown",    "lava"};
  return names;
}

const std::vector<std::string_view>& EffectNames() {
  static const std::vector<std::string_view> names{"leapParticle",
                                                   "moveParticleup",
                                                   "moveParticledown",
                                                   "moveParticleleft",
                                                   "moveParticleright",
                                                   "bloodParticle",
                                                   "stunParticle",
                                                   "stunParticleLoop",
                                                   "lavaParticle",
                                                   "bombParticle",
                                                   "bombBurnParticle",
                                                   "runeParticle",
                                                   "teleportParticle",
                                                   "chestParticle",
                                                   "ButtonParticles",
                                                   "MenuParticles",
                                                   "dust"};
  return names;
}

const std::vector<std::string_view>& PooledObjectNames() {
  // Clips and effects are pooled as well; they have their own lists above.
  static const std::vector<std::string_view> names{
      "Tile",       "Unit",          "Hook",  "Floater",    "bloodFloater", "ChainScoreFloater",
      "TextBubble", "TutorialArrow", "chest", "playerDead", "PauseMenu"};
  return names;
}

}  // namespace sh::manifest
