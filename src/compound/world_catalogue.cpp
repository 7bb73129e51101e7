#include "compound/world_catalogue.h"

#include <map>

#include "compound/compound_builders.h"
#include "compound/compound_object.h"
#include "compound/crash_worlds.h"
#include "compound/gas_worlds.h"
#include "compound/rigid_group.h"
#include "compound/solar_worlds.h"
#include "compound/world_extras.h"
#include "core/constant_accn.h"
#include "core/impulse_sphere.h"
#include "core/simple_plane.h"

namespace qw {

namespace {

// Plane axes and the side they face.
constexpr int kAxisX = 0;
constexpr int kAxisY = 1;

CConstantAccn* AddGravity(CQWCompoundObject& world, float g) { return AddConstantAcceleration(world, {0.0f, g, 0.0f}); }

CQWSimplePlane* AddFloor(CQWCompoundObject& world, float y) { return AddWall(world, kAxisY, 1, {30, y, 30}); }
CQWSimplePlane* AddLeftWall(CQWCompoundObject& world, float x) { return AddWall(world, kAxisX, 1, {x, 0, 0}); }
CQWSimplePlane* AddRightWall(CQWCompoundObject& world, float x) { return AddWall(world, kAxisX, -1, {x, 0, 0}); }

CQWImpulseSphere* AddBall(CQWCompoundObject& world, const Vec3& position, float elasticity) {
  return AddBall(world, Ball{.position = position, .elasticity = elasticity});
}

CQWImpulseSphere* AddFixedBall(CQWCompoundObject& world, const Vec3& position, float radius) {
  return AddBall(world, Ball{.position = position, .radius = radius, .fixed = true});
}

// A lesson steers the gravity (remote id 1) and the floor (remote id 2), whose elasticity enters
// every bounce on it (an impact takes both bodies'), so that each ball keeps fields of its own;
// it follows the top ball's height and the world's kinetic energy.
void Balls1(CQWCompoundObject& world, WorldExtras& extras) {
  CConstantAccn* gravity = AddGravity(world, -10.0f);
  gravity->name = "gravity";
  gravity->remoteId = 1;
  gravity->remoteEnabled = 1;
  CQWSimplePlane* floor = AddFloor(world, 30.0f);
  floor->name = "floor";
  floor->remoteId = 2;
  floor->remoteEnabled = 1;
  AddLeftWall(world, 110.0f);
  AddFixedBall(world, {200, 0, 0}, 50.0f);
  AddFixedBall(world, {300, 0, 0}, 50.0f);
  for (float y : {90, 150, 300, 350, 400, 450, 550, 600, 650}) AddBall(world, {150, y, 0}, 0.8f);
  AddBall(world, {160, 500, 0}, 0.8f);
  CQWImpulseSphere* top = AddBall(world, {160, 700, 0}, 0.8f);
  top->name = "top ball";
  for (float y : {450, 500, 550, 600, 650, 700}) AddBall(world, {190, y, 0}, 0.8f);
  AddFixedBall(world, {100, 0, 0}, 50.0f);
  AddRightWall(world, 310.0f);
  using enum TracedQuantity;
  extras.traces.push_back({"height of the top ball", kDisplacement, TracedComponent::kY, top, 0.0f, 800.0f, {}});
  extras.traces.push_back({"kinetic energy", kKinetic, TracedComponent::kMagnitude, &world, 0.0f, 100000.0f, {}});
}

void Balls2(CQWCompoundObject& world) {
  AddGravity(world, -10.0f);
  AddFloor(world, 30.0f);
  AddLeftWall(world, 30.0f);
  AddRightWall(world, 350.0f);
  for (float y : {90, 150, 300, 350, 400, 450, 500}) AddBall(world, {150, y, 0}, 0.8f);
}

// A moon circling a planet that circles a sun; the total momentum is zero.
void ThreeBodyOrbit(CQWCompoundObject& world) {
  AddGravitySphere(world, {{300, 200, 0}, 20.0f, 5e15f, {0, -4.33f, 0}});
  AddGravitySphere(world, {{500, 200, 0}, 7.0f, 5e14f, {0, 35, 0}});
  AddGravitySphere(world, {{515, 200, 0}, 3.0f, 5e13f, {0, 83, 0}});
}

// The floor, the six half-buried fixed balls and the two walls the bricks fall among.
void BrickYard(CQWCompoundObject& world) {
  AddGravity(world, -10.0f);
  AddFloor(world, 30.0f)->elasticity = 0.999f;
  // Centred at y = 0 with radius 50, the balls rise 20 above the floor at y = 30.
  for (int i = 1; i <= 6; ++i) AddFixedBall(world, {100.0f * float(i), 0, 0}, 50.0f)->elasticity = 0.8f;
  AddLeftWall(world, 30.0f);
  AddRightWall(world, 750.0f);
}

// A leaning stack of four bricks that topples.
void Bricks(CQWCompoundObject& world, CBrick2DMonolith::Shape shape, float mass, float y0) {
  BrickYard(world);
  for (int i = 0; i < 4; ++i) {
    world.Add(
        std::make_unique<CBrick2DMonolith>(shape, 20.0f, mass, 150.0f + 5.0f * float(i), y0 + 80.0f * float(i), 0.0f));
  }
}

// Two wheels whose rims in the plane z = 60 mesh like gear teeth, 60 spheres against 15.
void CogWheels(CQWCompoundObject& world) {
  auto first = std::make_unique<CBrick2DMonolith>();
  AddWheel(*first, {60, 6, 10.0f, 10.0f, {30.0f, 100.0f, 60.0f}, 30.0f, 0xFF00FF});
  world.Add(std::move(first));
  auto second = std::make_unique<CBrick2DMonolith>();
  AddWheel(*second, {30, 15, 10.0f, 5.0f, {507.5f, 100.0f, 30.0f}, 30.0f, 0x00FF00});
  world.Add(std::move(second));
}

// The map is made on first use, so a layer can register from a static initialiser whatever the
// order in which source files are initialised.
std::map<int, CatalogueBuilder>& RegisteredBuilders() {
  static std::map<int, CatalogueBuilder> builders;
  return builders;
}

}  // namespace

// Registering a kind again replaces its earlier builder.
void RegisterCatalogueWorld(int kind, CatalogueBuilder builder) { RegisteredBuilders()[kind] = builder; }

std::unique_ptr<CQWCompoundObject> BuildCatalogueWorld(int kind, WorldHost* host, WorldExtras& extras) {
  if (const auto it = RegisteredBuilders().find(kind); it != RegisteredBuilders().end())
    return it->second(host, extras);
  auto world = std::make_unique<CQWCompoundObject>(host);
  switch (kind) {
    case 0: Balls1(*world, extras); break;
    case 1: Balls2(*world); break;
    case 5: ThreeBodyOrbit(*world); break;
    case 7: Bricks(*world, CBrick2DMonolith::Shape::Block, 6.0f, 50.0f); break;
    case 9: Bricks(*world, CBrick2DMonolith::Shape::Bar, 1.0f, 100.0f); break;
    case 12:
    case 15:
    case 17: BuildSolarWorld(kind, *world, extras); break;
    case 14: BuildSatellites(*world, extras); break;
    case 16: CogWheels(*world); break;
    case 20:
    case 21:
    case 22:
    case 23:
    case 24:
    case 25: BuildCrashWorld(kind, *world, extras); break;
    case 30:
    case 31:
    case 32:
    case 33:
    case 34:
    case 35: BuildGasWorld(kind, *world, extras); break;
    default: break;  // worlds the catalogue cannot build yet start empty
  }
  return world;
}

}  // namespace qw
