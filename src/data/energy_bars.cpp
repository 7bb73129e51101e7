#include "data/energy_bars.h"

#include <array>

#include "doc/document_energy.h"
#include "doc/kepe_display.h"
#include "doc/qwell_doc.h"
#include "platform/draw_context.h"
#include "platform/scoped_selection.h"

namespace qw {

namespace {

// The bar's dialog is 59 units wide; its three buttons stand at 7, 24 and 42, 10 units wide.
constexpr int kTemplateWidth = 59;
constexpr int kButtonWidth = 10;
constexpr int kButtonLefts[3] = {7, 24, 42};
constexpr const char* kLabels[3] = {"KE", "PE", "KE+PE"};
// Room for the labels below the bars, and above them.
constexpr int kLabelBand = 29;
constexpr int kTopMargin = 8;

}  // namespace

EnergyFractions EnergyFractionsOf(const CKEPEDisplay& display) {
  EnergyFractions f;
  const float range = display.maxEnergy - display.minEnergy;
  if (range == 0.0f) return f;
  f.potential = (display.peOffset + display.cachedPE - display.minEnergy) / range;
  f.kinetic = (display.cachedKE - display.minEnergy) / range;
  f.total = f.potential + f.kinetic;
  return f;
}

int EnergyBarHeight(float fraction, int available) {
  const float h = fraction * float(available);
  // Also a fraction that is not a number.
  if (!(h >= 4.0f)) return 3;
  return ToPixel(h);
}

void EnergyBarsPainter::Paint(CQwellDoc& doc, DrawContext& dc, Size size) {
  dc.FillSolidRect({0, 0, size.cx, size.cy}, look.background);
  const CKEPEDisplay* display = EntryAt(doc.energyDisplays, index_);
  if (!display) return;
  // Only a refresh measures: the energies the display holds are what its heat-bath walls go by.
  const EnergyFractions f = EnergyFractionsOf(*display);
  const float fractions[3] = {f.kinetic, f.potential, f.total};
  const int shown[3] = {display->showKE, display->showPE, display->showTotal};
  const int bottom = size.cy - kLabelBand;
  const int available = bottom - kTopMargin;
  const int width = size.cx * kButtonWidth / kTemplateWidth;
  ScopedPen pen(dc, {PenStyle::Solid, 1, look.ink});
  ScopedTextStyle text(dc, look.labelFont, look.ink);
  for (int i = 0; i < 3; ++i) {
    if (!shown[i]) continue;
    const int left = size.cx * kButtonLefts[i] / kTemplateWidth;
    const int top = bottom - EnergyBarHeight(fractions[i], available);
    dc.FillSolidRect({left, top, left + width, bottom}, look.fill);
    dc.Polyline(std::array{Point{left, top}, Point{left + width, top}});
    dc.DrawText(kLabels[i], {left - width, bottom + 4, left + 2 * width, size.cy},
                TextFormat::Centre | TextFormat::SingleLine);
  }
}

void EnergyBarsPainter::Refresh(CQwellDoc& doc, DrawContext& dc, Size size) {
  if (CKEPEDisplay* display = EntryAt(doc.energyDisplays, index_)) MeasureEnergyDisplay(doc, *display);
  Paint(doc, dc, size);
}

}  // namespace qw
