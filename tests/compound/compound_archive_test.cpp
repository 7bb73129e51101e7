// Records of compounds, groups and bonds: every version read from hand-made bytes, the
// current ones stored back byte for byte, and malformed records refused without leaks.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "compound/bond.h"
#include "compound/compound_object.h"
#include "compound/loose_group.h"
#include "compound/record_io.h"
#include "compound/rigid_group.h"
#include "platform/archive.h"
#include "support/record_bytes.h"
#include "support/refused_records.h"
#include "support/test_world.h"

namespace qw {
namespace {

using test::Bytes;
using test::CTestBody;
using test::CTestObject;
using test::TestRegistry;

using test::Load;
using test::Loaded;
using test::Store;

// Hands out object indices as a stream assigns them: every new class and every new object
// takes the next one.
struct Indices {
  std::uint16_t next = 1;
  std::uint16_t Take() { return next++; }
};

// The bond record of the given version after its base record; the ends are written by the
// caller's lambda so they may be back-references or new objects.
template <class Ends>
void BondRecord(Bytes& b, int v, Ends writeEnds, std::uint16_t impulseDamped = 1) {
  b.W(std::uint16_t(v));
  writeEnds();
  b.F(0.4f).F(12).F(55).W(1).W(1);  // damping, spring, rest, second end, pushes
  if (v > 1) b.W(impulseDamped);
  if (v > 2) b.W(1).W(1).F(0.6f).F(1.4f);
  if (v > 3) b.F(0.5f);
  if (v > 4) b.W(1).W(1).F(0.8f).F(1.25f).F(50);
  b.F3(1, 2, 3);
}

// A compound of the given version with one decoration (from version 2), two bodies and a
// bond between them. The first body's own record names parentOfA as its parent.
Bytes CompoundBytes(int v, std::uint16_t parentOfA = 2) {
  Bytes b;
  Indices ix;
  b.NewClass("CQWCompoundObject");
  ix.Take();
  const std::uint16_t self = ix.Take();
  b.Base("world", 0, 0);
  b.W(std::uint16_t(v));
  if (v > 1) {
    b.W(1).NewClass("CTestObject");
    ix.Take();
    ix.Take();
    b.Base("label", self);
  }
  if (v > 2) b.W(1);
  if (v > 3) b.F3(0, 0, 4);
  b.W(2).NewClass("CTestBody");
  const std::uint16_t bodyClass = ix.Take();
  const std::uint16_t a = ix.Take();
  b.Base("a", parentOfA).Body(1, 0, 0, 0);
  b.ClassRef(bodyClass);
  const std::uint16_t second = ix.Take();
  b.Base("b", self).Body(2, 10, 0, 0);
  b.W(1).NewClass("CQWBond");
  ix.Take();
  ix.Take();
  b.Base("bond", self);
  BondRecord(b, 5, [&] { b.Ref(a).Ref(second); });
  return b;
}

TEST(CompoundRecord, EveryVersionReadsWhatItHas) {
  for (int v = 1; v <= 4; ++v) {
    SCOPED_TRACE(v);
    const Loaded l = Load(CompoundBytes(v));
    EXPECT_EQ(l.left, 0u);
    EXPECT_TRUE(l.unowned.empty());
    const auto& c = dynamic_cast<const CQWCompoundObject&>(*l.obj);
    EXPECT_EQ(c.name, "world");
    EXPECT_EQ(c.decorations.size(), v > 1 ? 1u : 0u);
    EXPECT_EQ(c.showCentreOfMass, v > 2 ? 1 : 0);
    EXPECT_EQ(c.torque, v > 3 ? (Vec3{0, 0, 4}) : Vec3{});
    ASSERT_EQ(c.children.size(), 2u);
    ASSERT_EQ(c.bonds.size(), 1u);
    EXPECT_EQ(c.children[1]->GetMass(), 2.0f);
    EXPECT_EQ(c.bonds[0]->endA, c.children[0].get());
    EXPECT_EQ(c.bonds[0]->endB, c.children[1].get());
    EXPECT_EQ(c.bonds[0]->parent, &c);
    for (const auto& d : c.decorations) EXPECT_EQ(d->parent, &c);
    EXPECT_EQ(c.interacts(), 0);
    ASSERT_NE(c.centreMarker, nullptr);
  }
}

TEST(CompoundRecord, CurrentVersionStoresBackByteForByte) {
  const Bytes bytes = CompoundBytes(4);
  const Loaded l = Load(bytes);
  EXPECT_EQ(Store(l.obj.get()), bytes.b);
}

TEST(CompoundRecord, MembersBelongToTheCompoundThatListsThem) {
  // The first member names no parent in its record; the compound owns it all the same.
  Loaded l = Load(CompoundBytes(4, 0));
  auto& c = dynamic_cast<CQWCompoundObject&>(*l.obj);
  EXPECT_EQ(c.children[0]->parent, &c);

  // A member whose record brings another compound in full as its parent.
  Bytes b;
  b.NewClass("CQWCompoundObject");             // 1
  b.Base("owner").W(4).W(0).W(0).F3(0, 0, 0);  // 2
  b.W(1).NewClass("CTestBody");                // 3
  b.W(10).ClassRef(1);                         // body 4, its parent a new compound 5
  b.Base("elsewhere").W(4).W(0).W(0).F3(0, 0, 0).W(0).W(0);
  b.W(1).W(1).Str("m").Str("").D(0xFFFFFF).W(0).W(0).D(0).Null();
  b.F(0).W(0xFFFF).W(0).W(1).W(0).Null().D(0).W(1).F(0).Null();
  b.Body(1, 0, 0, 0);
  b.W(0);  // no bonds
  l = Load(b);
  EXPECT_EQ(l.left, 0u);
  auto& owner = dynamic_cast<CQWCompoundObject&>(*l.obj);
  ASSERT_EQ(owner.children.size(), 1u);
  EXPECT_EQ(owner.children[0]->parent, &owner);
  EXPECT_EQ(l.unowned.size(), 1u);  // the compound the record named
}

TEST(CompoundRecord, AReservedObjectDiesWithoutFollowingItsRecordsParent) {
  // The compound's reserved object is a body whose record names the compound as parent.
  Bytes b;
  b.NewClass("CQWCompoundObject");  // 1, object 2
  b.W(10).Null().W(0).W(1).Str("w").Str("").D(0xFFFFFF).W(0).W(0).D(0).Null();
  b.F(0).W(0xFFFF).W(0).W(1).W(0);
  b.NewClass("CTestBody").Base("reserved", 2).Body(1, 0, 0, 0);  // 3, 4
  b.D(0).W(1).F(0).Null();
  b.W(4).W(0).W(0).F3(0, 0, 0).W(0).W(0);
  Loaded l = Load(b);
  EXPECT_EQ(l.left, 0u);
  const auto& c = dynamic_cast<const CQWCompoundObject&>(*l.obj);
  ASSERT_NE(dynamic_cast<const CQWObject*>(c.reservedObject.get()), nullptr);
  l.obj.reset();  // its holder dies first and takes it along
}

TEST(CompoundRecord, AnOwnerListingAMemberInsideItsRecordKeepsIt) {
  // A body read first by reference names Y as its parent, written in full inside the
  // body's record; inside Y, a compound Z lists the body.
  Bytes b;
  b.NewClass("CTestBody");                // 1, body 2
  b.W(10).NewClass("CQWCompoundObject");  // 3, Y 4
  b.Base("Y", 0, 0).W(4).W(0).W(0).F3(0, 0, 0).W(1);
  b.ClassRef(3).Base("Z", 4, 0).W(4).W(0).W(0).F3(0, 0, 0);  // Z 5
  b.W(1).Ref(2).W(0);                                        // Z lists the body
  b.W(0);                                                    // Y has no bonds
  b.W(1).W(1).Str("m").Str("").D(0xFFFFFF).W(0).W(0).D(0).Null();
  b.F(0).W(0xFFFF).W(0).W(1).W(0).Null().D(0).W(1).F(0).Null();
  b.Body(1, 0, 0, 0);
  b.Ref(4);  // then Y, owned by the reader

  Archive ar(b.b, &TestRegistry());
  auto* member = ar.Read<CQWObject>();
  std::unique_ptr<CQWCompoundObject> y = ar.ReadOwned<CQWCompoundObject>();
  ASSERT_EQ(y->children.size(), 1u);
  auto* z = CQWCompoundObject::FromObject(y->children[0].get());
  ASSERT_NE(z, nullptr);
  ASSERT_EQ(z->children.size(), 1u);
  EXPECT_EQ(z->children[0].get(), member);
  EXPECT_EQ(member->parent, z);
  EXPECT_EQ(z->parent, y.get());
}

TEST(GroupRecord, GroupsBricksAndRopesAddTheirWords) {
  for (const char* cls : {"CBrick2DMonolith", "CLooseGroup", "CBrick2D", "CQWRope"}) {
    SCOPED_TRACE(cls);
    Bytes b;
    b.NewClass(cls).Base("group", 0, 0).W(4).W(0).W(0).F3(0, 0, 0).W(0).W(0).W(1);
    if (std::string(cls) == "CLooseGroup") b.W(1);
    const Loaded l = Load(b);
    EXPECT_EQ(l.left, 0u);
    EXPECT_EQ(std::string(l.obj->GetRuntimeClass()->name), cls);
    EXPECT_EQ(Store(l.obj.get()), b.b);
  }
}

// A bond record with both ends written in full inside it.
Bytes BondBytes(const char* cls, int v, std::uint16_t impulseDamped = 1) {
  Bytes b;
  b.NewClass(cls).Base("bond");  // 1, 2
  BondRecord(
      b, v,
      [&b] {
        b.NewClass("CTestBody").Base("a").Body(1, 0, 0, 0);  // 3, 4
        b.ClassRef(3).Base("b").Body(1, 50, 0, 0);           // 5
      },
      impulseDamped);
  return b;
}

TEST(BondRecord, EveryVersionReadsWhatItHas) {
  for (int v = 1; v <= 5; ++v) {
    SCOPED_TRACE(v);
    const Loaded l = Load(BondBytes("CQWBond", v));
    EXPECT_EQ(l.left, 0u);
    const auto& bond = dynamic_cast<const CQWBond&>(*l.obj);
    ASSERT_EQ(l.unowned.size(), 2u);
    EXPECT_EQ(bond.endA, l.unowned[0].get());
    EXPECT_EQ(bond.endB, l.unowned[1].get());
    EXPECT_EQ(bond.damping, 0.4f);
    EXPECT_EQ(bond.springConstant, 12.0f);
    EXPECT_EQ(bond.restLength, 55.0f);
    EXPECT_EQ(bond.hasSecondEnd, 1);
    EXPECT_EQ(bond.pushes, 1);
    EXPECT_EQ(bond.impulseDamped, v > 1 ? 1 : 0);
    EXPECT_EQ(bond.breaksInCompression, v > 2 ? 1 : 0);
    EXPECT_EQ(bond.breaksInTension, v > 2 ? 1 : 0);
    EXPECT_EQ(bond.compressionBreakRatio, v > 2 ? 0.6f : 0.7f);
    EXPECT_EQ(bond.tensionBreakRatio, v > 2 ? 1.4f : 1.3f);
    EXPECT_EQ(bond.elasticity, v > 3 ? 0.5f : 0.0f);
    EXPECT_EQ(bond.yieldsInTension, v > 4 ? 1 : 0);
    EXPECT_EQ(bond.yieldsInCompression, v > 4 ? 1 : 0);
    EXPECT_EQ(bond.compressionYieldRatio, v > 4 ? 0.8f : 0.75f);
    EXPECT_EQ(bond.tensionYieldRatio, v > 4 ? 1.25f : 1.2f);
    EXPECT_EQ(bond.oldLength, v > 4 ? 50.0f : 55.0f);  // older files: the rest length
    EXPECT_EQ(bond.anchor, (Vec3{1, 2, 3}));
    EXPECT_EQ(bond.hardening, 1.0f);
    EXPECT_EQ(bond.tensionValid, 0);
  }
}

TEST(BondRecord, CurrentVersionsStoreBackByteForByte) {
  const Bytes plain = BondBytes("CQWBond", 5);
  EXPECT_EQ(Store(Load(plain).obj.get()), plain.b);

  Bytes impulse = BondBytes("CImpulseBond", 5, 0);
  impulse.W(1);
  const Loaded l = Load(impulse);
  EXPECT_EQ(l.left, 0u);
  const auto& bond = dynamic_cast<const CImpulseBond&>(*l.obj);
  EXPECT_EQ(bond.impulseDamped, 0);
  EXPECT_TRUE(bond.GetImpulseDamped());
  EXPECT_EQ(Store(l.obj.get()), impulse.b);
}

TEST(CompoundRecord, MalformedRecordsAreRefused) {
  std::vector<test::RefusedRecord> cases;
  {
    Bytes b;
    b.NewClass("CQWCompoundObject").Base("w").W(5);
    cases.push_back({"a compound from the future", b, "newer"});
  }
  {
    Bytes b = BondBytes("CQWBond", 6);
    cases.push_back({"a bond from the future", b, "newer"});
  }
  {
    Bytes b;
    b.NewClass("CQWCompoundObject");
    b.W(1).W(2).W(0).W(1);  // its own parent
    cases.push_back({"a compound inside itself", b, "contains itself"});
  }
  {
    Bytes b;
    b.NewClass("CQWCompoundObject").Base("w").W(4).W(0).W(0).F3(0, 0, 0).W(1).Null();
    cases.push_back({"an empty place among the children", b, "empty place"});
  }
  {
    Bytes b;
    b.NewClass("CQWCompoundObject").Base("w").W(4).W(0).W(0).F3(0, 0, 0).W(0).W(1).Null();
    cases.push_back({"an empty place among the bonds", b, "empty place"});
  }
  {
    // The compound's parent is written in full, then listed as its child.
    Bytes b;
    b.NewClass("CQWCompoundObject");                       // 1
    b.W(10).ClassRef(1);                                   // object 2, parent: new object 3
    b.Base("outer").W(4).W(0).W(0).F3(0, 0, 0).W(0).W(0);  // 3 is empty
    b.W(1).W(1).Str("inner").Str("").D(0xFFFFFF).W(0).W(0).D(0).Null();
    b.F(0).W(0xFFFF).W(0).W(1).W(0).Null().D(0).W(1).F(0).Null();
    b.W(4).W(0).W(0).F3(0, 0, 0).W(1).Ref(3);
    cases.push_back({"a compound that lists its own parent", b, "contains itself"});
  }
  {
    Bytes b;
    b.NewClass("CQWCompoundObject").Base("w").W(4).W(0).W(0).F3(0, 0, 0).W(1);
    b.NewClass("CQWBond").Base("bond", 2);
    BondRecord(b, 5, [&b] { b.Null().Null(); });
    cases.push_back({"a bond among the children", b, "bond among the members"});
  }
  {
    Bytes b;
    b.NewClass("CQWBond").Base("bond").W(5);
    b.NewClass("CQWCompoundObject").Base("not a body").W(4).W(0).W(0).F3(0, 0, 0).W(0).W(0);
    cases.push_back({"a bond to something that is not a body", b, "expected CQWSimpleObject"});
  }
  {
    Bytes b = CompoundBytes(4);
    b.b.resize(b.b.size() - 20);
    cases.push_back({"a world cut off inside its bond", b, "ends inside"});
  }
  {
    Bytes b;
    b.NewClass("CQWCompoundObject").Base("w").W(4).W(0).W(0).F3(0, 0, 0);
    b.W(2).NewClass("CTestBody").Base("a", 2).Body(1, 0, 0, 0).Ref(4);
    cases.push_back({"a member listed twice", b, "two owners"});
  }
  test::ExpectRefused(cases, [](const Bytes& b) { Load(b); });
}

}  // namespace
}  // namespace qw
