#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "data/energy_bars.h"
#include "doc/document_energy.h"
#include "doc/kepe_display.h"
#include "platform/recording_draw_context.h"
#include "support/sphere_builder.h"
#include "support/test_world.h"

namespace qw {
namespace {

TEST(EnergyBars, HeightsNeverVanishAndAreNotLimitedAbove) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  struct Case {
    float fraction;
    int height;
  };
  const Case cases[] = {
      {-0.5f, 3},  {0, 3},    {0.039f, 3},     {0.045f, 4}, {0.5f, 50}, {1, 100},
      {1.5f, 150}, {kNaN, 3}, {-kInfinity, 3}, {0.29f, 29},  // in float, as all geometry: 0.29f × 100 is 29,
                                                             // not 28.999…
  };
  for (const Case& c : cases) EXPECT_EQ(EnergyBarHeight(c.fraction, 100), c.height) << c.fraction;
  EXPECT_GT(EnergyBarHeight(kInfinity, 100), 1000000);  // far off the picture, still a number
}

class EnergyBarsTest : public test::WorldTest {
 protected:
  EnergyBarsTest() {
    // Kinetic energy 25 + 4 = 29, no potential energy.
    test::AddSphere(*world, {.at = {0, 0, 0}, .velocity = {5, 0, 0}, .mass = 2});
    test::AddSphere(*world, {.at = {100, 0, 0}, .velocity = {0, 2, 0}, .mass = 2});
    doc->energyDisplays.push_back(std::make_unique<CKEPEDisplay>());
    display = doc->energyDisplays[0].get();
  }
  CKEPEDisplay* display;
};

TEST_F(EnergyBarsTest, FractionsOfTheRange) {
  display->maxEnergy = 50;
  display->minEnergy = -8;
  display->peOffset = 3;
  MeasureEnergyDisplay(*doc, *display);
  const EnergyFractions f = EnergyFractionsOf(*display);
  EXPECT_FLOAT_EQ(f.kinetic, (29 + 8) / 58.0f);
  EXPECT_FLOAT_EQ(f.potential, (3 + 8) / 58.0f);
  EXPECT_FLOAT_EQ(f.total, f.kinetic + f.potential);
  EXPECT_EQ(display->memberCount, 2);
  EXPECT_FLOAT_EQ(display->cachedKE, 29);
  EXPECT_EQ(display->cachedPE, 0);
  display->minEnergy = display->maxEnergy;
  const EnergyFractions none = EnergyFractionsOf(*display);
  EXPECT_EQ(none.kinetic, 0);
  EXPECT_EQ(none.total, 0);
}

// The bars drawn in a picture: the fill-coloured rectangles.
std::vector<Rect> BarsOf(const RecordingDrawContext& dc, COLORREF fill) {
  std::vector<Rect> bars;
  for (const RecordedFigure& f : dc.FiguresOf(FigureKind::FillRect)) {
    if (f.colour == fill) bars.push_back(f.box);
  }
  return bars;
}

// Painting only reads the display: its energies are what the heat-bath walls go by, and only
// a refresh measures them again.
TEST_F(EnergyBarsTest, PaintingLeavesTheMeasuredEnergiesAlone) {
  display->maxEnergy = 58;
  display->showPE = 0;
  display->showTotal = 0;
  display->cachedKE = 58;
  display->memberCount = 7;
  EnergyBarsPainter painter(0);
  RecordingDrawContext dc;
  painter.Paint(*doc, dc, {590, 137});
  EXPECT_EQ(display->cachedKE, 58);
  EXPECT_EQ(display->memberCount, 7);
  EXPECT_EQ(BarsOf(dc, painter.look.fill), (std::vector<Rect>{{70, 8, 170, 108}}));  // the whole range
  dc.Clear();
  painter.Refresh(*doc, dc, {590, 137});
  EXPECT_FLOAT_EQ(display->cachedKE, 29);
  EXPECT_EQ(display->memberCount, 2);
  EXPECT_EQ(BarsOf(dc, painter.look.fill), (std::vector<Rect>{{70, 58, 170, 108}}));
}

TEST_F(EnergyBarsTest, BarsStandOnTheLabelBand) {
  display->maxEnergy = 58;
  display->showPE = 0;
  EnergyBarsPainter painter(0);
  RecordingDrawContext dc;
  // 59 units across: the bars stand at 7, 24 and 42 and are 10 wide; 29 pixels of labels below,
  // 8 above: 100 pixels for the bars.
  painter.Refresh(*doc, dc, {590, 137});
  const std::vector<Rect> bars = BarsOf(dc, painter.look.fill);
  std::vector<std::string> labels;
  for (const RecordedFigure& f : dc.FiguresOf(FigureKind::TextInRect)) labels.push_back(f.text);
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_EQ(bars[0], (Rect{70, 108 - 50, 170, 108}));   // KE at half the range
  EXPECT_EQ(bars[1], (Rect{420, 108 - 50, 520, 108}));  // the total; PE is hidden
  EXPECT_EQ(labels, (std::vector<std::string>{"KE", "KE+PE"}));

  // A display that went away leaves the background only.
  doc->energyDisplays.clear();
  dc.Clear();
  painter.Paint(*doc, dc, {590, 137});
  ASSERT_EQ(dc.Figures().size(), 1u);
  EXPECT_EQ(dc.Figures()[0].kind, FigureKind::FillRect);
}

}  // namespace
}  // namespace qw
