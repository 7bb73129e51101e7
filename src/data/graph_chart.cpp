#include "data/graph_chart.h"

#include <array>
#include <optional>
#include <vector>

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
// The most labelled traces.
constexpr std::size_t kLabelled = 3;

int YOf(float scaled, Size size) { return ToPixel((1.0f - scaled) * float(size.cy)); }

}  // namespace

std::string TriggerText(double period, bool showFrequency, int timeUnitIndex) {
  if (!(period > 0.0)) return "";
  const TimeUnit& unit = TimeUnitAt(timeUnitIndex);
  const double value = showFrequency ? 1.0 / period : period / double(unit.secondsPerUnit);
  const std::string number = value > 1e4 || value < 0.01 ? FormatExponent(value) : FormatFixed(value);
  return showFrequency ? "freq: " + number + " Hz" : "T: " + number + " " + unit.name;
}

bool GraphChartPainter::Follows(const CGraphVsTimeDisplay& display) const {
  if (lines_.size() != display.traces.size()) return false;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].trace != display.traces[i]) return false;
  }
  return true;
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
  for (CParamTrace* t : display.traces) lines_.push_back({t});
  hasZero_ = display.triggerTrace != nullptr;
  zeroLevel_ = hasZero_ ? display.triggerTrace->ZeroLevel() : 0.0f;

  dc.FillSolidRect({0, 0, size.cx, size.cy}, look.background);
  DrawLabels(dc, size, display);
  if (hasZero_) {
    // A small arrow right of the chart points at the trigger trace's zero.
    const int x = ToPixel(kZeroMarker * float(size.cx));
    const int y = YOf(zeroLevel_, size);
    ScopedPen pen(dc, {PenStyle::Solid, 1, look.ink});
    ScopedBrush brush(dc, {BrushStyle::Solid, look.ink});
    dc.Polygon(std::array{Point{x, y}, Point{x + 8, y - 8}, Point{x + 8, y + 8}});
  }
}

void GraphChartPainter::DrawLabels(DrawContext& dc, Size size, const CGraphVsTimeDisplay& display) {
  int x = 4;
  for (std::size_t i = 0; i < display.traces.size() && i < kLabelled; ++i) {
    const CParamTrace& t = *display.traces[i];
    ScopedTextStyle text(dc, look.labelFont, t.colour);
    dc.TextOut({x, 3}, t.name);
    x += dc.GetTextExtent(t.name).cx + 12;
  }
  ScopedTextStyle text(dc, look.labelFont, look.ink);
  dc.TextOut({4, size.cy - kStrip + 3}, "t");
  DrawTriggerText(dc, size);
}

void GraphChartPainter::DrawTriggerText(DrawContext& dc, Size size) {
  const Rect box{size.cx / 4, size.cy - kStrip, size.cx - 4, size.cy};
  dc.FillSolidRect(box, look.background);
  ScopedTextStyle text(dc, look.labelFont, look.ink);
  dc.DrawText(triggerText_, box, TextFormat::Right | TextFormat::VerticalCentre | TextFormat::SingleLine);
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
  const double now = doc.simTime;
  // Time that ran backwards means a rewind, which also replaced the traces: the ones the chart
  // holds may be gone, and a new trace can stand where an old one stood.
  if (now < lastTime_) {
    Restart(doc, *display, dc, size);
    return;
  }
  const double elapsed = now - lastTime_;
  std::vector<float> values;
  for (Line& line : lines_) {
    if (measure) {
      values.push_back(line.trace->ScaledValue(doc));
    } else if (const std::optional<float> recorded = line.trace->samples.NewestAt(now)) {
      values.push_back(line.trace->Scale(*recorded));
    } else {
      return;
    }
  }
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    lines_[i].sum += values[i];
    ++lines_[i].count;
  }
  if (!(display->timeRange > 0.0f)) return;
  const double pixels = elapsed * size.cx / display->timeRange + remainder_;
  // Until a whole pixel has passed the values keep adding up.
  if (!(pixels >= 1.0)) return;
  const int column = ToPixel(kColumn * float(size.cx));
  // The chart scrolls by whole pixels, and by its whole width at most.
  const int width = column + 1;
  const int n = pixels < width ? int(pixels) : width;
  remainder_ = pixels < width ? pixels - n : 0.0;

  const int top = kStrip;
  const int bottom = size.cy - kStrip;
  // The pixels of the column itself scroll too, or the column's ends would stay behind.
  if (columnDrawn_ && n < width) dc.CopyArea({n, top, width, bottom}, {0, top});
  dc.FillSolidRect({width - n, top, width, bottom}, look.background);
  // Values far outside the range would streak through the labels above and below.
  const Rect band{0, top, size.cx, bottom};
  if (markPending_) {
    markX_ -= n;
    ScopedClip clip(dc, band);
    ScopedPen pen(dc, {PenStyle::Solid, 1, 0x000000});
    dc.Polyline(std::array{Point{markX_, top}, Point{markX_, bottom}});
    markPending_ = false;
  }
  for (Line& line : lines_) {
    const float mean = float(line.sum / line.count);
    line.sum = 0.0;
    line.count = 0;
    const int y = YOf(mean, size);
    // The first column after a restart starts where it ends: a repaint measures nothing (a
    // measurement could move a difference trace's baseline or run a heater).
    if (!columnDrawn_) line.y1 = line.y2 = y;
    const CParamTrace& t = *line.trace;
    if (t.visible) {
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
            DrawTriggerText(dc, size);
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
  }
  if (hasZero_) {
    const int y = YOf(zeroLevel_, size);
    ScopedClip clip(dc, band);
    ScopedPen pen(dc, {PenStyle::Solid, 1, look.ink});
    dc.Polyline(std::array{Point{column - n, y}, Point{column, y}});
  }
  lastColumnWidth_ = n;
  lastTime_ = now;
  columnDrawn_ = true;
}

}  // namespace qw
