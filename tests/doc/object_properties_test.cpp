// The property model: every field of the built-in worlds reads a value it takes, typed values
// are read or refused with the field and its range named, a refused value changes nothing,
// several objects take one value as one step of Undo, and the values typed reach the physics.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "compound/bond.h"
#include "compound/compound_object.h"
#include "compound/loose_group.h"
#include "compound/rigid_group.h"
#include "core/constant_accn.h"
#include "core/impulse_sphere.h"
#include "core/simple_plane.h"
#include "core/simple_sphere.h"
#include "doc/document_classes.h"
#include "doc/document_file.h"
#include "doc/edit_history.h"
#include "doc/new_document.h"
#include "doc/object_properties.h"
#include "doc/qwell_doc.h"
#include "doc/world_table.h"
#include "platform/class_registry.h"
#include "platform/context.h"
#include "support/sphere_builder.h"

namespace qw {
namespace {

using Bytes = std::vector<std::uint8_t>;

class ObjectPropertiesTest : public ::testing::Test {
 protected:
  ObjectPropertiesTest() {
    ResetGlobalContext();
    RegisterDocumentClasses(ClassRegistry::Global());
    doc = std::make_unique<CQwellDoc>();
    BuildNewDocument(*doc, -1);
  }
  ~ObjectPropertiesTest() override {
    doc.reset();
    ResetGlobalContext();
  }

  CQWSimpleSphere* Ball(const char* name, Vec3 at = {}, float mass = 1.0f) {
    CQWSimpleSphere* s = test::AddSphere(*doc->world, {.at = at, .mass = mass, .radius = 1});
    s->name = name;
    return s;
  }
  // Sets from typed text; the message when refused.
  std::string Set(std::vector<CQWObject*> objects, const char* field, const char* text) {
    std::string message;
    return SetObjectPropertyText(*doc, objects, field, text, &message) ? "" : message;
  }
  Bytes Saved() { return SaveDocumentBytes(*doc); }

