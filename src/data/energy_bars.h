#pragma once

#include "data/display_painter.h"

namespace qw {

class CKEPEDisplay;

// The heights of the three bars of an energy display, as fractions of the bar area.
struct EnergyFractions {
  float kinetic = 0.0f;
  float potential = 0.0f;
  float total = 0.0f;
};

// The energies the display holds, placed between its minimum and maximum. An empty range
// gives 0.
EnergyFractions EnergyFractionsOf(const CKEPEDisplay& display);
// The height in pixels of a bar: the fraction of the available height, truncated, but 3 when
// that is below 4, so that a bar never vanishes and a negative energy still shows. Fractions
// above 1 are not limited.
int EnergyBarHeight(float fraction, int available);

// Bars for the kinetic, the potential and the total energy side by side, named below.
class EnergyBarsPainter final : public DisplayPainter {
 public:
  using DisplayPainter::DisplayPainter;

  // The bars of the energies the display holds.
  void Paint(CQwellDoc& doc, DrawContext& dc, Size size) override;
  // Measures the display's object (its member count and energies are kept in the display)
  // and draws the bars of those energies.
  void Refresh(CQwellDoc& doc, DrawContext& dc, Size size) override;
};

}  // namespace qw
