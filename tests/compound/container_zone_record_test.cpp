// Records of containers, zone compounds and line-only edges, every version read from
// hand-made bytes, the current ones stored back byte for byte, and bad ones refused.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "compound/container_object.h"
#include "compound/line_draw_only.h"
#include "compound/record_io.h"
#include "compound/zone_compound.h"
#include "support/refused_records.h"

namespace qw {
namespace {

using test::Bytes;
using test::Load;
using test::Loaded;
using test::Store;

// A compound record of version 4 without decorations, its children written by the caller,
// and no bonds. The compound is object 2 of the stream.
template <class Children>
Bytes& CompoundPart(Bytes& b, const char* cls, Children writeChildren) {
  b.NewClass(cls).Base("c", 0, 0).W(4).W(0).W(0).F3(0, 0, 0);
  writeChildren();
  return b.W(0);
}

// A container holding one body (class 3, object 4), then its own words.
Bytes ContainerBytes(std::uint32_t substeps, bool spareIsTheBody) {
  Bytes b;
  CompoundPart(b, "CQWContainerObject", [&b] { b.W(1).NewClass("CTestBody").Base("m", 2).Body(1, 0, 0, 0); });
  b.W(1).D(substeps).D(0xFFFFFFFF);
  return spareIsTheBody ? b.Ref(4) : b.Null();
}

TEST(ContainerRecord, ReadsSubstepsAndTheSpareFields) {
  for (bool spare : {false, true}) {
    SCOPED_TRACE(spare);
    const Bytes bytes = ContainerBytes(14, spare);
    const Loaded l = Load(bytes);
    EXPECT_EQ(l.left, 0u);
    const auto& box = dynamic_cast<const CQWContainerObject&>(*l.obj);
    EXPECT_EQ(box.substeps, 14);
    EXPECT_EQ(box.spareValue, -1);
    ASSERT_EQ(box.children.size(), 1u);
    EXPECT_EQ(box.spareObject, spare ? box.children[0].get() : nullptr);
    EXPECT_EQ(Store(l.obj.get()), bytes.b);
  }
}

// A zone compound of the given version: a cushion outside, a pocket zone, and from version 2
// an edge inside, all bodies of class 3 whose records name the compound as parent.
Bytes ZoneBytes(std::uint16_t v) {
  Bytes b;
  CompoundPart(b, "CQWCompSubObj", [&b] { b.W(0); });
  b.W(v);
  b.W(1).NewClass("CTestBody").Base("cushion", 2).Body(1, 0, 0, 0);
  b.W(1).ClassRef(3).Base("pocket", 2).Body(1, 10, 0, 0);
  if (v > 1) b.W(1).ClassRef(3).Base("edge", 2).Body(1, 20, 0, 0);
  return b;
}

TEST(ZoneRecord, EveryVersionReadsWhatItHas) {
  for (std::uint16_t v : {1, 2}) {
    SCOPED_TRACE(v);
    const Bytes bytes = ZoneBytes(v);
    const Loaded l = Load(bytes);
    EXPECT_EQ(l.left, 0u);
    const auto& zc = dynamic_cast<const CQWCompSubObj&>(*l.obj);
    ASSERT_EQ(zc.outsideObjects.size(), 1u);
    ASSERT_EQ(zc.zones.size(), 1u);
    EXPECT_EQ(zc.insideObjects.size(), v > 1 ? 1u : 0u);
    EXPECT_EQ(zc.outsideObjects[0]->name, "cushion");
    EXPECT_EQ(zc.zones[0]->name, "pocket");
    for (const auto* list : {&zc.outsideObjects, &zc.zones, &zc.insideObjects}) {
      for (const auto& o : *list) EXPECT_EQ(o->parent, &zc);
    }
    if (v == 2) { EXPECT_EQ(Store(l.obj.get()), bytes.b); }
  }
}

// A line whose first x and z and second x come from a wall, its first y and second z from
// another body, and whose second y is missing.
Bytes LineBytes() {
  Bytes b;
  b.NewClass("CQWObjLineDrawOnly").Base("edge").W(0);     // class 1, line 2
  b.NewClass("CTestBody").Base("wall").Body(1, 5, 0, 6);  // class 3, body 4
  b.ClassRef(3).Base("top").Body(1, 0, 40, 0);            // body 5
  b.Ref(4).Ref(4).Null().Ref(5);
  return b.W(1);
}

TEST(LineRecord, ReadsItsSixSourcesAndStoresThemBack) {
  const Bytes bytes = LineBytes();
  const Loaded l = Load(bytes);
  EXPECT_EQ(l.left, 0u);
  const auto& line = dynamic_cast<const CQWObjLineDrawOnly&>(*l.obj);
  ASSERT_EQ(l.unowned.size(), 2u);
  const CObject* wall = l.unowned[0].get();
  const CObject* top = l.unowned[1].get();
  EXPECT_EQ(line.xSource1, wall);
  EXPECT_EQ(line.ySource1, top);
  EXPECT_EQ(line.zSource1, wall);
  EXPECT_EQ(line.xSource2, wall);
  EXPECT_EQ(line.ySource2, nullptr);
  EXPECT_EQ(line.zSource2, top);
  EXPECT_EQ(line.drawInPlaneViews, 1);
  EXPECT_EQ(line.Point1(), (Vec3{5, 40, 6}));
  EXPECT_EQ(Store(l.obj.get()), bytes.b);
}

TEST(ContainerRecord, MalformedRecordsAreRefused) {
  std::vector<test::RefusedRecord> cases;
  cases.push_back({"a container asking for endless sub-steps",
                   ContainerBytes(CQWContainerObject::kMaxSubsteps + 1, false), "too many sub-steps"});
  cases.push_back({"a zone compound from the future", ZoneBytes(3), "newer"});
  {
    Bytes b = LineBytes();
    b.b.pop_back();
    cases.push_back({"a line cut off", b, "ends inside"});
  }
  test::ExpectRefused(cases, [](const Bytes& b) { Load(b); });
}

}  // namespace
}  // namespace qw
