/*
 * Draws up to three energy bars, with an optional scale, from the energies a display holds.
 * Refresh first measures, then lets the automatic top follow, then paints; the top must come
 * second because it is worked out from the energies just measured. Paint alone changes nothing in
 * the display: it takes the top, turns the energies into fractions of the range below it, and
 * those into pixels.
 */
#include "data/energy_bars.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "data/axis_scale.h"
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
// Kinetic, potential, total: the button places above and the arrays in Paint are read with the
// same index and must keep this order.
constexpr const char* kLabels[3] = {"KE", "PE", "KE+PE"};
// Room for the labels below the bars, and above them.
constexpr int kLabelBand = 29;
constexpr int kTopMargin = 8;
// The automatic top leaves a tenth of the bar area above the tallest bar at least.
constexpr float kHeadroom = 1.1f;

struct EnergyUnit {
  const char* symbol;
  double joules;
};
// A unit index is a place in this table, so moving an entry changes what a display's index means.
// UnitAt falls back to entry 3, the joule, for an index outside it.
constexpr EnergyUnit kUnits[] = {{"TJ", 1e12},
                                 {"MJ", 1e6},
                                 {"kJ", 1e3},
                                 {"J", 1.0},
                                 {"mJ", 1e-3},
                                 {"\u00b5J", 1e-6},
                                 {"nJ", 1e-9},
                                 {"pJ", 1e-12},
                                 {"MeV", 1.602176634e-13},
                                 {"eV", 1.602176634e-19}};

const EnergyUnit& UnitAt(int index) {
  return kUnits[index >= 0 && index < int(std::size(kUnits)) ? std::size_t(index) : 3u];
}

// The tallest of the shown bars' energies.
float LargestEnergy(const CKEPEDisplay& display) {
  const float pe = display.peOffset + display.cachedPE;
  // Starting from the minimum gives an empty range, not a negative one, when no bar is shown or
  // all lie below it.
  float largest = display.minEnergy;
  if (display.showKE) largest = std::max(largest, display.cachedKE);
  if (display.showPE) largest = std::max(largest, pe);
  if (display.showTotal) largest = std::max(largest, pe + display.cachedKE);
  return largest;
}

// The rounding applies to the height above the minimum, not to the top itself. With a minimum of
// 100 and a largest energy of 130, the 30 between them becomes 33 with headroom, rounds up to 50,
// and the top is 150.
float RoundedTop(const CKEPEDisplay& display, float largest) {
  const double above = double(largest) - double(display.minEnergy);
  // Nothing above the minimum yet: a range of one unit of the display.
  const double span = above > 0.0 ? RoundUp(above * double(kHeadroom)) : JoulesPerUnit(display.unitIndex);
  const float top = float(double(display.minEnergy) + span);
  // A sum too large for a float would become infinite and flatten the bars.
  return std::isfinite(top) ? top : display.maxEnergy;
}

}  // namespace

const char* EnergyUnitSymbol(int unitIndex) { return UnitAt(unitIndex).symbol; }
double JoulesPerUnit(int unitIndex) { return UnitAt(unitIndex).joules; }

EnergyFractions EnergyFractionsOf(const CKEPEDisplay& display, float top) {
  EnergyFractions f;
  const float range = top - display.minEnergy;
  if (range == 0.0f) return f;
  f.potential = (display.peOffset + display.cachedPE - display.minEnergy) / range;
  f.kinetic = (display.cachedKE - display.minEnergy) / range;
  f.total = f.potential + f.kinetic;
  return f;
}

bool FollowsEnergies(const CQwellDoc& doc, const CKEPEDisplay& display) {
  // The default maximum doubles as the mark for a display without one of its own, hence the exact
  // comparison.
  return doc.displayWord5 && display.maxEnergy == CKEPEDisplay::kDefaultMaxEnergy;
}

float EnergyTop(const CQwellDoc& doc, const CKEPEDisplay& display) {
  if (!FollowsEnergies(doc, display)) return display.maxEnergy;
  // Before FollowEnergies has stored a top, one is worked out for this call only.
  return display.automaticTop > display.minEnergy ? display.automaticTop : RoundedTop(display, LargestEnergy(display));
}