  std::unique_ptr<CQwellDoc> doc;
};

void WalkObjects(CQWObject& obj, std::vector<CQWObject*>& out) {
  out.push_back(&obj);
  if (CQWCompoundObject* c = CQWCompoundObject::FromObject(&obj)) {
    for (const auto& m : c->children) WalkObjects(*m, out);
    for (const auto& b : c->bonds) WalkObjects(*b, out);
    for (const auto& d : c->decorations) WalkObjects(*d, out);
  }
}

// The ranges come from physics and the file; the worlds the program builds must fit in them,
// and writing back what a field shows must change nothing.
TEST_F(ObjectPropertiesTest, EveryFieldOfTheBuiltInWorldsTakesBackItsOwnValue) {
  for (int w = 0; w < kWorldCount; ++w) {
    SCOPED_TRACE(WorldAt(w)->name);
    doc = std::make_unique<CQwellDoc>();
    BuildNewDocument(*doc, w);
    // A step lets planes find their areas within the walls.
    doc->MainStep();
    const Bytes before = Saved();
    std::vector<CQWObject*> objects;
    WalkObjects(*doc->world, objects);
    std::set<std::string> seenClasses;
    for (CQWObject* obj : objects) {
      EXPECT_NE(ObjectKindText(*obj).front(), 'C') << obj->GetRuntimeClass()->name;
      // Each value shown reads back, in its range, as the same text.
      for (const ObjectProperty* field : PropertiesOf(*obj)) {
        std::string message;
        const std::string text = PropertyValueText(*field, field->get(*obj));
        const std::optional<PropertyValue> read = ReadPropertyValue(*field, text, &message);
        ASSERT_TRUE(read) << ObjectTitle(*obj) << ": " << message;
        EXPECT_EQ(PropertyValueText(*field, *read), text);
      }
      // Setting it is a step of Undo: once a class is enough.
      if (!seenClasses.insert(obj->GetRuntimeClass()->name).second) continue;
      for (const ObjectProperty* field : PropertiesOf(*obj)) {
        if (field->ReadOnly() || (field->refusal && !field->refusal(*obj).empty())) continue;
        std::string message;
        EXPECT_TRUE(SetObjectProperty(*doc, std::span(&obj, 1), field->name, field->get(*obj), &message))
            << ObjectTitle(*obj) << " " << field->name << ": " << message;
      }
    }
    EXPECT_EQ(Saved(), before);
    EXPECT_FALSE(doc->edits->CanUndo());
  }
}

TEST_F(ObjectPropertiesTest, TypedValuesAreReadOrRefusedByName) {
  auto* plane = doc->world->Add(std::make_unique<CQWSimplePlane>(1, 1));
  plane->name = "floor";
  CQWSimpleSphere* ball = Ball("ball");
  struct {
    CQWObject* object;
    const char* field;
    const char* text;
    const char* refusal;  // empty: taken
  } cases[] = {
      {ball, "mass", " 2.5 ", ""},
      {ball, "mass", "-1", "Mass needs a number above 0 and at most 1e+38; \"-1\" was not taken."},
      {ball, "mass", "0", "Mass needs a number above 0 and at most 1e+38; \"0\" was not taken."},
      {ball, "mass", "nan", "Mass needs a number above 0 and at most 1e+38; \"nan\" was not taken."},
      {ball, "radius", "1e39", "Radius needs a number above 0 and at most 1e+38; \"1e39\" was not taken."},
      {ball, "elasticity", "1.5", "Elasticity needs a number from 0 to 1; \"1.5\" was not taken."},
      {ball, "damping", "1", ""},
      {ball, "velocity", "3, 0,-1", ""},
      {ball, "velocity", "3,0", "Velocity needs three numbers written X,Y,Z; \"3,0\" was not taken."},
      {ball, "velocity", "1,inf,0", "Velocity needs a number from -1e+38 to 1e+38; \"inf\" was not taken."},
      {ball, "hollow", "yes", ""},
      {ball, "hollow", "maybe", "Hollow needs 1 (yes) or 0 (no); \"maybe\" was not taken."},
      {ball, "colour", "#ff8000", ""},
      {ball, "colour", "orange", "Colour needs a colour written #rrggbb; \"orange\" was not taken."},
      {ball, "remoteId", "40000", "Remote id needs a whole number from 0 to 32767; \"40000\" was not taken."},
      {ball, "trackLength", "1", "Track length (points) needs a whole number from 2 to 8192; \"1\" was not taken."},
      {ball, "name", "Ball 1, the red one", ""},
      {plane, "axis", "z", ""},
      {plane, "axis", "3", "Axis needs one of 0 (x), 1 (y), 2 (z); \"3\" was not taken."},
      {plane, "radius", "-2", "Half thickness needs a number above 0 and at most 1e+38; \"-2\" was not taken."},
      {plane, "hollow", "1", "\"floor\" has no field \"hollow\"."},
      {plane, "area", "4", "Area within the walls can only be read."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + "=" + c.text);
    EXPECT_EQ(Set({c.object}, c.field, c.text), c.refusal);
  }
  EXPECT_EQ(ball->mass(), 2.5f);
  EXPECT_EQ(ball->velocity(), (Vec3{3, 0, -1}));
  EXPECT_EQ(ball->hollow(), 1);
  EXPECT_EQ(ball->colour, Rgb(0xff, 0x80, 0x00));
  EXPECT_EQ(ball->name, "Ball 1, the red one");
  EXPECT_EQ(plane->axis, 2);
}

// A value one object refuses is given to none; the document keeps its bytes and its history.
TEST_F(ObjectPropertiesTest, ARefusedValueChangesNothing) {
  CQWSimpleSphere* a = Ball("a");
  CQWSimpleSphere* lender = Ball("lender", {}, 9);
  CQWSimpleSphere* b = Ball("b");
  b->SetProxy(lender);
  auto* bond = doc->world->MakeBond(a, lender, 10, true);
  bond->SetProxy(doc->world->MakeBond(a, b, 10, true));
  CQWObject* plane = doc->world->Add(std::make_unique<CQWSimplePlane>(1, 1));
  const Bytes before = Saved();
  EXPECT_EQ(Set({a, b}, "mass", "3"),
            "Mass of \"b\" comes from its proxy \"lender\"; unlink the object with Edit > Proxy > Unlink object(s) "
            "from proxy.");
  EXPECT_EQ(Set({bond}, "springConstant", "3"),
            "Spring constant of the bond comes from its proxy; unlink the bond with Edit > Proxy > Unlink bond(s) "
            "from proxy.");
  EXPECT_EQ(Set({a, bond}, "hollow", "1"), "The bond has no field \"hollow\".");
  EXPECT_EQ(Set({bond}, "length", "5"), "Length can only be read.");
  EXPECT_EQ(Set({}, "mass", "3"), "No object is selected.");
  std::string message;
  EXPECT_FALSE(SetObjectProperty(*doc, std::vector<CQWObject*>{a}, "mass", std::string("3"), &message));
  EXPECT_FALSE(SetObjectProperty(*doc, std::vector<CQWObject*>{a}, "mass", std::nan(""), &message));
  EXPECT_EQ(message, "Mass needs a number above 0 and at most 1e+38; \"nan\" was not taken.");
  // Numbers from a page meet the same ranges as typed ones.
  EXPECT_FALSE(SetObjectProperty(*doc, std::vector<CQWObject*>{plane}, "axis", 1.5, &message));
  EXPECT_FALSE(SetObjectProperty(*doc, std::vector<CQWObject*>{plane}, "side", 2.0, &message));
  EXPECT_EQ(message, "Side bodies stay on needs a whole number from -1 to 1; \"2\" was not taken.");
  EXPECT_FALSE(SetObjectProperty(*doc, std::vector<CQWObject*>{a}, "colour", double(1 << 24), &message));
  EXPECT_EQ(Saved(), before);
  EXPECT_FALSE(doc->edits->CanUndo());
}

TEST_F(ObjectPropertiesTest, SeveralObjectsShareFieldsAndTakeOneValueAsOneStep) {
  CQWSimpleSphere* a = Ball("a", {}, 1);
  CQWSimpleSphere* b = Ball("b", {10, 0, 0}, 2);
  auto* plane = doc->world->Add(std::make_unique<CQWSimplePlane>(1, 1));
  std::vector<CQWObject*> balls{a, b}, all{a, b, plane};

  std::vector<std::string> names;
  for (const ObjectProperty* p : SharedProperties(all)) names.push_back(p->name);
  // A plane's half thickness is its radius; it is no sphere, so it is neither hollow nor coloured.
  EXPECT_NE(std::find(names.begin(), names.end(), "radius"), names.end());
  EXPECT_EQ(std::find(names.begin(), names.end(), "hollow"), names.end());
  EXPECT_EQ(std::find(names.begin(), names.end(), "colour"), names.end());

  EXPECT_EQ(SharedValue(balls, "radius"), PropertyValue(1.0));
  EXPECT_EQ(SharedValue(balls, "mass"), std::nullopt);
  EXPECT_EQ(SharedValue(all, "hollow"), std::nullopt);

  const Bytes before = Saved();
  EXPECT_EQ(Set(balls, "mass", "5"), "");
  EXPECT_EQ(Set(balls, "velocity", "0,3,0"), "");
  EXPECT_EQ(SharedValue(balls, "mass"), PropertyValue(5.0));
  const Bytes after = Saved();
  ASSERT_TRUE(doc->edits->Undo());
  ASSERT_TRUE(doc->edits->Undo());
  EXPECT_EQ(Saved(), before);
  ASSERT_TRUE(doc->edits->Redo());
  ASSERT_TRUE(doc->edits->Redo());
  EXPECT_EQ(Saved(), after);
}

// Semi-implicit Euler under a constant acceleration a from x0 with v0 typed in: after n steps
// v = v0 + n·a·dt and x = x0 + n·dt·v0 + a·dt²·n(n+1)/2. Every number here is exact in binary.
TEST_F(ObjectPropertiesTest, ATypedVelocityMovesAsTheIntegratorSays) {
  doc->timeStep = 0.125f;
  doc->world->Add(std::make_unique<CConstantAccn>(0.0f, -8.0f, 0.0f));
  CQWSimpleSphere* ball = Ball("ball", {1, 2, 3});
  EXPECT_EQ(Set({ball}, "mass", "2"), "");
  EXPECT_EQ(Set({ball}, "velocity", "4, 2, -0.5"), "");
  const int n = 8;
  for (int i = 0; i < n; ++i) ASSERT_TRUE(doc->MainStep());
  const float dt = 0.125f;
  const Vec3 v0{4, 2, -0.5f}, a{0, -8, 0}, x0{1, 2, 3};
  EXPECT_EQ(ball->velocity(), v0 + a * (n * dt));
  EXPECT_EQ(ball->position(), x0 + v0 * (n * dt) + a * (dt * dt * n * (n + 1) / 2));
}

// Two elastic impact spheres of masses typed as 1 and 3, the light one running into the other
// at rest: momentum and energy give −u/2 and u/2.
TEST_F(ObjectPropertiesTest, TypedMassesReachTheImpacts) {
  doc->timeStep = 0.001f;
  auto* light = test::AddSphere<CQWImpulseSphere>(*doc->world, {.at = {0, 0, 0}, .radius = 1});
  auto* heavy = test::AddSphere<CQWImpulseSphere>(*doc->world, {.at = {2.5f, 0, 0}, .radius = 1});
  EXPECT_EQ(Set({light, heavy}, "elasticity", "1"), "");
  EXPECT_EQ(Set({heavy}, "mass", "3"), "");
  EXPECT_EQ(Set({light}, "velocity", "2,0,0"), "");
  for (int i = 0; i < 1000 && light->velocity().x > 0; ++i) ASSERT_TRUE(doc->MainStep());
  EXPECT_NEAR(light->velocity().x, -1.0f, 1e-4f);
  EXPECT_NEAR(heavy->velocity().x, 1.0f, 1e-4f);
}

// A teacher's first lesson: in a new "balls1" one ball takes fields of its own, and the other
// balls keep theirs.
TEST_F(ObjectPropertiesTest, InANewBalls1OneBallTakesFieldsOfItsOwn) {
  BuildNewDocument(*doc, 0);
  CQWObject* top = doc->world->FindByName("top ball");
  ASSERT_NE(top, nullptr);
  const std::pair<const char*, const char*> edits[] = {
      {"mass", "5"}, {"velocity", "30, 0, 0"}, {"radius", "25"}, {"elasticity", "0.5"}, {"stiffness", "400"}};
  for (const auto& [field, text] : edits) EXPECT_EQ(Set({top}, field, text), "") << field;
  const CQWSimpleObject& ball = *top->AsBody();
  EXPECT_EQ(std::vector<float>({ball.GetMass(), ball.GetRadius(), ball.GetElasticity(), ball.GetStiffness()}),
            std::vector<float>({5, 25, 0.5f, 400}));
  EXPECT_EQ(ball.velocity(), (Vec3{30, 0, 0}));
  for (const auto& child : doc->world->children) {
    const CQWSimpleObject* other = child->AsBody();
    if (!other || !other->AsSphere() || !other->free() || other == &ball) continue;
    EXPECT_EQ(std::vector<float>({other->GetMass(), other->GetRadius(), other->GetElasticity()}),
              std::vector<float>({1, 20, 0.8f}));
  }
}

TEST_F(ObjectPropertiesTest, ACompoundMovesWithItsMembersAndKeepsTheirMotion) {
  auto* group = doc->world->Add(std::make_unique<CBrick2DMonolith>());
  CQWSimpleSphere* a = test::AddSphere(*group, {.at = {-1, 0, 0}, .velocity = {0, -1, 0}});
  CQWSimpleSphere* b = test::AddSphere(*group, {.at = {1, 0, 0}, .velocity = {0, 1, 0}});
  EXPECT_EQ(Set({group}, "position", "10,20,0"), "");
  EXPECT_EQ(a->position(), (Vec3{9, 20, 0}));
  EXPECT_EQ(b->position(), (Vec3{11, 20, 0}));
  // The group's centre moves; the spin about it stays.
  EXPECT_EQ(Set({group}, "velocity", "5,0,0"), "");
  EXPECT_EQ(a->velocity(), (Vec3{5, -1, 0}));
  EXPECT_EQ(b->velocity(), (Vec3{5, 1, 0}));
  // A selected group stands for its members.
  group->SetSelected(true);
  CQWSimpleSphere* c = Ball("c");
  c->SetSelected(true);
  EXPECT_EQ(EditedObjects(*doc), (std::vector<CQWObject*>{group, c}));
}

TEST_F(ObjectPropertiesTest, ATrackSwitchedOffStaysOffInTheFile) {
  CQWSimpleSphere* ball = Ball("ball");
  ball->velocity() = {1, 0, 0};
  EXPECT_EQ(Set({ball}, "trackOn", "1"), "");
  EXPECT_EQ(Set({ball}, "trackInterval", "0"), "");
  for (int i = 0; i < 5; ++i) doc->MainStep();
  ASSERT_NE(ball->track, nullptr);
  EXPECT_EQ(Set({ball}, "trackLength", "3"), "");
  EXPECT_EQ(ball->track->Capacity(), 3);
  EXPECT_EQ(Set({ball}, "trackOn", "0"), "");
  CQwellDoc reloaded;
  std::string error;
  ASSERT_TRUE(LoadDocumentBytes(reloaded, Saved(), &error)) << error;
  EXPECT_EQ(reloaded.world->FindByName("ball")->AsBody()->trackOn(), 0);
}

TEST_F(ObjectPropertiesTest, UnitsFollowTheDocumentsDistanceUnit) {
  struct {
    UnitKind kind;
    int distanceUnit;
    const char* text;
  } cases[] = {
      {UnitKind::kNone, 5, ""},
      {UnitKind::kLength, 5, "m"},
      {UnitKind::kVelocity, 5, "m/s"},
      {UnitKind::kStiffness, 5, "N/m"},
      {UnitKind::kPressure, 5, "Pa"},
      {UnitKind::kMass, 3, "kg"},
      {UnitKind::kVelocity, 3, "AU/s"},
      {UnitKind::kAcceleration, 4, "km/s\u00b2"},
      {UnitKind::kForce, 4, "kg\u00b7km/s\u00b2"},
      {UnitKind::kStiffness, 4, "kg/s\u00b2"},
      {UnitKind::kLength, 99, "m"},
  };
  for (const auto& c : cases) EXPECT_EQ(UnitText(c.kind, c.distanceUnit), c.text);
}

}  // namespace
}  // namespace qw
