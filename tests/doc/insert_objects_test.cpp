// Insert: every kind, made like the world's own bodies, selected alone and one step of Undo;
// and the bond, the container and the placing click, whose rules are their own.
#include "doc/insert_objects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "compound/bond.h"
#include "compound/compound_object.h"
#include "compound/container_object.h"
#include "compound/selection_set.h"
#include "core/air_friction.h"
#include "core/constant_accn.h"
#include "core/plane_axis.h"
#include "core/simple_plane.h"
#include "core/simple_sphere.h"
#include "doc/document_classes.h"
#include "doc/edit_history.h"
#include "doc/new_document.h"
#include "doc/qwell_doc.h"
#include "platform/class_registry.h"
#include "platform/context.h"
#include "support/sphere_builder.h"

namespace qw {
namespace {

constexpr int kBalls1 = 0, kSolarSystem = 5, kEmpty = -1;

class InsertTest : public ::testing::Test {
 protected:
  InsertTest() {
    ResetGlobalContext();
    RegisterDocumentClasses(ClassRegistry::Global());
  }
  ~InsertTest() override { ResetGlobalContext(); }

  void Build(int index) {
    BuildNewDocument(doc, index);
    doc.Pause();
  }
  const CQWSimpleSphere& Sphere(CQWObject* obj) const {
    const CQWSimpleSphere* sphere = obj && obj->AsBody() ? obj->AsBody()->AsSphere() : nullptr;
    EXPECT_NE(sphere, nullptr);
    return *sphere;
  }

  CQwellDoc doc;
};

// In "balls1" a new ball is one of its balls (radius 20, mass 1, elasticity 0.8), a fixed
// one like its fixed balls (50); fields and labels are what their classes say. Each is
// selected alone, and one Undo takes it away again.
TEST_F(InsertTest, EveryKindIsMadeLikeTheWorldsBodiesSelectedAndOneStep) {
  Build(kBalls1);
  struct Case {
    InsertKind kind;
    const char* className;
    float radius;  // 0: not a sphere
    float mass;
    bool free;
  };
  const Case cases[] = {
      {InsertKind::kSphere, "CQWSimpleSphere", 20, 1, true},
      {InsertKind::kImpactSphere, "CQWImpulseSphere", 20, 1, true},
      {InsertKind::kFixedSphere, "CQWImpulseSphere", 50, 1, false},
      // Pulling at its surface as the world's gravity, 10: g·r²/G.
      {InsertKind::kGravitySphere, "CQWGravitySphere", 20, float(10.0 * 20 * 20 / 6.67e-11), true},
      {InsertKind::kWall, "CQWSimplePlane", 0, 0, false},
      {InsertKind::kAcceleration, "CConstantAccn", 0, 0, false},
      {InsertKind::kAirFriction, "CAirFriction", 0, 0, false},
      {InsertKind::kLabel, "CQWTextOnlyObject", 0, 0, true},
      {InsertKind::kRope, "CQWRope", 0, 0, true},
      {InsertKind::kBrick, "CBrick2DMonolith", 0, 0, true},
      {InsertKind::kContainer, "CQWContainerObject", 0, 0, true},
  };
  const Vec3 at{400, 300, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(InfoOf(c.kind).name);
    const std::size_t steps = doc.edits->UndoSteps();
    const std::size_t children = doc.world->children.size(), decorations = doc.world->decorations.size();
    CQWObject* made = Insert(doc, c.kind, {at, 2, 1.0f});
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->GetRuntimeClass()->name, c.className);
    EXPECT_EQ(doc.edits->UndoSteps(), steps + 1);
    if (c.radius > 0) {
      EXPECT_EQ(Sphere(made).radius(), c.radius);
      EXPECT_EQ(Sphere(made).mass(), c.mass);
      EXPECT_EQ(made->free() != 0, c.free);
      EXPECT_EQ(made->Position(), at);
      EXPECT_EQ(doc.SelectedObjects(), std::vector<CQWObject*>{made});
    }
    if (made->IsCompound()) {
      // A compound is selected with its members; its centre of mass is the place.
      EXPECT_NEAR((made->Position() - at).Length(), 0.0f, 1e-3f);
      for (const auto& member : CQWCompoundObject::FromObject(made)->children) EXPECT_TRUE(member->IsSelected());
    }
    ASSERT_TRUE(doc.edits->Undo());
    EXPECT_EQ(doc.world->children.size(), children);
    EXPECT_EQ(doc.world->decorations.size(), decorations);
  }
  // The balls' elasticity and stiffness come along; the default air is what a ball of "balls1" feels.
  EXPECT_EQ(Sphere(Insert(doc, InsertKind::kImpactSphere, {at})).elasticity, 0.8f);
  EXPECT_FLOAT_EQ(static_cast<CAirFriction*>(Insert(doc, InsertKind::kAirFriction, {at}))->coefficient, -1e-6f);
  EXPECT_EQ(static_cast<CConstantAccn*>(Insert(doc, InsertKind::kAcceleration, {at}))->acceleration, (Vec3{0, -10, 0}));
}

// In the solar system a new body is of the size of the middle one of its bodies (the Earth),
// and a gravity sphere gravitates like its planets.
TEST_F(InsertTest, InTheSolarSystemABodyIsOfPlanetarySize) {
  Build(kSolarSystem);
  const CQWSimpleSphere& ball = Sphere(Insert(doc, InsertKind::kImpactSphere, {{1e11f, 0, 0}}));
  EXPECT_EQ(ball.radius(), 6378000.0f);
  EXPECT_NEAR(ball.mass(), 5.973941e24f, 1e19f);
  const CQWSimpleSphere& gravitating = Sphere(Insert(doc, InsertKind::kGravitySphere, {{1e11f, 0, 0}}));
  EXPECT_EQ(gravitating.radius(), 6378000.0f);
  EXPECT_NE(gravitating.gravitates(), 0);
  // A brick of planets keeps a stiffness a float can hold.
  CQWObject* brick = Insert(doc, InsertKind::kBrick, {{1e11f, 0, 0}});
  for (const auto& member : CQWCompoundObject::FromObject(brick)->children) {
    EXPECT_TRUE(std::isfinite(member->AsBody()->stiffness));
  }
}

// A world without spheres sizes its first one by the view: a round length near 12 pixels.
TEST_F(InsertTest, AWorldWithoutSpheresSizesByTheView) {
  Build(kEmpty);
  const struct {
    float pixel;
    float radius;
  } cases[] = {{1.0f, 10.0f}, {2.0f, 20.0f}, {0.05f, 0.5f}, {4e5f, 2e6f}, {0.0f, 20.0f}};
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(Sphere(Insert(doc, InsertKind::kSphere, {{}, 2, c.pixel})).radius(), c.radius) << c.pixel;
    ASSERT_TRUE(doc.edits->Undo());
  }
}

