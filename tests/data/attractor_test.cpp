#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/attractor_plot.h"
#include "data/display_painter.h"
#include "doc/attractor_display.h"
#include "doc/distrib_display.h"
#include "doc/graph_vs_time_display.h"
#include "doc/kepe_display.h"
#include "doc/param_trace.h"
#include "platform/recording_draw_context.h"
#include "support/test_world.h"
#include "support/written_texts.h"

namespace qw {
namespace {

// The x of a body across, its y up, both from 0 to 1, in a picture of 100 × 100.
class AttractorTest : public test::WorldTest {
 protected:
  AttractorTest() {
    body = world->AddBody({0, 0, 0}, 1);
    for (int component : {CParamTrace::kX, CParamTrace::kY}) {
      doc->traces.push_back(std::make_unique<CParamTrace>(component == CParamTrace::kX ? "x" : "y"));
      CParamTrace& t = *doc->traces.back();
      t.SetObject(body);
      t.component = component;
      t.max = 1;
    }
    doc->attractorDisplays.push_back(std::make_unique<CAttractorDisplay>());
    display = doc->attractorDisplays.back().get();
    display->horizontalTrace = doc->traces[0].get();
    display->verticalTrace = doc->traces[1].get();
  }
  // The body moves and the traces sample, as at the end of a tick.
  void SampleAt(double t, float x, float y) {
    body->position() = {x, y, 0};
    doc->simTime = t;
    doc->inTick = 1;
    doc->RefreshDataBars(false);
    doc->inTick = 0;
  }

  test::CTestBody* body;
  CAttractorDisplay* display;
  AttractorPainter painter{0};
  RecordingDrawContext dc;
  static constexpr Size kSize{100, 100};
};

TEST_F(AttractorTest, ThePathSinceTheStartAndAMovingMarker) {
  SampleAt(0.1, 0.125f, 0.25f);
  SampleAt(0.2, 0.25f, 0.5f);
  SampleAt(0.3, 0.5f, 0.75f);
  // Painting draws what was recorded; it measures nothing.
  body->position() = {1, 1, 0};
  doc->simTime = 0.35;
  display->showHorizScale = display->showVertScale = 0;  // the axes' lines alone
  painter.Paint(*doc, dc, kSize);
  const auto lines = dc.FiguresOf(FigureKind::Polyline);
  ASSERT_EQ(lines.size(), 5u);  // the axes, then the path
  EXPECT_EQ(lines[0].points, (std::vector<Point>{{0, 100}, {0, 8}}));
  EXPECT_EQ(lines[2].points, (std::vector<Point>{{0, 100}, {92, 100}}));
  EXPECT_EQ(lines[4].points, (std::vector<Point>{{12, 75}, {25, 50}, {50, 25}}));
  auto markers = dc.FiguresOf(FigureKind::Ellipse);
  ASSERT_EQ(markers.size(), 1u);
  EXPECT_EQ(markers[0].box, (Rect{46, 21, 55, 30}));
  EXPECT_EQ(markers[0].rop, RasterOp::Xor);

  // Each refresh: the marker is taken away, the path goes on, the marker comes back.
  dc.Clear();
  body->position() = {0.75f, 0.875f, 0};
  doc->simTime = 0.4;
  painter.Refresh(*doc, dc, kSize);
  ASSERT_EQ(dc.Figures().size(), 3u);
  EXPECT_EQ(dc.Figures()[0].box, (Rect{46, 21, 55, 30}));
  EXPECT_EQ(dc.Figures()[1].points, (std::vector<Point>{{50, 25}, {75, 12}}));
  EXPECT_EQ(dc.Figures()[2].box, (Rect{71, 8, 80, 17}));
}

TEST_F(AttractorTest, AMissingTraceLeavesTheAxesOnly) {
  SampleAt(0.1, 0.25f, 0.25f);
  display->verticalTrace = nullptr;
  painter.Paint(*doc, dc, kSize);
  // Only the four axis lines are left, although the horizontal trace still has its sample.
  EXPECT_EQ(dc.FiguresOf(FigureKind::Polyline).size(), 4u);
  EXPECT_TRUE(dc.FiguresOf(FigureKind::Ellipse).empty());
  EXPECT_TRUE(dc.FiguresOf(FigureKind::Text).empty());
  dc.Clear();
  doc->simTime = 0.2;
  painter.Refresh(*doc, dc, kSize);
  EXPECT_TRUE(dc.Figures().empty());
}

TEST(DisplayNumbers, CountTheFourListsInTurn) {
  CQwellDoc doc;
  doc.energyDisplays.push_back(std::make_unique<CKEPEDisplay>());
  doc.graphDisplays.push_back(std::make_unique<CGraphVsTimeDisplay>());
  doc.graphDisplays.push_back(std::make_unique<CGraphVsTimeDisplay>());
  doc.attractorDisplays.push_back(std::make_unique<CAttractorDisplay>());
  struct Case {
    int k;
    bool found;
    DisplayKind kind;
    int index;
  };
  const Case cases[] = {
      {0, true, DisplayKind::Energy, 0},
      {1, true, DisplayKind::Graph, 0},
      {2, true, DisplayKind::Graph, 1},
      {3, true, DisplayKind::Attractor, 0},
      {4, false, {}, 0},
      {-1, false, {}, 0},
  };
  for (const Case& c : cases) {
    DisplayRef ref;
    ASSERT_EQ(FindDisplay(doc, c.k, &ref), c.found) << c.k;
    if (!c.found) continue;
    EXPECT_EQ(ref.kind, c.kind) << c.k;
    EXPECT_EQ(ref.index, c.index) << c.k;
    EXPECT_NE(MakeDisplayPainter(ref), nullptr);
  }
}

// The axes are numbered in their traces' units: x from 0 to 1 m across, y up.
TEST_F(AttractorTest, TheAxesReadBackAsTheTracesValues) {
  const Size size{200, 200};
  painter.Paint(*doc, dc, size);
  const std::vector<std::string> texts = test::TextsOf(dc);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "x (m)"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "y (m)"), texts.end());
  int across = 0, up = 0;
  for (const test::WrittenNumber& n : test::NumbersOf(dc)) {
    // The axes cross at the bottom left, where both are 0.
    if (n.middle.y > 170) {
      // A number at the very edge is moved inside.
      if (n.value > 0.05 && n.value < 0.95) { EXPECT_NEAR(n.middle.x, n.value * 200, 1.5) << n.value; }
      ++across;
    } else {
      EXPECT_NEAR(n.middle.y, (1 - n.value) * 200, 1.5) << n.value;
      ++up;
    }
  }
  EXPECT_GE(across, 2);
  EXPECT_GE(up, 2);
}

TEST_F(AttractorTest, ATraceThatMeasuresNothingSaysSo) {
  doc->traces[1]->SetObject(nullptr);  // the y of the whole world
  painter.Paint(*doc, dc, kSize);
  const std::vector<std::string> texts = test::TextsOf(dc);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "no value"), texts.end());
}

}  // namespace
}  // namespace qw
