#pragma once

#include <memory>

#include "compound/compound_object.h"
#include "core/simple_sphere.h"
#include "platform/colour.h"

namespace qw::test {

// A sphere for a test, by named fields in this order:
//   AddSphere(*world, {.at = {0, 20, 0}, .velocity = {1, 0, 0}, .mass = 2, .radius = 10});
struct SphereSpec {
  Vec3 at;
  Vec3 velocity;
  float mass = 1.0f;
  float radius = 20.0f;
  COLORREF colour = 0xFFFFFF;
};

// Adds a sphere of class T (an impact, gravity or attracting sphere, say) to a compound.
template <class T = CQWSimpleSphere>
T* AddSphere(CQWCompoundObject& into, const SphereSpec& spec) {
  auto s = std::make_unique<T>();
  s->position = spec.at;
  s->velocity = spec.velocity;
  s->mass = spec.mass;
  s->radius = spec.radius;
  s->colour = spec.colour;
  return into.Add(std::move(s));
}

}  // namespace qw::test
