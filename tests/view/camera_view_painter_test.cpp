#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/simple_plane.h"
#include "core/simple_sphere.h"
#include "doc/camera.h"
#include "platform/recording_draw_context.h"
#include "support/sphere_builder.h"
#include "support/test_world.h"
#include "view/camera_view_painter.h"
#include "view/plane_view_painter.h"
#include "view/qwell_view.h"

namespace qw {
namespace {

// A floor at y = 0 and spheres, seen by a camera at (0, 100, -1000) looking along +z.
class CameraPictureTest : public test::WorldTest {
 protected:
  CameraPictureTest() {
    doc->cameras.push_back(std::make_unique<CCamera>("Eye"));
    camera = doc->cameras.back().get();
    camera->SetLookFromPoint({0, 100, -1000});
    camera->SetDirection({0, 0, 1});
    // About one pixel per world unit at the focus distance (the logical units are smaller).
    camera->zoom = 0.0001f * 4724.0f / 2231.0f;
    floor = world->Add(std::make_unique<CQWSimplePlane>(1, 1));
    view.InitFromDocument(*doc);
    view.viewIndex = 3;
    view.UpdateAxis();
  }
  void Paint() {
    dc.Clear();
    PlaneViewPainter::Paint(*doc, view, dc, kWidth, kHeight);
  }
  std::vector<const RecordedFigure*> Discs(COLORREF colour) const {
    std::vector<const RecordedFigure*> out;
    for (const auto& f : dc.Figures()) {
      if (f.kind == FigureKind::Ellipse && f.brush.colour == colour) out.push_back(&f);
    }
    return out;
  }
  std::ptrdiff_t IndexOf(const RecordedFigure* f) const { return f - dc.Figures().data(); }
  // The device point of the middle of the camera's picture, and its pixels per world unit at
  // the focus distance.
  Vec2 Centre() const {
    RecordingDrawContext probe{{kWidth, kHeight}};
    PlaneViewPainter::PrepareMapping(probe, kWidth, kHeight);
    Xform2 m;
    CameraViewPainter::CameraMapping(view, kWidth, kHeight).Then(PlaneViewPainter::DeviceConversion(probe), m);
    return {m.tx, m.ty};
  }
  float Scale() const {
    RecordingDrawContext probe{{kWidth, kHeight}};
    PlaneViewPainter::PrepareMapping(probe, kWidth, kHeight);
    return PlaneViewPainter::DeviceConversion(probe).a * camera->zoom * 10000.0f;
  }

