// The astronomical worlds against Kepler and Newton: the periods their state vectors give,
// and the angular momentum the step keeps.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "compound/compound_object.h"
#include "core/simple_object.h"
#include "doc/camera.h"
#include "doc/new_document.h"
#include "doc/qwell_doc.h"
#include "platform/context.h"

namespace qw {
namespace {

constexpr int kSolarSystem = 5, kSatellites = 6, kGeocentric = 7, kCometSolarSystem = 9;

class AstronomyWorld : public ::testing::Test {
 protected:
  // May be called more than once in a test. The assignment destroys the previous document, so
  // references taken from Body before the call must not be used after it. Until the first call doc
  // is null.
  void Build(int index) {
    ResetGlobalContext();
    doc = std::make_unique<CQwellDoc>();
    BuildNewDocument(*doc, index);
  }
  ~AstronomyWorld() override {
    // As a member, doc would be destroyed only after this body has run, so it is dropped by hand
    // to go before the context is reset.
    doc.reset();
    ResetGlobalContext();
  }
  // The name must belong to a body of the world now built, because the result of AsBody is
  // dereferenced.
  CQWSimpleObject& Body(const char* name) {
    CQWObject* obj = doc->world->FindByName(name);
    EXPECT_NE(obj, nullptr) << name;
    return *obj->AsBody();
  }

  // The time in which body turns once round centre, in the plane of its orbit: the angle
  // each step turns it through is summed, and the last step is cut where the sum is 2π.
  double Period(const char* bodyName, const char* centreName, double maxTime, int turns = 1) {
    CQWSimpleObject& body = Body(bodyName);
    CQWSimpleObject& centre = Body(centreName);
    // Reads the bodies through their references at each call, so it gives the separation after the
    // latest step.
    const auto rel = [&] {
      const Vec3 r = body.position() - centre.position();
      return std::array<double, 3>{r.x, r.y, r.z};
    };
    std::array<double, 3> previous = rel();
    double turned = 0.0;
    while (doc->simTime < maxTime) {
      const double before = doc->simTime;
      doc->MainStep();
      const std::array<double, 3> now = rel();
      const double cx = previous[1] * now[2] - previous[2] * now[1];
      const double cy = previous[2] * now[0] - previous[0] * now[2];
      const double cz = previous[0] * now[1] - previous[1] * now[0];
      const double dot = previous[0] * now[0] + previous[1] * now[1] + previous[2] * now[2];
      // The length of the cross product and the dot product give the unsigned angle between the
      // two separations, from 0 to π, whatever their lengths. A single step must therefore turn
      // the body by less than half a turn. Unlike an arc cosine, this stays accurate for very
      // small angles.
      const double step = std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz), dot);
      const double whole = 2.0 * std::numbers::pi * turns;
      // The share of the step still needed is taken in proportion to the angle. If a step from
      // 1000 s to 1010 s turns 0.008 and 0.002 was missing, the result is 1002.5 s, divided by
      // turns. Since turned is below whole here, the condition implies a step above zero. The time
      // counts from simTime 0, so a measurement needs a freshly built world.
      if (turned + step >= whole) return (before + (doc->simTime - before) * (whole - turned) / step) / turns;
      turned += step;
      previous = now;
    }
    // maxTime came first. Zero lies outside the tolerance of every caller, so the test fails
    // instead of running on.
    return 0.0;
  }

  std::unique_ptr<CQwellDoc> doc;
};

constexpr double kDay = 86400.0;

TEST_F(AstronomyWorld, MercuryAndEarthGoRoundTheSunInTheirYears) {
  Build(kSolarSystem);
  EXPECT_NEAR(Period("Mercury", "Sun", 100 * kDay) / kDay, 88.0, 88.0 * 0.005);
  // Built anew because the second measurement needs the clock back at its start.
  Build(kSolarSystem);
  EXPECT_NEAR(Period("Earth", "Sun", 400 * kDay) / kDay, 365.3, 365.3 * 0.005);
}

// Averaged over a year: the Sun's pull makes single months longer or shorter by hours.
TEST_F(AstronomyWorld, TheMoonGoesRoundTheEarthInASiderealMonth) {
  Build(kSolarSystem);
  // Thirteen turns of 27.3 days take about 355 days, which fits within the limit of 400.
  EXPECT_NEAR(Period("Moon", "Earth", 400 * kDay, 13) / kDay, 27.3, 27.3 * 0.01);
}

TEST_F(AstronomyWorld, SatellitesKeepTheirOrbits) {
  Build(kSatellites);
  EXPECT_NEAR(Period("Polar orbit", "Earth", 3 * 3600.0) / 60.0, 140.0, 1.4);
  Build(kSatellites);
  EXPECT_NEAR(Period("Elliptical orbit", "Earth", 11 * 3600.0) / 3600.0, 9.5, 0.095);
}