// The wall stands upright in the view it is made in; the rope lies across it.
TEST_F(InsertTest, WallsAndRopesFollowTheView) {
  Build(kBalls1);
  const struct {
    int viewAxis;
    int wallAxis;
  } cases[] = {{2, 0}, {0, 2}, {1, 0}};
  for (const auto& c : cases) {
    auto* wall = static_cast<CQWSimplePlane*>(Insert(doc, InsertKind::kWall, {{100, 200, 300}, c.viewAxis}));
    EXPECT_EQ(wall->axis, c.wallAxis);
    EXPECT_EQ(wall->side, 0);
    CQWObject* rope = Insert(doc, InsertKind::kRope, {{100, 200, 300}, c.viewAxis});
    const auto& spheres = CQWCompoundObject::FromObject(rope)->children;
    const Vec3 span = spheres.back()->Position() - spheres.front()->Position();
    EXPECT_EQ(span.Length(), std::fabs(ComponentAt(span, c.wallAxis))) << c.viewAxis;
    // Both ends fixed, the middle sphere at the place.
    EXPECT_EQ(spheres.front()->free(), 0);
    EXPECT_EQ(spheres[spheres.size() / 2]->Position(), (Vec3{100, 200, 300}));
  }
}

// A bond needs two selected bodies without one between them; it is as stiff as "Bond" makes
// it and is the selection afterwards.
TEST_F(InsertTest, ABondJoinsTwoSelectedBodies) {
  Build(kEmpty);
  CQWSimpleSphere* a = test::AddSphere(*doc.world, {.at = {0, 0, 0}, .mass = 2});
  CQWSimpleSphere* b = test::AddSphere(*doc.world, {.at = {100, 0, 0}, .mass = 3});
  CQWSimpleSphere* c = test::AddSphere(*doc.world, {.at = {200, 0, 0}});
  EXPECT_FALSE(CanInsert(doc, InsertKind::kBond));
  a->SetSelected(true);
  EXPECT_FALSE(CanInsert(doc, InsertKind::kBond));
  b->SetSelected(true);
  c->SetSelected(true);
  EXPECT_FALSE(CanInsert(doc, InsertKind::kBond));  // three
  c->SetSelected(false);
  ASSERT_TRUE(CanInsert(doc, InsertKind::kBond));
  auto* bond = dynamic_cast<CQWBond*>(Insert(doc, InsertKind::kBond, {}));
  ASSERT_NE(bond, nullptr);
  EXPECT_TRUE(bond->HasEnd(a) && bond->HasEnd(b));
  EXPECT_EQ(bond->springConstant, 10.0f);
  EXPECT_EQ(doc.SelectedObjects(), std::vector<CQWObject*>{bond});
  a->SetSelected(true);
  b->SetSelected(true);
  bond->SetSelected(false);
  EXPECT_FALSE(CanInsert(doc, InsertKind::kBond));  // already bonded
}

