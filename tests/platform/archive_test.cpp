#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/archive.h"
#include "platform/class_registry.h"

namespace qw {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A node owns its children and refers to its parent, like a compound and its members.
class TestNode : public CObject {
  QW_DECLARE_SERIAL(TestNode)
 public:
  std::string name;
  TestNode* parent = nullptr;
  std::vector<std::unique_ptr<CObject>> children;
  static int alive;
  TestNode() { ++alive; }
  ~TestNode() override { --alive; }

  void Serialize(Archive& ar) override {
    if (ar.IsStoring()) {
      ar.WriteString(name);
      ar.WriteObject(parent);
      ar.WriteList(children);
    } else {
      name = ar.ReadString();
      parent = ar.Read<TestNode>();
      children = ar.ReadOwnedList<CObject>();
    }
  }
};
int TestNode::alive = 0;
QW_IMPLEMENT_SERIAL(TestNode, CObject, 1)

class TestLeaf : public CObject {
  QW_DECLARE_SERIAL(TestLeaf)
 public:
  float value = 0;
  static int alive;
  TestLeaf() { ++alive; }
  ~TestLeaf() override { --alive; }

  void Serialize(Archive& ar) override {
    if (ar.IsStoring()) {
      ar.WriteFloat(value);
    } else {
      value = ar.ReadFloat();
    }
  }
};
int TestLeaf::alive = 0;
QW_IMPLEMENT_SERIAL(TestLeaf, CObject, 2)

class ArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registry.Register(QW_RUNTIME_CLASS(TestNode));
    registry.Register(QW_RUNTIME_CLASS(TestLeaf));
    TestNode::alive = TestLeaf::alive = 0;
  }
  void TearDown() override {
    EXPECT_EQ(TestNode::alive, 0);
    EXPECT_EQ(TestLeaf::alive, 0);
  }

  std::unique_ptr<TestNode> Load(const Bytes& bytes) {
    Archive ar(bytes, &registry);
    auto root = ar.ReadOwned<TestNode>();
    EXPECT_EQ(ar.Remaining(), 0u);
    return root;
  }

  void ExpectFormatError(const Bytes& bytes) {
    try {
      Archive ar(bytes, &registry);
      auto root = ar.ReadOwned<TestNode>();
      ADD_FAILURE() << "loaded a malformed stream";
    } catch (const ArchiveError& e) { EXPECT_STREQ(e.what(), "Unexpected file format."); }
  }

  ClassRegistry registry;
};

void Append(Bytes& b, std::initializer_list<std::uint8_t> more) { b.insert(b.end(), more); }
void AppendText(Bytes& b, const char* s) { b.insert(b.end(), s, s + std::strlen(s)); }

// A root "r" with a leaf 1.5 and a node "c" whose parent is the root, as the encoding tables give it.
Bytes TreeFixture() {
  Bytes b;
  Append(b, {0xFF, 0xFF, 0x01, 0x00, 0x08, 0x00});  // new class, schema 1, name length 8
  AppendText(b, "TestNode");                        // class index 1
  Append(b, {0x01, 'r'});                           // object index 2: name "r"
  Append(b, {0x00, 0x00});                          // parent: null
  Append(b, {0x02, 0x00});                          // two children
  Append(b, {0xFF, 0xFF, 0x02, 0x00, 0x08, 0x00});  // new class, schema 2
  AppendText(b, "TestLeaf");                        // class index 3
  Append(b, {0x00, 0x00, 0xC0, 0x3F});              // object index 4: 1.5f
  Append(b, {0x01, 0x80});                          // known class 1: object index 5
  Append(b, {0x01, 'c'});                           //   name "c"
  Append(b, {0x02, 0x00});                          //   parent: back-reference to index 2
  Append(b, {0x00, 0x00});                          //   no children
  return b;
}

