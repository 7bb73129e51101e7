#include "compound/solar_worlds.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

#include "compound/compound_object.h"
#include "compound/container_object.h"
#include "compound/world_extras.h"
#include "core/gravity_sphere.h"
#include "core/planet.h"
#include "core/text_only_object.h"
#include "platform/portable_math.h"

namespace qw {

namespace {

constexpr double kDay = 86400.0;
constexpr float kEarthRadius = 6378000.0f;
constexpr float kEarthMass = 5.973941e24f;

// Heliocentric states on 2001 April 9 (JD 2452008.0), in the equatorial frame of J2000 (x to
// the equinox, z to the celestial pole), metres and metres per second. Mercury's is the
// catalogue's own; the others come from JPL's mean orbital elements of the planets
// (tools/planet_states.py), the Earth's being that of the Earth-Moon barycentre.
struct PlanetData {
  const char* name;
  double position[3];
  double velocity[3];
  float radius;
  float mass;
  COLORREF colour;
  // The track holds one orbit.
  double trackPeriod;
};

constexpr PlanetData kMercury{
    "Mercury", {4.8596e10, -2.9260e10, -2.0670e10}, {18912.9, 37650.2, 18149.4}, 2.439e6f, 3.302012e23f, 0x8080A0,
    7.6e6};
constexpr PlanetData kVenus{
    "Venus", {-9.81054e10, -4.31592e10, -1.32079e10}, {14317.8, -28862.3, -13891.0}, 6.0518e6f, 4.8685e24f, 0x80E0FF,
    1.94e7};
constexpr PlanetData kEarth{
    "Earth", {-1.41885e11, -4.4105e10, -1.91217e10}, {9072.26, -25983.3, -11265.1}, kEarthRadius, kEarthMass, 0xFF0000,
    3.174e7};
constexpr PlanetData kOuter[] = {
    {"Mars",
     {-1.56639e11, -1.58093e11, -6.8275e10},
     {18834.5, -12751.5, -6358.28},
     3.3962e6f,
     6.4185e23f,
     0x2040D0,
     5.94e7},
    {"Jupiter",
     {1.61386e11, 6.83917e11, 2.89194e11},
     {-12929.8, 3000.13, 1600.96},
     7.1492e7f,
     1.8986e27f,
     0x60A0D0,
     3.75e8},
    {"Saturn",
     {6.27621e11, 1.1232e12, 4.36888e11},
     {-9078.7, 3967.79, 2028.78},
     6.0268e7f,
     5.6846e26f,
     0x80C0E0,
     9.34e8},
    {"Uranus",
     {2.33473e12, -1.69454e12, -7.74996e11},
     {4193.8, 4604.1, 1956.93},
     2.5559e7f,
     8.6810e25f,
     0xE0E0A0,
     2.68e9},
    {"Neptune",
     {2.68996e12, -3.31867e12, -1.42549e12},
     {4320.94, 3071.18, 1149.57},
     2.4764e7f,
     1.0243e26f,
     0xFF8040,
     5.27e9},
    {"Pluto",
     {-1.26672e12, -4.26012e12, -9.47686e11},
     {5326.73, -1721.27, -2142.12},
     1.195e6f,
     1.25e22f,
     0xA0A0A0,
     7.905e9},
};

// The equatorial frame turned so that +y is the ecliptic's north and the ecliptic the x–z
// plane: the views look at the planets' orbits edge on from the front and side, face on
// from the top.
Vec3 Ecliptic(const double v[3]) {
  const double e = 0.40909280422232897;  // the obliquity of J2000, 23.43928°
  const double c = math::Cos(e), s = math::Sin(e);
  const double y = c * v[1] + s * v[2], z = -s * v[1] + c * v[2];
  return {float(v[0]), float(z), float(-y)};
}

void GiveTrack(CQWSimpleObject& body, double period, CQWObject* reference) {
  body.SetTrackOn(1);
  body.trackInterval = period / double(body.trackLength);
  body.trackReference = reference;
}

// A body with a track holding one trackPeriod (none for 0); the track is given before the
// body joins the world, which is when the views learn to draw it.
template <class Body>
Body* AddBody(CQWCompoundObject& into, const char* name, float radius, float mass, COLORREF colour,
              double trackPeriod = 0.0, CQWObject* trackReference = nullptr) {
  auto body = std::make_unique<Body>();
  body->name = name;
  body->radius() = radius;
  body->mass() = mass;
  body->colour = colour;
  if (trackPeriod > 0.0) GiveTrack(*body, trackPeriod, trackReference);
  return into.Add(std::move(body));
}

// The bodies of the solar worlds merge when they collide, and have no outline.
template <class Body>
Body* AddSolarBody(CQWCompoundObject& into, const char* name, float radius, float mass, COLORREF colour,
                   double trackPeriod = 0.0, CQWObject* trackReference = nullptr) {
  Body* body = AddBody<Body>(into, name, radius, mass, colour, trackPeriod, trackReference);
  body->SetMergeable(1);
  body->outline = 0;
  return body;
}

CPlanet* AddPlanet(CQWCompoundObject& into, const PlanetData& data) {
  CPlanet* planet = AddSolarBody<CPlanet>(into, data.name, data.radius, data.mass, data.colour, data.trackPeriod);
  planet->position() = Ecliptic(data.position);
  planet->velocity() = Ecliptic(data.velocity);
  return planet;
}

// The Earth turning on its tilted axis and the Moon at its apogee, in a container of their
// own; the pair's centre of mass has the barycentre's state. The container steps them once a
// step: 1 AU from the Sun a single-precision position moves in steps of 8 to 16 km, and the
// rounding of fourteen short sub-steps a step (128 s, a few hundred such steps of the Moon's
// path each) shrinks the Moon's orbit by percents within months; one step of 1800 s keeps
// its month to a few parts in a thousand.
// The Moon joins others.
CPlanet* AddEarthAndMoon(CQWCompoundObject& world, std::vector<CQWSimpleObject*>& others) {
  auto pair = std::make_unique<CQWContainerObject>();
  pair->substeps = 1;
  CQWContainerObject& container = *world.Add(std::move(pair));

  CPlanet* earth = AddPlanet(container, kEarth);
  // The celestial pole turned like the planets' states, so that the seasons fall on their
  // dates: the axis leans towards −z, towards the Sun when the Earth stands at +z in June.
  const double tilt = 0.410152;
  earth->spinAxis = {0.0f, float(math::Cos(tilt)), float(-math::Sin(tilt))};
  earth->angularVelocity() = 7.29212e-5f;
  earth->surfaceId = CPlanet::kEarthSurface;
  earth->labelZoom = 4e-10f;

  const double month = 27.32166 * kDay, mean = 384400992.0, apogee = 4.05948e8;
  CPlanet* moon = AddSolarBody<CPlanet>(container, "Moon", 1738000.0f, 7.35e22f, 0xC0C0C0, month, earth);
  const double speed = (2.0 * std::numbers::pi * mean / month) * mean / apogee;
  // Half way between full moon and last quarter, where the pull of the Sun leaves the month
  // of its mean distance: at full moon the month runs a percent short, at a quarter two
  // percents long. The orbit's normal is tilted from the ecliptic's about the line to the Moon.
  Vec3 out = earth->position(), ahead = earth->velocity();
  out.SetLength(1.0f);
  ahead.SetLength(1.0f);
  out += ahead;
  out.SetLength(1.0f);
  const double i = 0.0898041;
  const Vec3 normal{float(-math::Sin(i) * out.z), float(math::Cos(i)), float(math::Sin(i) * out.x)};
  Vec3 along;
  normal.Cross(out.x, out.y, out.z, along);
  along.SetLength(float(speed));
  const Vec3 offset = out * float(apogee);
  const float share = moon->mass() / (moon->mass() + earth->mass());
  moon->position() = earth->position() + offset * (1.0f - share);
  moon->velocity() = earth->velocity() + along * (1.0f - share);
  earth->position() -= offset * share;
  earth->velocity() -= along * share;
  others.push_back(moon);
  return earth;
}

// Where the Earth stands at the equinoxes and solstices: at the March equinox the Sun is
// seen towards the equinox (+x), so the Earth is on the far side; a quarter of a year on,
// at the June solstice, it stands at +z.
void AddSeasonLabels(CQWCompoundObject& world) {
  constexpr float kAstronomicalUnit = 1.495978707e11f;
  const struct {
    const char* name;
    Vec3 at;
  } labels[] = {
      {"March equinox", {-kAstronomicalUnit, 0.0f, 0.0f}},
      {"June solstice", {0.0f, 0.0f, kAstronomicalUnit}},
      {"Sept equinox", {kAstronomicalUnit, 0.0f, 0.0f}},
      {"Dec solstice", {0.0f, 0.0f, -kAstronomicalUnit}},
  };
  for (const auto& l : labels) {
    auto label = std::make_unique<CQWTextOnlyObject>();
    label->name = l.name;
    label->position() = l.at;
    label->radius() = 1.2f * kEarthRadius;
    label->labelZoom = 1.2e-9f;
    world.AddDecoration(std::move(label));
  }
}

// A page steers each body by a remote id of its own, the Sun's 1 and the others' following in
// the order of the world, and reads each planet's distance from the centre of the system, which
// the Sun never leaves by more than a few of its radii.
void MakeSteerable(CQWCompoundObject& world, WorldExtras& extras) {
  std::uint32_t id = 0;
  const std::function<void(CQWCompoundObject&)> number = [&](CQWCompoundObject& compound) {
    for (const auto& child : compound.children) {
      if (CQWCompoundObject* inner = CQWCompoundObject::FromObject(child.get())) {
        number(*inner);
        continue;
      }
      if (!dynamic_cast<CQWSimpleSphere*>(child.get()) || child->name.empty()) continue;
      child->remoteId = ++id;
      child->remoteEnabled = 1;
      if (id == 1 || child->name == "Moon") continue;
      const float reach = 1.5f * child->AsBody()->position().Length();
      extras.traces.push_back({child->name + " distance",
                               TracedQuantity::kDisplacement,
                               TracedComponent::kMagnitude,
                               child.get(),
                               0.0f,
                               reach,
                               {}});
    }
  };
  number(world);
}

}  // namespace

void BuildSolarWorld(int kind, CQWCompoundObject& world, WorldExtras& extras) {
  // Seen from the Earth, the Sun's path takes a year.
  CQWGravitySphere* sun =
      AddSolarBody<CQWGravitySphere>(world, "Sun", 6.5e8f, 1.989e30f, 0xD0FFFF, kind == 15 ? kEarth.trackPeriod : 0.0);
  sun->displaySizeMode = 3;
  sun->renderStyle = 0;
  extras.lightSource = sun;
  std::vector<CQWSimpleObject*> others{AddPlanet(world, kMercury), AddPlanet(world, kVenus)};
  CPlanet* earth = AddEarthAndMoon(world, others);
  if (kind == 17) {
    auto comet = std::make_unique<CPlanet>();
    comet->name = "Comet";
    comet->radius() = 24390.0f;
    comet->mass() = 3.302012e17f;
    comet->colour = 0xFFFFFF;
    comet->SetMergeable(1);
    comet->outline = 0;
    comet->position() = others[0]->position() * 0.7f;
    comet->velocity() = others[0]->velocity() * 1.7f;
    comet->SetTrackOn(1);
    comet->trackLength = 2048;
    world.Add(std::move(comet));
  }
  if (kind != 15) AddSeasonLabels(world);
  for (const PlanetData& data : kOuter) others.push_back(AddPlanet(world, data));
  if (kind != 15) {
    MakeSteerable(world, extras);
    return;
  }
  // The paths of everything as seen from the Earth.
  others.push_back(sun);
  for (CQWSimpleObject* body : others) body->trackReference = earth;
}

void BuildSatellites(CQWCompoundObject& world, WorldExtras& extras) {
  CPlanet* earth = AddBody<CPlanet>(world, "Earth", kEarthRadius, kEarthMass, 0xFF0000);
  earth->angularVelocity() = 7.292116e-5f;
  earth->surfaceId = CPlanet::kEarthSurface;
  extras.lightSource = earth;
  const double r = kEarthRadius, gm = CQWSimpleObject::kGravitationalConstantInDouble * double(kEarthMass);
  const auto satellite = [&](const char* name, float radius, Vec3 position, Vec3 velocity, COLORREF colour,
                             double trackDays) {
    CQWGravitySphere* s = AddBody<CQWGravitySphere>(world, name, radius, 1000.0f, colour, trackDays * kDay, earth);
    s->position() = position;
    s->velocity() = velocity;
    return s;
  };
  extras.energyObject = satellite("Elliptical orbit", kEarthRadius / 10.0f, {float(2.0 * r), 0, 0},
                                  {0, 0, float(1.2 * std::sqrt(gm / (2.0 * r)))}, 0x0000FF, 0.4);
  satellite("Polar orbit", kEarthRadius / 20.0f, {0, float(1.4 * r), 0}, {0, 0, float(std::sqrt(gm / (1.4 * r)))},
            0x008000, 0.1);
  const double day = 86400.0 / (2.0 * std::numbers::pi);
  const double geo = math::Cbrt(gm * day * day);
  satellite("Geostationary orbit", kEarthRadius / 10.0f, {float(geo), 0, 0}, {0, 0, float(std::sqrt(gm / geo))},
            0x800080, 1.0);
}

}  // namespace qw
