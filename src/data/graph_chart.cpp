#include "data/graph_chart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "data/axis_scale.h"
#include "doc/graph_vs_time_display.h"
#include "doc/param_trace.h"
#include "doc/qwell_doc.h"
#include "doc/units.h"
#include "platform/draw_context.h"
#include "platform/scoped_selection.h"

namespace qw {

namespace {

// Where the new column is drawn, as a share of the width; the zero marker stands right of it.
constexpr float kColumn = 0.92f;
constexpr float kZeroMarker = 0.95f;
// The strips above and below the chart hold the labels and do not scroll.
constexpr int kStrip = 20;
// The real seconds an automatic graph shows at least across its width.
constexpr double kRealSecondsAcross = 2.0;

bool AllAutomatic(const CGraphVsTimeDisplay& display) {
  return std::all_of(display.traces.begin(), display.traces.end(),
                     [](const CParamTrace* t) { return t->AutomaticRange(); });
}

// The numbers of a line's axis: its automatic range, or the values at the ends of the trace's
// display range; none for a reciprocal trace, whose values do not lie evenly.
std::optional<ValueRange> AxisRangeOf(const CParamTrace& trace, bool automatic, const ValueRange& fitted) {
  if (automatic) return fitted;
  if (trace.reciprocal || trace.max == trace.min) return std::nullopt;
  const double a = double(trace.min) - trace.offset, b = double(trace.max) - trace.offset;
  return ValueRange{std::min(a, b), std::max(a, b)};
}

}  // namespace

std::string TriggerText(double period, bool showFrequency, int timeUnitIndex) {
  if (!(period > 0.0)) return "";
  const TimeUnit& unit = TimeUnitAt(timeUnitIndex);
  const double value = showFrequency ? 1.0 / period : period / double(unit.secondsPerUnit);
  const std::string number = value > 1e4 || value < 0.01 ? FormatExponent(value) : FormatFixed(value);
  return showFrequency ? "freq: " + number + " Hz" : "T: " + number + " " + unit.name;
}

double GraphTimeSpan(const CQwellDoc& doc, const CGraphVsTimeDisplay& display) {
  const double range = display.timeRange;
  if (!AllAutomatic(display)) return range;
  const double real = RoundUp(kRealSecondsAcross * double(doc.timeScaling) * double(doc.speedFactor));
  return std::isfinite(real) && real > range ? real : range;
}

ValueRange FitRange(double lowest, double highest) {
  if (!(highest >= lowest) || !std::isfinite(highest - lowest)) return {};
  double low = lowest, high = highest;
  // A constant value gets a range round it.
  if (high - low <= 1e-6 * std::max(std::fabs(low), std::fabs(high))) {
    const double d = high != 0.0 ? std::fabs(high) * 0.1 : 1.0;
    low -= d, high += d;
    lowest = low, highest = high;
  }
  // A little room on each side, but none across 0: values that are never negative stay above it.
  const double room = (high - low) * 0.05;
  low = lowest >= 0.0 ? std::max(low - room, 0.0) : low - room;
  high = highest <= 0.0 ? std::min(high + room, 0.0) : high + room;
  // A range that nearly reaches 0 takes it in: heights and energies read best from there.
  if (low > 0.0 && low < 0.5 * (high - low)) low = 0.0;
  if (high < 0.0 && -high < 0.5 * (high - low)) high = 0.0;
  const double step = RoundUp((high - low) / 6.0);
  if (!(step > 0.0)) return {low, high};
  return {std::floor(low / step) * step, std::ceil(high / step) * step};
}

bool GraphChartPainter::Follows(const CGraphVsTimeDisplay& display) const {
  if (lines_.size() != display.traces.size()) return false;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].trace != display.traces[i] || lines_[i].automatic != display.traces[i]->AutomaticRange()) {
      return false;
    }
  }
  return timeScale_ == (display.timeScale != 0) && layout_.banded == (display.traceScale != 0);
}

void GraphChartPainter::Paint(CQwellDoc& doc, DrawContext& dc, Size size) {
  CGraphVsTimeDisplay* display = EntryAt(doc.graphDisplays, index_);
  if (!display) {
    dc.FillSolidRect({0, 0, size.cx, size.cy}, look.background);
    started_ = false;
    return;
  }
  Restart(doc, *display, dc, size);
}