TEST_F(ArchiveTest, PrimitivesAreLittleEndian) {
  Archive out;
  out.WriteByte(0xAB);
  out.WriteWord(0x1234);
  out.WriteDword(0x89ABCDEF);
  out.WriteFloat(1.0f);
  out.WriteDouble(-2.0);
  const Bytes expected = {0xAB, 0x34, 0x12, 0xEF, 0xCD, 0xAB, 0x89, 0x00, 0x00, 0x80,
                          0x3F, 0,    0,    0,    0,    0,    0,    0x00, 0xC0};
  EXPECT_EQ(out.Bytes(), expected);
  Archive in(expected, &registry);
  EXPECT_EQ(in.ReadByte(), 0xAB);
  EXPECT_EQ(in.ReadWord(), 0x1234);
  EXPECT_EQ(in.ReadDword(), 0x89ABCDEFu);
  EXPECT_EQ(in.ReadFloat(), 1.0f);
  EXPECT_EQ(in.ReadDouble(), -2.0);
  EXPECT_EQ(in.Remaining(), 0u);
}

TEST_F(ArchiveTest, StringPrefixes) {
  struct {
    std::size_t length;
    Bytes prefix;
  } cases[] = {
      {0, {0x00}},
      {254, {0xFE}},
      {255, {0xFF, 0xFF, 0x00}},
      {0xFFFD, {0xFF, 0xFD, 0xFF}},
      {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
      {0x10000, {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}},
  };
  for (const auto& c : cases) {
    const std::string s(c.length, 'q');
    Archive out;
    out.WriteString(s);
    ASSERT_EQ(out.Bytes().size(), c.prefix.size() + c.length);
    EXPECT_TRUE(std::equal(c.prefix.begin(), c.prefix.end(), out.Bytes().begin())) << c.length;
    Archive in(out.Bytes(), &registry);
    EXPECT_EQ(in.ReadString(), s);
  }
}

TEST_F(ArchiveTest, CountPrefixes) {
  struct {
    std::uint32_t n;
    Bytes bytes;
  } cases[] = {
      {0, {0x00, 0x00}},
      {0xFFFE, {0xFE, 0xFF}},
      {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
      {0x12345, {0xFF, 0xFF, 0x45, 0x23, 0x01, 0x00}},
  };
  for (const auto& c : cases) {
    Archive out;
    out.WriteCount(c.n);
    EXPECT_EQ(out.Bytes(), c.bytes);
    Archive in(c.bytes, &registry);
    EXPECT_EQ(in.ReadCount(0), c.n);
  }
}

TEST_F(ArchiveTest, HandMadeTreeLoadsAndStoresBackIdentically) {
  const Bytes fixture = TreeFixture();
  auto root = Load(fixture);
  ASSERT_TRUE(root);
  EXPECT_EQ(root->name, "r");
  EXPECT_EQ(root->parent, nullptr);
  ASSERT_EQ(root->children.size(), 2u);
  auto* leaf = dynamic_cast<TestLeaf*>(root->children[0].get());
  ASSERT_TRUE(leaf);
  EXPECT_EQ(leaf->value, 1.5f);
  auto* child = dynamic_cast<TestNode*>(root->children[1].get());
  ASSERT_TRUE(child);
  EXPECT_EQ(child->parent, root.get());  // resolved while the root's own record was being read

  Archive out;
  out.WriteObject(root.get());
  EXPECT_EQ(out.Bytes(), fixture);
}

TEST_F(ArchiveTest, LongIndexForms) {
  // Enough objects that later classes and objects get indices past 0x7FFF.
  TestNode root;
  for (int i = 0; i < 0x8000; ++i) root.children.push_back(std::make_unique<TestLeaf>());
  auto late = std::make_unique<TestNode>();  // first TestNode child: its class is already index 1
  late->parent = &root;
  root.children.push_back(std::move(late));

  Archive out;
  out.WriteObject(&root);
  out.WriteObject(root.children.back().get());  // a back-reference to an index past 0x7FFF
  const Bytes& bytes = out.Bytes();
  // Indices: 1 TestNode class, 2 root, 3 TestLeaf class, 4.. leaves; the last child is 4 + 0x8000.
  const std::uint32_t lastIndex = 4 + 0x8000;
  const Bytes tail = {0xFF, 0x7F, std::uint8_t(lastIndex), std::uint8_t(lastIndex >> 8), 0x00, 0x00};
  ASSERT_GE(bytes.size(), tail.size());
  EXPECT_TRUE(std::equal(tail.begin(), tail.end(), bytes.end() - 6));

  Archive in(bytes, &registry);
  auto copy = in.ReadOwned<TestNode>();
  CObject* again = in.ReadObject();
  ASSERT_EQ(copy->children.size(), 0x8001u);
  EXPECT_EQ(again, copy->children.back().get());
  EXPECT_EQ(static_cast<TestNode*>(again)->parent, copy.get());
  root.children.clear();
}

TEST_F(ArchiveTest, LongClassTag) {
  // A class first seen past index 0x7FFF is referred to with 0x7FFF, then 0x80000000 | index.
  TestNode big;
  for (int i = 0; i < 0x7FFF; ++i) big.children.push_back(std::make_unique<TestNode>());
  big.children.push_back(std::make_unique<TestLeaf>());
  big.children.push_back(std::make_unique<TestLeaf>());
  Archive out;
  out.WriteObject(&big);
  // Indices: 1 node class, 2 the root, 3.. the nodes; the leaf class gets 3 + 0x7FFF = 0x8002.
  const Bytes& b = out.Bytes();
  const Bytes tag = {0xFF, 0x7F, 0x02, 0x80, 0x00, 0x80};
  ASSERT_GE(b.size(), 10u);
  EXPECT_TRUE(std::equal(tag.begin(), tag.end(), b.end() - 10));  // the tag, then the float

  Archive in(b, &registry);
  auto copy = in.ReadOwned<TestNode>();
  ASSERT_EQ(copy->children.size(), 0x8001u);
  EXPECT_TRUE(dynamic_cast<TestLeaf*>(copy->children.back().get()));
  big.children.clear();
}

TEST_F(ArchiveTest, MalformedStreamsFailCleanly) {
  const Bytes good = TreeFixture();
  struct Case {
    const char* what;
    Bytes bytes;
  };
  std::vector<Case> cases;
  {
    Bytes b = good;
    b[10] = 'X';  // "TestXode"
    cases.push_back({"unknown class", b});
  }
  {
    Bytes b = good;
    b[2] = 0x02;
    cases.push_back({"schema mismatch", b});
  }
  {
    Bytes b = good;
    b[b.size() - 4] = 0x09;  // parent: index 9 not yet assigned
    cases.push_back({"back-reference too far", b});
  }
  {
    Bytes b = good;
    b[b.size() - 4] = 0x03;  // parent: index 3 is a class
    cases.push_back({"object reference to a class", b});
  }
  {
    Bytes b = good;
    b[b.size() - 4] = 0x04;  // parent: the leaf, not a node
    cases.push_back({"reference of the wrong class", b});
  }
  {
    Bytes b = good;
    b[b.size() - 8] = 0x04;  // the known-class tag names an object
    b[b.size() - 7] = 0x80;
    cases.push_back({"class reference to an object", b});
  }
  {
    Bytes b(good.begin(), good.begin() + 14);
    Append(b, {0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00});
    cases.push_back({"string longer than the stream", b});
  }
  {
    Bytes b(good.begin(), good.begin() + 18);
    Append(b, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F});
    cases.push_back({"count larger than the stream", b});
  }
  {
    Bytes b(good.begin(), good.end() - 2);
    Append(b, {0x01, 0x00, 0x05, 0x00});  // the child adopts itself as a child
    cases.push_back({"an object with two owners", b});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectFormatError(c.bytes);
  }
  for (std::size_t cut = 0; cut < good.size(); ++cut) {
    SCOPED_TRACE(cut);
    ExpectFormatError(Bytes(good.begin(), good.begin() + std::ptrdiff_t(cut)));
  }
}

TEST_F(ArchiveTest, DeepNestingIsRefused) {
  Bytes b;
  Append(b, {0xFF, 0xFF, 0x01, 0x00, 0x08, 0x00});
  AppendText(b, "TestNode");
  for (int i = 0; i < Archive::kMaxDepth + 5; ++i) {
    if (i > 0) Append(b, {0x01, 0x80});
    Append(b, {0x00, 0x00, 0x00, 0x01, 0x00});  // empty name, null parent, one child...
  }
  ExpectFormatError(b);
}

TEST_F(ArchiveTest, UnadoptedObjectsAreHandedOver) {
  // A reference read before (and instead of) any owner: the caller keeps it alive.
  Archive out;
  TestLeaf leaf;
  out.WriteObject(&leaf);
  Archive in(out.Bytes(), &registry);
  CObject* ref = in.ReadObject();
  auto unowned = in.TakeUnowned();
  ASSERT_EQ(unowned.size(), 1u);
  EXPECT_EQ(unowned[0].get(), ref);
}

}  // namespace
}  // namespace qw

