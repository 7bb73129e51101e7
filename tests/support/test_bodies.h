#pragma once

// The smallest stand-ins of the object model, for the core's tests and every area above: a bare
// object, a body with plain geometry, and the classes a test registry knows.

#include "core/qw_object.h"
#include "core/simple_object.h"
#include "core/view_parameters.h"
#include "platform/class_registry.h"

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

// The parameters of a plane view along axis, with every other default.
inline ViewParameters ViewAlong(int axis) {
  ViewParameters view;
  view.axis = axis;
  return view;
}

// Adds the core's classes and the two above to a registry.
void RegisterCoreTestClasses(ClassRegistry& registry);
// A registry of those classes, for loading hand-made records of the core's objects.
const ClassRegistry& CoreTestRegistry();

}  // namespace qw::test
