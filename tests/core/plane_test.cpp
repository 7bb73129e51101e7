#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/impulse_sphere.h"
#include "core/plane_axis.h"
#include "core/simple_plane.h"
#include "core/simple_sphere.h"
#include "platform/recording_draw_context.h"
#include "support/core_world.h"
#include "support/sphere_builder.h"

namespace qw {
namespace {

using test::CTestBody;

class PlaneTest : public test::CoreWorldTest {
 protected:
  CQWSimplePlane* AddPlane(int axis, int side, float at) {
    auto p = std::make_unique<CQWSimplePlane>(axis, side);
    SetComponentAt(p->position(), axis, at);
    return world->Add(std::move(p));
  }
  // A box of fixed walls from the origin to (10, h, 10), named by the host as its gas walls.
  void AddWallBox(float h = 50) {
    const float high[3] = {10, h, 10};
    for (int axis = 0; axis < 3; ++axis) {
      CQWSimplePlane* low = AddPlane(axis, 1, 0);
      CQWSimplePlane* top = AddPlane(axis, -1, high[axis]);
      low->SetFree(0);
      top->SetFree(0);
      host.gasWalls[std::size_t(2 * axis)] = low;
      host.gasWalls[std::size_t(2 * axis + 1)] = top;
    }
  }
};

TEST_F(PlaneTest, OneSidedFloorPushesBodiesBackUp) {
  // A floor of half-thickness 0.1 at y = 0, bodies above it; a ball of radius 20.
  struct Case {
    const char* what;
    float ballY;
    float separation;  // along y, from the floor to the ball
    float overlap;
  };
  const Case cases[] = {
      {"above, not touching", 30, 30, -9.9f},
      {"resting in the floor", 15, 15, 5.1f},
      {"almost on the plane", 0.005f, 0.01f, 20.09f},
      {"pushed below: the separation stays thin, the overlap grows with the depth", -5, 0.01f, 25.09f},
      {"deeper still", -12, 0.01f, 32.09f},
  };
  CQWSimplePlane* floor = AddPlane(1, 1, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CQWSimpleSphere* ball = test::AddSphere(*world, {.at = {3, c.ballY, 4}});
    Vec3 s;
    ball->Separation(&s, floor);
    EXPECT_EQ(s.x, 0);
    EXPECT_FLOAT_EQ(s.y, c.separation);
    EXPECT_EQ(s.z, 0);
    float d = 0;
    EXPECT_NEAR(ball->OverlapWith(floor, &s, &d), c.overlap, 1e-4f);
    Vec3 f;
    ball->ContactForce(&f, floor, false);
    const float k = CQWSimpleObject::CombinedStiffness(200, 200);
    EXPECT_NEAR(f.y, c.overlap > 0 ? k * c.overlap : 0, 1e-2f);  // always upwards
    EXPECT_EQ(f.x, 0);
    EXPECT_EQ(floor->SideOf(ball->position()), c.ballY > 0 ? 1 : -1);
    world->RemoveChild(ball);
  }
  // A two-sided plane pushes a body out on the side it is on.
  floor->side = 0;
  CQWSimpleSphere* under = test::AddSphere(*world, {.at = {0, -15, 0}});
  Vec3 f;
  under->ContactForce(&f, floor, false);
  EXPECT_LT(f.y, 0);
  EXPECT_EQ(floor->SideOf(under->position()), 0);
}

TEST_F(PlaneTest, PlanesTouchOnlyPlanesOfTheirAxis) {
  CQWSimplePlane* a = AddPlane(1, 0, 0);
  CQWSimplePlane* b = AddPlane(1, 0, 0.15f);  // half-thicknesses 0.1: overlap 0.05
  CQWSimplePlane* across = AddPlane(0, 0, 0);
  a->Interact(b);
  EXPECT_LT(a->force().y, 0);  // pushed apart, like two bodies along the axis
  EXPECT_GT(b->force().y, 0);
  EXPECT_FLOAT_EQ(b->force().y, 100 * 0.05f);
  b->force() = a->force() = {};
  a->Interact(across);
  across->Interact(b);
  EXPECT_EQ(a->force(), Vec3{});
  EXPECT_EQ(across->force(), Vec3{});
  Vec3 s;
  a->Separation(&s, across);
  EXPECT_EQ(s, Vec3{});
}

TEST_F(PlaneTest, RelativeVelocityAndDistanceAlongTheAxisOnly) {
  CQWSimplePlane* wall = AddPlane(0, -1, 10);
  wall->velocity() = {1, 2, 3};
  CQWSimpleSphere* ball = test::AddSphere(*world, {.at = {5, 0, 0}});
  ball->velocity() = {4, 5, 6};
  Vec3 w;
  wall->RelativeVelocity(&w, ball);
  EXPECT_EQ(w, (Vec3{-3, 0, 0}));
  ball->RelativeVelocity(&w, wall);
  EXPECT_EQ(w, (Vec3{3, 0, 0}));

  float d = 1;
  wall->AdjustDistance({-2, 0, 0}, &d);  // on the side
  EXPECT_EQ(d, 1);
  wall->AdjustDistance({2, 7, 7}, &d);  // behind
  EXPECT_EQ(d, 3);
}

TEST_F(PlaneTest, PistonForcesAlongItsAxis) {
  AddWallBox();
  CQWSimplePlane* piston = AddPlane(1, -1, 40);
  piston->mass() = 2;
  piston->appliedPressure = 2;
  host.settings.showComponentForces = 1;
  struct Case {
    const char* what;
    float depth;
    int free;
    float force;  // along y, before the gas pushes back
  };
  const Case cases[] = {
      {"area 100 between the walls", 1, 1, -200},
      {"a two-dimensional world of depth 2", 2, 1, -400},
      {"a fixed piston feels no applied pressure", 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    piston->depth = c.depth;
    piston->SetFree(c.free);
    piston->velocity() = {};
    piston->force() = {5, 0, 7};  // sideways forces are dropped
    piston->UpdateVelocity(0.01f);
    EXPECT_EQ(piston->area, 100);
    EXPECT_EQ(piston->GetMass(), 2 * 100 * c.depth);
    EXPECT_EQ(piston->appliedForce, (Vec3{0, c.force, 0}));
    EXPECT_EQ(piston->lastForce(), (Vec3{0, c.force, 0}));
    if (c.free) {
      EXPECT_FLOAT_EQ(piston->velocity().y, c.force * 0.01f / piston->GetMass());
      // Shown per unit of depth.
      piston->forceArrows().RewindRead();
      Vec3 arrow, origin;
      ASSERT_TRUE(piston->forceArrows().Next(arrow, &origin));
      EXPECT_EQ(arrow, (Vec3{0, -200, 0}));
    }
    EXPECT_EQ(piston->velocity().x, 0);
    EXPECT_EQ(piston->velocity().z, 0);
    piston->ClearForceArrows();
  }
}

TEST_F(PlaneTest, GasPressureAndDragOnAPiston) {
  AddWallBox();
  CQWSimplePlane* piston = AddPlane(1, -1, 40);
  CTestBody gas;  // whose pressure the host reads
  piston->gasObject = &gas;
  piston->useGasPressure = 1;
  piston->mass() = 1;
  piston->UpdateVelocity(0.01f);
  EXPECT_EQ(piston->lastForce(), Vec3{});  // no pressure: no force

  host.kineticPressure = 3;
  piston->dragCoefficient = 0.5f;
  piston->velocity() = {0, 2, 0};
  piston->UpdateVelocity(0.01f);
  // The gas pushes up with pressure times area; the drag is mass · coefficient · velocity.
  EXPECT_EQ(piston->dragForce, (Vec3{0, -100, 0}));
  EXPECT_EQ(piston->lastForce(), (Vec3{0, 300 - 100, 0}));

  piston->OnObjectDeleted(&gas);
  EXPECT_EQ(piston->gasObject, nullptr);
}

TEST_F(PlaneTest, HeldPistonApproachesItsHeightAtLimitedSpeed) {
  CQWSimplePlane* piston = AddPlane(1, -1, 120);
  piston->SetFree(0);
  piston->remoteEnabled = 1;
  piston->remoteId = 1;
  float answer = 0;
  EXPECT_FALSE(piston->HandleRemote(MakeRemoteCode(129, 1), 0, &answer, false, 0));  // no query
  EXPECT_FALSE(piston->HandleRemote(MakeRemoteCode(129, 2), 0, nullptr, false, 0));
  EXPECT_TRUE(piston->HandleRemote(MakeRemoteCode(129, 1), 0, nullptr, false, 0));
  EXPECT_EQ(piston->wallMode, 2);
  EXPECT_EQ(piston->servoOn, 1);
  EXPECT_EQ(piston->free(), 1);
  EXPECT_EQ(piston->servoTarget, 120);

  piston->appliedPressure = 1000;  // held: pressures do not move it
  piston->position().y = 119;
  std::vector<float> speeds;
  for (int i = 0; i < 40; ++i) {
    piston->Step(1.0f);
    speeds.push_back(piston->velocity().y);
  }
  EXPECT_FLOAT_EQ(speeds[0], 0.1f);  // limited to servoMaxSpeed
  EXPECT_NEAR(piston->position().y, 120, 1e-4f);
  for (float v : speeds) EXPECT_LE(std::fabs(v), 0.1f + 1e-6f);

  EXPECT_TRUE(piston->HandleRemote(MakeRemoteCode(128, 1), 0, nullptr, false, 0));
  EXPECT_EQ(piston->wallMode, 1);
  EXPECT_EQ(piston->servoOn, 0);
  piston->Step(0.01f);
  EXPECT_LT(piston->velocity().y, 0);  // released: the pressure drives it down

  // Other kinds are those of any body.
  EXPECT_TRUE(piston->HandleRemote(MakeRemoteCode(1, 1), 2, nullptr, false, 0));
  EXPECT_EQ(piston->mass(), 2);
}

TEST_F(PlaneTest, PressureIsTheLongTermForceLessWhatIsApplied) {
  AddWallBox();
  host.settings.vectorSmoothing = 1.0f / 16.0f;
  CQWSimplePlane* piston = AddPlane(1, -1, 40);
  piston->appliedPressure = 2;
  for (int i = 0; i < 64; ++i) {
    piston->AddForce({0, 500, 0}, nullptr);  // the gas pushing up
    piston->UpdateVelocity(0.01f);
    piston->velocity() = {};
  }
  EXPECT_FLOAT_EQ(piston->GetPressure(), 5);
  piston->area = 0;
  EXPECT_EQ(piston->GetPressure(), 0);
}

TEST_F(PlaneTest, PickingAPlaneInAView) {
  CQWSimplePlane* floor = AddPlane(1, 1, 0);  // half-thickness 0.1
  struct Case {
    const char* what;
    float u, v;
    int viewAxis;
    bool hit;
  };
  // View 2 looks along z: (u, v) = (x, y).
  const Case cases[] = {
      {"on the edge", 50, 0.05f, 2, true},
      {"just above", 50, 0.2f, 2, false},
      {"behind a one-sided plane", 50, -1.5f, 2, true},
      {"far behind", 50, -2.5f, 2, false},
      {"seen face-on", 0, 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(floor->HitTestPlane(c.u, c.v, test::ViewAlong(c.viewAxis)) == floor, c.hit);
  }
  floor->wallMode = 1;  // a piston is picked inside its painted outline
  floor->pistonExtents[0] = -10;
  floor->pistonExtents[1] = 10;
  floor->pistonExtents[2] = 3;
  floor->pistonExtents[3] = -3;
  EXPECT_EQ(floor->HitTestPlane(10, 3, test::ViewAlong(2)), floor);
  EXPECT_EQ(floor->HitTestPlane(10.5f, 0, test::ViewAlong(2)), nullptr);
}

// A plane is an edge across each view that sees it side-on, where it is picked too; a view
// that looks along its axis sees it face-on and draws nothing.
TEST_F(PlaneTest, PaintedAsAnEdgeInTheViewsThatSeeItSideOn) {
  struct Case {
    int planeAxis, viewAxis;
    std::vector<Point> edge;  // empty: not drawn
  };
  // Planes through (7, 8, 9); views: 0 side (u = z, v = y), 1 top (u = x, v = z), 2 front (u = x, v = y).
  const Case cases[] = {
      {0, 2, {{7, -4096}, {7, 4098}}}, {1, 2, {{-4096, 8}, {4098, 8}}}, {2, 2, {}},
      {2, 0, {{9, -4096}, {9, 4098}}}, {1, 0, {{-4096, 8}, {4098, 8}}}, {0, 0, {}},
      {0, 1, {{7, -4096}, {7, 4098}}}, {2, 1, {{-4096, 9}, {4098, 9}}}, {1, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "plane " << c.planeAxis << " in view " << c.viewAxis);
    CQWSimplePlane plane(c.planeAxis, 1);
    plane.position() = {7, 8, 9};
    const ViewParameters view = test::ViewAlong(c.viewAxis);
    RecordingDrawContext dc;
    plane.DrawPlaneView(&dc, PlaneCall{Xform2{}, &view}, 0);
    if (c.edge.empty()) {
      EXPECT_TRUE(dc.Figures().empty());
      EXPECT_EQ(plane.HitTestPlane(0, 0, view), nullptr);
    } else {
      ASSERT_EQ(dc.Figures().size(), 1u);
      EXPECT_EQ(dc.Figures()[0].points, c.edge);
    }
  }
}

// The walls of a box and its piston are drawn between the walls round them, a wall that moves
// letting the edge run on out of the view; the piston is a block on the side away from the gas,
// as thick as its load and never too thin to pick, and is picked where it was painted.
TEST_F(PlaneTest, WallsAndPistonAreDrawnWithinTheBox) {
  AddWallBox(50);  // 10 × 50 × 10
  for (CQWObject* wall : host.gasWalls) wall->AsBody()->AsPlane()->wallMode = 2;
  CQWSimplePlane* piston = AddPlane(1, -1, 40);
  piston->wallMode = 1;
  piston->pistonDrawScale = 3;
  const ViewParameters front = test::ViewAlong(2);  // (u, v) = (x, y)
  const PlaneCall call{Xform2{.a = 10, .d = -10, .tx = 100, .ty = 700}, &front};
  const auto drawn = [&](CQWObject* plane, FigureKind kind) {
    RecordingDrawContext dc;
    plane->DrawPlaneView(&dc, call, 0);
    const std::vector<RecordedFigure> figures = dc.FiguresOf(kind);
    return figures.empty() ? std::vector<Point>{} : figures[0].points;
  };
  CQWSimplePlane* lowX = host.gasWalls[0]->AsBody()->AsPlane();
  EXPECT_EQ(drawn(lowX, FigureKind::Polyline), (std::vector<Point>{{100, 700}, {100, 200}}));
  EXPECT_EQ(drawn(host.gasWalls[3], FigureKind::Polyline), (std::vector<Point>{{100, 200}, {200, 200}}));
  EXPECT_TRUE(drawn(lowX, FigureKind::Polygon).empty());

  struct Case {
    float appliedPressure;
    std::vector<Point> block;
    float top;  // of the extents, in the world
  };
  const Case cases[] = {
      {2, {{100, 300}, {200, 300}, {200, 294}, {100, 294}}, 40.6f},  // 3 × 2 pixels thick
      {0, {{100, 300}, {200, 300}, {200, 295}, {100, 295}}, 40.5f},  // unloaded: still 5 pixels
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.appliedPressure);
    piston->appliedPressure = c.appliedPressure;
    EXPECT_EQ(drawn(piston, FigureKind::Polygon), c.block);
    EXPECT_EQ(drawn(piston, FigureKind::Polyline), (std::vector<Point>{{100, 300}, {200, 300}}));
    EXPECT_FLOAT_EQ(piston->pistonExtents[0], 0);
    EXPECT_FLOAT_EQ(piston->pistonExtents[1], 10);
    EXPECT_NEAR(piston->pistonExtents[2], c.top, 1e-5f);
    EXPECT_FLOAT_EQ(piston->pistonExtents[3], 40);
    EXPECT_EQ(piston->HitTestPlane(5, 40.4f, front), piston);
    EXPECT_EQ(piston->HitTestPlane(5, 41, front), nullptr);
  }

  // A ceiling that moves leaves the side walls open to the top of the view.
  host.gasWalls[3]->AsBody()->SetFree(1);
  EXPECT_EQ(drawn(lowX, FigureKind::Polyline), (std::vector<Point>{{100, 700}, {100, -4095}}));
  // Without the four walls round it a wall is a plane across the view.
  host.gasWalls[5] = nullptr;
  EXPECT_EQ(drawn(lowX, FigureKind::Polyline), (std::vector<Point>{{100, -4096}, {100, 4098}}));
}

TEST_F(PlaneTest, ForceArrowsStartOnThePlane) {
  host.settings.showComponentForces = 1;
  CQWSimplePlane* floor = AddPlane(1, 1, 2);
  floor->depth = 4;
  CQWSimpleSphere* ball = test::AddSphere(*world, {.at = {7, 30, 9}});
  floor->AddForce({0, -8, 0}, ball);
  floor->AddImpulse({0, 1, 0}, ball);
  floor->forceArrows().RewindRead();
  Vec3 arrow, origin;
  ASSERT_TRUE(floor->forceArrows().Next(arrow, &origin));
  EXPECT_EQ(arrow, (Vec3{0, -2, 0}));  // unscaled arrows are shown per unit of depth
  EXPECT_EQ(origin, (Vec3{7, 2, 9}));
  ASSERT_TRUE(floor->forceArrows().Next(arrow, &origin));
  EXPECT_EQ(arrow, (Vec3{0, 100, 0}));
}

TEST_F(PlaneTest, CollisionSoundOfAPlane) {
  CQWSimplePlane* floor = AddPlane(1, 1, 0);
  CQWSimpleSphere* ball = test::AddSphere(*world, {.at = {0, 10, 0}});
  ball->PlayCollisionSound(floor, 0, 1.0f);  // the plane has the higher priority
  floor->soundId = 5;
  floor->PlayCollisionSound(ball, 0, 1.0f);
  EXPECT_EQ(host.sounds, (std::vector<short>{16, 5}));
}

// A compound skips the members a plane says it is apart from: for those, the pair must
// change nothing on either side, and the plane must say so for a body well on its open side.
// Beside them, pairs that do act, so that the check of the state can fail.
TEST_F(PlaneTest, APlaneIsApartOnlyFromBodiesItLeavesAlone) {
  struct Case {
    const char* what;
    float ballY;
    int side;
    bool hollow;
    bool apart;
    bool touched;  // by the pair
  };
  // A floor of half-thickness 0.1 at y = 0; balls of radius 20 falling onto it.
  const Case cases[] = {
      {"far above", 30, 1, false, true, false},
      {"exactly at reach", 20.1f, 1, false, true, false},
      {"within reach: an impact", 20.05f, 1, false, false, true},
      {"below a one-sided floor: pushed back", -30, 1, false, false, true},
      {"below a two-sided plane, far", -30, 0, false, true, false},
      {"hollow: never apart, as it never interacts only on contact", 30, 1, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CQWSimplePlane* floor = AddPlane(1, c.side, 0);
    floor->SetFree(0);
    floor->hardCollisions() = 1;
    auto made = std::make_unique<CQWImpulseSphere>();
    made->position() = {3, c.ballY, 4};
    made->velocity() = {0, c.ballY > 0 ? -2.0f : 2.0f, 0};
    made->SetHollow(c.hollow ? 1 : 0);
    CQWImpulseSphere* ball = world->Add(std::move(made));
    ASSERT_TRUE(floor->LeavesPairsToBodies());
    EXPECT_EQ(floor->IsApartFrom(*ball), c.apart);
    const Vec3 position = ball->position();
    const Vec3 velocity = ball->velocity();
    ball->Interact(floor);
    const bool untouched = ball->position() == position && ball->velocity() == velocity && ball->force() == Vec3{} &&
                           ball->recordedImpulse() == Vec3{} && floor->force() == Vec3{} &&
                           floor->recordedImpulse() == Vec3{};
    EXPECT_EQ(!untouched, c.touched);
    world->RemoveChild(ball);
    world->RemoveChild(floor);
  }
}

// A box that holds a body answers for it without asking it: beyond the plane's reach the
// answer agrees with IsApartFrom, to the last representable step across the boundary and
// far from the origin, where rounding is coarse.
TEST_F(PlaneTest, ABoxBeyondReachIsApartLikeTheBodyInIt) {
  for (const float origin : {0.0f, 3.0e4f, -2.0e5f}) {
    for (const int side : {1, 0, -1}) {
      SCOPED_TRACE(testing::Message() << "plane at " << origin << ", side " << side);
      CQWSimplePlane* plane = AddPlane(1, side, origin);
      plane->radius() = 5;  // a thick plane: its reach counts
      CQWImpulseSphere* ball = test::AddSphere<CQWImpulseSphere>(*world, {.radius = 20});
      int boxSaysApart = 0;
      for (const float sign : {1.0f, -1.0f}) {
        // From well clear of the plane in towards it, one float at a time near the reach.
        float y = origin + sign * 40.0f;
        for (int i = 0; i < 4000; ++i) {
          if (i < 3000) y = origin + sign * (40.0f - 0.0065f * float(i));
          ball->position() = {3, y, 4};
          const Box3 box = Box3::CubeAround(ball->position(), ball->radius());
          if (plane->ReachOfBoxes().Clears(box)) {
            ++boxSaysApart;
            ASSERT_TRUE(plane->IsApartFrom(*ball)) << "y = " << y;
          }
          if (i >= 3000) y = std::nextafter(y, origin);
        }
      }
      // Clear of the plane on each side it lets bodies be, the box spares the questions.
      EXPECT_GE(boxSaysApart, side == 0 ? 2 : 1);
      world->RemoveChild(ball);
      world->RemoveChild(plane);
    }
  }
}

}  // namespace
}  // namespace qw
