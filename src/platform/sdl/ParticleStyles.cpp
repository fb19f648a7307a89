/*
 * Holds the table of particle effects, built once on first use and then searched by name. Each
 * entry starts from the EmitterStyle defaults and sets what differs, so a field not named here
 * keeps its default. ParticleSystem reads the numbers when it emits and moves particles. No entry
 * sets `duration`, so emitters with a `rate` give off particles only while their effect is
 * looping, and those with a `burst` fire once at the start.
 */
#include "platform/sdl/ParticleStyles.h"

#include <algorithm>

namespace sh {

namespace {
using Look = EmitterStyle::Look;
using Shape = EmitterStyle::Shape;

// Alpha defaults to opaque, so the colours written with three numbers start at full strength.
Color Rgb(int r, int g, int b, int a = 255) { return Color::Bytes(r, g, b, a); }

// The ground puff a unit kicks up behind itself; `angle` points away from its move.
EmitterStyle MovePuff(float angle) {
  EmitterStyle e;
  e.burst = 7;
  e.lifeMin = 0.35f;
  e.lifeMax = 0.6f;
  e.speedMin = 60.0f;
  e.speedMax = 140.0f;
  e.angle = angle;
  // Half the spread lies on each side of the angle: 80 around 270 gives directions from 230 to 310
  // degrees.
  e.spread = 80.0f;
  // Applied per 1/60 s step, a drag of 3 keeps 1 - 3/60 = 0.95 of the speed each step.
  e.drag = 3.0f;
  e.sizeStart = 18.0f;
  e.sizeEnd = 34.0f;
  e.sizeJitter = 0.3f;
  e.color = Rgb(236, 214, 184, 200);
  // The same tint with zero alpha, so the puff thins out without changing hue.
  e.colorEnd = Rgb(236, 214, 184, 0);
  e.shape = Shape::Box;
  e.box = {60.0f, 10.0f};
  return e;
}

std::vector<ParticleStyle> BuildStyles() {
  std::vector<ParticleStyle> styles;

  // Landing dust: a ring of puffs rolling out along the ground.
  EmitterStyle leap;
  leap.burst = 18;
  leap.lifeMin = 0.45f;
  leap.lifeMax = 0.8f;
  leap.speedMin = 180.0f;
  leap.speedMax = 320.0f;
  leap.drag = 4.0f;
  leap.sizeStart = 26.0f;
  leap.sizeEnd = 48.0f;
  leap.sizeJitter = 0.3f;
  leap.color = Rgb(240, 222, 196, 220);
  leap.colorEnd = Rgb(226, 200, 168, 0);
  leap.shape = Shape::Circle;
  // For a circle `x` is the radius and `y` is not read when a particle is placed.
  leap.box = {30.0f, 0.0f};
  leap.offset = {0.0f, -20.0f};
  // The style's name is a view, which holds here because the names are string literals.
  styles.push_back({"leapParticle", {leap}});

  // The angle is opposite to the direction in the name: a move up sends its puff down, at 270
  // degrees.
  styles.push_back({"moveParticleup", {MovePuff(270.0f)}});
  styles.push_back({"moveParticledown", {MovePuff(90.0f)}});
  styles.push_back({"moveParticleleft", {MovePuff(0.0f)}});
  styles.push_back({"moveParticleright", {MovePuff(180.0f)}});

  EmitterStyle blood;
  blood.look = Look::Dot;
  blood.burst = 22;
  blood.lifeMin = 0.4f;
  blood.lifeMax = 0.8f;
  blood.speedMin = 200.0f;
  blood.speedMax = 460.0f;
  blood.angle = 90.0f;
  // Wider than a half circle: 220 around 90 runs from -20 to 200 degrees, so some drops start
  // slightly downwards.
  blood.spread = 220.0f;
  // Even the fastest drop sent straight up, at 460, turns after about 0.33 s, within the shortest
  // life of 0.4 s, so the spray is seen to fall.
  blood.gravity = -1400.0f;
  blood.sizeStart = 16.0f;
  blood.sizeEnd = 8.0f;
  blood.sizeJitter = 0.4f;
  blood.color = Rgb(196, 28, 36);
  blood.colorEnd = Rgb(120, 10, 20, 0);
  blood.fadeOut = 0.3f;
  blood.offset = {0.0f, 40.0f};
  styles.push_back({"bloodParticle", {blood}});

  EmitterStyle stun;
  stun.look = Look::Star;
  stun.burst = 10;
  stun.lifeMin = 0.4f;
  stun.lifeMax = 0.7f;
  stun.speedMin = 160.0f;
  stun.speedMax = 280.0f;
  // Speed falls by about 4% a step, so the stars burst out in all directions, by the default
  // spread, and then slow down.
  stun.drag = 2.5f;
  stun.sizeStart = 30.0f;
  stun.sizeEnd = 12.0f;
  stun.color = Rgb(255, 224, 92);
  stun.colorEnd = Rgb(255, 180, 40, 0);
  stun.offset = {0.0f, 60.0f};
  styles.push_back({"stunParticle", {stun}});

  // Stars circling above a stunned head.
  EmitterStyle stunLoop;
  stunLoop.look = Look::Star;
  // With lives around 1.05 s, 4 a second keeps about four stars in view.
  stunLoop.rate = 4.0f;
  stunLoop.lifeMin = 0.9f;
  stunLoop.lifeMax = 1.2f;
  stunLoop.speedMin = 40.0f;
  stunLoop.speedMax = 70.0f;
  stunLoop.angle = 0.0f;
  stunLoop.spread = 360.0f;
  stunLoop.sizeStart = 26.0f;
  stunLoop.sizeEnd = 14.0f;
  stunLoop.color = Rgb(255, 226, 96);
  stunLoop.colorEnd = Rgb(255, 200, 60, 0);
  stunLoop.fadeIn = 0.2f;
  stunLoop.shape = Shape::Box;
  // The box is centred on the offset, so stars are born 35 to either side and from 102 to 118
  // above the node.
  stunLoop.box = {70.0f, 16.0f};
  stunLoop.offset = {0.0f, 110.0f};
  styles.push_back({"stunParticleLoop", {stunLoop}});

  // Embers over a cracked floor or lava.
  EmitterStyle ember;
  ember.look = Look::Dot;
  ember.rate = 5.0f;
  ember.lifeMin = 0.8f;
  ember.lifeMax = 1.5f;
  ember.speedMin = 40.0f;
  ember.speedMax = 100.0f;
  ember.angle = 90.0f;
  ember.spread = 40.0f;
  ember.sizeStart = 10.0f;
  ember.sizeEnd = 3.0f;
  ember.sizeJitter = 0.3f;
  ember.color = Rgb(255, 170, 60);
  ember.colorEnd = Rgb(255, 80, 30, 0);
  ember.fadeIn = 0.15f;
  ember.shape = Shape::Box;
  ember.box = {100.0f, 60.0f};
  styles.push_back({"lavaParticle", {ember}});

  EmitterStyle blast;
  blast.burst = 26;
  blast.lifeMin = 0.3f;
  blast.lifeMax = 0.6f;
  blast.speedMin = 250.0f;
  blast.speedMax = 600.0f;
  blast.drag = 4.0f;
  blast.sizeStart = 60.0f;
  blast.sizeEnd = 20.0f;
  blast.sizeJitter = 0.3f;
  blast.color = Rgb(255, 196, 80);
  blast.colorEnd = Rgb(230, 70, 30, 0);
  blast.fadeOut = 0.6f;
  EmitterStyle smoke;
  smoke.burst = 12;
  smoke.lifeMin = 0.7f;
  smoke.lifeMax = 1.1f;
  smoke.speedMin = 60.0f;
  smoke.speedMax = 160.0f;
  // Positive gravity speeds the smoke upwards, while its growing size and falling alpha let it
  // dissolve.
  smoke.gravity = 120.0f;
  smoke.drag = 1.5f;
  smoke.sizeStart = 50.0f;
  smoke.sizeEnd = 90.0f;
  smoke.color = Rgb(90, 74, 66, 170);
  smoke.colorEnd = Rgb(70, 60, 56, 0);
  smoke.fadeIn = 0.2f;
  // Emitters run in list order, so the smoke particles of the burst come before the blast ones in
  // the particle list.
  styles.push_back({"bombParticle", {smoke, blast}});

  // The fuse: sparks spitting from the bomb's top.
  EmitterStyle fuse;
  fuse.look = Look::Spark;
  // At 24 a second and lives around 0.3 s, about seven sparks are alive at a time.
  fuse.rate = 24.0f;
  fuse.lifeMin = 0.2f;
  fuse.lifeMax = 0.4f;
  fuse.speedMin = 80.0f;
  fuse.speedMax = 180.0f;
  fuse.angle = 80.0f;
  fuse.spread = 90.0f;
  fuse.gravity = -300.0f;
  fuse.sizeStart = 9.0f;
  fuse.sizeEnd = 3.0f;
  fuse.color = Rgb(255, 236, 140);
  fuse.colorEnd = Rgb(255, 120, 30, 0);
  // No fade in: these sparks live as little as 0.2 s and show at full strength from birth.
  fuse.fadeIn = 0.0f;
  fuse.offset = {22.0f, 58.0f};
  styles.push_back({"bombBurnParticle", {fuse}});

  EmitterStyle rune;
  rune.look = Look::Star;
  rune.burst = 14;
  rune.lifeMin = 0.6f;
  rune.lifeMax = 1.0f;
  rune.speedMin = 50.0f;
  rune.speedMax = 150.0f;
  rune.angle = 90.0f;
  rune.spread = 160.0f;
  rune.drag = 1.5f;
  rune.sizeStart = 22.0f;
  rune.sizeEnd = 6.0f;
  rune.color = Rgb(140, 214, 255);
  rune.colorEnd = Rgb(90, 150, 255, 0);
  rune.shape = Shape::Circle;
  rune.box = {40.0f, 0.0f};
  styles.push_back({"runeParticle", {rune}});

  EmitterStyle teleport;
  teleport.burst = 24;
  teleport.lifeMin = 0.5f;
  teleport.lifeMax = 0.9f;
  teleport.speedMin = 40.0f;
  teleport.speedMax = 120.0f;
  teleport.angle = 90.0f;
  teleport.spread = 60.0f;
  teleport.sizeStart = 26.0f;
  teleport.sizeEnd = 8.0f;
  teleport.color = Rgb(196, 132, 255);
  teleport.colorEnd = Rgb(120, 70, 220, 0);
  teleport.shape = Shape::Box;
  teleport.box = {90.0f, 110.0f};
  teleport.offset = {0.0f, 40.0f};
  styles.push_back({"teleportParticle", {teleport}});

  EmitterStyle chest;
  chest.look = Look::Star;
  chest.rate = 6.0f;
  chest.lifeMin = 0.8f;
  chest.lifeMax = 1.4f;
  chest.speedMin = 15.0f;
  chest.speedMax = 45.0f;
  chest.angle = 90.0f;
  chest.spread = 50.0f;
  chest.sizeStart = 24.0f;
  chest.sizeEnd = 6.0f;
  chest.color = Rgb(255, 222, 110);
  chest.colorEnd = Rgb(255, 190, 60, 0);
  chest.fadeIn = 0.25f;
  chest.shape = Shape::Box;
  chest.box = {110.0f, 80.0f};
  chest.offset = {0.0f, 20.0f};
  styles.push_back({"chestParticle", {chest}});

  // A press of an action button: motes rising out of the button face.
  EmitterStyle button;
  button.burst = 12;
  button.lifeMin = 0.4f;
  button.lifeMax = 0.8f;
  button.speedMin = 40.0f;
  button.speedMax = 120.0f;
  button.angle = 90.0f;
  button.spread = 70.0f;
  button.drag = 1.0f;
  button.sizeStart = 18.0f;
  button.sizeEnd = 4.0f;
  // The start colour keeps its white default, so the tint comes from the effect's own start colour
  // alone.
  button.colorEnd = Color{1.0f, 1.0f, 1.0f, 0.0f};
  button.shape = Shape::Box;
  button.box = {260.0f, 150.0f};
  styles.push_back({"ButtonParticles", {button}});

  EmitterStyle menu;
  // Slow and long-lived: 6 a second at about 4 s each keeps some 24 motes spread over the large
  // box.
  menu.rate = 6.0f;
  menu.lifeMin = 3.0f;
  menu.lifeMax = 5.0f;
  menu.speedMin = 15.0f;
  menu.speedMax = 40.0f;
  menu.angle = 90.0f;
  menu.spread = 40.0f;
  menu.sizeStart = 14.0f;
  menu.sizeEnd = 6.0f;
  menu.sizeJitter = 0.4f;
  menu.color = Rgb(255, 230, 180, 200);
  menu.colorEnd = Rgb(255, 230, 180, 0);
  menu.fadeIn = 0.3f;
  menu.fadeOut = 0.4f;
  menu.shape = Shape::Box;
  menu.box = {1280.0f, 1800.0f};
  styles.push_back({"MenuParticles", {menu}});

  // Motes drifting over the whole board (the node sits at the board's top-left corner).
  EmitterStyle dust;
  dust.rate = 9.0f;
  dust.lifeMin = 4.0f;
  dust.lifeMax = 7.0f;
  dust.speedMin = 8.0f;
  dust.speedMax = 24.0f;
  dust.angle = 70.0f;
  dust.spread = 120.0f;
  dust.sizeStart = 10.0f;
  dust.sizeEnd = 16.0f;
  dust.sizeJitter = 0.5f;
  dust.color = Color{1.0f, 1.0f, 1.0f, 0.55f};
  dust.colorEnd = Color{1.0f, 1.0f, 1.0f, 0.0f};
  dust.fadeIn = 0.3f;
  dust.fadeOut = 0.4f;
  dust.shape = Shape::Box;
  dust.box = {1280.0f, 1280.0f};
  // Moves the centred box so that it spans 0 to 1280 to the right of the node and 0 to 1280 below
  // it.
  dust.offset = {640.0f, -640.0f};
  styles.push_back({"dust", {dust}});

  return styles;
}
}  // namespace

// Upper bound on a particle's age across all emitters; Reset uses it to decide how far back a late
// start must reach. For bombParticle it is the smoke's 1.1 s, and with no emitters it is 0.
float ParticleStyle::LongestLife() const {
  float longest = 0.0f;
  for (const EmitterStyle& e : emitters) longest = std::max(longest, e.lifeMax);
  return longest;
}

float ParticleStyle::LongestEmission() const {
  float longest = 0.0f;
  for (const EmitterStyle& e : emitters) longest = std::max(longest, e.duration);
  return longest;
}

const std::vector<ParticleStyle>& ParticleStyles() {
  // The vector is not changed after this, so pointers to its entries stay valid; ParticleSystem
  // keeps such pointers between frames.
  static const std::vector<ParticleStyle> styles = BuildStyles();
  return styles;
}

const ParticleStyle* FindParticleStyle(std::string_view effectName) {
  // A linear search with exact, case-sensitive comparison.
  for (const ParticleStyle& style : ParticleStyles())
    if (style.name == effectName) return &style;
  return nullptr;
}

}  // namespace sh
