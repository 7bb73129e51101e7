#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/graph_chart.h"
#include "doc/graph_vs_time_display.h"
#include "doc/param_trace.h"
#include "platform/recording_draw_context.h"
#include "support/test_world.h"
#include "support/written_texts.h"

namespace qw {
namespace {

TEST(TriggerText, FrequencyOrPeriodInTheDocumentsUnit) {
  struct Case {
    double period;
    bool frequency;
    int unit;
    const char* text;
  };
  const Case cases[] = {
      {0.25, true, 8, "freq: 4.000000 Hz"},         {120, false, 7, "T: 2.000000 minutes"},
      {1e5, false, 8, "T: 1.000000e+05 seconds"},   {1e5, true, 8, "freq: 1.000000e-05 Hz"},
      {0.001, false, 8, "T: 1.000000e-03 seconds"}, {0, true, 8, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(TriggerText(c.period, c.frequency, c.unit), c.text) << c.period;
}

// A chart of a trace that reads the x of a body between 0 and 1, 128 pixels wide over one
// second: each refresh 1/64 s later draws a column of 2 pixels ending at x = 117.
class GraphChartTest : public test::WorldTest {
 protected:
  GraphChartTest() {
    body = world->AddBody({0.5f, 0, 0}, 1);
    doc->traces.push_back(std::make_unique<CParamTrace>("x"));
    trace = doc->traces.back().get();
    trace->SetObject(body);
    trace->max = 1;
    // The recorder as it always drew: the trace's own range over the whole height, no numbers.
    trace->spareFlag = 0;
    doc->graphDisplays.push_back(std::make_unique<CGraphVsTimeDisplay>());
    display = doc->graphDisplays.back().get();
    display->traces = {trace};
    display->triggerTrace = trace;
    display->triggerOn = 1;
    display->timeRange = 1;
    display->traceScale = display->timeScale = 0;
    doc->simTime = kTick;
    painter.Paint(*doc, dc, kSize);
  }
  void RefreshAt(double t, float x) {
    doc->simTime = t;
    body->position().x = x;
    painter.Refresh(*doc, dc, kSize);
  }

  static constexpr Size kSize{128, 200};
  static constexpr double kTick = 1.0 / 64;
  test::CTestBody* body;
  CParamTrace* trace;
  CGraphVsTimeDisplay* display;
  GraphChartPainter painter{0};
  RecordingDrawContext dc;
};

TEST_F(GraphChartTest, ScrollsAndDrawsOneColumnPerRefresh) {
  RefreshAt(2 * kTick, 0.5f);
  EXPECT_TRUE(dc.FiguresOf(FigureKind::CopyArea).empty());  // nothing drawn yet to scroll
  dc.Clear();
  RefreshAt(3 * kTick, 0.25f);
  const auto copies = dc.FiguresOf(FigureKind::CopyArea);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].box, (Rect{2, 20, 118, 180}));  // the band between the label strips, to the column
  EXPECT_EQ(copies[0].points, (std::vector<Point>{{0, 20}}));
  const auto lines = dc.FiguresOf(FigureKind::Polyline);
  ASSERT_EQ(lines.size(), 2u);  // the trace, then the zero line of the trigger trace
  EXPECT_EQ(lines[0].points, (std::vector<Point>{{113, 100}, {115, 100}, {117, 150}}));
  EXPECT_EQ(lines[1].points, (std::vector<Point>{{115, 200}, {117, 200}}));

  // Less than a pixel of time: the values add up and the column comes later, at their mean.
  dc.Clear();
  RefreshAt(3 * kTick + kTick / 4, 0.0f);
  EXPECT_TRUE(dc.Figures().empty());
  RefreshAt(4 * kTick, 1.0f);
  EXPECT_EQ(dc.FiguresOf(FigureKind::Polyline)[0].points.back(), (Point{117, 100}));
}

// However far the time jumps, the chart scrolls by its width at most: a jump of the whole
// width or more clears it.
TEST_F(GraphChartTest, ScrollsByTheWidthAtMost) {
  struct Case {
    const char* what;
    double seconds;
    float timeRange;
    int scrolled;  // pixels; 118 is the whole chart up to and with the drawing column
  };
  const Case cases[] = {
      {"one refresh", kTick, 1, 2},
      {"all but one pixel", 117.0 / 128, 1, 117},
      {"the whole width", 118.0 / 128, 1, 118},
      {"a long jump", 100, 1, 118},
      {"a small time range", kTick, 0.001f, 118},
  };
  double t = 2 * kTick;
  RefreshAt(t, 0.5f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    display->timeRange = c.timeRange;
    dc.Clear();
    t += c.seconds;
    RefreshAt(t, 0.5f);
    const auto copies = dc.FiguresOf(FigureKind::CopyArea);
    if (c.scrolled < 118) {
      ASSERT_EQ(copies.size(), 1u);
      EXPECT_EQ(copies[0].box, (Rect{c.scrolled, 20, 118, 180}));
    } else {
      EXPECT_TRUE(copies.empty());
    }
    const auto fills = dc.FiguresOf(FigureKind::FillRect);
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills[0].box, (Rect{118 - c.scrolled, 20, 118, 180}));
  }
}

// Each column stands where its value is, in float as all geometry; values far out of the
// range are cut off at the band so the labels above and below stay clean.
TEST_F(GraphChartTest, ColumnsStayInTheChartBand) {
  struct Case {
    float x;
    int y;
  };
  const Case cases[] = {{0.5f, 100}, {0.4f, 120}, {5, -800}, {-3, 800}};
  display->triggerOn = 0;  // no crossing marks: the trace comes first
  double t = 2 * kTick;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    dc.Clear();
    RefreshAt(t += kTick, c.x);
    const auto lines = dc.FiguresOf(FigureKind::Polyline);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].points.back(), (Point{117, c.y}));
    for (const RecordedFigure& line : lines) EXPECT_EQ(line.clip, (Rect{0, 20, 128, 180}));
  }
  // The trigger text below the band is not cut off.
  painter.Paint(*doc, dc, kSize);
  for (const RecordedFigure& f : dc.FiguresOf(FigureKind::TextInRect)) EXPECT_EQ(f.clip, (Rect{0, 0, 1280, 800}));
}

