/*
 * Builds the bytes of saved spheres, planes and force fields by hand, loads them through an
 * archive and checks the fields, then writes most of them out again and compares the bytes. A
 * record is a class header, then BodyRecords, then the derived class's version word and items; the
 * items carry no labels, so their order is the format. Load and Store are the two halves of the
 * round trip. The last test feeds in records that loading must refuse.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/air_friction.h"
#include "core/attract_sphere.h"
#include "core/constant_accn.h"
#include "core/gravity_sphere.h"
#include "core/impulse_sphere.h"
#include "core/simple_plane.h"
#include "core/simple_sphere.h"
#include "platform/archive.h"
#include "support/core_world.h"
#include "support/record_bytes.h"
#include "support/refused_records.h"

namespace qw {
namespace {

using test::CoreTestRegistry;
using test::CTestObject;

using test::Bytes;

// The object base (version 10) and the body (version 6) with plain values and null
// references; the body sits at (1, 7, 2) and moves at (0.5, 0, 0).
Bytes& BodyRecords(Bytes& b, std::string_view name, float stiffness = 200, std::uint16_t free = 1) {
  // The caller must already have written the class header. Returning b lets it chain the derived
  // class's version word and items straight after the body.
  b.W(10).Null().W(1).W(free).Str(name).Str("").D(0xFFFFFF).W(0).W(0).D(0).Null();
  b.F(0).W(0xFFFF).W(0).W(1).W(0).Null().D(0).W(1).F(0).Null();
  b.W(6).F(2).F(0.3f).F(0.8f).F(0).F(stiffness).F(20).W(0).W(0).W(0).W(0);
  b.W(0).D(64).Dbl(0.2);  // no track
  b.W(1).W(0).W(0).F3(0, 1, 0).F(0).F(0).Null().W(0).F3(0.5f, 0, 0).F3(1, 7, 2);
  return b;
}

// Reads one object and expects it to use up the record, so a reader that takes too few items fails
// here even if the fields look right. Objects that were read but belong to nobody go to the caller
// through referenced.
std::unique_ptr<CObject> Load(const Bytes& bytes, std::vector<std::unique_ptr<CObject>>* referenced = nullptr) {
  Archive ar(bytes.b, &CoreTestRegistry());
  std::unique_ptr<CObject> obj = ar.ReadOwnedObject();
  EXPECT_EQ(ar.Remaining(), 0u);
  if (referenced) *referenced = ar.TakeUnowned();
  return obj;
}

// A fresh archive has met no class yet, so the output starts with a full class header, just as
// NewClass starts the handmade records.
std::vector<std::uint8_t> Store(const CObject& obj) {
  Archive out;
  out.WriteObject(&obj);
  return out.TakeBytes();
}

TEST(SphereRecord, EveryVersionAndStoredBackTheSame) {
  for (std::uint16_t v : {1, 2}) {
    SCOPED_TRACE(v);
    Bytes b;
    b.NewClass("CQWSimpleSphere");
    BodyRecords(b, "ball").W(v);
    // Version 1 ends at its version word; the hollow word came with version 2, and without it the
    // sphere loads as solid.
    if (v >= 2) b.W(1);
    const std::unique_ptr<CObject> loaded = Load(b);
    const auto& s = dynamic_cast<const CQWSimpleSphere&>(*loaded);
    EXPECT_EQ(s.hollow(), v >= 2 ? 1 : 0);
    EXPECT_EQ(s.position(), (Vec3{1, 7, 2}));
    EXPECT_EQ(s.fieldKind(), 0);
    // Storing produces the version 2 layout, so a version 1 record could not compare equal.
    if (v == 2) { EXPECT_EQ(Store(s), b.b); }
  }
}

TEST(SphereRecord, VariantsAddOneWordEach) {
  struct Case {
    const char* cls;
    int gravitates;
    int hardCollisions;
  };
  const Case cases[] = {
      {"CQWGravitySphere", 1, 0},
      {"CQWAttractSphere", 0, 0},
      {"CQWImpulseSphere", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cls);
    for (std::uint16_t v : {1, 7}) {  // the word is read and ignored, whatever it says
      Bytes b;
      b.NewClass(c.cls);
      // Sphere version 2, hollow 0, then the one word that the variant adds.
      BodyRecords(b, "ball").W(2).W(0).W(v);
      const std::unique_ptr<CObject> loaded = Load(b);
      EXPECT_STREQ(loaded->GetRuntimeClass()->name, c.cls);
      const auto& s = dynamic_cast<const CQWSimpleSphere&>(*loaded);
      // The file has the last word on the body's settings; construction gave the defaults.
      EXPECT_EQ(s.gravitates(), 0);
      EXPECT_EQ(s.hardCollisions(), 0);
      // Since the loaded word is ignored, storing gives 1 in either case, and the record holding 7
      // would not match.
      if (v == 1) { EXPECT_EQ(Store(s), b.b); }
    }
    // A new one starts with its class's defaults.
    const std::unique_ptr<CObject> made(CoreTestRegistry().Find(c.cls)->create());
    const auto& fresh = dynamic_cast<const CQWSimpleSphere&>(*made);
    EXPECT_EQ(fresh.gravitates(), c.gravitates);
    // The gravitates column serves twice: the sphere that gravitates by default also acts
    // everywhere by default.
    EXPECT_EQ(fresh.actsEverywhere(), c.gravitates);
    EXPECT_EQ(fresh.hardCollisions(), c.hardCollisions);
  }
}

// A plane record of the given version after the body records; every item set to a value
// that differs from its default.
void PlaneRecord(Bytes& b, std::uint16_t v, bool withGas = false) {
  // Later versions only add items, so the conditions accumulate: version 3 gets the two flags,
  // side, axis and the wall friction pair, but nothing below. Side and axis are in every version.
  // A version above 5 gets the version 5 layout under its own number.
  b.W(v);
  if (v > 1) b.W(0).W(0);  // drawGrid, castsShadows
  b.W(0xFFFF).W(1);        // side −1, axis 1
  if (v > 2) b.W(1).F(0.5f);
  if (v > 3) b.F(2).F(0.25f).F(3).W(4).W(1).W(1);
  if (v >= 5) {
    if (withGas) {
      // The gas is written in full at the place where the plane refers to it. Its items repeat the
      // object base of BodyRecords, without the version 6 body part.
      b.NewClass("CTestObject");  // class 3, the gas 4
      b.W(10).Null().W(1).W(1).Str("gas").Str("").D(0xFFFFFF).W(0).W(0).D(0).Null();
      b.F(0).W(0xFFFF).W(0).W(1).W(0).Null().D(0).W(1).F(0).Null();
    } else {
      b.Null();
    }
    // In order: depth, useGasPressure, servoOn, servoGain, servoMaxSpeed and reservedFloat.
    b.F(2).W(1).W(1).F(3).F(0.2f).F(0.02f);
  }
}

TEST(PlaneRecord, EveryVersionReadsWhatItHas) {
  for (std::uint16_t v = 1; v <= 5; ++v) {
    SCOPED_TRACE(v);
    Bytes b;
    b.NewClass("CQWSimplePlane");
    BodyRecords(b, "floor");
    PlaneRecord(b, v);
    const std::unique_ptr<CObject> loaded = Load(b);
    const auto& p = dynamic_cast<const CQWSimplePlane&>(*loaded);
    // From here on, the second value of each conditional is the default that must survive when the
    // version lacks the item.
    EXPECT_EQ(p.drawGrid, v > 1 ? 0 : 1);
    EXPECT_EQ(p.castsShadows, v > 1 ? 0 : 1);
    // The word 0xFFFF has to be read as a signed 16-bit number to give −1.
    EXPECT_EQ(p.side, -1);
    EXPECT_EQ(p.axis, 1);
    EXPECT_EQ(p.wallFriction, v > 2 ? 1 : 0);
    EXPECT_EQ(p.wallFrictionFactor, v > 2 ? 0.5f : 1.0f);
    EXPECT_EQ(p.appliedPressure, v > 3 ? 2.0f : 0.0f);
    EXPECT_EQ(p.dragCoefficient, v > 3 ? 0.25f : 0.0f);
    EXPECT_EQ(p.pistonDrawScale, v > 3 ? 3.0f : 1.0f);
    EXPECT_EQ(p.thermostatIndex, v > 3 ? 4 : 0);
    EXPECT_EQ(p.wallMode, v > 3 ? 1 : 0);
    EXPECT_EQ(p.thermostat, v > 3 ? 1 : 0);
    EXPECT_EQ(p.gasObject, nullptr);
    EXPECT_EQ(p.depth, v >= 5 ? 2.0f : 1.0f);
    EXPECT_EQ(p.useGasPressure, v >= 5 ? 1 : 0);
    EXPECT_EQ(p.servoOn, v >= 5 ? 1 : 0);
    EXPECT_EQ(p.servoGain, v >= 5 ? 3.0f : 1.0f);
    EXPECT_EQ(p.servoMaxSpeed, v >= 5 ? 0.2f : 0.1f);
    EXPECT_EQ(p.reservedFloat, v >= 5 ? 0.02f : 0.01f);
    // The target is not in the record: it comes from the body's position (1, 7, 2) along axis 1,
    // which is 7. Below version 5 the servo is off and the target keeps its default of 1.
    EXPECT_EQ(p.servoTarget, v >= 5 ? 7.0f : 1.0f);  // a held piston holds its saved height
    EXPECT_EQ(p.fieldKind(), 0);                     // the body record decides, as for every body
    EXPECT_EQ(p.soundPriority, 0);
  }
}

TEST(PlaneRecord, StoredBackTheSameWithItsGas) {
  Bytes b;
  b.NewClass("CQWSimplePlane");
  BodyRecords(b, "piston");
  PlaneRecord(b, 5, true);
  // Declared before loaded, so it is destroyed after it. The gas has to be alive when Store
  // follows the plane's pointer to write it again.
  std::vector<std::unique_ptr<CObject>> referenced;
  const std::unique_ptr<CObject> loaded = Load(b, &referenced);
  const auto& p = dynamic_cast<const CQWSimplePlane&>(*loaded);
  ASSERT_EQ(referenced.size(), 1u);
  // The plane only points at its gas; ownership comes out of the archive separately.
  EXPECT_EQ(p.gasObject, referenced[0].get());
  EXPECT_EQ(Store(p), b.b);
}

TEST(ContactRecords, FieldsStoredBackTheSame) {
  {
    Bytes b;
    b.NewClass("CConstantAccn");
    // Stiffness 0 and free 0 replace the helper's defaults; then come version 1 and the three
    // components of the acceleration.
    BodyRecords(b, "g", 0, 0).W(1).F3(0, -9.8f, 0);
    const std::unique_ptr<CObject> loaded = Load(b);
    const auto& g = dynamic_cast<const CConstantAccn&>(*loaded);
    EXPECT_EQ(g.acceleration, (Vec3{0, -9.8f, 0}));
    EXPECT_EQ(Store(g), b.b);
  }
  {
    Bytes b;
    b.NewClass("CAirFriction");
    BodyRecords(b, "air", 0, 0).W(1).F(-2e-6f);
    const std::unique_ptr<CObject> loaded = Load(b);
    const auto& air = dynamic_cast<const CAirFriction&>(*loaded);
    EXPECT_EQ(air.coefficient, -2e-6f);
    EXPECT_EQ(Store(air), b.b);
  }
  // Both read their one item whatever the version word says.
  Bytes g;
  g.NewClass("CConstantAccn");
  BodyRecords(g, "g", 0, 0).W(3).F3(1, 2, 3);
  // The loaded object is a temporary that lives to the end of the full expression, long enough for
  // the comparison.
  EXPECT_EQ(dynamic_cast<const CConstantAccn&>(*Load(g)).acceleration, (Vec3{1, 2, 3}));
  Bytes air;
  air.NewClass("CAirFriction");
  BodyRecords(air, "air", 0, 0).W(0).F(-5);
  EXPECT_EQ(dynamic_cast<const CAirFriction&>(*Load(air)).coefficient, -5);
}

TEST(ContactRecords, MalformedRecordsAreRefused) {
  std::vector<test::RefusedRecord> cases;
  {
    Bytes b;
    b.NewClass("CQWSimpleSphere");
    // Version 3 is one past the newest that loads above. The hollow word is still there, so the
    // record is not refused for being short.
    BodyRecords(b, "x").W(3).W(0);
    cases.push_back({"a sphere version from the future", b, "newer"});
  }
  {
    Bytes b;
    b.NewClass("CQWSimplePlane");
    BodyRecords(b, "x");
    // The whole version 5 layout follows the number 6, which leaves the version as the only reason
    // to refuse.
    PlaneRecord(b, 6);
    cases.push_back({"a plane version from the future", b, "newer"});
  }
  {
    Bytes b;
    b.NewClass("CQWSimplePlane");
    // Version 1 goes straight to side and axis: side 1, then axis 3, where axes count from 0.
    BodyRecords(b, "x").W(1).W(1).W(3);
    cases.push_back({"a fourth axis", b, "axis"});
  }
  {
    Bytes b;
    b.NewClass("CQWSimplePlane");
    BodyRecords(b, "x");
    PlaneRecord(b, 5);
    // Two of the float's four bytes go, so everything before the final item still reads normally.
    b.b.pop_back();  // the last float cut short
    b.b.pop_back();
    cases.push_back({"a cut record", b, ""});
  }
  test::ExpectRefused(cases, [](const Bytes& b) {
    Archive ar(b.b, &CoreTestRegistry());
    ar.ReadOwnedObject();
  });
}

}  // namespace
}  // namespace qw
