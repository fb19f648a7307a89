#pragma once
// The slide every end-of-board panel shares: in from above the screen to its centre, a shake,
// the menu particles and the darkening overlay; out again the same way.

#include "platform/engine/Node.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SpriteRenderer.h"

namespace sh {

// Screen height in board units: the portrait view's centre lies half of it below the top.
inline constexpr float kPanelScreenHeight = 1420.0f;
// Parked above the screen, where panels come from and go back to.
inline constexpr float kPanelParkedY = 2000.0f;
// The panels' centre, in their own units.
inline constexpr Vec3 kPanelCentre{640.0f, 0.0f, 0.0f};

// -(h + o) / 2, with the tall-screen offset o only from a height/width ratio of 1.9.
float PanelShownY(float screenHeight, float screenOffset, float screenRatio);
// The shown height on this screen (the front end reports its ratio).
float PanelShownY();
// The tall-screen offset, set once by the splash screen from its layout.
void SetScreenOffset(float offset);
float ScreenOffset();

struct PanelSlide {
  Node* panel = nullptr;
  SpriteRenderer* overlay = nullptr;  // may be null
  int particleOrder = 0;
  float z = -3.0f;
};

// Moves in (0.3 s, InQuad), then shakes (12, 0.2 s), places a pooled "MenuParticles" at the
// centre and fades the overlay to half (1 s, OutSine).
Routine CoShowPanel(PanelSlide slide);
// Overlay out (0.2 s), then back above the screen (0.5 s, OutSine); returned to the pool when
// it gets there.
void HidePanel(const PanelSlide& slide);
// Shakes the node about where it stands and puts it back.
Routine CoShakeNode(Node* node, float magnitude, float duration);

}  // namespace sh
