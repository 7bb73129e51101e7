#pragma once

// Probes that record the calls a compound makes, and a world fixture with helpers for
// building compounds, bodies and bonds.

#include <memory>
#include <string>
#include <vector>

#include "compound/bond.h"
#include "compound/compound_object.h"
#include "support/test_world.h"

namespace qw::test {

// A member that logs every Interact call it gets, with its partner's name.
class CProbe : public CQWObject {
 public:
  CProbe(std::string probeName, std::vector<std::string>& log, Box3 box = Box3::CubeAround({}, 1000.0f))
      : log_(log), box_(box) {
    name = std::move(probeName);
  }
  void Interact(CQWObject* other) override { log_.push_back(name + "(" + (other ? other->name : "NULL") + ")"); }
  Box3* GetBoundingBox(Box3* out, bool) override {
    *out = box_;
    return out;
  }
  void Step(float) override {}
  void UpdatePosition(float) override {}
  void UpdateVelocity(float) override {}
  void DrawPlaneView(DrawContext*, const PlaneCall&, int) override {}

 private:
  std::vector<std::string>& log_;
  Box3 box_;
};

// A bond that logs its steps instead of acting.
class CProbeBond : public CQWBond {
 public:
  CProbeBond(std::string bondName, std::vector<std::string>& log) : log_(log) { name = std::move(bondName); }
  void Interact(CQWObject*) override { log_.push_back(name); }

 private:
  std::vector<std::string>& log_;
};

class CompoundTest : public WorldTest {
 protected:
  CompoundTest() { doc->currentStepLength = doc->timeStep; }

  static CTestBody* BodyIn(CQWCompoundObject* c, const Vec3& p, float mass = 1.0f, const char* bodyName = "") {
    auto body = std::make_unique<CTestBody>();
    body->position() = p;
    body->mass() = mass;
    body->name = bodyName;
    return c->Add(std::move(body));
  }
  // A bond listed by c, at rest at the present distance.
  static CQWBond* BondIn(CQWCompoundObject* c, CTestBody* a, CTestBody* b, float k = 10.0f, bool pushes = true) {
    return c->MakeBond(a, b, k, pushes);
  }
  static CQWCompoundObject* CompoundIn(CQWCompoundObject* c) { return c->Add(std::make_unique<CQWCompoundObject>()); }
};

}  // namespace qw::test