GraphChartPainter::Layout GraphChartPainter::LayoutOf(const CQwellDoc&, const CGraphVsTimeDisplay& display,
                                                      DrawContext& dc, Size size) const {
  Layout l;
  // Large text (a projector's) takes taller strips.
  const ScopedTextStyle text(dc, look.labelFont, look.ink);
  const int strip = std::max(kStrip, dc.GetTextExtent("0").cy + 8);
  l.top = strip;
  l.bottom = size.cy - strip;
  l.column = ToPixel(kColumn * float(size.cx));
  l.banded = display.traceScale != 0;
  return l;
}

int GraphChartPainter::YOf(const Line& line, float raw, float scaled, Size size) const {
  float s = scaled;
  if (line.automatic && line.fitted) {
    const double span = line.range.high - line.range.low;
    s = span > 0.0 ? float((double(raw) - line.range.low) / span) : 0.5f;
  }
  s = std::clamp(s, -CParamTrace::kScaledLimit, CParamTrace::kScaledLimit);
  if (layout_.banded) return ToPixel(float(layout_.top) + (1.0f - s) * float(layout_.bottom - layout_.top));
  return ToPixel((1.0f - s) * float(size.cy));
}

bool GraphChartPainter::Fit(Line& line, const CQwellDoc& doc, float value) const {
  double lowest = HUGE_VAL, highest = -HUGE_VAL;
  const auto take = [&](double v) {
    if (!std::isfinite(v)) return;
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
  };
  take(value);
  // What the chart shows of the history.
  const double since = doc.simTime - span_ * double(layout_.column - layout_.left) / double(std::max(1, size_.cx));
  const TraceRing& samples = line.trace->samples;
  for (int k = 0; k < samples.Count() && samples.TimeAt(k) >= since; ++k) {
    if (samples.TimeAt(k) <= doc.simTime) take(samples.ValueAt(k));
  }
  if (!(highest >= lowest)) return false;
  if (line.fitted && lowest >= line.range.low && highest <= line.range.high) return false;
  const ValueRange fitted = FitRange(lowest, highest);
  const bool changed = !line.fitted || fitted.low != line.range.low || fitted.high != line.range.high;
  line.range = fitted;
  line.fitted = true;
  return changed;
}

void GraphChartPainter::Restart(const CQwellDoc& doc, const CGraphVsTimeDisplay& display, DrawContext& dc, Size size) {
  started_ = true;
  size_ = size;
  lastTime_ = doc.simTime;
  remainder_ = 0.0;
  columnDrawn_ = false;
  lastColumnWidth_ = 0;
  crossed_ = false;
  markPending_ = false;
  triggerText_.clear();
  lines_.clear();
  hasZero_ = display.triggerTrace != nullptr;
  zeroLevel_ = hasZero_ ? display.triggerTrace->ZeroLevel() : 0.0f;
  zeroLine_ = display.traces.size();
  for (CParamTrace* t : display.traces) {
    if (t == display.triggerTrace && zeroLine_ == display.traces.size()) zeroLine_ = lines_.size();
    Line line;
    line.trace = t;
    line.automatic = t->AutomaticRange();
    lines_.push_back(line);
  }
  timeScale_ = display.timeScale != 0;
  span_ = GraphTimeSpan(doc, display);
  layout_ = LayoutOf(doc, display, dc, size);
  for (Line& line : lines_) {
    if (line.automatic) Fit(line, doc, NAN);
  }
  Redraw(doc, display, dc, size);
}

void GraphChartPainter::Redraw(const CQwellDoc& doc, const CGraphVsTimeDisplay&, DrawContext& dc, Size size) {
  dc.FillSolidRect({0, 0, size.cx, size.cy}, look.background);
  DrawLegend(dc, size, doc);
  if (layout_.banded) DrawValueAxis(dc, size, doc);
  DrawBottomStrip(dc, size, doc, timeScale_);
  if (hasZero_) {
    // A small arrow right of the chart points at the trigger trace's zero.
    const int x = ToPixel(kZeroMarker * float(size.cx));
    const int y = zeroLine_ < lines_.size() ? YOf(lines_[zeroLine_], 0.0f, zeroLevel_, size)
                                            : YOf(Line{}, 0.0f, zeroLevel_, size);
    ScopedPen pen(dc, {PenStyle::Solid, 1, look.ink});
    ScopedBrush brush(dc, {BrushStyle::Solid, look.ink});
    dc.Polygon(std::array{Point{x, y}, Point{x + 8, y - 8}, Point{x + 8, y + 8}});
  }
  DrawHistory(dc, size, doc);
}

