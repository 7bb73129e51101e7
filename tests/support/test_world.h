#pragma once

// A world root that records the partners it is handed, and a document fixture around it, for
// the tests of the layers from the compounds up.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "compound/compound_object.h"
#include "core/qw_object.h"
#include "core/simple_object.h"
#include "doc/qwell_doc.h"
#include "platform/class_registry.h"
#include "platform/context.h"
#include "support/test_bodies.h"

namespace qw::test {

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