// A repaint goes on from the newest samples: it measures nothing, so a difference keeps its
// baseline.
TEST_F(GraphChartTest, ARepaintMeasuresNothing) {
  trace->difference = 1;
  dc.Clear();
  painter.Paint(*doc, dc, kSize);
  EXPECT_EQ(trace->initialised, 0);
  // The first column starts where it ends, at the first change, 0.
  dc.Clear();
  RefreshAt(2 * kTick, 0.5f);
  EXPECT_EQ(dc.FiguresOf(FigureKind::Polyline)[0].points, (std::vector<Point>{{115, 200}, {115, 200}, {117, 200}}));
}

TEST_F(GraphChartTest, TimeThatRunsBackStartsAgain) {
  RefreshAt(2 * kTick, 0.5f);
  RefreshAt(3 * kTick, 0.5f);
  dc.Clear();
  RefreshAt(2 * kTick, 0.25f);  // after a rewind, whose traces may stand where the old ones stood
  ASSERT_FALSE(dc.Figures().empty());
  EXPECT_EQ(dc.Figures()[0].kind, FigureKind::FillRect);  // a fresh picture
  EXPECT_EQ(dc.Figures()[0].box, (Rect{0, 0, 128, 200}));
  EXPECT_TRUE(dc.FiguresOf(FigureKind::CopyArea).empty());
}

TEST_F(GraphChartTest, TheSecondCrossingGivesTheFrequency) {
  // A square wave of period 1/4 s: 8 refreshes low, 8 high.
  int tick = 2;
  const auto runUntil = [&](int end) {
    for (; tick < end; ++tick) RefreshAt(tick * kTick, tick % 16 < 8 ? 0.0f : 1.0f);
  };
  runUntil(16);
  EXPECT_EQ(painter.TriggerText(), "");  // one crossing: no interval yet
  runUntil(32);
  EXPECT_EQ(painter.TriggerText(), "freq: 4.000000 Hz");
  // Each crossing is marked by a black line one column later.
  int marks = 0;
  for (const RecordedFigure& f : dc.FiguresOf(FigureKind::Polyline)) {
    marks += f.points.size() == 2 && f.points[0].y == 20 && f.points[1].y == 180 && f.pen.colour == 0;
  }
  EXPECT_EQ(marks, 2);

  // Falling crossings when asked for; a repaint starts the count again.
  trace->triggerRising = 0;
  display->showFrequency = 0;
  painter.Paint(*doc, dc, kSize);
  EXPECT_EQ(painter.TriggerText(), "");
  runUntil(50);  // the fall at the first column after the repaint does not count; the next does
  EXPECT_EQ(painter.TriggerText(), "");
  runUntil(66);
  EXPECT_EQ(painter.TriggerText(), "T: 0.250000 seconds");
}

TEST_F(GraphChartTest, AChangedListStartsAgainAndNoListDrawsTheFrame) {
  RefreshAt(2 * kTick, 0.5f);
  display->traces.clear();
  dc.Clear();
  RefreshAt(3 * kTick, 0.5f);
  ASSERT_FALSE(dc.Figures().empty());
  EXPECT_EQ(dc.Figures()[0].kind, FigureKind::FillRect);  // a fresh picture
  EXPECT_EQ(dc.Figures()[0].box, (Rect{0, 0, 128, 200}));
  dc.Clear();
  RefreshAt(4 * kTick, 0.5f);
  // The zero line only.
  for (const RecordedFigure& f : dc.FiguresOf(FigureKind::Polyline)) EXPECT_EQ(f.points[0].y, 200);
  doc->graphDisplays.clear();
  dc.Clear();
  RefreshAt(5 * kTick, 0.5f);
  EXPECT_TRUE(dc.Figures().empty());
}

