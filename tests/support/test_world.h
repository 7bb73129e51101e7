#pragma once

// Small stand-ins for the objects tests need: a bare object, a concrete body, a world root
// that records the partners it is handed, and a document fixture around them.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "compound/compound_object.h"
#include "core/qw_object.h"
#include "core/simple_object.h"
#include "doc/qwell_doc.h"
#include "platform/class_registry.h"
#include "platform/context.h"

namespace qw::test {

// An object with nothing but the base record.
class CTestObject : public CQWObject {
  QW_DECLARE_SERIAL(CTestObject)

 public:
  void Interact(CQWObject*) override {}
  void Step(float) override {}
  void UpdatePosition(float) override {}
  void UpdateVelocity(float) override {}
  void DrawPlaneView(DrawContext*, const PlaneCall&, int) override {}
};

// A body with plain centre-to-centre geometry; it counts the pairs it leads.
class CTestBody : public CQWSimpleObject {
  QW_DECLARE_SERIAL(CTestBody)

 public:
  Vec3* RelativeVelocity(Vec3* out, CQWObject* other) override {
    Vec3 v;
    if (CQWSimpleObject* body = other->AsBody()) body->GetVelocity(&v);
    *out = Velocity() - v;
    return out;
  }
  Vec3* Separation(Vec3* out, CQWObject* other) override {
    *out = position() - other->Position();
    return out;
  }
  bool IsOverlapping(CQWObject* other) override {
    Vec3 s;
    Separation(&s, other);
    return GetRadius() + other->GetRadius() > s.Length();
  }
  Box3* GetBoundingBox(Box3* out, bool) override {
    *out = Box3::CubeAround(position(), GetRadius());
    return out;
  }
  Vec3* PairForce(Vec3* out, CQWSimpleObject* other) override {
    ++pairsLed;
    return CQWSimpleObject::PairForce(out, other);
  }
  void DrawPlaneView(DrawContext*, const PlaneCall&, int) override {}

  int pairsLed = 0;
};

// A world root that remembers every partner handed to it as a whole.
class TestWorld : public CQWCompoundObject {
  QW_DECLARE_SERIAL(TestWorld)

 public:
  explicit TestWorld(CQwellDoc* doc = nullptr, MoleculeFactory makeMolecule = nullptr)
      : CQWCompoundObject(doc, makeMolecule) {}

  CTestBody* AddBody(const Vec3& position, float mass) {
    auto body = std::make_unique<CTestBody>();
    body->position() = position;
    body->mass() = mass;
    return Add(std::move(body));
  }
  void Interact(CQWObject* other) override {
    if (other) partners.push_back(other);
    CQWCompoundObject::Interact(other);
  }

  std::vector<CQWObject*> partners;  // every partner handed to the whole world
};

// The parameters of a plane view along axis, with every other default.
inline ViewParameters ViewAlong(int axis) {
  ViewParameters view;
  view.axis = axis;
  return view;
}

// The test classes, the core's and the compounds', for loading hand-made records.
const ClassRegistry& TestRegistry();
// Adds the test classes, the core's and the compounds' to a registry (copies go through the
// global one).
void RegisterTestClasses(ClassRegistry& registry);

// A document with a world.
class WorldTest : public ::testing::Test {
 protected:
  WorldTest() {
    ResetGlobalContext();
    RegisterTestClasses(ClassRegistry::Global());
    doc = std::make_unique<CQwellDoc>();
    world = new TestWorld(doc.get());
    doc->world.reset(world);
  }
  ~WorldTest() override {
    doc.reset();
    ResetGlobalContext();
  }

  // One step as the document runs it: time first, then forces of every pair, then motion.
  void RunStep() {
    doc->simTime += doc->timeStep;
    doc->currentStepLength = doc->timeStep;
    world->ClearForceArrows();
    world->Interact(nullptr);
    world->Step(doc->timeStep);
  }

  std::unique_ptr<CQwellDoc> doc;
  TestWorld* world = nullptr;
};

}  // namespace qw::test
