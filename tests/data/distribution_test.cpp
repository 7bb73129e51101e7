#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "compound/bond.h"
#include "data/distribution_chart.h"
#include "doc/param_trace.h"
#include "platform/recording_draw_context.h"
#include "support/sphere_builder.h"
#include "support/test_world.h"
#include "support/written_texts.h"

namespace qw {
namespace {

TEST(Histogram, BinsOfScaledValues) {
  struct Case {
    const char* what;
    float s, zero;
    bool canBeNegative;
    int bin;
  };
  const Case cases[] = {
      {"first bin", 0.05f, 0, false, 0},
      {"middle", 0.55f, 0, false, 5},
      {"on the edge of a bin, in float as all geometry", 0.7f, 0, false, 7},
      {"the upper end of the range is in the last bin", 1.0f, 0, false, 9},
      {"far above", 5, 0, false, 9},
      {"far below", -3, 0, false, 0},
      {"signed: zero", 0.5f, 0.5f, true, 5},
      {"signed: rounds to the nearer edge, up", 0.54f, 0.5f, true, 5},
      {"signed: beyond half a bin", 0.56f, 0.5f, true, 6},
      {"signed: below zero", 0.44f, 0.5f, true, 4},
      {"signed: the lower end", 0.0f, 0.5f, true, 0},
      {"signed: the upper end", 1.0f, 0.5f, true, 9},
  };
  for (const Case& c : cases) EXPECT_EQ(HistogramBin(c.s, c.zero, 10, c.canBeNegative), c.bin) << c.what;
}

// A gas of one molecule at x = 5 in a trace of x from 0 to 10: one count in bin 5 of 10.
class DistributionTest : public test::WorldTest {
 protected:
  DistributionTest() {
    gas = world->Add(std::make_unique<CQWCompoundObject>());
    molecule = test::AddSphere(*gas, {.at = {5, 0, 0}});
    doc->traces.push_back(std::make_unique<CParamTrace>("x"));
    trace = doc->traces.back().get();
    trace->SetObject(gas);
    trace->component = CParamTrace::kX;
    doc->distributionDisplays.push_back(std::make_unique<CDistribDisplay>());
    display = doc->distributionDisplays.back().get();
    display->trace = trace;
    doc->simTime = 1;
  }
  void Refresh(int times) {
    for (int i = 0; i < times; ++i) AccumulateDistributions(*doc);
  }

