#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "core/simple_object.h"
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
    // The bars of the display's own range, without a scale beside them.
    doc->displayWord5 = 0;
    display->showScale = 0;
  }
  CKEPEDisplay* display;
};

TEST_F(EnergyBarsTest, FractionsOfTheRange) {
  display->maxEnergy = 50;
  display->minEnergy = -8;
  display->peOffset = 3;
  MeasureEnergyDisplay(*doc, *display);
  const EnergyFractions f = EnergyFractionsOf(*display, display->maxEnergy);
  EXPECT_FLOAT_EQ(f.kinetic, (29 + 8) / 58.0f);
  EXPECT_FLOAT_EQ(f.potential, (3 + 8) / 58.0f);
  EXPECT_FLOAT_EQ(f.total, f.kinetic + f.potential);
  EXPECT_EQ(display->memberCount, 2);
  EXPECT_FLOAT_EQ(display->cachedKE, 29);
  EXPECT_EQ(display->cachedPE, 0);
  display->minEnergy = display->maxEnergy;
  const EnergyFractions none = EnergyFractionsOf(*display, display->maxEnergy);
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

// By default the top follows the energies: the tallest bar rounded up to 1, 2 or 5 times a
// power of ten, a tenth of the area left above it; it grows with the energy and keeps its height
// while the energy falls again, until the run starts over.
TEST_F(EnergyBarsTest, TheAutomaticTopFollowsTheLargestEnergy) {
  doc->displayWord5 = 1;
  display->showPE = display->showTotal = 0;
  EnergyBarsPainter painter(0);
  RecordingDrawContext dc;
  struct Step {
    float speed;  // of the first sphere; the second adds 4 J
    float top;
  } steps[] = {{5, 50}, {14, 500}, {5, 500}};
  doc->simTime = 1.0;  // a run under way
  for (const Step& s : steps) {
    SCOPED_TRACE(s.speed);
    static_cast<CQWSimpleObject&>(*world->children[0]).SetVelocity({s.speed, 0, 0});
    painter.Refresh(*doc, dc, {590, 137});
    EXPECT_FLOAT_EQ(EnergyTop(*doc, *display), s.top);
  }
  doc->simTime = doc->startTime;
  painter.Refresh(*doc, dc, {590, 137});
  EXPECT_FLOAT_EQ(EnergyTop(*doc, *display), 50);
  // The display's own maximum when the document says so, or when the display holds one other
  // than the default, as a file written before automatic tops may (the document's word is 1 there).
  doc->displayWord5 = 0;
  EXPECT_FLOAT_EQ(EnergyTop(*doc, *display), display->maxEnergy);
  doc->displayWord5 = 1;
  display->maxEnergy = 5000.0f;
  EXPECT_FLOAT_EQ(EnergyTop(*doc, *display), 5000.0f);
}

// "Energy Scale" writes round numbers in the display's unit where their energies lie on the
// bars' height, and the unit below them; huge energies are written in a power of ten.
TEST_F(EnergyBarsTest, TheScaleReadsBackAsTheEnergiesOfItsPlaces) {
  struct Case {
    float kineticEnergy;
    int unitIndex;
    const char* unit;
  } cases[] = {{29, 3, "J"}, {29, 2, "kJ"}, {2.6e33f, 3, "\u00d710\u00b3\u00b3 J"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    doc->displayWord5 = 1;
    display->showScale = 1;
    display->unitIndex = c.unitIndex;
    display->cachedKE = c.kineticEnergy;
    display->automaticTop = 0;
    EnergyBarsPainter painter(0);
    RecordingDrawContext dc;
    const Size size{200, 237};  // 200 pixels of bars, from 8 to 208
    painter.Paint(*doc, dc, size);
    const double top = EnergyTop(*doc, *display) / JoulesPerUnit(c.unitIndex);
    double scaleTop = top;
    std::vector<std::string> texts;
    for (const RecordedFigure& f : dc.FiguresOf(FigureKind::Text)) texts.push_back(f.text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), c.unit), texts.end());
    if (std::string(c.unit).find("10") != std::string::npos) scaleTop = top / 1e33;
    int numbers = 0;
    double largest = 0.0;
    for (const RecordedFigure& f : dc.FiguresOf(FigureKind::Text)) {
      if (f.text == c.unit) continue;
      const double v = std::stod(f.text);
      largest = std::max(largest, v);
      // The middle of the number's line is where its energy lies.
      const double y = 208 - v / scaleTop * 200;
      EXPECT_NEAR(f.points.front().y + painter.look.labelFont.pixelHeight / 2, y, 1.5) << f.text;
      ++numbers;
    }
    EXPECT_GE(numbers, 3);
    // The top of the bars is numbered, also where it is a float a little off its round value.
    EXPECT_NEAR(largest, scaleTop, 1e-6 * scaleTop);
  }
}

}  // namespace
}  // namespace qw