// Σ m·r×v about the origin, in double precision.
std::array<double, 3> AngularMomentum(CQWCompoundObject& compound) {
  std::array<double, 3> l{0, 0, 0};
  for (const auto& child : compound.children) {
    if (const CQWSimpleObject* b = child->AsBody()) {
      const double m = b->mass();
      const Vec3& r = b->position();
      const Vec3& v = b->velocity();
      // The casts make each product double; float times float would be rounded to single precision
      // before the difference is taken.
      l[0] += m * (double(r.y) * v.z - double(r.z) * v.y);
      l[1] += m * (double(r.z) * v.x - double(r.x) * v.z);
      l[2] += m * (double(r.x) * v.y - double(r.y) * v.x);
    } else if (CQWCompoundObject* inner = CQWCompoundObject::FromObject(child.get())) {
      // The inner sum is added without any offset, so members of a compound must give position and
      // velocity in the same frame as the outer bodies.
      const std::array<double, 3> li = AngularMomentum(*inner);
      for (int k = 0; k < 3; ++k) l[std::size_t(k)] += li[std::size_t(k)];
    }
  }
  return l;
}

TEST_F(AstronomyWorld, TheSolarSystemKeepsItsAngularMomentum) {
  Build(kSolarSystem);
  const std::array<double, 3> before = AngularMomentum(*doc->world);
  for (int i = 0; i < 100000; ++i) doc->MainStep();
  const std::array<double, 3> after = AngularMomentum(*doc->world);
  const double size = std::hypot(before[0], before[1], before[2]);
  // The difference is taken component by component, so a turn of the vector counts as well as a
  // change of its length.
  EXPECT_LT(std::hypot(after[0] - before[0], after[1] - before[1], after[2] - before[2]) / size, 1e-5);
}

std::vector<std::string> CameraNames(const CQwellDoc& doc) {
  std::vector<std::string> names;
  for (const auto& camera : doc.cameras) names.push_back(camera->name);
  return names;
}

TEST_F(AstronomyWorld, CamerasOfTheSolarWorlds) {
  Build(kSolarSystem);
  EXPECT_EQ(CameraNames(*doc),
            (std::vector<std::string>{"Whole Solar System", "Earth and Moon", "CameraC", "CameraD"}));
  EXPECT_EQ(doc->savedViewIndex, 3);
  EXPECT_EQ(doc->lightSource, doc->world->FindByName("Sun"));
  Build(kCometSolarSystem);
  EXPECT_EQ(CameraNames(*doc), (std::vector<std::string>{"Whole Solar System", "Earth and Moon", "Comet", "CameraD",
                                                         "Earth to Comet", "View from Comet"}));
  Build(kGeocentric);
  const std::vector<std::string> names = CameraNames(*doc);
  ASSERT_EQ(names.size(), 24u);
  EXPECT_EQ(names[0], "Geocentric view");
  EXPECT_EQ(names[4], "Mercury path from Earth");
  EXPECT_EQ(names[5], "Mercury from Earth");
  EXPECT_EQ(names[23], "Sun from Earth");
  EXPECT_EQ(doc->cameras[23]->lookFromObject, doc->world->FindByName("Earth"));
  EXPECT_EQ(Body("Mars").trackReference, &Body("Earth"));
}

TEST_F(AstronomyWorld, ANewSolarSystemHasItsCentreOfMassAtRestAtTheOrigin) {
  Build(kSolarSystem);
  double m = 0.0, p = 0.0, v = 0.0;
  std::array<double, 3> sumP{0, 0, 0}, sumV{0, 0, 0};
  std::vector<CQWSimpleObject*> bodies;
  for (const char* name :
       {"Sun", "Mercury", "Venus", "Earth", "Moon", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune", "Pluto"}) {
    CQWSimpleObject& b = Body(name);
    m += b.mass();
    for (int k = 0; k < 3; ++k) {
      // Indexing from x relies on x, y and z lying next to each other in Vec3.
      sumP[std::size_t(k)] += double(b.mass()) * (&b.position().x)[k];
      sumV[std::size_t(k)] += double(b.mass()) * (&b.velocity().x)[k];
    }
  }
  p = std::hypot(sumP[0], sumP[1], sumP[2]) / m;
  v = std::hypot(sumV[0], sumV[1], sumV[2]) / m;
  // Single precision at a distance of the Sun's own size from the centre.
  EXPECT_LT(p, 1e7);
  EXPECT_LT(v, 1e-2);
}

// The world starts on 2001 April 9 at noon; the June solstice came 72.82 days later. By then
// the Earth stands at its label, and its north pole leans towards the Sun by the whole tilt.
TEST_F(AstronomyWorld, TheEarthReachesTheJuneSolsticeWithItsPoleLeaningSunwards) {
  Build(kSolarSystem);
  const CQWSimpleObject* june = nullptr;
  for (const auto& decoration : doc->world->decorations) {
    if (decoration->name == "June solstice") june = decoration->AsBody();
  }
  ASSERT_NE(june, nullptr);
  while (doc->simTime < 72.82 * kDay) doc->MainStep();

  Vec3 fromSun = Body("Earth").position() - Body("Sun").position();
  fromSun.SetLength(1.0f);
  Vec3 label = june->position();
  label.SetLength(1.0f);
  EXPECT_GT(Dot(fromSun, label), std::cos(1.0 * std::numbers::pi / 180.0));  // within a degree

  const Vec3& axis = Body("Earth").spinAxis;
  // fromSun points away from the Sun, hence the minus sign. With an axis of unit length the arc
  // sine of this is the lean, and 0.410152 rad is 23.5°.
  const double towardsSun = -Dot(axis, fromSun);
  EXPECT_NEAR(std::asin(towardsSun), 0.410152, 0.01);
}

}  // namespace
}  // namespace qw
