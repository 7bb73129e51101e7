/*
 * Sorts the members' scaled trace values into bins and draws the result as a histogram averaged
 * over frames. Each refresh measures one frame for every distribution display of the document,
 * adds it to the sums kept in that display, and then paints; Paint only draws from those sums. The
 * bins, the sum of means and the frame count belong together: Paint divides the first two by the
 * third, so whatever decays or clears one must do the same to the others.
 */
#include "data/distribution_chart.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "compound/compound_object.h"
#include "data/axis_scale.h"
#include "data/display_parts.h"
#include "doc/param_trace.h"
#include "doc/qwell_doc.h"
#include "platform/draw_context.h"
#include "platform/scoped_selection.h"

namespace qw {

namespace {

// The share of the height below the baseline.
constexpr float kMargin = 0.13f;
constexpr COLORREF kYellow = Rgb(255, 255, 0);
constexpr COLORREF kGreen = Rgb(0, 255, 0);

// At least one bin, since widths are divided by the count, and no more than the arrays of bins
// hold.
int BinCountOf(const CDistribDisplay& display) { return std::clamp(display.binCount, 1, CDistribDisplay::kMaxBins); }

}  // namespace

int HistogramBin(float s, float zero, int bins, bool canBeNegative) {
  const float b = float(bins);
  // The distance from 0 is counted in bins and added to the bin that holds 0. With zero = 0.5, 10
  // bins and a trace that can be negative, s = 0.73 gives 2.3, rounded to 2, and so bin 7; s =
  // 0.27 gives -2 and bin 3.
  const float scaled = (s - zero) * b;
  const float half = canBeNegative ? (scaled >= 0.0f ? 0.5f : -0.5f) : 0.0f;
  const float bin = std::trunc(zero * b) + std::trunc(scaled + half);
  // Written as a negation so that a value that is not a number also lands in bin 0. The upper
  // limit is applied while the bin is still a float, because converting one too large for int is
  // undefined.
  if (!(bin >= 0.0f)) return 0;
  return int(std::min(bin, b - 1.0f));
}

HistogramFrame MeasureHistogram(CQwellDoc& doc, CParamTrace& trace, int bins) {
  HistogramFrame frame;
  // A trace whose gas died counts nothing, not the members of the world.
  if (trace.ObjectLost()) return frame;
  CQWCompoundObject* gas = CQWCompoundObject::FromObject(trace.Object());
  if (!gas) gas = doc.world.get();
  if (!gas) return frame;
  const float zero = trace.ZeroLevel();
  const bool canBeNegative = trace.CanBeNegative();
  // Members are measured one by one; measuring may change the world (a heater), so the list
  // is taken first.
  std::vector<CQWObject*> members;
  for (const auto& c : gas->children) {
    if (c->free()) members.push_back(c.get());
  }
  double sum = 0.0;
  for (CQWObject* member : members) {
    const float s = trace.ScaledValue(doc, member);
    frame.counts[std::size_t(HistogramBin(s, zero, bins, canBeNegative))] += 1.0f;
    // The mean takes the scaled value itself, not its bin, so it is finer than the bins.
    sum += s;
  }
  if (!members.empty()) frame.mean = float(sum / double(members.size()));
  return frame;
}

void AccumulateDistribution(CQwellDoc& doc, CDistribDisplay& display) {
  if (!doc.IsPlaying()) return;
  // Accumulating and not decaying count alike, with the clearing between them.
  // NOLINTNEXTLINE(bugprone-branch-clone)
  if (doc.accumulateDistributions) {
    display.frameCount += 1.0f;
  } else if (!display.accumulate || display.decayRate == 0.0f) {
    display.ClearAccumulation();
  } else if (display.decayRate >= 1.0f) {
    display.frameCount += 1.0f;
  } else {
    // Old frames fade by the same factor in the sums and in the count. With r = 0.9 the count runs
    // 1, 1.9, 2.71 and approaches 10, so the picture averages over roughly the last ten frames.
    const float r = display.decayRate;
    display.meanSum *= r;
    display.frameCount *= r;
    for (float& b : display.bins) b *= r;
    display.frameCount += 1.0f;
  }
  if (!display.trace || doc.IsAtStart()) return;
  const int bins = BinCountOf(display);
  const HistogramFrame frame = MeasureHistogram(doc, *display.trace, bins);
  for (int i = 0; i < bins; ++i) display.bins[std::size_t(i)] += frame.counts[std::size_t(i)];
  display.meanSum += frame.mean;
}

void AccumulateDistributions(CQwellDoc& doc) {
  for (const auto& d : doc.distributionDisplays) AccumulateDistribution(doc, *d);
}

void DistributionPainter::Paint(CQwellDoc& doc, DrawContext& dc, Size size) {
  const float w = float(size.cx);
  const float h = float(size.cy);
  dc.FillSolidRect({0, 0, size.cx, size.cy}, look.background);
  const CDistribDisplay* display = EntryAt(doc.distributionDisplays, index_);
  const CParamTrace* trace = display ? display->trace : nullptr;
  const int bins = display ? BinCountOf(*display) : 1;
  const float b = float(bins);
  const float zero = trace ? trace->ZeroLevel() : 0.0f;
  const int y0 = ToPixel((1.0f - kMargin) * h);
  // The vertical axis stands at the left edge of the bin that holds 0, before any shift: with 10
  // bins on 200 pixels and zero = 0.25 that is bin 2, at 40.
  const int x0 = ToPixel(w * std::trunc(b * zero) / b);
  ScopedPen pen(dc, {PenStyle::Solid, 1, look.ink});
  ScopedTextStyle text(dc, look.labelFont, look.ink);

  if (trace) {
    const float binWidth = w / b;
    // HistogramBin rounds for such a trace, so a bin gathers values from both sides of its edge.
    // Half a bin to the left centres the bar on that edge: with 10 bins on 200 pixels, bin 7 runs
    // from 130 to 150.
    const float shift = trace->CanBeNegative() ? -binWidth / 2.0f : 0.0f;
    // binMax is the count per frame that would fill the whole height. A bin holding 30 after 10
    // frames, with binMax 6, rises 30 / 60, half the height, above the baseline.
    const float perFrame = display->frameCount * display->binMax;
    const auto top = [&](int i) {
      const float share = perFrame > 0.0f ? display->bins[std::size_t(i)] / perFrame : 0.0f;
      return ToPixel((1.0f - kMargin - share) * h);
    };
    if (display->barGraph) {
      for (int i = 0; i < bins; ++i) {
        const bool clamped = i == 0 || i == bins - 1;
        ScopedBrush brush(dc, {BrushStyle::Solid, clamped ? kYellow : look.fill});
        const int left = ToPixel(float(i) * binWidth + shift);
        dc.Rectangle({left, top(i), ToPixel(float(i + 1) * binWidth + shift), y0});
      }
    } else {
      std::vector<Point> line;
      // The line leaves out the end bins, which also gather the values beyond the range.
      for (int i = 1; i < bins - 1; ++i) line.push_back({ToPixel(float(i) * binWidth), top(i)});
      dc.Polyline(line);
    }
  }
  DrawDisplayAxes(dc, size, x0, y0);
  if (!trace) return;

  const std::string unit = trace->UnitText(doc.distanceUnitIndex);
  const std::string name = NameWithUnit(trace->name, unit);
  const Point nameAt{ToPixel((zero + 0.04f) * w), ToPixel(0.02f * h)};
  const Rect nameBox = LabelBox(dc, size, nameAt, name);
  const Rect countBox = LabelBox(dc, size, {ToPixel(0.6f * w), ToPixel((1.0f - kMargin + 0.01f) * h)}, "N");
  if (display->showScale) {
    DrawTraceNumbers(dc, size, *trace, true, y0, {countBox, nameBox});
    // The count of members a bin holds per frame, from the baseline up.
    const float most = display->binMax * (1.0f - kMargin);
    const AxisScale counts = MakeAxisScale(0.0, double(most), std::clamp(size.cy / 30, 2, 6));
    const auto place = [&](double c) { return ToPixel((1.0f - kMargin - float(c) / display->binMax) * h); };
    // place divides by binMax, so without a positive one there are no count numbers.
    if (display->binMax > 0.0f) DrawAxisNumbers(dc, size, counts, place, false, x0, {countBox, nameBox});
  }
  if (display->showAverage && display->frameCount != 0.0f) {
    const float meanScaled = display->meanSum / display->frameCount;
    // Measured from x0 and not from the left edge, because the bins too are counted from the
    // truncated place of 0; otherwise the mean would stand off from the bars.
    const int x = ToPixel((meanScaled - zero) * w + float(x0));
    const int yTop = ToPixel(0.15f * h);
    ScopedPen green(dc, {PenStyle::Solid, 1, kGreen});
    dc.MoveTo({x, y0});
    dc.LineTo({x, yTop});
    dc.MoveTo({x - 4, yTop});
    dc.LineTo({x + 5, yTop});
    // The mean's value, in the trace's unit; a histogram that counted nobody has none.
    float counted = 0.0f;
    for (int i = 0; i < bins; ++i) counted += display->bins[std::size_t(i)];
    const std::string mean = counted > 0.0f
                                 ? "mean = " + ValueText(trace->Unscale(meanScaled)) + (unit.empty() ? "" : " " + unit)
                                 : "mean: no value";
    // In a short bar the label above the line would run into the trace's name: it goes
    // below the line's top instead.
    const int lineHeight = dc.GetTextExtent(mean).cy;
    const int below = nameBox.bottom;
    DrawLabelInside(dc, size, {x + 3, yTop - lineHeight - 1 < below ? yTop + 2 : yTop - lineHeight - 1}, mean);
  }
  DrawLabelInside(dc, size, nameAt, name);
  DrawLabelInside(dc, size, {countBox.left, countBox.top}, "N");
}

void DistributionPainter::Refresh(CQwellDoc& doc, DrawContext& dc, Size size) {
  AccumulateDistributions(doc);
  Paint(doc, dc, size);
}

}  // namespace qw