void GraphChartPainter::DrawLegend(DrawContext& dc, Size size, const CQwellDoc& doc) {
  int x = 4;
  const int y = 3;
  for (const Line& line : lines_) {
    const CParamTrace& t = *line.trace;
    std::string text = NameWithUnit(t.name, t.UnitText(doc.distanceUnitIndex));
    if (!t.HasValue()) text += ": no value";
    ScopedTextStyle style(dc, look.labelFont, t.colour);
    const Size extent = dc.GetTextExtent(text);
    if (x + 16 + extent.cx > size.cx && x > 4) {
      dc.TextOut({x, y}, "\u2026");
      break;
    }
    {
      ScopedPen pen(dc, {PenStyle::Solid, 1, t.colour});
      dc.Polyline(std::array{Point{x, y + extent.cy / 2}, Point{x + 12, y + extent.cy / 2}});
    }
    dc.TextOut({x + 16, y}, text);
    x += 16 + extent.cx + 12;
  }
}

void GraphChartPainter::DrawValueAxis(DrawContext& dc, Size size, const CQwellDoc&) {
  const Line* numbered = nullptr;
  std::optional<ValueRange> range;
  for (const Line& line : lines_) {
    if (!line.trace->visible || !line.trace->HasValue()) continue;
    range = AxisRangeOf(*line.trace, line.automatic && line.fitted, line.range);
    if (line.automatic && !line.fitted) range.reset();
    if (range) {
      numbered = &line;
      break;
    }
  }
  if (!numbered) return;
  ScopedTextStyle style(dc, look.labelFont, numbered->trace->colour);
  const int lineHeight = dc.GetTextExtent("0").cy;
  const int most = std::clamp((layout_.bottom - layout_.top) / std::max(1, 2 * lineHeight), 1, 6);
  const AxisScale scale = MakeAxisScale(range->low, range->high, most);
  int widest = 0;
  for (const double v : scale.values) widest = std::max(widest, dc.GetTextExtent(scale.Text(v)).cx);
  layout_.left = std::min(widest + 8, size.cx / 3);
  const auto yOf = [&](double v) {
    const float raw = float(v);
    return YOf(*numbered, raw, numbered->trace->Scale(raw), size);
  };
  ScopedPen pen(dc, {PenStyle::Solid, 1, numbered->trace->colour});
  dc.Polyline(std::array{Point{layout_.left - 1, layout_.top}, Point{layout_.left - 1, layout_.bottom}});
  for (const double v : scale.values) {
    const int y = yOf(v);
    if (y < layout_.top || y > layout_.bottom) continue;
    dc.Polyline(std::array{Point{layout_.left - 4, y}, Point{layout_.left - 1, y}});
    const std::string number = scale.Text(v);
    const Size e = dc.GetTextExtent(number);
    // A number that would run into the legend above or the time's name below is left out.
    const int textTop = y - e.cy / 2;
    if (textTop < 3 + lineHeight || textTop + e.cy > layout_.bottom + 1) continue;
    dc.TextOut({layout_.left - 6 - e.cx, textTop}, number);
  }
  // A scale in a power of ten says so at its top.
  if (scale.exponent != 0) dc.TextOut({2, layout_.top - lineHeight}, scale.Unit(""));
}

void GraphChartPainter::DrawBottomStrip(DrawContext& dc, Size size, const CQwellDoc& doc, bool timeScale) {
  const int y = layout_.bottom + 3;
  if (!timeScale) {
    ScopedTextStyle text(dc, look.labelFont, look.ink);
    dc.TextOut({4, y}, "t");
    DrawTriggerText(dc, size);
    return;
  }
  dc.FillSolidRect({0, layout_.bottom, size.cx, size.cy}, look.background);
  const TimeUnit& unit = TimeUnitAt(doc.timeUnitIndex);
  const double perUnit = double(unit.secondsPerUnit);
  const double pixelsPerSecond = double(size.cx) / span_;
  const double now = doc.simTime;
  const double earliest = now - double(layout_.column - layout_.left) / pixelsPerSecond;
  ScopedTextStyle text(dc, look.labelFont, look.ink);
  const Size one = dc.GetTextExtent("00000");
  const int most = std::clamp((layout_.column - layout_.left) / std::max(1, 2 * one.cx), 1, 8);
  const AxisScale scale = MakeAxisScale(earliest / perUnit, now / perUnit, most);
  const std::string name = "t (" + scale.Unit(unit.name) + ")";
  const int nameRight = 4 + dc.GetTextExtent(name).cx;
  dc.TextOut({4, y}, name);
  const int textRight = triggerText_.empty() ? size.cx : size.cx - 8 - dc.GetTextExtent(triggerText_).cx;
  ScopedPen pen(dc, {PenStyle::Solid, 1, look.ink});
  for (const double v : scale.values) {
    const int x = ToPixel(float(double(layout_.column) - (now - v * perUnit) * pixelsPerSecond));
    if (x < layout_.left || x > layout_.column) continue;
    dc.Polyline(std::array{Point{x, layout_.bottom}, Point{x, layout_.bottom + 3}});
    const std::string number = scale.Text(v);
    const int w = dc.GetTextExtent(number).cx;
    if (x - w / 2 <= nameRight + 4 || x + w / 2 >= textRight) continue;
    dc.TextOut({x - w / 2, y + 2}, number);
  }
  if (!triggerText_.empty()) {
    dc.DrawText(triggerText_, {textRight, layout_.bottom, size.cx - 4, size.cy},
                TextFormat::Right | TextFormat::VerticalCentre | TextFormat::SingleLine);
  }
}