TEST(FitRange, RoundNumbersWithRoomThatHoldTheValues) {
  struct Case {
    double lowest, highest, low, high;
  } cases[] = {
      {3, 4, 2.8, 4.2},   // a little room each side, in round steps
      {0, 10, 0, 12},     // no room below 0 for values that never go below it
      {-2, 8, -4, 10},    //
      {-3, -1, -4, 0},    // near 0 it takes 0 in
      {5, 5, 4.4, 5.6},   // a constant value gets a range round it
      {0, 0, -1.5, 1.5},  //
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lowest);
    const ValueRange r = FitRange(c.lowest, c.highest);
    EXPECT_NEAR(r.low, c.low, 1e-9);
    EXPECT_NEAR(r.high, c.high, 1e-9);
  }
}

// With its scales shown the chart holds the trace's range between the strips: the numbers at
// its left read back as the values of their heights, those below as the times of their places
// (1/128 s a pixel, now at the drawing column), and the legend names the trace with its unit.
TEST_F(GraphChartTest, TheScalesReadBackAsValuesAndTimes) {
  display->traceScale = display->timeScale = 1;
  doc->simTime = 0.5;
  dc.Clear();
  // Wide enough for the time's numbers beside its name: the drawing column at 368, 400
  // pixels a second.
  painter.Paint(*doc, dc, {400, 200});
  const std::vector<std::string> texts = test::TextsOf(dc);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "x (m)"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "t (seconds)"), texts.end());
  int values = 0, times = 0;
  for (const test::WrittenNumber& n : test::NumbersOf(dc)) {
    if (n.middle.y <= 182) {
      // Between y = 20 (x = 1) and y = 180 (x = 0).
      EXPECT_NEAR(n.middle.y, 180 - n.value * 160, 1.5) << n.value;
      ++values;
    } else {
      EXPECT_NEAR(n.middle.x, 368 - (0.5 - n.value) * 400, 1.5) << n.value;
      ++times;
    }
  }
  EXPECT_GE(values, 3);
  EXPECT_GE(times, 2);
}

// On automatic range the trace is drawn within round numbers round its values, which the axis
// shows; a value beyond them widens the range and draws the chart again from the history.
TEST_F(GraphChartTest, AnAutomaticRangeFollowsTheValues) {
  trace->SetAutomaticRange(true);
  display->traceScale = 1;
  doc->timeScaling = 0.5f;  // two real seconds are the chart's one second
  painter.Paint(*doc, dc, kSize);
  double t = 2 * kTick;
  // The traces sample as at the end of a tick.
  doc->inTick = 1;
  for (float x : {3.0f, 3.5f, 4.0f}) RefreshAt(t += kTick, x);
  doc->inTick = 0;
  dc.Clear();
  painter.Paint(*doc, dc, kSize);
  std::vector<double> numbers;
  for (const test::WrittenNumber& n : test::NumbersOf(dc)) numbers.push_back(n.value);
  // The range is 2.8 to 4.2, numbered every half.
  EXPECT_EQ(numbers, (std::vector<double>{3, 3.5, 4}));
  dc.Clear();
  RefreshAt(t += kTick, 9.0f);
  const auto fills = dc.FiguresOf(FigureKind::FillRect);
  EXPECT_TRUE(std::any_of(fills.begin(), fills.end(), [](const RecordedFigure& f) {
    return f.box == Rect{0, 0, 128, 200};
  })) << "drawn again";
  for (const RecordedFigure& f : dc.FiguresOf(FigureKind::Polyline)) {
    if (f.pen.colour != trace->colour || f.points.size() < 3) continue;
    for (const Point& p : f.points) EXPECT_TRUE(p.y >= 20 && p.y <= 180) << p.y;
  }
}

// A trace without a value for its object says so in the legend and draws no line.
TEST_F(GraphChartTest, ATraceThatMeasuresNothingSaysSo) {
  trace->SetObject(nullptr);  // the position of the whole world
  dc.Clear();
  painter.Paint(*doc, dc, kSize);
  const std::vector<std::string> texts = test::TextsOf(dc);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "x (m): no value"), texts.end());
  dc.Clear();
  RefreshAt(2 * kTick, 0.5f);
  RefreshAt(3 * kTick, 0.5f);
  for (const RecordedFigure& f : dc.FiguresOf(FigureKind::Polyline)) EXPECT_NE(f.points.size(), 3u);
}

// An automatic graph shows at least two real seconds at the document's time scaling.
TEST_F(GraphChartTest, AnAutomaticGraphDoesNotRacePast) {
  doc->timeScaling = 10;
  trace->spareFlag = 0;
  EXPECT_EQ(GraphTimeSpan(*doc, *display), 1.0);
  // A range of its own, as a file from before automatic ranges holds one, is kept.
  trace->spareFlag = 1;
  EXPECT_EQ(GraphTimeSpan(*doc, *display), 1.0);
  trace->SetAutomaticRange(true);
  EXPECT_EQ(GraphTimeSpan(*doc, *display), 20.0);
  display->timeRange = 600;
  EXPECT_EQ(GraphTimeSpan(*doc, *display), 600.0);
}

}  // namespace
}  // namespace qw
