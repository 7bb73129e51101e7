// Steering the views through what the document saves: a plane view's zoom about the pointer and
// its pan, and a camera's orbit, dolly and pan about what it looks at.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/camera_call.h"
#include "core/plane_axis.h"
#include "doc/camera.h"
#include "support/test_world.h"
#include "view/camera_gestures.h"
#include "view/camera_view_painter.h"
#include "view/plane_navigation.h"
#include "view/plane_view_painter.h"
#include "view/qwell_view.h"

namespace qw {
namespace {

constexpr int kWidth = 400, kHeight = 300;

class NavigationTest : public test::WorldTest {
 protected:
  NavigationTest() {
    doc->cameras.push_back(std::make_unique<CCamera>("Eye"));
    camera = doc->cameras.back().get();
    view.InitFromDocument(*doc);
  }
  void Show(int viewIndex) {
    view.viewIndex = viewIndex;
    view.UpdateAxis();
  }
  // Where a world point lands in the view.
  Vec2 Pixel(const Vec3& p) const {
    const Vec2 q = ProjectToPlane(p, view.axis, true);
    Vec2 pixel = q;
    PlaneViewPainter::PixelMapping(*doc, view, kWidth, kHeight).Apply(pixel.u, pixel.v);
    return pixel;
  }
  // The world point (on the view's plane through the origin) under a pixel.
  Vec3 Under(Vec2 pixel) const {
    Xform2 m = PlaneViewPainter::PixelMapping(*doc, view, kWidth, kHeight);
    m.Inverse();
    m.Apply(pixel.u, pixel.v);
    return FromPlane(pixel.u, pixel.v, view.axis);
  }
  static void ExpectNear(Vec2 a, Vec2 b, float tolerance, const char* what) {
    EXPECT_NEAR(a.u, b.u, tolerance) << what;
    EXPECT_NEAR(a.v, b.v, tolerance) << what;
  }
  static float Distance(const Vec3& a, const Vec3& b) { return (a - b).Length(); }

