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

// A chart recorder of up to all the traces of a graph display: each refresh the picture
// scrolls left by the pixels the simulated time has advanced and one new column is drawn at
// 0.92 of the width, through the mean of each trace's scaled values since the last column.
// A trigger measures the frequency (or period) of the trigger trace's crossings of its level.
class GraphChartPainter final : public DisplayPainter {
 public:
  using DisplayPainter::DisplayPainter;

  // Clears the picture and starts the chart again at the current time.
  void Paint(CQwellDoc& doc, DrawContext& dc, Size size) override;
  void Refresh(CQwellDoc& doc, DrawContext& dc, Size size) override;
  // The chart goes on from the samples the traces recorded at the present time; a refresh that
  // finds one of them without draws nothing.
  void FollowRecorded(CQwellDoc& doc, DrawContext& dc, Size size) override;

  const std::string& TriggerText() const { return triggerText_; }

 private:
  struct Line {
    CParamTrace* trace = nullptr;
    double sum = 0.0;
    int count = 0;
    // The last two columns' positions, the newest first, and the last mean; set by the first
    // column after a restart.
    int y1 = 0;
    int y2 = 0;
    float lastMean = 0.0f;
  };

  void Restart(const CQwellDoc& doc, const CGraphVsTimeDisplay& display, DrawContext& dc, Size size);
  // One refresh of the chart: measured, or read from what the traces recorded.
  void Follow(CQwellDoc& doc, DrawContext& dc, Size size, bool measure);
  // The names above the chart and the trigger text below it.
  void DrawLabels(DrawContext& dc, Size size, const CGraphVsTimeDisplay& display);
  void DrawTriggerText(DrawContext& dc, Size size);
  bool Follows(const CGraphVsTimeDisplay& display) const;

  bool started_ = false;
  Size size_{};
  std::vector<Line> lines_;
  double lastTime_ = 0.0;
  double remainder_ = 0.0;
  bool columnDrawn_ = false;
  int lastColumnWidth_ = 0;
  float zeroLevel_ = 0.0f;
  bool hasZero_ = false;
  bool crossed_ = false;
  double lastCrossing_ = 0.0;
  // A crossing is marked at the column after it, where its place is known.
  bool markPending_ = false;
  int markX_ = 0;
  std::string triggerText_;
};

}  // namespace qw