void FollowEnergies(const CQwellDoc& doc, CKEPEDisplay& display) {
  const float largest = LargestEnergy(display);
  // Falling energies leave the top alone, so the bars visibly shrink instead of being rescaled.
  // With a minimum of 0 and a top of 100, an energy of 100 changes nothing, while 101 raises the
  // top to 200.
  if (doc.IsAtStart() || !(display.automaticTop > display.minEnergy) || largest > display.automaticTop) {
    display.automaticTop = RoundedTop(display, largest);
  }
}

int EnergyBarHeight(float fraction, int available) {
  // Of 200 pixels, 0.25 gives 50 and 0.018 gives 3.6, drawn as 3.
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
  const float top = EnergyTop(doc, *display);
  const EnergyFractions f = EnergyFractionsOf(*display, top);
  const float fractions[3] = {f.kinetic, f.potential, f.total};
  const int shown[3] = {display->showKE, display->showPE, display->showTotal};
  const int bottom = size.cy - kLabelBand;
  const int available = bottom - kTopMargin;
  ScopedPen pen(dc, {PenStyle::Solid, 1, look.ink});
  ScopedTextStyle text(dc, look.labelFont, look.ink);

  // The scale stands at the left, the bars share what is left as the dialog's buttons did.
  int left = 0;
  if (display->showScale && available > 0) {
    const double unit = JoulesPerUnit(display->unitIndex);
    const double lo = double(display->minEnergy) / unit, hi = double(top) / unit;
    const int lineHeight = dc.GetTextExtent("0").cy;
    // One number for every two text lines: 160 pixels with lines of 16 allow 5. The inner max
    // avoids dividing by a text height of 0.
    const AxisScale scale = MakeAxisScale(lo, hi, std::max(1, std::min(6, available / std::max(1, 2 * lineHeight))));
    int widest = dc.GetTextExtent(scale.Unit(EnergyUnitSymbol(display->unitIndex))).cx;
    for (const double v : scale.values) widest = std::max(widest, dc.GetTextExtent(scale.Text(v)).cx + 6);
    left = std::min(widest + 4, size.cx / 2);
    // The minimum falls on the bars' baseline and the top on the upper margin.
    const auto yOf = [&](double v) { return bottom - ToPixel(float((v - lo) / (hi - lo)) * float(available)); };
    dc.Polyline(std::array{Point{left - 1, kTopMargin}, Point{left - 1, bottom}});
    for (const double v : scale.values) {
      const int y = yOf(v);
      dc.Polyline(std::array{Point{left - 5, y}, Point{left - 1, y}});
      const std::string number = scale.Text(v);
      const Size e = dc.GetTextExtent(number);
      dc.TextOut({left - 7 - e.cx, std::clamp(y - e.cy / 2, 0, size.cy - e.cy)}, number);
    }
    dc.TextOut({2, bottom + 4}, scale.Unit(EnergyUnitSymbol(display->unitIndex)));
  }
  const int room = size.cx - left;
  // Multiplying before dividing loses less than a pixel. A room of 236 gives bars 40 wide, at 28,
  // 96 and 168 from its left.
  const int width = room * kButtonWidth / kTemplateWidth;
  for (int i = 0; i < 3; ++i) {
    if (!shown[i]) continue;
    const int x = left + room * kButtonLefts[i] / kTemplateWidth;
    const int barTop = bottom - EnergyBarHeight(fractions[i], available);
    dc.FillSolidRect({x, barTop, x + width, bottom}, look.fill);
    dc.Polyline(std::array{Point{x, barTop}, Point{x + width, barTop}});
    // The label's box reaches one bar width past each side, which keeps it centred under the bar
    // and gives the longer name room.
    dc.DrawText(kLabels[i], {x - width, bottom + 4, x + 2 * width, size.cy},
                TextFormat::Centre | TextFormat::SingleLine);
  }
}

void EnergyBarsPainter::Refresh(CQwellDoc& doc, DrawContext& dc, Size size) {
  if (CKEPEDisplay* display = EntryAt(doc.energyDisplays, index_)) {
    MeasureEnergyDisplay(doc, *display);
    FollowEnergies(doc, *display);
  }
  Paint(doc, dc, size);
}

}  // namespace qw
