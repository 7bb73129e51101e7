#pragma once

#include <array>

#include "platform/colour.h"

namespace qw {

// The document's display options that its objects read while they paint, shared by all of
// its views. The document's settings extend it, so each field keeps its name there.
struct DisplaySettings {
  int showVelocity = 1;
  int showPressure = 0;
  float velocityScale = 1.0f;
  float forceScale = 1.0f;
  float accelerationScale = 1.0f;
  float pressureScale = 1.0f;
  int vectors3D = 1;
  int reverseVectorsDotted = 0;
  int showObjectLabels = 0;
  int showParamsAsText = 0;
  int showCentresOfMass = 0;
  int redrawOnlyWhatMoves = 0;
  int colourBondStress = 1;
  float bondStressScale = 0.05f;
  int colourBondDeformation = 1;
  // Whether the tide arrows of planets count the first and the second of their tide bodies.
  int planetSwitch1 = 1;
  int planetSwitch2 = 1;
  // Velocity 6, force 4, acceleration 7 and pressure 5 colour the vectors; 3 is the background.
  // The fill of bodies' shadows on a floor in camera views.
  COLORREF shadowColour = 0x00C8C8C8;
  std::array<COLORREF, 8> colours = {0xFFFFFF, 0x000000, 0x00FFFF, 0xFFFFFF,
                                     0x0000FF, 0x000000, 0xFF0000, Rgb(0, 100, 0)};
};

}  // namespace qw
