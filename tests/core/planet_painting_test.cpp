#include <gtest/gtest.h>

#include <algorithm>

#include "core/planet.h"
#include "core/simple_sphere.h"
#include "core/view_parameters.h"
#include "platform/recording_draw_context.h"
#include "support/core_world.h"

namespace qw {
namespace {

// A spinning planet of radius 100 at the origin of the front view, and a lamp far to its left.
// Its surface has no map, so what it paints beside the sphere is its axis, night and tides.
class PlanetPainting : public test::CoreWorldTest {
 protected:
  PlanetPainting() {
    view.axis = 2;
    host.display.showVelocity = host.settings.showForces = 0;
    auto p = std::make_unique<CPlanet>();
    p->radius() = 100.0f;
    p->mass() = 6e24f;
    p->angularVelocity() = 1e-4f;
    p->colour = Rgb(0, 0, 255);
    planet = world->Add(std::move(p));
    auto l = std::make_unique<CQWSimpleSphere>();
    l->position() = {-1e4f, 0, 0};
    lamp = world->Add(std::move(l));
  }
  std::vector<RecordedFigure> Paint() {
    dc.Clear();
    planet->DrawPlaneView(&dc, PlaneCall{mapping, &view}, 0);
    return dc.Figures();
  }
  static long Count(const std::vector<RecordedFigure>& figures, FigureKind kind, RasterOp rop = RasterOp::Copy) {
    return std::count_if(figures.begin(), figures.end(),
                         [&](const RecordedFigure& f) { return f.kind == kind && f.rop == rop; });
  }
  static long RedLines(const std::vector<RecordedFigure>& figures) {
    return std::count_if(figures.begin(), figures.end(), [](const RecordedFigure& f) {
      return f.kind == FigureKind::Polyline && f.points.size() == 2 && f.pen.colour == Rgb(255, 0, 0);
    });
  }

  static std::vector<std::vector<Point>> Points(const std::vector<RecordedFigure>& figures) {
    std::vector<std::vector<Point>> points;
    points.reserve(figures.size());
    for (const RecordedFigure& f : figures) points.push_back(f.points);
    return points;
  }

  ViewParameters view;
  RecordingDrawContext dc;
  Xform2 mapping{.a = 1, .b = 0, .d = 1, .c = 0, .tx = 400, .ty = 300};
  CPlanet* planet = nullptr;
  CQWSimpleSphere* lamp = nullptr;
};

TEST_F(PlanetPainting, GlobeSwitchedOffLooksExactlyLikeASphere) {
  host.lightSource = lamp;
  view.planetSwitches[0] = 0;
  const std::vector<RecordedFigure> asPlanet = Paint();
  dc.Clear();
  planet->CQWSimpleSphere::DrawPlaneView(&dc, PlaneCall{mapping, &view}, 0);
  ASSERT_EQ(asPlanet.size(), dc.Figures().size());
  EXPECT_EQ(Count(asPlanet, FigureKind::Ellipse), 1);
  EXPECT_EQ(RedLines(asPlanet), 0);
  EXPECT_EQ(Count(asPlanet, FigureKind::Polygon, RasterOp::Mask), 0);
}

TEST_F(PlanetPainting, AxisStubsBeyondBothPolesOnlyWhileItSpins) {
  const std::vector<RecordedFigure> figures = Paint();
  EXPECT_EQ(RedLines(figures), 2);
  // The far stub goes under the globe, the near one over it; both run from R to 2R.
  ASSERT_EQ(figures.front().kind, FigureKind::Polyline);
  EXPECT_EQ(figures.front().points[0].y - 299, -100);
  EXPECT_EQ(figures.front().points[1].y - 299, -200);
  planet->angularVelocity() = 0.0f;
  EXPECT_EQ(RedLines(Paint()), 0);
}

// A pole tipped towards +z is on the far side of the front view, and on the near side of the
// same view seen from behind by a camera that looks backwards.
TEST_F(PlanetPainting, APlaneViewSeenFromBehindHidesTheOtherHalf) {
  planet->spinAxis = {0, 1, 1};
  for (const bool fromBehind : {false, true}) {
    SCOPED_TRACE(fromBehind);
    dc.Clear();
    planet->DrawPlaneView(&dc, PlaneCall{mapping, &view, fromBehind}, 0);
    const RecordedFigure& farStub = dc.Figures().front();
    ASSERT_EQ(farStub.kind, FigureKind::Polyline);
    const int northwards = farStub.points[1].y - farStub.points[0].y;
    EXPECT_EQ(northwards > 0, !fromBehind);
  }
}

TEST_F(PlanetPainting, NightSideOnlyUnderAnotherLight) {
  EXPECT_EQ(Count(Paint(), FigureKind::Polygon, RasterOp::Mask), 0);  // no light at all
  host.lightSource = planet;
  EXPECT_EQ(Count(Paint(), FigureKind::Polygon, RasterOp::Mask), 0);
  host.lightSource = lamp;
  const std::vector<RecordedFigure> figures = Paint();
  ASSERT_EQ(Count(figures, FigureKind::Polygon, RasterOp::Mask), 1);
  const auto night =
      std::find_if(figures.begin(), figures.end(), [](const RecordedFigure& f) { return f.rop == RasterOp::Mask; });
  EXPECT_EQ(night->brush.colour, 0x808080u);
  // The lamp is on the left: the dark half is on the right of the centre.
  for (const Point& p : night->points) EXPECT_GE(p.x, 399 - 2);
  EXPECT_TRUE(std::any_of(night->points.begin(), night->points.end(), [](Point p) { return p.x > 495; }));
}

TEST_F(PlanetPainting, TideArrowsAddComponentsOnRequestAndLeaveOutASwitchedOffBody) {
  auto m = std::make_unique<CQWSimpleSphere>();
  m->position() = {3.844e8f, 0, 0};
  m->mass() = 7.35e22f;
  CQWSimpleSphere* moon = world->Add(std::move(m));
  planet->tideBodies = {moon};
  planet->tideArrowScale = 1e13;
  planet->angularVelocity() = 0.0f;
  const std::size_t none = Paint().size();
  planet->showTides = 1;
  const std::vector<RecordedFigure> sums = Paint();
  EXPECT_GT(sums.size(), none);
  host.settings.showComponentForces = 1;
  EXPECT_GT(Paint().size(), sums.size());
  // With the Moon switched off every sum is nothing, as for a Moon without mass.
  host.settings.showComponentForces = 0;
  host.display.planetSwitch1 = 0;
  const std::vector<RecordedFigure> switchedOff = Paint();
  host.display.planetSwitch1 = 1;
  moon->mass() = 0.0f;
  EXPECT_EQ(Points(Paint()), Points(switchedOff));
  EXPECT_NE(Points(sums), Points(switchedOff));
}

TEST_F(PlanetPainting, ADeletedTideBodyLeavesTheList) {
  planet->tideBodies = {lamp, lamp};
  lamp->SetSelected(true);
  ASSERT_TRUE(lamp->DeleteIfSelected());
  EXPECT_TRUE(planet->tideBodies.empty());
  planet->showTides = 1;
  Paint();
}

}  // namespace
}  // namespace qw
