#include "compound/gas_worlds.h"

#include <array>
#include <memory>
#include <string>

#include "compound/compound_builders.h"
#include "compound/compound_object.h"
#include "compound/line_draw_only.h"
#include "compound/world_extras.h"
#include "core/impulse_sphere.h"
#include "core/simple_plane.h"

namespace qw {

namespace {

// 31, the perfect gas in 2D, asks for nothing of its own.
constexpr int kPerfectGas1D = 30, kPerfectGas3D = 32, kGasPiston1 = 33, kGasPiston2 = 34, kGasPiston3 = 35;

bool SpreadsInSpace(int kind) { return kind == kPerfectGas3D || kind == kGasPiston2 || kind == kGasPiston3; }

// A wall of the box on its face, facing inwards; thin, so that a row of seven molecules
// along the box never jams between two walls. Only the floor has a grid: a cell of it is
// hundreds of boxes wide, and the upright walls' grid lines would only cross the view.
CQWSimplePlane* AddWall(CQWCompoundObject& world, int axis, int side, const Vec3& position, float thickness) {
  auto wall = std::make_unique<CQWSimplePlane>(axis, side);
  wall->position() = position;
  wall->drawGrid = axis == 1 ? 1 : 0;
  wall->SetFree(0);
  wall->hardCollisions() = 1;
  wall->radius() = thickness;
  wall->wallMode = 2;
  return world.Add(std::move(wall));
}

// The third piston world lets its piston go under a load that balances the gas as it
// starts. The molecules' impacts alone carry it: the kinetic pressure of the gas would push
// it a second time.
void ReleaseUnderLoad(CQWSimplePlane& piston, const CQWCompoundObject& gas, const Vec3& size) {
  float twiceKinetic = 0.0f;
  for (const auto& molecule : gas.children) {
    const CQWSimpleObject* body = molecule->AsBody();
    if (body) twiceKinetic += body->mass() * body->velocity().LengthSquared();
  }
  piston.appliedPressure = twiceKinetic / (3.0f * size.x * size.y * size.z);
  piston.SetFree(1);
  piston.useGasPressure = 0;
}

// The six fixed walls of a box, named in extras as the walls of its gas, and its twelve
// edges following them; with piston the ceiling is a piston that the gas pushes, with a
// trace of the volume and of the temperature. Answers the ceiling.
CQWSimplePlane* AddGasBox(CQWCompoundObject& world, const Vec3& corner, const Vec3& size, bool piston,
                          WorldExtras& extras) {
  const Vec3 centre = corner + size * 0.5f;
  const Vec3 far = corner + size;
  const float thickness = 0.001f * size.Length();
  std::array<CQWObject*, 6>& walls = extras.gasWalls;
  CQWSimplePlane* floor = AddWall(world, 1, 1, {centre.x, corner.y, centre.z}, thickness);
  CQWSimplePlane* ceiling = AddWall(world, 1, -1, {centre.x, far.y, centre.z}, thickness);
  walls = {AddWall(world, 0, 1, {corner.x, centre.y, centre.z}, thickness),
           AddWall(world, 0, -1, {far.x, centre.y, centre.z}, thickness),
           floor,
           ceiling,
           AddWall(world, 2, 1, {centre.x, centre.y, corner.z}, thickness),
           AddWall(world, 2, -1, {centre.x, centre.y, far.z}, thickness)};
  ceiling->drawGrid = 0;
  ceiling->castsShadows = 0;
  // Each edge runs along one axis between that axis's two walls, on a low or high wall of
  // each of the other two.
  for (int axis = 0; axis < 3; ++axis) {
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    for (int corners = 0; corners < 4; ++corners) {
      std::array<CQWObject*, 3> from{}, to{};
      from[std::size_t(axis)] = walls[std::size_t(2 * axis)];
      to[std::size_t(axis)] = walls[std::size_t(2 * axis + 1)];
      from[std::size_t(u)] = to[std::size_t(u)] = walls[std::size_t(2 * u + (corners & 1))];
      from[std::size_t(v)] = to[std::size_t(v)] = walls[std::size_t(2 * v + (corners >> 1))];
      world.AddDecoration(std::make_unique<CQWObjLineDrawOnly>(from[0], from[1], from[2], to[0], to[1], to[2]));
    }
  }
  if (!piston) return ceiling;
  ceiling->wallMode = 1;
  ceiling->mass() = 200.0f;
  ceiling->remoteId = 1;
  ceiling->remoteEnabled = 1;
  ceiling->useGasPressure = 1;
  using enum TracedQuantity;
  extras.traces.push_back({"volume", kVolume, TracedComponent::kMagnitude, ceiling, -0.5f, 2.5f, 0x00FF00});
  extras.traces.push_back({"temp", kTemperature, TracedComponent::kMagnitude, ceiling, -0.5f, 2.5f, 255});
  return ceiling;
}

}  // namespace

void BuildGasWorld(int kind, CQWCompoundObject& world, WorldExtras& extras) {
  const Vec3 corner{0.5f, 0.3f, 0.5f};
  const Vec3 size{1.0f, 1.0f, 1.0f};
  CQWSimplePlane* ceiling = AddGasBox(world, corner, size, kind > kPerfectGas3D, extras);

  CQWCompoundObject* gas = world.Add(std::make_unique<CQWCompoundObject>());
  extras.gas = gas;
  if (kind > kPerfectGas3D) ceiling->gasObject = gas;
  using enum TracedQuantity;
  constexpr TracedComponent kScalar = TracedComponent::kMagnitude;
  extras.traces.push_back({"pressure", kGasPressure, kScalar, gas, -60.0f, 300.0f, 0xFF0000, ceiling});
  extras.traces.push_back({"N molecules", kChildCount, kScalar, gas, -10.0f, 50.0f, 0x000000});

  // Three rows of seven molecules moving along x; the 22nd, at rest, meets the third row
  // obliquely to spread the motion, except in one dimension, where it has a row of its own.
  const float r = (kind == kGasPiston1 ? 0.1f : 1.0f) / 17.5f;
  const Vec3 first = corner + Vec3{1.5f, 1.5f, 1.5f} * r;
  for (int row = 0; row < 3; ++row)
    AddSphereRow(*gas, {{first.x, first.y + 2.5f * r * float(row), first.z}, 7, r, 1.0f, 2.1f * r, 0});
  auto last = std::make_unique<CQWImpulseSphere>();
  last->radius() = r;
  last->mass() = 1.0f;
  last->position() = {first.x + size.x - 2.5f * r, first.y + 5.0f * r + (kind == kPerfectGas1D ? 2.5f : 0.5f) * r,
                      first.z + (SpreadsInSpace(kind) ? 0.5f * r : 0.0f)};
  gas->Add(std::move(last));
  if (kind == kGasPiston3) ReleaseUnderLoad(*ceiling, *gas, size);

  const std::string suffix = SpreadsInSpace(kind) ? " in 3D gas" : kind == kPerfectGas1D ? "" : " in 2D gas";
  extras.traces.push_back({"molecular KE" + suffix, kKinetic, kScalar, gas, -0.1f, 2.0f, {}});
  extras.traces.push_back({"molecular speed" + suffix, kVelocity, kScalar, gas, -0.15f, 3.0f, {}});
}

}  // namespace qw
