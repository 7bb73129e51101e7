#include "compound/crash_worlds.h"

#include <cmath>
#include <memory>
#include <vector>

#include "compound/compound_builders.h"
#include "compound/compound_object.h"
#include "compound/loose_group.h"
#include "compound/world_extras.h"
#include "core/simple_plane.h"
#include "platform/portable_math.h"

namespace qw {

namespace {

constexpr int kCrashIntoWall = 20, kHeadOn = 21, kShunt = 22, kBigSmallHeadOn = 23, kSlowFastCrumple = 24,
              kSlowFastBounce = 25;

// A COLORREF keeps red in its low byte and blue in its third: 15204584 is 0xE800E8, a magenta, and
// 159 is 0x9F, a dark red.
constexpr COLORREF kCrumpleColour = 15204584, kBounceColour = 159;

// A car: a block of 6 rows along x by 4 columns along z of bonded spheres, spacing apart.
struct Car {
  // May be null for a car that is not traced; AddCar then gives the group an empty name.
  const char* name;
  float x0, z0, vx;
  float mass;
  float spacing;
  float stiffness;
  float bondStiffness;
  // Bonds that yield at ratios close to 1 crumple; far from 1 they only bend.
  bool yields;
  float compressionYieldRatio, tensionYieldRatio;
  COLORREF colour;
  float radiusFactor = 0.35f;
};

// Neither pointer owns anything. Energy traces follow the whole group, acceleration and velocity
// traces the one reference body.
struct BuiltCar {
  CQWCompoundObject* group;
  CQWSimpleObject* reference;
};

// Its spheres meet one another only through their bonds, and everything else directly.
BuiltCar AddCar(CQWCompoundObject& world, const Car& car) {
  auto group = std::make_unique<CLooseGroup>();
  group->name = car.name ? car.name : "";
  CQWSimpleObject* reference = AddBondedBlock(*group, {.rows = 6,
                                                       .columns = 4,
                                                       .spacing = car.spacing,
                                                       .radiusFactor = car.radiusFactor,
                                                       .totalMass = car.mass,
                                                       .origin = {car.x0, 0.0f, car.z0},
                                                       .velocity = {car.vx, 0.0f, 0.0f},
                                                       .elasticity = 0.9f,
                                                       .stiffness = car.stiffness,
                                                       .colour = car.colour,
                                                       .bondStiffness = car.bondStiffness,
                                                       .bondDamping = 0.4f,
                                                       .yieldsInTension = car.yields,
                                                       .yieldsInCompression = car.yields,
                                                       .compressionYieldRatio = car.compressionYieldRatio,
                                                       .tensionYieldRatio = car.tensionYieldRatio});
  return {world.Add(std::move(group)), reference};
}

void AddWall(CQWCompoundObject& world, float stiffness) {
  auto wall = std::make_unique<CQWSimplePlane>(0, 1);
  wall->position() = {1.0f, 0.0f, 0.0f};
  wall->SetFree(0);
  wall->hardCollisions() = 1;
  wall->radius() = 0.01f;
  wall->stiffness = stiffness;
  world.Add(std::move(wall));
}

TraceRequest Acceleration(const Car& car, const BuiltCar& built, float min, float max,
                          std::optional<COLORREF> colour = {}) {
  return {car.name, TracedQuantity::kAcceleration, TracedComponent::kX, built.reference, min, max, colour};
}

TraceRequest Energy(const char* name, TracedQuantity quantity, const BuiltCar& built, float min, float max,
                    std::optional<COLORREF> colour = {}) {
  return {name, quantity, TracedComponent::kMagnitude, built.group, min, max, colour};
}

// A crumpling car of 500 kg beside one that bounces, both driving into the wall at 7 m/s.
void CrashIntoWall(CQWCompoundObject& world, WorldExtras& extras) {
  constexpr float k = 1736111.25f;
  AddWall(world, k);
  // The two cars differ physically just in their yield ratios, 0.95 and 1.05 against 0.8 and 1.2;
  // mass, speed and stiffness match, so the curves can be compared.
  const Car cars[] = {{"crumple", 5, 3, -7, 500, 0.5f, k, k / 10, true, 0.95f, 1.05f, kCrumpleColour},
                      {"bounce", 5, 0, -7, 500, 0.5f, k, k / 10, true, 0.8f, 1.2f, kBounceColour}};
  for (const Car& car : cars) {
    const BuiltCar built = AddCar(world, car);
    extras.traces.push_back(Acceleration(car, built, -150, 300));
    // The three energy traces share one range so that they can be read against each other. A car
    // starts with 0.5 * 500 * 7 * 7 = 12250 J, which fits below 20000.
    extras.traces.push_back(Energy("KE", TracedQuantity::kKinetic, built, -10000, 20000, 0xFF0000));
    extras.traces.push_back(Energy("PE", TracedQuantity::kPotential, built, -10000, 20000, 0x00A800));
    extras.traces.push_back(Energy("KE+PE", TracedQuantity::kKineticPlusPotential, built, -10000, 20000, 0x226AFF));
    extras.traces.push_back({car.name, TracedQuantity::kVelocity, TracedComponent::kX, built.reference, -10, 8, {}});
  }
}

// Two cars at rest before the wall, shunted into it by a heavy block between them.
void Shunt(CQWCompoundObject& world, WorldExtras& extras) {
  constexpr float k = 3472222.5f;
  AddWall(world, k);
  const Car cars[] = {{"crumple", 5, 4.25f, 0, 500, 0.5f, k, k / 10, true, 0.97f, 1.03f, kCrumpleColour},
                      {"bounce", 5, 1.5f, 0, 500, 0.5f, k, k / 10, true, 0.8f, 1.2f, kBounceColour}};
  for (const Car& car : cars) extras.traces.push_back(Acceleration(car, AddCar(world, car), -300, 300));
  // Four columns 0.75 apart make the block 2.25 wide, while the gap between the cars is 4.25 - 1.5
  // - 1.5 = 1.25, so it strikes both. It has no name and gets no trace.
  AddCar(world, {nullptr, 9, 2.5f, -7, 4000, 0.75f, 5.555556e7f, 5.555556e6f, true, 0.9f, 1.1f, 0xC0C0C0, 0.5f});
}

// A slow and a fast car into the wall, arriving together; their bonds yield or not.
void SlowAndFast(CQWCompoundObject& world, WorldExtras& extras, bool yields) {
  constexpr float k = 1736111.25f;
  AddWall(world, k);
  // The starting places make up for the speeds: less a sphere radius of 0.35 * 0.5 = 0.175, the
  // distances to x = 1 are 1.9125 and 3.825, which take 0.3825 s at 5 and at 10 m/s. Change a
  // speed, spacing or x0 and the other car's x0 must follow.
  const Car cars[] = {{"slow", 3.0875f, 3, -5, 500, 0.5f, k, k / 10, yields, 0.95f, 1.05f, kCrumpleColour},
                      {"fast", 5, 0, -10, 500, 0.5f, k, k / 10, yields, 0.95f, 1.05f, kBounceColour}};
  for (const Car& car : cars) {
    const BuiltCar built = AddCar(world, car);
    extras.traces.push_back(Acceleration(car, built, -200, 400));
    extras.traces.push_back(Energy(car.name, TracedQuantity::kKinetic, built, -20000, 40000));
  }
}

// A car of mass factor m (500 kg each): its spacing grows with the cube root of its mass so
// that heavier cars are bigger, not denser.
Car PairCar(bool crumple, float m, float x0, float z0, float vx) {
  const float k = float(2e5 * std::sqrt(500.0 * double(m) / 24.0));
  return {crumple ? "crumple" : "bounce",
          x0,
          z0,
          vx,
          500.0f * m,
          0.5f * float(math::Cbrt(double(m))),
          k,
          k / 10,
          true,
          crumple ? 0.92f : 0.8f,
          crumple ? 1.08f : 1.2f,
          crumple ? 0x00FFFF00u : 0x000000FFu};
}

// Adds both cars in the order given; with null traces they are built but not plotted.
void AddHeadOnPair(CQWCompoundObject& world, const Car& first, const Car& second, std::vector<TraceRequest>* traces,
                   float traceMin, float traceMax) {
  for (const Car& car : {first, second}) {
    const BuiltCar built = AddCar(world, car);
    if (traces) traces->push_back(Acceleration(car, built, traceMin, traceMax, car.colour));
  }
}

// The range of the head-on worlds' acceleration traces.
constexpr float kHeadOnTraceMin = -300.0f, kHeadOnTraceMax = 300.0f;

// Two cars facing each other on the line z, mass factors mass1 and mass2, crumpling or
// bouncing; A drives them from x 5 and 9 at 6 m/s, B from x 2 and 9 at 7 m/s.
void AddHeadOnPairA(CQWCompoundObject& world, float z, bool crumple1, bool crumple2, float mass1, float mass2,
                    std::vector<TraceRequest>* traces, float traceMin, float traceMax) {
  AddHeadOnPair(world, PairCar(crumple1, mass1, 5, z, 6), PairCar(crumple2, mass2, 9, z, -6), traces, traceMin,
                traceMax);
}

void AddHeadOnPairB(CQWCompoundObject& world, float z, bool crumple1, bool crumple2, float mass1, float mass2,
                    std::vector<TraceRequest>* traces, float traceMin, float traceMax) {
  AddHeadOnPair(world, PairCar(crumple1, mass1, 2, z, 7), PairCar(crumple2, mass2, 9, z, -7), traces, traceMin,
                traceMax);
}

}  // namespace

void BuildCrashWorld(int kind, CQWCompoundObject& world, WorldExtras& extras) {
  std::vector<TraceRequest>* traces = &extras.traces;
  switch (kind) {
    case kCrashIntoWall: CrashIntoWall(world, extras); break;
    case kShunt: Shunt(world, extras); break;
    case kHeadOn:
      AddHeadOnPairB(world, 0.0f, true, true, 1, 1, traces, kHeadOnTraceMin, kHeadOnTraceMax);
      AddHeadOnPairB(world, 2.5f, true, false, 1, 1, traces, kHeadOnTraceMin, kHeadOnTraceMax);
      AddHeadOnPairB(world, 5.0f, false, false, 1, 1, traces, kHeadOnTraceMin, kHeadOnTraceMax);
      break;
    case kBigSmallHeadOn:
      AddHeadOnPairA(world, 0.0f, true, true, 2, 2, traces, kHeadOnTraceMin, kHeadOnTraceMax);
      AddHeadOnPairA(world, 3.0f, true, true, 1, 2, traces, kHeadOnTraceMin, kHeadOnTraceMax);
      AddHeadOnPairA(world, 6.0f, true, true, 1, 1, traces, kHeadOnTraceMin, kHeadOnTraceMax);
      break;
    case kSlowFastCrumple: SlowAndFast(world, extras, true); break;
    case kSlowFastBounce: SlowAndFast(world, extras, false); break;
    default: break;
  }
}

}  // namespace qw
