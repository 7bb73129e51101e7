// A planet in a view of a camera shown as a plane view: the camera tells it which way it looks.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/planet.h"
#include "doc/camera.h"
#include "platform/recording_draw_context.h"
#include "support/test_world.h"
#include "view/plane_view_painter.h"
#include "view/qwell_view.h"

namespace qw {
namespace {

class PlanetView : public test::WorldTest {};

// A spinning planet of radius 100 at the origin, its axis tilted towards the front view.
TEST_F(PlanetView, ACameraThatLooksBackwardsTurnsThePlanetsAxisRound) {
  doc->showVelocity = doc->showForces = 0;
  auto p = std::make_unique<CPlanet>();
  p->radius() = 100.0f;
  p->mass() = 6e24f;
  p->angularVelocity() = 1e-4f;
  p->colour = Rgb(0, 0, 255);
  CPlanet* planet = world->Add(std::move(p));
  planet->spinAxis = {0, 1, 1};
  RecordingDrawContext dc;
  // A camera shown as a plane view tells the planet which way it looks.
  doc->cameras.push_back(std::make_unique<CCamera>("Eye"));
  CCamera& camera = *doc->cameras.back();
  camera.planeView = 1;
  camera.planeAxis = 2;
  CQwellView seen;
  seen.InitFromDocument(*doc);
  seen.viewIndex = 3;
  seen.UpdateAxis();
  int northwards[2] = {};
  for (const int forward : {1, 0}) {
    camera.forward = forward;
    dc.Clear();
    PlaneViewPainter::Paint(*doc, seen, dc, 800, 600);
    const auto figures = dc.Figures();
    const auto stub = std::find_if(figures.begin(), figures.end(), [](const RecordedFigure& f) {
      return f.kind == FigureKind::Polyline && f.pen.colour == Rgb(255, 0, 0);
    });
    ASSERT_NE(stub, figures.end());
    northwards[forward] = stub->points[1].y - stub->points[0].y;
  }
  EXPECT_LT(northwards[0] * northwards[1], 0);
}

}  // namespace
}  // namespace qw