  static constexpr int kWidth = 800, kHeight = 600;
  CCamera* camera = nullptr;
  CQWSimplePlane* floor = nullptr;
  CQwellView view;
  RecordingDrawContext dc{{kWidth, kHeight}};
};

TEST_F(CameraPictureTest, SpheresInPerspectiveOverTheirShadowsAndTheGrid) {
  doc->showVelocity = doc->showForces = 0;
  // On the viewing axis, at the focus distance.
  test::AddSphere(*world, {.at = {0, 100, -300}, .colour = Rgb(255, 0, 0)});
  test::AddSphere(*world, {.at = {0, 100, 400}, .colour = Rgb(0, 0, 255)});  // twice as far, behind it
  Paint();

  ASSERT_EQ(view.IsPlaneView(), false);
  const auto red = Discs(Rgb(255, 0, 0)), blue = Discs(Rgb(0, 0, 255));
  ASSERT_EQ(red.size(), 1u);
  ASSERT_EQ(blue.size(), 1u);
  // At the focus distance the radius of 20 keeps its size, in the middle of the picture.
  const Vec2 centre = Centre();
  EXPECT_NEAR(float(red[0]->box.left + red[0]->box.right) / 2, centre.u, 1);
  EXPECT_NEAR(float(red[0]->box.top + red[0]->box.bottom) / 2, centre.v, 1);
  EXPECT_NEAR(float(red[0]->box.Width()), 40 * Scale(), 1);
  // Twice as far: half as large, and painted before the nearer one covers it.
  EXPECT_NEAR(float(blue[0]->box.Width()), 20 * Scale(), 1);
  EXPECT_LT(IndexOf(blue[0]), IndexOf(red[0]));

  // The floor goes first: both shadows, then its grid, then the spheres.
  const auto shadows = Discs(doc->shadowColour);
  ASSERT_EQ(shadows.size(), 2u);
  const auto firstLine = std::find_if(dc.Figures().begin(), dc.Figures().end(),
                                      [](const RecordedFigure& f) { return f.kind == FigureKind::Polyline; });
  ASSERT_NE(firstLine, dc.Figures().end());
  EXPECT_LT(IndexOf(shadows[1]), firstLine - dc.Figures().begin());
  EXPECT_LT(firstLine - dc.Figures().begin(), IndexOf(blue[0]));
  // Shadows lie below their spheres on the floor (y grows downwards on the device).
  EXPECT_GT(shadows[0]->box.top, red[0]->box.bottom);
  // Grid lines never leave the device range.
  for (const auto& f : dc.Figures()) {
    for (const Point& p : f.points) EXPECT_LE(std::max(std::abs(p.x), std::abs(p.y)), 4095);
  }
}

TEST_F(CameraPictureTest, NothingBehindTheEyeAndNoGridEdgeOn) {
  test::AddSphere(*world, {.at = {0, 100, -1200}, .colour = Rgb(255, 0, 0)});
  floor->castsShadows = 0;
  camera->SetLookFromPoint({0, 0, -1000});  // in the floor's plane
  Paint();
  EXPECT_TRUE(Discs(Rgb(255, 0, 0)).empty());
  EXPECT_TRUE(std::none_of(dc.Figures().begin(), dc.Figures().end(),
                           [](const RecordedFigure& f) { return f.kind == FigureKind::Polyline; }));
}

TEST_F(CameraPictureTest, SelectedShadowsAndLookingUpFromBelow) {
  doc->showVelocity = doc->showForces = 0;
  CQWSimpleSphere* ball = test::AddSphere(*world, {.at = {0, 100, -300}, .colour = Rgb(255, 0, 0)});
  ball->SetSelected(true);
  Paint();
  EXPECT_EQ(Discs(Rgb(200, 200, 100)).size(), 1u);
  EXPECT_EQ(Discs(0x0096FFFFu).size(), 1u);  // the selected sphere

  // From below the floor is drawn last, over the sphere.
  camera->SetLookFromPoint({0, -100, -1000});
  camera->SetDirection({0, 0.2f, 1});
  camera->resort.countdown = 0;  // re-sort at once
  Paint();
  const auto disc = Discs(0x0096FFFFu);
  ASSERT_EQ(disc.size(), 1u);
  const auto lastLine = std::find_if(dc.Figures().rbegin(), dc.Figures().rend(),
                                     [](const RecordedFigure& f) { return f.kind == FigureKind::Polyline; });
  EXPECT_GT(dc.Figures().rend() - lastLine - 1, IndexOf(disc[0]));
}

TEST_F(CameraPictureTest, PlaneViewCamerasCentreOnTheirTarget) {
  doc->showVelocity = doc->showForces = 0;
  CQWSimpleSphere* ball = test::AddSphere(*world, {.at = {300, 200, 0}, .colour = Rgb(255, 0, 0)});
  camera->planeView = 1;
  camera->planeAxis = 2;
  camera->SetLookAtObject(ball);
  view.UpdateAxis();
  ASSERT_TRUE(view.IsPlaneView());
  ASSERT_EQ(view.CentreTarget(), ball);
  Paint();
  const auto red = Discs(Rgb(255, 0, 0));
  ASSERT_EQ(red.size(), 1u);
  // The same middle as the camera's own picture.
  const Vec2 centre = Centre();
  EXPECT_NEAR(float(red[0]->box.left + red[0]->box.right) / 2, centre.u, 1);
  EXPECT_NEAR(float(red[0]->box.top + red[0]->box.bottom) / 2, centre.v, 1);
}

TEST_F(CameraPictureTest, ArrowsStartOnTheSurfaceAndHideBehindTheDisc) {
  doc->showForces = 0;
  doc->showVelocity = 1;
  CQWSimpleSphere* ball = test::AddSphere(*world, {.at = {0, 100, -300}, .colour = Rgb(255, 0, 0)});
  const COLORREF arrow = doc->colours[6];
  const auto shaft = [&] {
    return std::find_if(dc.Figures().begin(), dc.Figures().end(), [&](const RecordedFigure& f) {
      return f.kind == FigureKind::Polyline && f.pen.colour == arrow && f.points.size() == 2;
    });
  };
  // Across and a little towards the eye: over the disc, from its rim.
  ball->velocity() = {100, 0, -10};
  Paint();
  auto s = shaft();
  ASSERT_NE(s, dc.Figures().end());
  const Vec2 centre = Centre();
  EXPECT_NEAR(float(s->points[0].x), centre.u + 20 * Scale(), 1.5f);
  EXPECT_NEAR(float(s->points[1].x), centre.u + 122 * Scale(), 1.5f);
  EXPECT_GT(s - dc.Figures().begin(), IndexOf(Discs(Rgb(255, 0, 0))[0]));
  // A little away from the eye: under the disc.
  ball->velocity() = {100, 0, 10};
  Paint();
  s = shaft();
  ASSERT_NE(s, dc.Figures().end());
  EXPECT_LT(s - dc.Figures().begin(), IndexOf(Discs(Rgb(255, 0, 0))[0]));
}

}  // namespace
}  // namespace qw