namespace qw {
namespace {

// A member stored before its compound brings the compound in full, inside its own record.
TEST_F(ArchiveTest, ParentWrittenInsideItsMembersRecord) {
  TestNode root;
  root.name = "root";
  auto child = std::make_unique<TestNode>();
  child->name = "child";
  child->parent = &root;
  TestNode* member = child.get();
  root.children.push_back(std::move(child));

  Archive out;
  out.WriteObject(member);  // a reference first, as the document does with its reference object
  out.WriteObject(&root);   // then the owner, as a back-reference
  Archive in(out.Bytes(), &registry);
  auto* ref = in.Read<TestNode>();
  auto copy = in.ReadOwned<TestNode>();
  ASSERT_EQ(copy->children.size(), 1u);
  EXPECT_EQ(copy->children[0].get(), ref);
  EXPECT_EQ(ref->parent, copy.get());
  EXPECT_TRUE(in.TakeUnowned().empty());
  // The member was made first, the root inside its record; the root adopted the member.
  const auto loaded = in.LoadedObjects();
  ASSERT_EQ(loaded.size(), 2u);
  EXPECT_EQ(loaded[0], std::make_pair(static_cast<CObject*>(ref), static_cast<CObject*>(copy.get())));
  EXPECT_EQ(loaded[1], std::make_pair(static_cast<CObject*>(copy.get()), static_cast<CObject*>(nullptr)));
  root.children.clear();
}

TEST_F(ArchiveTest, OwnershipCyclesAreRefused) {
  // A node whose parent is read in full, and whose child list then adopts that parent:
  // each would own the other.
  Bytes b;
  Append(b, {0xFF, 0xFF, 0x01, 0x00, 0x08, 0x00});
  AppendText(b, "TestNode");            // 1
  Append(b, {0x01, 'a'});               // object 2
  Append(b, {0x01, 0x80});              //   parent: a new node, object 3
  Append(b, {0x01, 'p', 0x00, 0x00});   //     name "p", no parent
  Append(b, {0x01, 0x00, 0x02, 0x00});  //     adopts 2
  Append(b, {0x01, 0x00, 0x03, 0x00});  //   2 adopts 3
  ExpectFormatError(b);
}

}  // namespace
}  // namespace qw