  CQWCompoundObject* gas;
  CQWSimpleSphere* molecule;
  CParamTrace* trace;
  CDistribDisplay* display;
};

TEST_F(DistributionTest, MembersThatCannotMoveAndBondsAreLeftOut) {
  auto* fixed = test::AddSphere(*gas, {.at = {9.5f, 0, 0}});
  fixed->SetFree(0);
  auto* other = test::AddSphere(*gas, {.at = {1, 0, 0}});
  gas->MakeBond(molecule, other, 1, true);
  const HistogramFrame frame = MeasureHistogram(*doc, *trace, 10);
  EXPECT_EQ(frame.counts[5], 1);
  EXPECT_EQ(frame.counts[1], 1);
  EXPECT_EQ(frame.counts[9], 0);
  EXPECT_FLOAT_EQ(frame.mean, 0.3f);
}

TEST_F(DistributionTest, AGasThatDiedCountsNothing) {
  test::AddSphere(*world, {.at = {3, 0, 0}});
  world->RemoveChild(gas);
  const HistogramFrame frame = MeasureHistogram(*doc, *trace, 10);
  for (float count : frame.counts) EXPECT_EQ(count, 0);
  EXPECT_EQ(frame.mean, 0);
  trace->SetObject(nullptr);  // the world's members, asked for
  EXPECT_EQ(MeasureHistogram(*doc, *trace, 10).counts[3], 1);
}

TEST_F(DistributionTest, AccumulationDecaysOrRestarts) {
  struct Case {
    const char* what;
    int documentAccumulates, accumulate;
    float decayRate;
    int refreshes;
    float frames, count;
  };
  const Case cases[] = {
      {"pure accumulation", 0, 1, 1, 3, 4, 3},
      {"a half decay tends to 2 counts in 2 frames", 0, 1, 0.5f, 40, 2, 2},
      {"without accumulation each frame stands alone", 0, 0, 1, 3, 1, 1},
      {"no decay rate is no accumulation", 0, 1, 0, 3, 1, 1},
      {"the document's accumulation wins", 1, 0, 0.5f, 3, 4, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    display->ClearAccumulation();
    doc->accumulateDistributions = c.documentAccumulates;
    display->accumulate = c.accumulate;
    display->decayRate = c.decayRate;
    Refresh(c.refreshes);
    EXPECT_NEAR(display->frameCount, c.frames, 1e-5f);
    EXPECT_NEAR(display->bins[5], c.count, 1e-5f);
    EXPECT_NEAR(display->meanSum, c.count * 0.5f, 1e-5f);
  }
  // Nothing while paused; at the start of a run the frame count moves but no frame is taken.
  display->ClearAccumulation();
  doc->accumulateDistributions = 0;
  display->accumulate = 1;
  display->decayRate = 1;
  doc->Pause();
  Refresh(2);
  EXPECT_EQ(display->frameCount, 1);
  doc->Play();
  doc->simTime = 0;
  Refresh(2);
  EXPECT_EQ(display->frameCount, 3);
  EXPECT_EQ(display->bins[5], 0);
}

TEST_F(DistributionTest, BarsAxesAndMean) {
  display->binMax = 2;
  display->showScale = 0;  // the figures of the bars and axes alone
  Refresh(1);              // one count in bin 5 over the frame count of 2 the first frame brings
  DistributionPainter painter(0);
  RecordingDrawContext dc;
  painter.Paint(*doc, dc, {200, 100});
  const auto bars = dc.FiguresOf(FigureKind::Rectangle);
  const auto lines = dc.FiguresOf(FigureKind::Polyline);
  ASSERT_EQ(bars.size(), 10u);
  EXPECT_EQ(bars[0].brush.colour, Rgb(255, 255, 0));  // the bins of clamped values
  EXPECT_EQ(bars[9].brush.colour, Rgb(255, 255, 0));
  EXPECT_EQ(bars[5].brush.colour, painter.look.fill);
  // A position can be negative: the bins are centred on their values, half a bin to the left.
  EXPECT_EQ(bars[5].box, (Rect{90, 87 - 25, 110, 87}));
  EXPECT_EQ(bars[4].box, (Rect{70, 87, 90, 87}));
  // Axes with arrow heads through the zero of the trace and the baseline, then the mean.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0].points, (std::vector<Point>{{0, 100}, {0, 8}}));
  EXPECT_EQ(lines[2].points, (std::vector<Point>{{0, 87}, {192, 87}}));
  EXPECT_EQ(lines[4].pen.colour, Rgb(0, 255, 0));
  EXPECT_EQ(lines[4].points, (std::vector<Point>{{50, 87}, {50, 15}}));  // mean 0.5 over 2 frames

  // A display without a trace draws its frame and axes only.
  display->trace = nullptr;
  dc.Clear();
  painter.Paint(*doc, dc, {200, 100});
  ASSERT_EQ(dc.Figures().size(), 5u);
  for (std::size_t i = 1; i < 5; ++i) EXPECT_EQ(dc.Figures()[i].kind, FigureKind::Polyline);
}

// The vertical axis stands at the left edge of the bin that holds 0.
TEST_F(DistributionTest, TheAxisStandsAtTheBinOfZero) {
  struct Case {
    float min, max;
    int x;
  };
  const Case cases[] = {{0, 10, 0}, {-5, 5, 100}, {-7, 3, 140}, {-7.5f, 2.5f, 140}};
  DistributionPainter painter(0);
  RecordingDrawContext dc;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.min);
    trace->min = c.min;
    trace->max = c.max;
    dc.Clear();
    painter.Paint(*doc, dc, {200, 100});
    const auto lines = dc.FiguresOf(FigureKind::Polyline);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].points, (std::vector<Point>{{c.x, 100}, {c.x, 8}}));
  }
}

// "Show scale" numbers the trace's range below the baseline (x from 0 to 10 m across 200
// pixels) and the counts per frame up the axis; the mean is written with the value its line
// stands at, and its unit.
TEST_F(DistributionTest, TheAxesReadBackAsValuesAndCounts) {
  display->binMax = 2;
  Refresh(1);  // the mean 0.5 over the 2 frames the first one brings: 2.5 m
  DistributionPainter painter(0);
  RecordingDrawContext dc;
  painter.Paint(*doc, dc, {200, 200});
  const std::vector<std::string> texts = test::TextsOf(dc);
  for (const char* text : {"x (m)", "mean = 2.50 m", "N"}) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
  }
  int values = 0, counts = 0;
  for (const test::WrittenNumber& n : test::NumbersOf(dc)) {
    if (n.middle.y > 177) {
      // Below the baseline; a number at the very edge is moved inside.
      const double x = n.value / 10 * 200;
      if (x > 10 && x < 190) { EXPECT_NEAR(n.middle.x, x, 1.5) << n.value; }
      ++values;
    } else {
      EXPECT_NEAR(n.middle.y, (1 - 0.13 - n.value / 2) * 200, 1.5) << n.value;  // beside the axis
      ++counts;
    }
  }
  EXPECT_GE(values, 3);
  EXPECT_GE(counts, 2);

  // A histogram that counted nobody has no mean to give.
  gas->children.DeleteAll();
  display->ClearAccumulation();
  Refresh(1);
  dc.Clear();
  painter.Paint(*doc, dc, {200, 200});
  const std::vector<std::string> after = test::TextsOf(dc);
  EXPECT_NE(std::find(after.begin(), after.end(), "mean: no value"), after.end());
}

}  // namespace
}  // namespace qw
