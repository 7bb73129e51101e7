#include <gtest/gtest.h>

#include <memory>

#include "data/graph_chart.h"
#include "doc/graph_vs_time_display.h"
#include "doc/param_trace.h"
#include "platform/recording_draw_context.h"
#include "support/test_world.h"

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
    doc->graphDisplays.push_back(std::make_unique<CGraphVsTimeDisplay>());
    display = doc->graphDisplays.back().get();
    display->traces = {trace};
    display->triggerTrace = trace;
    display->triggerOn = 1;
    display->timeRange = 1;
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

}  // namespace
}  // namespace qw