namespace qw {
namespace {

// Entries of a class the program does not know draw their indices like any object, so the
// references that follow them still find their objects.
Bytes ForeignEntries() {
  Bytes b;
  Append(b, {0xFF, 0xFF, 0x07, 0x00, 0x05, 0x00});  // new class of any name and schema
  AppendText(b, "Other");                           // class index 1
  Append(b, {0x2A, 0x00});                          //   entry index 2, record: one WORD
  Append(b, {0x01, 0x80, 0x2B, 0x00});              // class 1 again: entry index 3
  Append(b, {0x02, 0x00});                          // back to entry 2
  Append(b, {0x00, 0x00});                          // null
  return b;
}

TEST_F(ArchiveTest, ForeignEntriesAreSkippedAndCounted) {
  Bytes b = ForeignEntries();
  Append(b, {0xFF, 0xFF, 0x02, 0x00, 0x08, 0x00});
  AppendText(b, "TestLeaf");            // class index 4
  Append(b, {0x00, 0x00, 0xC0, 0x3F});  // leaf index 5
  Append(b, {0x05, 0x00});              // back to the leaf
  Archive in(b, &registry);
  std::vector<std::uint16_t> records;
  for (int i = 0; i < 4; ++i) in.SkipForeignObject([&](Archive& a) { records.push_back(a.ReadWord()); });
  EXPECT_EQ(records, (std::vector<std::uint16_t>{42, 43}));
  auto leaf = in.ReadOwned<TestLeaf>();
  EXPECT_EQ(in.Read<TestLeaf>(), leaf.get());
  EXPECT_EQ(in.Remaining(), 0u);
}

TEST_F(ArchiveTest, ForeignAndKnownEntriesDoNotMix) {
  const auto skip = [](Archive& a) { a.SkipForeignObject([](Archive& r) { r.ReadWord(); }); };
  {  // a known object among foreign entries
    Bytes b = TreeFixture();
    Append(b, {0x02, 0x00});
    Archive in(b, &registry);
    auto root = in.ReadOwned<TestNode>();
    EXPECT_THROW(skip(in), ArchiveError);
  }
  {  // a known class among foreign entries
    Bytes b = TreeFixture();
    Append(b, {0x01, 0x80});
    Archive in(b, &registry);
    auto root = in.ReadOwned<TestNode>();
    EXPECT_THROW(skip(in), ArchiveError);
  }
  {  // a foreign entry, or its class, where an object is read
    for (std::uint8_t tag : {0x02, 0x01}) {
      Bytes b = ForeignEntries();
      Append(b, {tag, std::uint8_t(tag == 0x01 ? 0x80 : 0x00)});
      Archive in(b, &registry);
      for (int i = 0; i < 4; ++i) skip(in);
      EXPECT_THROW(in.ReadObject(), ArchiveError);
    }
  }
}

class AbandonProbe : public CObject {
  QW_DECLARE_SERIAL(AbandonProbe)
 public:
  bool abandoned = false;
  static int abandonedNow;  // probes abandoned while they are alive
  void AbandonLoad() override {
    if (!abandoned) ++abandonedNow;
    abandoned = true;
  }
};
int AbandonProbe::abandonedNow = 0;
QW_IMPLEMENT_SERIAL(AbandonProbe, CObject, 1)

// A failure tells every object the archive made that the load failed, adopted or not and
// before anything unwinds, so that owners and the archive may delete them in any order.
TEST_F(ArchiveTest, AFailureAbandonsEveryObjectAtOnce) {
  registry.Register(QW_RUNTIME_CLASS(AbandonProbe));
  TestNode root;
  root.children.push_back(std::make_unique<AbandonProbe>());
  AbandonProbe loose;
  Archive out;
  out.WriteObject(&loose);
  out.WriteObject(&root);
  Bytes bytes = out.Bytes();
  Append(bytes, {0x63, 0x00});  // an index never assigned
  AbandonProbe::abandonedNow = 0;
  std::unique_ptr<TestNode> copy;
  try {
    Archive in(bytes, &registry);
    in.ReadObject();
    copy = in.ReadOwned<TestNode>();
    EXPECT_EQ(AbandonProbe::abandonedNow, 0);
    in.ReadObject();
    ADD_FAILURE() << "read an unassigned index";
  } catch (const ArchiveError&) {}
  EXPECT_EQ(AbandonProbe::abandonedNow, 2);  // the adopted probe and the loose one
  ASSERT_EQ(copy->children.size(), 1u);
  EXPECT_TRUE(static_cast<AbandonProbe&>(*copy->children[0]).abandoned);
}

// A failure abandons the objects of the archive that failed, whatever other loading
// archives live or have died around it.
TEST_F(ArchiveTest, AFailureAbandonsOnlyItsOwnArchive) {
  registry.Register(QW_RUNTIME_CLASS(AbandonProbe));
  AbandonProbe probe;
  Archive out;
  out.WriteObject(&probe);
  const Bytes good = out.Bytes();
  Bytes bad = good;
  Append(bad, {0x63, 0x00});
  AbandonProbe::abandonedNow = 0;
  auto outer = std::make_unique<Archive>(good, &registry);
  outer->ReadObject();
  const auto kept = outer->TakeUnowned();
  auto inner = std::make_unique<Archive>(bad, &registry);
  inner->ReadObject();
  outer.reset();  // dies first
  EXPECT_THROW(inner->ReadObject(), ArchiveError);
  EXPECT_EQ(AbandonProbe::abandonedNow, 1);
  inner.reset();
  Archive last(bad, &registry);
  last.ReadObject();
  EXPECT_THROW(last.ReadObject(), ArchiveError);
  EXPECT_EQ(AbandonProbe::abandonedNow, 2);
  EXPECT_FALSE(static_cast<AbandonProbe&>(*kept[0]).abandoned);
}

}  // namespace
}  // namespace qw

