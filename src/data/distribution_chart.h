#pragma once

#include <array>

#include "data/display_painter.h"
#include "doc/distrib_display.h"

namespace qw {

class CParamTrace;

// The bin, of `bins`, that a scaled value s falls in when the value 0 lies at `zero`. Bins
// start at the one that holds 0; a trace that can be negative rounds to the nearest edge.
// Values beyond the range land in the first or the last bin.
int HistogramBin(float s, float zero, int bins, bool canBeNegative);

// One frame of a histogram: how many members fall in each bin, and their mean scaled value.
struct HistogramFrame {
  std::array<float, CDistribDisplay::kMaxBins> counts{};
  float mean = 0.0f;
};

// The trace measured on every member of its gas (its object, when that is a compound) or
// else of the world; bonds and members that cannot move are left out.
HistogramFrame MeasureHistogram(CQwellDoc& doc, CParamTrace& trace, int bins);
// One refresh of a display while the simulation runs: its accumulation decays, restarts or
// grows by its settings (or the document's), then takes in one frame of its trace.
void AccumulateDistribution(CQwellDoc& doc, CDistribDisplay& display);
// Every distribution display of the document, as each refresh of a distribution bar does.
void AccumulateDistributions(CQwellDoc& doc);

// The histogram as bars (or a line) above a baseline, the clamped end bins in yellow, with
// axes, the mean and the names.
class DistributionPainter final : public DisplayPainter {
 public:
  using DisplayPainter::DisplayPainter;

  void Paint(CQwellDoc& doc, DrawContext& dc, Size size) override;
  void Refresh(CQwellDoc& doc, DrawContext& dc, Size size) override;
};

}  // namespace qw
