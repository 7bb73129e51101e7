// A sphere under the mouse: picking in each plane view, and the move, rotation and resize of
// the selection it takes part in.
#include <gtest/gtest.h>

#include "core/simple_sphere.h"
#include "core/view_parameters.h"

namespace qw {
namespace {

struct Ball : CQWSimpleSphere {
  Ball() {
    position() = {10, 20, 30};
    velocity() = {1, 2, 3};
    radius() = 5;
    mass() = 3;
  }
};

// Each axis picks within the radius of its own in-plane pair, boundary included.
TEST(SphereManipulation, HitTestPlaneUsesTheViewsPairAndTheRadius) {
  struct Case {
    int axis;
    float u, v;
    bool hit;
  };
  const Case cases[] = {
      {2, 13, 24, true}, {2, 15, 20, true},  {2, 15.01f, 20, false}, {2, 30, 20, false},
      {0, 30, 25, true}, {0, 10, 20, false}, {1, 10, 34, true},      {1, 10, 36, false},
  };
  Ball s;
  for (const Case& c : cases) {
    ViewParameters view;
    view.axis = c.axis;
    EXPECT_EQ(s.HitTestPlane(c.u, c.v, view) == &s, c.hit) << c.axis << " " << c.u << "," << c.v;
  }
}

TEST(SphereManipulation, TransformsMoveRotateAndResizeInTheViewsPlane) {
  struct Case {
    const char* what;
    int axis;
    Xform2 xform;
    Vec3 position, velocity;
    float radius, mass;
  };
  const Case cases[] = {
      // A move changes only the position, in the plane; the axis component stays.
      {"move", 2, {1, 0, 1, 0, 4, -6}, {14, 14, 30}, {1, 2, 3}, 5, 3},
      {"move side", 0, {1, 0, 1, 0, 4, -6}, {10, 14, 34}, {1, 2, 3}, 5, 3},
      // Twice the size: twice the radius, eight times the mass, about the origin of the plane.
      {"resize", 2, {2, 0, 2, 0, 0, 0}, {20, 40, 30}, {1, 2, 3}, 10, 24},
      {"resize top", 1, {2, 0, 2, 0, 0, 0}, {20, 20, 60}, {1, 2, 3}, 10, 24},
      // A quarter turn turns the position and the velocity's in-plane pair; the size stays.
      {"rotate", 2, {0, -1, 0, 1, 0, 0}, {-20, 10, 30}, {-2, 1, 3}, 5, 3},
      // A mirror of u turns the velocity too, and keeps the size (|a·d| = 1).
      {"mirror", 2, {-1, 0, 1, 0, 0, 0}, {-10, 20, 30}, {-1, 2, 3}, 5, 3},
  };
  for (const Case& c : cases) {
    Ball s;
    s.TransformInPlane(c.xform, c.axis);
    EXPECT_EQ(s.position(), c.position) << c.what;
    EXPECT_EQ(s.velocity(), c.velocity) << c.what;
    EXPECT_EQ(s.radius(), c.radius) << c.what;
    EXPECT_EQ(s.mass(), c.mass) << c.what;
  }
}

// Mapped to twice the size and moved; arrows past 100 units (a limit of 50 in the plane)
// grow logarithmically.
struct VelocityHandle : ::testing::Test {
  VelocityHandle() {
    view.arrowLimitBase = 50;
    view.arrowCompression = 0.25f;
    s.position() = {0, 0, 7};
  }
  Xform2 m{2, 0, 2, 0, 10, 20};
  ViewParameters view;
  Ball s;
};

TEST_F(VelocityHandle, TheTipIsPickedWhereTheCompressedArrowIsDrawn) {
  s.velocity() = {100, 0, 0};
  // Drawn 100 · (1 + 0.25 · ln 2) = 117.3 long from (10, 20).
  EXPECT_EQ(s.HitTestVelocityTip(127 + 7, 20 - 7, &m, 1.0f, view), &s);
  EXPECT_EQ(s.HitTestVelocityTip(127 + 8, 20, &m, 1.0f, view), nullptr);
  EXPECT_EQ(s.HitTestVelocityTip(210, 20, &m, 1.0f, view), nullptr);
  s.SetFree(0);
  EXPECT_EQ(s.HitTestVelocityTip(127, 20, &m, 1.0f, view), nullptr);
}

TEST_F(VelocityHandle, DraggingTheTipSetsTheVelocityInThePlane) {
  // A short arrow: the tip moves with the pointer; the component along the axis stays.
  s.velocity() = {10, 0, 5};
  s.DragVelocity(4, -6, &m, 1.0f, view, s.velocity());
  EXPECT_EQ(s.velocity(), (Vec3{12, -3, 5}));
  // A compressed arrow dragged away and back gives back the velocity it had.
  const Vec3 press{100, 40, 5};
  s.DragVelocity(30, 10, &m, 2.0f, view, press);
  EXPECT_GT(s.velocity().x, press.x);
  s.DragVelocity(0, 0, &m, 2.0f, view, press);
  EXPECT_NEAR(s.velocity().x, press.x, 1e-3f);
  EXPECT_NEAR(s.velocity().y, press.y, 1e-3f);
  EXPECT_EQ(s.velocity().z, press.z);
}

}  // namespace
}  // namespace qw