namespace qw {
namespace {

// Hands over at most a few bytes a read, and ends wherever it is told to.
class TrickleSource : public ByteSource {
 public:
  TrickleSource(const Bytes& bytes, std::size_t end) : bytes_(bytes), end_(end) {}
  std::size_t Read(std::uint8_t* out, std::size_t n) override {
    const std::size_t k = std::min({n, std::size_t(7), end_ - at_});
    std::copy_n(bytes_.begin() + std::ptrdiff_t(at_), k, out);
    at_ += k;
    return k;
  }

 private:
  const Bytes& bytes_;
  std::size_t end_;
  std::size_t at_ = 0;
};

class CollectingSink : public ByteSink {
 public:
  void Write(const std::uint8_t* data, std::size_t n) override {
    bytes.insert(bytes.end(), data, data + n);
    ++writes;
  }
  Bytes bytes;
  int writes = 0;
};

// A stream larger than the pieces it moves in, with a string larger than a piece: through a
// sink and from a source it is the same stream as in a buffer.
TEST_F(ArchiveTest, StreamsMatchBuffers) {
  TestNode root;
  root.name = std::string(200000, 'r');
  for (int i = 0; i < 3000; ++i) {
    auto node = std::make_unique<TestNode>();
    node->name = std::to_string(i);
    node->parent = &root;
    root.children.push_back(std::move(node));
  }
  Archive buffered;
  buffered.WriteObject(&root);
  CollectingSink sink;
  {
    Archive streamed(sink);
    streamed.WriteObject(&root);
    streamed.Flush();
  }
  EXPECT_EQ(sink.bytes, buffered.Bytes());
  EXPECT_GE(sink.writes, 2);
  root.children.clear();

  const Bytes& bytes = buffered.Bytes();
  {
    TrickleSource source(bytes, bytes.size());
    Archive in(source, bytes.size(), &registry);
    auto copy = in.ReadOwned<TestNode>();
    EXPECT_EQ(in.Remaining(), 0u);
    Archive again;
    again.WriteObject(copy.get());
    EXPECT_EQ(again.Bytes(), bytes);
  }
  // A source that ends before the size it was given is a stream that ends inside a record.
  TrickleSource shorter(bytes, bytes.size() - 1);
  Archive in(shorter, bytes.size(), &registry);
  EXPECT_THROW(in.ReadOwned<TestNode>(), ArchiveError);
}

}  // namespace
}  // namespace qw
