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

// The energies the display holds, placed between its minimum and the top. An empty range
// gives 0.
EnergyFractions EnergyFractionsOf(const CKEPEDisplay& display, float top);
// The top of the bars: the display's maximum, or, while the document's energy displays take
// their maximum from the energies (the default) and the display holds no maximum of its own
// (one other than the default, as a file from before automatic tops may hold), the largest
// energy the display has held since the run started, rounded up to 1, 2 or 5 times a power of
// ten above its minimum.
float EnergyTop(const CQwellDoc& doc, const CKEPEDisplay& display);
// Whether the display's top follows its energies.
bool FollowsEnergies(const CQwellDoc& doc, const CKEPEDisplay& display);
// Raises the automatic top to hold the energies the display holds now; a run at its start begins
// again from them.
void FollowEnergies(const CQwellDoc& doc, CKEPEDisplay& display);
// The height in pixels of a bar: the fraction of the available height, truncated, but 3 when
// that is below 4, so that a bar never vanishes and a negative energy still shows. Fractions
// above 1 are not limited.
int EnergyBarHeight(float fraction, int available);
// The symbol of an energy unit of the display's list ("J", "MeV") and the joules it holds.
const char* EnergyUnitSymbol(int unitIndex);
double JoulesPerUnit(int unitIndex);

// Bars for the kinetic, the potential and the total energy side by side, named below; with
// "Energy Scale" a numbered scale in the display's unit at their left.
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