// Without gravity of its own, a world's new gravity sphere is as dense as the sun of "3 body orbit".
TEST_F(InsertTest, AGravitySphereWithoutGravityIsAsDenseAsTheThreeBodySun) {
  Build(kEmpty);
  test::AddSphere(*doc.world, {.radius = 40});
  EXPECT_EQ(Sphere(Insert(doc, InsertKind::kGravitySphere, {})).mass(), 4e16f);
}

// A container holds a body and its moon on a circular orbit about their centre of mass, which
// stays at rest at the place: after a quarter of the period the moon is a quarter turn on, at
// the same distance, and the centre has not moved.
TEST_F(InsertTest, AContainersMoonCirclesItsBody) {
  Build(kEmpty);
  const Vec3 at{50, 60, 0};
  auto* container = static_cast<CQWContainerObject*>(Insert(doc, InsertKind::kContainer, {at, 2, 20.0f / 12.0f}));
  ASSERT_EQ(container->children.size(), 2u);
  CQWSimpleObject& body = *container->children[0]->AsBody();
  CQWSimpleObject& moon = *container->children[1]->AsBody();
  EXPECT_EQ(body.radius(), 20.0f);
  EXPECT_EQ(moon.radius(), 5.0f);
  const auto separation = [&] { return moon.position() - body.position(); };
  const Vec3 start = separation();
  EXPECT_NEAR(start.Length(), 100.0f, 1e-3f);
  const double m = double(body.mass()) + double(moon.mass());
  const double period = 2.0 * std::numbers::pi * std::sqrt(100.0 * 100.0 * 100.0 / (6.67e-11 * m));
  doc.timeStep = float(period / 4000.0);
  while (doc.simTime < period / 4.0) doc.MainStep();
  const Vec3 quarter = separation();
  EXPECT_NEAR(quarter.Length(), 100.0f, 0.5f);
  // A quarter turn counter-clockwise in the front view: from +x to +y.
  EXPECT_NEAR(quarter.x, 0.0f, 1.5f);
  EXPECT_GT(quarter.y, 99.0f);
  EXPECT_NEAR((container->Position() - at).Length(), 0.0f, 1e-2f);
}

// The click that places an insertion moves it within the insertion's step.
TEST_F(InsertTest, PlacingMovesTheInsertionWithinItsStep) {
  Build(kBalls1);
  const std::size_t steps = doc.edits->UndoSteps(), children = doc.world->children.size();
  CQWObject* ball = Insert(doc, InsertKind::kImpactSphere, {{400, 300, 0}});
  PlaceInserted(doc, ball, {250, 500, 0});
  EXPECT_EQ(ball->Position(), (Vec3{250, 500, 0}));
  CQWObject* rope = Insert(doc, InsertKind::kRope, {{400, 300, 0}});
  PlaceInserted(doc, rope, {100, 600, 0});
  EXPECT_NEAR((rope->Position() - Vec3{100, 600, 0}).Length(), 0.0f, 1e-3f);
  EXPECT_EQ(doc.edits->UndoSteps(), steps + 2);
  ASSERT_TRUE(doc.edits->Undo());
  ASSERT_TRUE(doc.edits->Undo());
  EXPECT_EQ(doc.world->children.size(), children);
}

TEST(InsertKinds, AreFoundByTheRunnersNames) {
  for (const InsertKindInfo& info : InsertKinds()) {
    EXPECT_EQ(InsertKindNamed(info.name), info.kind);
    EXPECT_EQ(&InfoOf(info.kind), &info);
  }
  EXPECT_EQ(InsertKindNamed("Sphere"), std::nullopt);
  EXPECT_EQ(InsertKindNamed(""), std::nullopt);
}

}  // namespace
}  // namespace qw