void GraphChartPainter::DrawTriggerText(DrawContext& dc, Size size) {
  const Rect box{size.cx / 4, layout_.bottom, size.cx - 4, size.cy};
  dc.FillSolidRect(box, look.background);
  ScopedTextStyle text(dc, look.labelFont, look.ink);
  dc.DrawText(triggerText_, box, TextFormat::Right | TextFormat::VerticalCentre | TextFormat::SingleLine);
}

void GraphChartPainter::DrawHistory(DrawContext& dc, Size size, const CQwellDoc& doc) {
  const double pixelsPerSecond = double(size.cx) / span_;
  if (!(pixelsPerSecond > 0.0) || !std::isfinite(pixelsPerSecond)) return;
  const double now = doc.simTime;
  ScopedClip clip(dc, {layout_.left, layout_.top, size.cx, layout_.bottom});
  for (const Line& line : lines_) {
    const CParamTrace& t = *line.trace;
    if (!t.visible || !t.HasValue()) continue;
    std::vector<Point> path;
    const TraceRing& samples = t.samples;
    for (int k = 0; k < samples.Count(); ++k) {
      const double when = samples.TimeAt(k);
      if (when > now) continue;
      const int x = ToPixel(float(double(layout_.column) - (now - when) * pixelsPerSecond));
      const float v = samples.ValueAt(k);
      path.push_back({x, YOf(line, v, t.Scale(v), size)});
      if (x < layout_.left) break;
    }
    std::reverse(path.begin(), path.end());
    ScopedPen pen(dc, {PenStyle::Solid, 1, t.colour});
    dc.Polyline(path);
  }
}

void GraphChartPainter::Refresh(CQwellDoc& doc, DrawContext& dc, Size size) { Follow(doc, dc, size, true); }

void GraphChartPainter::FollowRecorded(CQwellDoc& doc, DrawContext& dc, Size size) { Follow(doc, dc, size, false); }

