#pragma once

#include <string>
#include <vector>

#include "data/display_painter.h"

namespace qw {

class CGraphVsTimeDisplay;
class CParamTrace;

// The text that shows the interval between two trigger crossings: "freq: … Hz", or with
// showFrequency clear "T: … <unit>" in the document's time unit, in the %e form when the
// number is above 1e4 or below 0.01. Empty for an interval that is not positive.
std::string TriggerText(double period, bool showFrequency, int timeUnitIndex);

// The simulated time across a graph: its time range, or, for a graph whose traces all take
// their range from their values, at least the time a few real seconds show at the document's
// time scaling (rounded up), so that the chart does not race past.
double GraphTimeSpan(const CQwellDoc& doc, const CGraphVsTimeDisplay& display);
// The range of values a trace on automatic range shows, from the values it takes: round numbers
// with a little room on each side, and 0 when it is near.
struct ValueRange {
  double low = 0.0;
  double high = 1.0;
};
ValueRange FitRange(double lowest, double highest);

// A chart recorder of up to all the traces of a graph display: each refresh the picture
// scrolls left by the pixels the simulated time has advanced and one new column is drawn at
// 0.92 of the width, through the mean of each trace's values since the last column. A trace
// on automatic range is drawn within round numbers that hold its values (the chart is drawn
// again from the trace's history when it grows); others within their display range. The
// legend names each trace, its unit and its colour; "Trace Scale" numbers the first trace's
// axis at the left, "Time Scale" the time below. A trigger measures the frequency (or period)
// of the trigger trace's crossings of its level.
class GraphChartPainter final : public DisplayPainter {
 public:
  using DisplayPainter::DisplayPainter;

  // Draws the chart afresh from what the traces recorded, and starts it again at the current time.
  void Paint(CQwellDoc& doc, DrawContext& dc, Size size) override;
  void Refresh(CQwellDoc& doc, DrawContext& dc, Size size) override;
  // The chart goes on from the samples the traces recorded at the present time; a refresh that
  // finds one of them without draws nothing.
  void FollowRecorded(CQwellDoc& doc, DrawContext& dc, Size size) override;

  const std::string& TriggerText() const { return triggerText_; }

 private:
  struct Line {
    CParamTrace* trace = nullptr;
    // The sums since the last column: of the values placed in the display range (which the
    // trigger reads), and of the values themselves.
    double sum = 0.0;
    double rawSum = 0.0;
    int count = 0;
    // The last two columns' positions, the newest first, and the last means; set by the first
    // column after a restart.
    int y1 = 0;
    int y2 = 0;
    float lastMean = 0.0f;
    float lastRaw = 0.0f;
    bool automatic = false;
    bool fitted = false;
    ValueRange range;
  };
  // Where the parts of the chart lie in a picture.
  struct Layout {
    int left = 0;
    int top = 0;
    int bottom = 0;
    int column = 0;
    // The band holds the whole display range, between the strips, when numbers stand beside it;
    // without them the range spans the whole height as the recorder always drew it.
    bool banded = false;
  };

  void Restart(const CQwellDoc& doc, const CGraphVsTimeDisplay& display, DrawContext& dc, Size size);
  // The whole picture from what the traces recorded, keeping the trigger's count.
  void Redraw(const CQwellDoc& doc, const CGraphVsTimeDisplay& display, DrawContext& dc, Size size);
  // One refresh of the chart: measured, or read from what the traces recorded.
  void Follow(CQwellDoc& doc, DrawContext& dc, Size size, bool measure);
  Layout LayoutOf(const CQwellDoc& doc, const CGraphVsTimeDisplay& display, DrawContext& dc, Size size) const;
  // The height of a value of a line (its raw value and its place in the trace's display range).
  int YOf(const Line& line, float raw, float scaled, Size size) const;
  // Fits an automatic line's range to its history within the chart and to the value; true when
  // the range changed.
  bool Fit(Line& line, const CQwellDoc& doc, float value) const;
  // The legend above the chart, the numbers of the first trace's axis, the time below.
  void DrawLegend(DrawContext& dc, Size size, const CQwellDoc& doc);
  void DrawValueAxis(DrawContext& dc, Size size, const CQwellDoc& doc);
  void DrawBottomStrip(DrawContext& dc, Size size, const CQwellDoc& doc, bool timeScale);
  void DrawTriggerText(DrawContext& dc, Size size);
  void DrawHistory(DrawContext& dc, Size size, const CQwellDoc& doc);
  bool Follows(const CGraphVsTimeDisplay& display) const;

  bool started_ = false;
  Size size_{};
  Layout layout_;
  double span_ = 1.0;
  bool timeScale_ = false;
  std::vector<Line> lines_;
  double lastTime_ = 0.0;
  double remainder_ = 0.0;
  bool columnDrawn_ = false;
  int lastColumnWidth_ = 0;
  float zeroLevel_ = 0.0f;
  bool hasZero_ = false;
  std::size_t zeroLine_ = 0;
  bool crossed_ = false;
  double lastCrossing_ = 0.0;
  // A crossing is marked at the column after it, where its place is known.
  bool markPending_ = false;
  int markX_ = 0;
  std::string triggerText_;
};

}  // namespace qw