  CCamera* camera = nullptr;
  CQwellView view;
};

// The point under the pointer stays under it while the wheel zooms, in each plane view, with
// a base transform that turns and stretches the plane, and in a camera that shows a plane view
// of the point it looks at; the zoom is the document's (or that camera's).
TEST_F(NavigationTest, ZoomKeepsThePointUnderThePointer) {
  doc->planeTransforms[2] = {0.8f, 0.6f, 0.8f, -0.6f, 30.0f, -20.0f};
  camera->planeView = 1;
  camera->planeAxis = 1;
  camera->SetDirection({0, 1, 0});
  camera->lookAtMode = LookAtPoint;
  camera->lookAtPoint = {40, 0, 70};
  for (const int index : {0, 1, 2, 3}) {
    SCOPED_TRACE(index);
    Show(index);
    const Vec2 pointer{310, 75};
    const Vec3 under = Under(pointer);
    const float zoom = view.ZoomFactor();
    ASSERT_TRUE(PlaneNavigation::Zoom(*doc, view, kWidth, kHeight, pointer.u, pointer.v, 1.25f));
    EXPECT_FLOAT_EQ(view.ZoomFactor(), zoom * 1.25f);
    ExpectNear(Pixel(under), pointer, 0.01f, "zoomed in");
    ASSERT_TRUE(PlaneNavigation::Zoom(*doc, view, kWidth, kHeight, pointer.u, pointer.v, 0.5f));
    ExpectNear(Pixel(under), pointer, 0.01f, "zoomed out");
  }
  // Out of the zoom's range nothing changes.
  Show(0);
  const float zoom = doc->planeViewZoom;
  const Vec3 origin = doc->viewOrigin;
  EXPECT_FALSE(PlaneNavigation::Zoom(*doc, view, kWidth, kHeight, 10, 10, 0.0f));
  EXPECT_FALSE(PlaneNavigation::Zoom(*doc, view, kWidth, kHeight, 10, 10, 1e38f));
  EXPECT_EQ(doc->planeViewZoom, zoom);
  EXPECT_EQ(doc->viewOrigin, origin);
}

// A pan moves the world with the pointer, through the view origin's components in the view's
// plane; its component along the view's axis stays.
TEST_F(NavigationTest, PanMovesTheWorldWithThePointer) {
  for (const int index : {0, 1, 2}) {
    SCOPED_TRACE(index);
    Show(index);
    const Vec3 p{12, 34, 56};
    const Vec2 before = Pixel(p);
    const float depth = Component(doc->viewOrigin, view.axis);
    ASSERT_TRUE(PlaneNavigation::Pan(*doc, view, kWidth, kHeight, 25, -40));
    ExpectNear(Pixel(p), {before.u + 25, before.v - 40}, 0.01f, "panned");
    EXPECT_EQ(Component(doc->viewOrigin, view.axis), depth);
  }
}

// A view centred on an object keeps it in the middle: it zooms about the middle and cannot pan.
TEST_F(NavigationTest, AViewCentredOnAnObjectZoomsAboutItAndDoesNotPan) {
  test::CTestBody* body = world->AddBody({100, 200, 0}, 1);
  doc->referenceObject = body;
  Show(0);
  EXPECT_FALSE(PlaneNavigation::CanPan(view));
  EXPECT_FALSE(PlaneNavigation::Pan(*doc, view, kWidth, kHeight, 10, 10));
  const Vec2 centre = Pixel(body->position());
  ASSERT_TRUE(PlaneNavigation::Zoom(*doc, view, kWidth, kHeight, 5, 5, 2.0f));
  EXPECT_EQ(view.ZoomFactor(), 2.0f * 0.0002f);
  ExpectNear(Pixel(body->position()), centre, 0.01f, "centred");
}

// A camera looking at a point, from a point: an orbit swings the eye about the point at the
// same distance and the camera still looks at it; yaw takes the eye to its right, pitch up.
TEST_F(NavigationTest, OrbitKeepsTheLookAtPoint) {
  camera->SetLookFromPoint({0, 0, -500});
  camera->lookAtMode = LookAtPoint;
  camera->lookAtPoint = {0, 0, 0};
  const CameraCall before = camera->ViewRotation();
  ASSERT_TRUE(CameraGestures::Orbit(*camera, {}, 0.3f, 0.2f));
  const Vec3 eye = camera->GetLookFrom(nullptr);
  EXPECT_NEAR(Distance(eye, {}), 500.0f, 1e-3f);
  EXPECT_EQ(camera->lookAtPoint, Vec3());
  // Seen from where the eye was: it went right and up.
  const Vec3 moved = ToCameraSpace(eye, before);
  EXPECT_GT(moved.x, 100.0f);
  EXPECT_GT(moved.y, 80.0f);
  // Seen from where it is: the point is straight ahead.
  const Vec3 ahead = ToCameraSpace({}, camera->ViewRotation());
  EXPECT_NEAR(ahead.x, 0.0f, 1e-3f);
  EXPECT_NEAR(ahead.y, 0.0f, 1e-3f);
  EXPECT_NEAR(ahead.z, 500.0f, 1e-2f);
  // It stops short of looking straight down.
  ASSERT_TRUE(CameraGestures::Orbit(*camera, {}, 0.0f, 10.0f));
  EXPECT_NEAR(camera->GetLookFrom(nullptr).y, 500.0f * std::sin(1.5f), 1e-2f);
}

// Each kind of camera orbits through its own fields: a camera looking along its direction turns
// it to keep its focus point ahead; an orbiting one changes its orbit's angles; one that rides
// on an object or looks along a motion cannot orbit and stays as it was.
TEST_F(NavigationTest, EachCameraOrbitsThroughItsOwnFields) {
  {
    CCamera c;  // from (250, 350, -1000) along (0, -0.25, 1)
    const Vec3 about = *CameraGestures::Target(c, *doc);
    ASSERT_TRUE(CameraGestures::Orbit(c, about, -0.4f, 0.1f));
    EXPECT_EQ(c.lookAtMode, LookAlongDirection);
    // The point is still straight ahead, as far as before.
    const Vec3 ahead = ToCameraSpace(about, c.ViewRotation());
    EXPECT_NEAR(ahead.x, 0.0f, 0.05f);
    EXPECT_NEAR(ahead.y, 0.0f, 0.05f);
    EXPECT_NEAR(ahead.z, Distance(about, {250, 350, -1000}), 0.05f);
  }
  {
    CCamera c;
    c.SetOrbit(800.0f, -1.5707964f, 0.0f);
    c.lookAtMode = LookAtPoint;
    c.lookAtPoint = {};
    ASSERT_TRUE(CameraGestures::Orbit(c, {}, 0.5f, 0.25f));
    EXPECT_EQ(c.lookFromMode, LookFromOrbit);
    EXPECT_NEAR(c.orbitRadius, 800.0f, 1e-2f);
    EXPECT_NEAR(c.orbitElevation, 0.25f, 1e-5f);
    EXPECT_NEAR(c.orbitAzimuth, -1.5707964f + 0.5f, 1e-5f);
  }
  test::CTestBody* body = world->AddBody({5, 5, 5}, 1);
  CCamera riding;
  riding.lookFromMode = LookFromObject;
  riding.lookFromObject = body;
  riding.lookAtMode = LookAtPoint;
  EXPECT_FALSE(CameraGestures::Orbit(riding, {}, 0.3f, 0.0f));
  EXPECT_FALSE(CameraGestures::Pan(riding, 10.0f, 0.0f));
  CCamera alongMotion;
  alongMotion.lookFromMode = LookFromPoint;
  alongMotion.lookAtMode = LookAlongMotion;
  alongMotion.lookFromObject = body;
  const Vec3 eye = alongMotion.lookFrom;
  EXPECT_FALSE(CameraGestures::Orbit(alongMotion, {}, 0.3f, 0.0f));
  EXPECT_EQ(alongMotion.lookFrom, eye);
}

// A camera looking along a direction looks at the point ahead as deep as the middle of the
// world: the foot of the perpendicular from the world's centre of mass to its line of sight.
TEST_F(NavigationTest, ACameraAlongADirectionLooksAtTheDepthOfTheWorld) {
  world->AddBody({250, 100, 0}, 1);
  CCamera c;  // from (250, 350, -1000) along (0, -0.25, 1)
  const Vec3 target = *CameraGestures::Target(c, *doc);
  const Vec3 ahead = c.GetDirection();
  EXPECT_NEAR(Dot(Vec3{250, 100, 0} - target, ahead), 0.0f, 1e-2f);
  EXPECT_NEAR(Distance(target, c.lookFrom + ahead * Dot(target - c.lookFrom, ahead)), 0.0f, 1e-2f);
  // A world behind the camera leaves the focus distance.
  c.SetDirection({0, 0, -1});
  EXPECT_EQ(*CameraGestures::Target(c, *doc), (Vec3{250, 350, -1700}));
}

// The wheel takes the eye nearer what it looks at and back; a pan moves eye and point across
// the view together.
TEST_F(NavigationTest, DollyAndPanMoveTheEyeAboutTheTarget) {
  camera->SetLookFromPoint({0, 0, -500});
  camera->lookAtMode = LookAtPoint;
  camera->lookAtPoint = {0, 0, 0};
  ASSERT_TRUE(CameraGestures::Dolly(*camera, {}, 0.8f));
  EXPECT_NEAR(Distance(camera->GetLookFrom(nullptr), {}), 400.0f, 1e-3f);
  ASSERT_TRUE(CameraGestures::Dolly(*camera, {}, 1.25f));
  EXPECT_NEAR(Distance(camera->GetLookFrom(nullptr), {}), 500.0f, 1e-3f);
  ASSERT_TRUE(CameraGestures::Pan(*camera, 30.0f, -20.0f));
  EXPECT_EQ(camera->lookAtPoint, (Vec3{30, -20, 0}));
  EXPECT_EQ(camera->GetLookFrom(nullptr), (Vec3{30, -20, -500}));
  // A camera riding on an object dollies along its offset.
  test::CTestBody* body = world->AddBody({0, 0, -500}, 1);
  camera->lookFromMode = LookFromObject;
  camera->lookFromObject = body;
  camera->lookAtPoint = {0, 0, 0};
  ASSERT_TRUE(CameraGestures::Dolly(*camera, {}, 0.5f));
  EXPECT_NEAR(camera->objectOffset, 250.0f, 1e-3f);
}

// A pixel at the target's depth: the camera's projection at the focus distance, where lengths
// keep their size.
TEST_F(NavigationTest, APixelAtTheTargetIsWhatTheProjectionMakesOfIt) {
  camera->SetLookFromPoint({0, 0, -700});
  camera->lookAtMode = LookAtPoint;
  camera->lookAtPoint = {0, 0, 0};
  Show(3);
  const float pixel = CameraGestures::PixelAtTarget(*camera, *doc, view, kWidth, kHeight);
  ASSERT_GT(pixel, 0.0f);
  // A length of 100 pixels at the target, seen through the view's mapping.
  const CameraCall call = camera->ViewRotation();
  const Vec3 q = ToCameraSpace({100.0f * pixel, 0, 0}, call);
  const float u = call.focal / q.z * q.x;
  const float perUnit =
      CameraViewPainter::CameraMapping(view, kWidth, kHeight).a * PlaneViewPainter::LogicalToPixels(kWidth, kHeight).a;
  EXPECT_NEAR(u * perUnit, 100.0f, 0.01f);
}

}  // namespace
}  // namespace qw