void GraphChartPainter::Follow(CQwellDoc& doc, DrawContext& dc, Size size, bool measure) {
  CGraphVsTimeDisplay* display = EntryAt(doc.graphDisplays, index_);
  if (!display || doc.IsAtStart() || doc.reloading) return;
  if (!started_ || size.cx != size_.cx || size.cy != size_.cy || !Follows(*display)) {
    Restart(doc, *display, dc, size);
    return;
  }
  // A new time range (or time scaling) scrolls at the new pace from here.
  span_ = GraphTimeSpan(doc, *display);
  const double now = doc.simTime;
  // Time that ran backwards means a rewind, which also replaced the traces: the ones the chart
  // holds may be gone, and a new trace can stand where an old one stood.
  if (now < lastTime_) {
    Restart(doc, *display, dc, size);
    return;
  }
  const double elapsed = now - lastTime_;
  std::vector<float> values(lines_.size(), 0.0f);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    CParamTrace& trace = *lines_[i].trace;
    // A trace that measures nothing has no line to draw.
    if (!trace.HasValue()) continue;
    if (measure) {
      values[i] = trace.Evaluate(doc);
    } else if (const std::optional<float> recorded = trace.samples.NewestAt(now)) {
      values[i] = *recorded;
    } else {
      return;
    }
  }
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    lines_[i].sum += lines_[i].trace->Scale(values[i]);
    lines_[i].rawSum += values[i];
    ++lines_[i].count;
  }
  if (!(span_ > 0.0)) return;
  const double pixels = elapsed * size.cx / span_ + remainder_;
  // Until a whole pixel has passed the values keep adding up.
  if (!(pixels >= 1.0)) return;
  const int column = layout_.column;
  // The chart scrolls by whole pixels, and by its whole width at most.
  const int width = column + 1 - layout_.left;
  const int n = pixels < width ? int(pixels) : width;
  remainder_ = pixels < width ? pixels - n : 0.0;

  const int top = layout_.top;
  const int bottom = layout_.bottom;
  // The pixels of the column itself scroll too, or the column's ends would stay behind.
  if (columnDrawn_ && n < width) dc.CopyArea({layout_.left + n, top, column + 1, bottom}, {layout_.left, top});
  dc.FillSolidRect({column + 1 - n, top, column + 1, bottom}, look.background);
  // Values far outside the range would streak through the labels above and below.
  const Rect band{layout_.left, top, size.cx, bottom};
  if (markPending_) {
    markX_ -= n;
    ScopedClip clip(dc, band);
    ScopedPen pen(dc, {PenStyle::Solid, 1, 0x000000});
    dc.Polyline(std::array{Point{markX_, top}, Point{markX_, bottom}});
    markPending_ = false;
  }
  // An automatic line whose new value leaves its range takes a wider one, and the chart is drawn
  // again within it.
  bool refitted = false;
  for (Line& line : lines_) {
    if (line.automatic && line.count > 0 && line.trace->HasValue() && Fit(line, doc, float(line.rawSum / line.count))) {
      refitted = true;
    }
  }
  if (refitted) {
    Redraw(doc, *display, dc, size);
    for (Line& line : lines_) line.y1 = line.y2 = YOf(line, line.lastRaw, line.lastMean, size);
  }
  for (Line& line : lines_) {
    const float mean = float(line.sum / line.count);
    const float raw = float(line.rawSum / line.count);
    line.sum = line.rawSum = 0.0;
    line.count = 0;
    const int y = YOf(line, raw, mean, size);
    // The first column after a restart starts where it ends: a repaint measures nothing (a
    // measurement could move a difference trace's baseline or run a heater).
    if (!columnDrawn_) line.y1 = line.y2 = y;
    const CParamTrace& t = *line.trace;
    if (t.visible && t.HasValue()) {
      ScopedClip clip(dc, band);
      ScopedPen pen(dc, {PenStyle::Solid, 1, t.colour});
      dc.Polyline(
          std::array{Point{column - n - lastColumnWidth_, line.y2}, Point{column - n, line.y1}, Point{column, y}});
    }
    // The first column after a restart has no earlier mean of its own to compare with.
    if (display->triggerOn && line.trace == display->triggerTrace && columnDrawn_) {
      const float level = t.triggerLevel;
      const bool crossing =
          t.triggerRising ? line.lastMean < level && mean >= level : line.lastMean > level && mean <= level;
      if (crossing) {
        const float share = (line.lastMean - level) / (line.lastMean - mean);
        const double when = lastTime_ + double(share) * elapsed;
        if (crossed_) {
          const std::string text =
              qw::TriggerText(when - lastCrossing_, display->showFrequency != 0, doc.timeUnitIndex);
          if (!text.empty()) {
            triggerText_ = text;
            if (!timeScale_) DrawTriggerText(dc, size);
          }
        }
        crossed_ = true;
        lastCrossing_ = when;
        markPending_ = true;
        markX_ = column - n + ToPixel(share * float(n));
      }
    }
    line.y2 = line.y1;
    line.y1 = y;
    line.lastMean = mean;
    line.lastRaw = raw;
  }
  if (hasZero_) {
    const int y = zeroLine_ < lines_.size() ? YOf(lines_[zeroLine_], 0.0f, zeroLevel_, size)
                                            : YOf(Line{}, 0.0f, zeroLevel_, size);
    ScopedClip clip(dc, band);
    ScopedPen pen(dc, {PenStyle::Solid, 1, look.ink});
    dc.Polyline(std::array{Point{column - n, y}, Point{column, y}});
  }
  lastColumnWidth_ = n;
  lastTime_ = now;
  columnDrawn_ = true;
  // The time's numbers move with the chart.
  if (timeScale_) DrawBottomStrip(dc, size, doc, true);
}

}  // namespace qw
