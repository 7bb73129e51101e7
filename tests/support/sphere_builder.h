#pragma once

#include <memory>

#include "core/simple_sphere.h"
#include "platform/colour.h"

namespace qw::test {

// A sphere for a test, by named fields in this order:
//   AddSphere(*world, {.at = {0, 20, 0}, .velocity = {1, 0, 0}, .mass = 2, .radius = 10});
struct SphereSettings {
  Vec3 at;
  Vec3 velocity;
  float mass = 1.0f;
  float radius = 20.0f;
  COLORREF colour = 0xFFFFFF;
};

// Adds a sphere of class T (an impact, gravity or attracting sphere, say) to a compound, or to
// the root of a world of the core's objects.
template <class T = CQWSimpleSphere, class Into>
T* AddSphere(Into& into, const SphereSettings& settings) {
  auto sphere = std::make_unique<T>();
  sphere->position() = settings.at;
  sphere->velocity() = settings.velocity;
  sphere->mass() = settings.mass;
  sphere->radius() = settings.radius;
  sphere->colour = settings.colour;
  return into.Add(std::move(sphere));
}

}  // namespace qw::test
