#include "compound/world_catalogue.h"

#include <map>
#include <vector>

#include "compound/compound_builders.h"
#include "compound/compound_object.h"
#include "compound/crash_worlds.h"
#include "compound/gas_worlds.h"
#include "compound/rigid_group.h"
#include "compound/solar_worlds.h"
#include "compound/world_extras.h"
#include "core/constant_accn.h"
#include "core/gravity_sphere.h"
#include "core/impulse_sphere.h"
#include "core/simple_plane.h"

namespace qw {

namespace {

// Plane axes and the side they face.
constexpr int kAxisX = 0;
constexpr int kAxisY = 1;

CConstantAccn* AddGravity(CQWCompoundObject& world, float g) {
  return world.Add(std::make_unique<CConstantAccn>(0.0f, g, 0.0f));
}

CQWSimplePlane* AddPlane(CQWCompoundObject& world, int axis, int side, const Vec3& position) {
  auto plane = std::make_unique<CQWSimplePlane>(axis, side);
  plane->position = position;
  plane->free = 0;
  plane->hardCollisions = 1;
  return world.Add(std::move(plane));
}

CQWSimplePlane* AddFloor(CQWCompoundObject& world, float y) { return AddPlane(world, kAxisY, 1, {30, y, 30}); }
CQWSimplePlane* AddLeftWall(CQWCompoundObject& world, float x) { return AddPlane(world, kAxisX, 1, {x, 0, 0}); }
CQWSimplePlane* AddRightWall(CQWCompoundObject& world, float x) { return AddPlane(world, kAxisX, -1, {x, 0, 0}); }

// An impact sphere with the body defaults (radius 20, mass 1, stiffness 200).
CQWImpulseSphere* AddBall(CQWCompoundObject& world, const Vec3& position, float elasticity) {
  auto ball = std::make_unique<CQWImpulseSphere>();
  ball->position = position;
  ball->hardCollisions = 1;
  ball->elasticity = elasticity;
  return world.Add(std::move(ball));
}

CQWImpulseSphere* AddFixedBall(CQWCompoundObject& world, const Vec3& position, float radius) {
  CQWImpulseSphere* ball = AddBall(world, position, 1.0f);
  ball->radius = radius;
  ball->free = 0;
  return ball;
}

// A lesson steers the gravity (remote id 1) and the falling balls together (the proxy they
// share, remote id 2), and follows the top ball's height and the world's kinetic energy.
void Balls1(CQWCompoundObject& world, WorldExtras& extras) {
  CConstantAccn* gravity = AddGravity(world, -10.0f);
  gravity->name = "gravity";
  gravity->remoteId = 1;
  gravity->remoteEnabled = 1;
  AddFloor(world, 30.0f);
  AddLeftWall(world, 110.0f);
  AddFixedBall(world, {200, 0, 0}, 50.0f);
  AddFixedBall(world, {300, 0, 0}, 50.0f);
  std::vector<CQWObject*> falling;
  for (float y : {90, 150, 300, 350, 400, 450, 550, 600, 650}) falling.push_back(AddBall(world, {150, y, 0}, 0.8f));
  for (float y : {500, 700}) falling.push_back(AddBall(world, {160, y, 0}, 0.8f));
  for (float y : {450, 500, 550, 600, 650, 700}) falling.push_back(AddBall(world, {190, y, 0}, 0.8f));
  AddFixedBall(world, {100, 0, 0}, 50.0f);
  AddRightWall(world, 310.0f);
  CQWObject* top = falling[10];
  top->name = "top ball";
  using enum TracedQuantity;
  extras.traces.push_back({"height of the top ball", kDisplacement, TracedComponent::kY, top, 0.0f, 800.0f, {}});
  extras.traces.push_back({"kinetic energy", kKinetic, TracedComponent::kMagnitude, &world, 0.0f, 100000.0f, {}});
  extras.sharedProxy = WorldExtras::SharedProxy{std::move(falling), 2, "falling balls"};
}

void Balls2(CQWCompoundObject& world) {
  AddGravity(world, -10.0f);
  AddFloor(world, 30.0f);
  AddLeftWall(world, 30.0f);
  AddRightWall(world, 350.0f);
  for (float y : {90, 150, 300, 350, 400, 450, 500}) AddBall(world, {150, y, 0}, 0.8f);
}

void AddGravitySphere(CQWCompoundObject& world, const Vec3& position, float radius, float mass, const Vec3& velocity) {
  auto body = std::make_unique<CQWGravitySphere>();
  body->position = position;
  body->radius = radius;
  body->mass = mass;
  body->velocity = velocity;
  body->gravitates = 1;
  body->actsEverywhere = 1;
  body->mergeable = 1;
  world.Add(std::move(body));
}

// A moon circling a planet that circles a sun; the total momentum is zero.
void ThreeBodyOrbit(CQWCompoundObject& world) {
  AddGravitySphere(world, {300, 200, 0}, 20.0f, 5e15f, {0, -4.33f, 0});
  AddGravitySphere(world, {500, 200, 0}, 7.0f, 5e14f, {0, 35, 0});
  AddGravitySphere(world, {515, 200, 0}, 3.0f, 5e13f, {0, 83, 0});
}

// The floor, the six half-buried fixed balls and the two walls the bricks fall among.
void BrickYard(CQWCompoundObject& world) {
  AddGravity(world, -10.0f);
  AddFloor(world, 30.0f)->elasticity = 0.999f;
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

std::map<int, CatalogueBuilder>& RegisteredBuilders() {
  static std::map<int, CatalogueBuilder> builders;
  return builders;
}

}  // namespace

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
