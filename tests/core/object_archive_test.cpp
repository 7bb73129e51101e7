#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/archive.h"
#include "support/core_world.h"
#include "support/record_bytes.h"
#include "support/refused_records.h"

namespace qw {
namespace {

using test::CoreTestRegistry;
using test::CTestBody;
using test::CTestObject;

using test::Bytes;

// Object indices in these records: 1 is the class CTestObject or CTestBody, 2 the object
// being loaded; an inline object of the same class is written as class reference 0x8001.
constexpr std::uint16_t kSameClass = 0x8001;

// A version-1 base record with null parent: the smallest inline object.
void SmallestBase(Bytes& b) { b.W(1).Null().W(1).W(1); }

// The base record of the given version, every item that version has set to a
// recognisable value.
void BaseRecord(Bytes& b, int v) {
  b.W(std::uint16_t(v)).Null().W(0).W(0);  // parent, interacts, free
  if (v > 1) b.Str("Ball").Str("a test ball").D(0x123456).W(3);
  if (v > 2) b.W(1).D(77);
  if (v == 3) b.D(0xDEADBEEF);  // the extra word of that version
  if (v > 4) {
    b.W(kSameClass);  // proxy: an inline object (index 3)
    SmallestBase(b);
  }
  if (v > 5) b.F(2.5f).W(0xFFFD);
  if (v > 6) b.W(0xFFFE);
  if (v > 7) b.W(0);
  if (v > 8) {
    b.W(1).W(kSameClass);  // actsEverywhere, reserved object (index 4)
    SmallestBase(b);
    b.D(4).W(0).F(0.5f);
  }
  if (v > 9) b.W(3);  // reservedLink: back to the proxy
}

std::unique_ptr<CObject> Load(const Bytes& bytes, std::vector<std::unique_ptr<CObject>>* referenced = nullptr,
                              std::size_t* left = nullptr) {
  Archive ar(bytes.b, &CoreTestRegistry());
  std::unique_ptr<CObject> obj = ar.ReadOwnedObject();
  if (referenced) *referenced = ar.TakeUnowned();
  if (left) *left = ar.Remaining();
  return obj;
}

TEST(ObjectRecord, EveryVersionReadsWhatItHas) {
  for (int v = 1; v <= 10; ++v) {
    SCOPED_TRACE(v);
    Bytes b;
    b.NewClass("CTestObject");
    BaseRecord(b, v);
    std::vector<std::unique_ptr<CObject>> referenced;
    std::size_t left = 99;
    const std::unique_ptr<CObject> loaded = Load(b, &referenced, &left);
    EXPECT_EQ(left, 0u);
    const auto& o = dynamic_cast<const CTestObject&>(*loaded);
    EXPECT_EQ(o.parent, nullptr);
    EXPECT_EQ(o.interacts(), 0);
    EXPECT_EQ(o.free(), 0);
    EXPECT_EQ(o.name, v > 1 ? "Ball" : "");
    EXPECT_EQ(o.description, v > 1 ? "a test ball" : "");
    EXPECT_EQ(o.colour, v > 1 ? 0x123456u : 0xFFFFFFu);
    EXPECT_EQ(o.drawStyle, v > 1 ? 3 : 0);
    EXPECT_EQ(o.remoteEnabled, v > 2 ? 1 : 0);
    EXPECT_EQ(o.remoteId, v > 2 ? 77u : 0u);
    EXPECT_EQ(o.proxy() != nullptr, v > 4);
    EXPECT_EQ(o.soundThreshold, v > 5 ? 2.5f : 0.0f);
    EXPECT_EQ(o.soundId, v > 5 ? -3 : -1);  // 16-bit fields keep their sign
    EXPECT_EQ(o.soundPriority, v > 6 ? -2 : 0);
    EXPECT_EQ(o.collisionCorrection(), v > 7 ? 0 : 1);
    EXPECT_EQ(o.actsEverywhere(), v > 8 ? 1 : 0);
    EXPECT_EQ(o.reservedObject != nullptr, v > 8);
    EXPECT_EQ(o.surfaceId, v > 8 ? 4u : 0u);
    EXPECT_EQ(o.renderStyle, v > 8 ? 0 : 1);
    EXPECT_EQ(o.labelZoom, v > 8 ? 0.5f : 0.0f);
    EXPECT_EQ(o.reservedLink, v > 9 ? o.proxy() : nullptr);
    // The proxy is referenced, not owned: the reserved object is owned.
    EXPECT_EQ(referenced.size(), v > 4 ? 1u : 0u);
  }
}

// The body record of the given version after a version-10 base record with null
// references; its track (when the version has one) holds two points.
void BodyRecord(Bytes& b, int v, std::uint16_t fieldKind = 1) {
  b.W(10).Null().W(1).W(1).Str("").Str("").D(0xFFFFFF).W(0).W(0).D(0).Null();
  b.F(0).W(0xFFFF).W(0).W(1).W(0).Null().D(0).W(1).F(0).Null();
  b.W(std::uint16_t(v)).F(2).F(0.5f).F(0.75f).F(0.1f).F(300).F(5);  // mass .. radius
  b.W(1).W(1).W(fieldKind);                                         // mergeable, hardCollisions, fieldKind
  if (v > 1) b.W(1);                                                // surfaceForces
  if (v > 2) {
    b.W(1).D(8).Dbl(0.5).D(2);  // track on, length 8, interval, 2 points
    if (v > 3) b.Null();        // the ring's reference
    b.F3(1, 2, 3).F3(4, 5, 6);
    b.W(0).W(2);  // outline, displaySizeMode
  }
  if (v > 4) b.W(1).F3(0, 0, 1).F(0.25f).F(1.5f).Null();  // gravitates, spinAxis, spin, angle, trackReference
  if (v > 5) b.W(9);
  b.F3(7, 8, 9).F3(10, 11, 12);  // velocity, position
}

TEST(BodyRecord, EveryVersionReadsWhatItHas) {
  for (int v = 1; v <= 6; ++v) {
    SCOPED_TRACE(v);
    Bytes b;
    b.NewClass("CTestBody");
    BodyRecord(b, v);
    std::size_t left = 99;
    const std::unique_ptr<CObject> loaded = Load(b, nullptr, &left);
    EXPECT_EQ(left, 0u);
    const auto& o = dynamic_cast<const CTestBody&>(*loaded);
    EXPECT_EQ(o.mass(), 2);
    EXPECT_EQ(o.friction, 0.5f);
    EXPECT_EQ(o.elasticity, 0.75f);
    EXPECT_EQ(o.damping, 0.1f);
    EXPECT_EQ(o.stiffness, 300);
    EXPECT_EQ(o.radius(), 5);
    EXPECT_EQ(o.mergeable() + o.hardCollisions() + o.fieldKind(), 3);
    EXPECT_EQ(o.surfaceForces(), v > 1 ? 1 : 0);
    EXPECT_EQ(o.trackOn(), v > 2 ? 1 : 0);
    EXPECT_EQ(o.trackLength, v > 2 ? 8 : 64);
    EXPECT_EQ(o.trackInterval, v > 2 ? 0.5 : 0.2);
    ASSERT_EQ(o.track != nullptr, v > 2);
    if (o.track) {
      EXPECT_EQ(o.track->Capacity(), 8);
      EXPECT_EQ(o.track->Count(), 2);
    }
    EXPECT_EQ(o.outline, v > 2 ? 0 : 1);
    EXPECT_EQ(o.displaySizeMode, v > 2 ? 2 : 0);
    EXPECT_EQ(o.gravitates(), v > 4 ? 1 : 0);
    EXPECT_EQ(o.spinAxis, v > 4 ? (Vec3{0, 0, 1}) : (Vec3{0, 1, 0}));
    EXPECT_EQ(o.angularVelocity(), v > 4 ? 0.25f : 0.0f);
    EXPECT_EQ(o.angle(), v > 4 ? 1.5f : 0.0f);
    EXPECT_EQ(o.reservedWord, v > 5 ? 9 : 0);
    EXPECT_EQ(o.velocity(), (Vec3{7, 8, 9}));
    EXPECT_EQ(o.position(), (Vec3{10, 11, 12}));
    EXPECT_EQ(o.previousPosition(), o.position());
  }
}

// A body leads its pairs or leaves them to the other (0 and 1); no body has another field kind.
TEST(BodyRecord, AFieldKindNoBodyHasIsRefused) {
  for (const std::uint16_t kind : {0, 1, 2, 0xFFFF}) {
    Bytes b;
    b.NewClass("CTestBody");
    BodyRecord(b, 6, kind);
    if (kind <= 1) {
      EXPECT_EQ(dynamic_cast<const CTestBody&>(*Load(b)).fieldKind(), kind);
    } else {
      EXPECT_THROW(Load(b), ArchiveError) << kind;
    }
  }
}

// A version-10 base record (or another version word) with only null references.
void PlainBase(Bytes& b, std::string_view name, std::uint16_t version = 10) {
  b.W(version).Null().W(1).W(1).Str(name).Str("").D(0xFFFFFF).W(0).W(0).D(0).Null();
  b.F(0).W(0xFFFF).W(0).W(1).W(0).Null().D(0).W(1).F(0).Null();
}

// A body record with default values and the given track items.
void PlainBody(Bytes& b, std::uint16_t version = 6, std::uint16_t trackOn = 0, std::uint32_t trackLength = 64,
               std::uint32_t pointCount = 0, int pointsWritten = 0) {
  b.W(version).F(1).F(0.3f).F(1).F(0).F(200).F(20).W(0).W(0).W(0).W(0);
  b.W(trackOn).D(trackLength).Dbl(0.2);
  if (trackOn) {
    b.D(pointCount).Null();
    for (int i = 0; i < pointsWritten; ++i) b.F3(float(i), 0, 0);
  }
  b.W(1).W(0).W(0).F3(0, 1, 0).F(0).F(0).Null().W(0).F3(0, 0, 0).F3(0, 0, 0);
}

// A body with everything set: a proxy written inline, a track recorded relative to the
// proxy, a reserved object and a reserved link.
Bytes FullBody() {
  Bytes b;
  b.NewClass("CTestBody");  // class 1, the body 2
  b.W(10).Null().W(1).W(0).Str("Moon").Str("satellite").D(0x00C0FFEE).W(1).W(1).D(0x20003);
  b.W(kSameClass);  // the proxy, object 3
  PlainBase(b, "proxy");
  PlainBody(b);
  b.F(0.25f).W(5).W(3).W(0).W(1);
  b.NewClass("CTestObject");  // class 4, the reserved object 5
  PlainBase(b, "reserved");
  b.D(4).W(0).F(2).W(3);  // surfaceId, renderStyle, labelZoom, reservedLink: the proxy
  b.W(6).F(3).F(0.1f).F(0.9f).F(0.2f).F(150).F(12).W(1).W(0).W(0).W(1);
  b.W(1).D(16).Dbl(0.05).D(3).W(3);  // a track of three points relative to the proxy
  b.F3(1, 0, 0).F3(2, 0, 0).F3(3, 0, 0);
  b.W(0).W(2).W(1).F3(0, 0, 1).F(0.5f).F(1.25f).W(3).W(4).F3(0.5f, 0, 0).F3(100, 0, 0);
  return b;
}

TEST(BodyRecord, LoadsAndStoresTheSameBytes) {
  const Bytes b = FullBody();
  std::vector<std::unique_ptr<CObject>> referenced;
  std::size_t left = 99;
  const std::unique_ptr<CObject> loaded = Load(b, &referenced, &left);
  EXPECT_EQ(left, 0u);
  auto& body = dynamic_cast<CTestBody&>(*loaded);
  ASSERT_EQ(referenced.size(), 1u);
  const CObject* proxy = referenced[0].get();
  EXPECT_EQ(body.proxy(), proxy);
  EXPECT_EQ(body.reservedLink, proxy);
  EXPECT_EQ(body.trackReference, proxy);
  ASSERT_TRUE(body.track);
  EXPECT_EQ(body.track->GetReference(), proxy);
  EXPECT_EQ(body.name, "Moon");
  EXPECT_EQ(body.remoteId, 0x20003u);
  EXPECT_EQ(body.reservedObject->GetRuntimeClass(), QW_RUNTIME_CLASS(CTestObject));
  EXPECT_EQ(body.GetMass(), 1);  // the proxy answers
  EXPECT_EQ(body.mass(), 3);
  // Points were stored relative to the proxy, which sits at the origin.
  body.track->RewindRead();
  Vec3 p;
  ASSERT_TRUE(body.track->NextPoint(p, true));
  EXPECT_EQ(p, (Vec3{1, 0, 0}));

  // Tracks switched off after the ring was made come back on with saving.
  body.SetTrackOn(0);
  Archive out;
  out.WriteObject(&body);
  EXPECT_EQ(out.Bytes(), b.b);
  EXPECT_EQ(body.trackOn(), 1);
}

TEST(BodyRecord, LongerTrackListKeepsItsNewestPoints) {
  Bytes b;
  b.NewClass("CTestBody");
  PlainBase(b, "t");
  PlainBody(b, 6, 1, 4, 6, 6);
  const std::unique_ptr<CObject> loaded = Load(b);
  auto& body = dynamic_cast<CTestBody&>(*loaded);
  std::vector<float> xs;
  body.track->RewindRead();
  for (Vec3 p; body.track->Next(p);) xs.push_back(p.x);
  EXPECT_EQ(xs, (std::vector<float>{3, 4, 5}));
}

TEST(ObjectRecord, MalformedRecordsAreRefused) {
  std::vector<test::RefusedRecord> cases;
  {
    Bytes b;
    b.NewClass("CTestObject");
    PlainBase(b, "x", 11);
    cases.push_back({"an object version from the future", b, "newer"});
  }
  {
    Bytes b;
    b.NewClass("CTestBody");
    PlainBase(b, "x");
    PlainBody(b, 7);
    cases.push_back({"a body version from the future", b, "newer"});
  }
  for (std::uint32_t length : {0u, 8193u, 0xFFFFFFFFu}) {
    Bytes b;
    b.NewClass("CTestBody");
    PlainBase(b, "x");
    PlainBody(b, 6, 0, length);
    cases.push_back({"a track length out of range", b, "track length"});
  }
  {
    Bytes b;
    b.NewClass("CTestBody");
    PlainBase(b, "x");
    PlainBody(b, 6, 1, 64, 1000, 2);
    cases.push_back({"more track points than bytes", b, "track points"});
  }
  {
    Bytes b;
    b.NewClass("CTestObject");
    b.W(10).Null().W(1).W(1).Str("a").Str("").D(0).W(0).W(0).D(0);
    b.W(kSameClass);  // proxy 3, whose proxy is object 2
    b.W(10).Null().W(1).W(1).Str("b").Str("").D(0).W(0).W(0).D(0).W(2);
    b.F(0).W(0xFFFF).W(0).W(1).W(0).Null().D(0).W(1).F(0).Null();  // the rest of b
    b.F(0).W(0xFFFF).W(0).W(1).W(0).Null().D(0).W(1).F(0).Null();  // the rest of a
    cases.push_back({"a proxy chain that loops", b, "proxy chain"});
  }
  test::ExpectRefused(cases, [](const Bytes& b) { Load(b); });
}

}  // namespace
}  // namespace qw
