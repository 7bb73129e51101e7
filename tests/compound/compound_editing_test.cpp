// Moving, duplicating, deleting, grouping and dissolving selections; bond searches.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "compound/loose_group.h"
#include "compound/rigid_group.h"
#include "compound/selection_set.h"
#include "compound_fixture.h"
#include "platform/archive.h"

namespace qw {
namespace {

using test::CompoundTest;
using test::CTestBody;

std::vector<CQWObject*> Members(const CQWCompoundObject& c) {
  std::vector<CQWObject*> m;
  for (const auto& p : c.children) m.push_back(p.get());
  return m;
}

TEST_F(CompoundTest, MoveSelectedMovesSelectionAtAnyDepth) {
  auto* inner = CompoundIn(world);
  CTestBody* a = BodyIn(world, {0, 0, 0});
  CTestBody* b = BodyIn(inner, {10, 0, 0});
  CTestBody* still = BodyIn(world, {20, 0, 0});
  CQWBond* anchored = world->MakeAnchorBond(a, {5, 5, 5}, 1, true);
  CQWBond* between = BondIn(world, a, still);
  a->SetSelected(true);
  b->SetSelected(true);

  world->MoveSelected({1, 2, 3});
  EXPECT_EQ(a->position(), (Vec3{1, 2, 3}));
  EXPECT_EQ(b->position(), (Vec3{11, 2, 3}));
  EXPECT_EQ(still->position(), (Vec3{20, 0, 0}));
  EXPECT_EQ(anchored->anchor, (Vec3{6, 7, 8}));  // its one end is selected
  EXPECT_EQ(between->anchor, Vec3{});
}

TEST_F(CompoundTest, DuplicatingTwoBondedBodiesBondsTheCopies) {
  CTestBody* a = BodyIn(world, {0, 0, 0}, 1, "a");
  CTestBody* b = BodyIn(world, {10, 0, 0}, 2, "b");
  CTestBody* other = BodyIn(world, {30, 0, 0}, 1, "other");
  CQWBond* bond = BondIn(world, a, b, 7.0f);
  bond->breaksInTension = 1;
  BondIn(world, b, other);  // one end not selected: not copied
  a->SetSelected(true);
  b->SetSelected(true);

  world->DuplicateSelected({0, 100, 0}, nullptr);
  EXPECT_FALSE(GlobalContext().copyingObjects);
  ASSERT_EQ(world->children.size(), 5u);
  ASSERT_EQ(world->bonds.size(), 3u);
  // Children are copied from the tail of the list: b first, then a.
  auto* copyB = dynamic_cast<CTestBody*>(world->children[3].get());
  auto* copyA = dynamic_cast<CTestBody*>(world->children[4].get());
  ASSERT_TRUE(copyA && copyB);
  EXPECT_EQ(copyA->name, "a");
  EXPECT_EQ(copyB->name, "b");
  EXPECT_EQ(copyA->position(), (Vec3{0, 100, 0}));
  EXPECT_EQ(copyB->position(), (Vec3{10, 100, 0}));
  EXPECT_EQ(copyA->parent, world);

  CQWBond* copied = world->bonds[2].get();
  EXPECT_EQ(copied->endA, copyA);
  EXPECT_EQ(copied->endB, copyB);
  EXPECT_EQ(copied->springConstant, 7.0f);
  EXPECT_EQ(copied->breaksInTension, 1);
  EXPECT_EQ(copied->parent, world);
  EXPECT_EQ(world->FindBond(copyA, copyB), copied);
  EXPECT_EQ(world->FindBond(a, b), bond);

  // The sources end deselected, the copies selected.
  EXPECT_FALSE(a->IsSelected());
  EXPECT_FALSE(b->IsSelected());
  EXPECT_TRUE(copyA->IsSelected());
  EXPECT_EQ(doc->SelectedObjects(), (std::vector<CQWObject*>{copyB, copyA}));

  // The copies live in the world like any body: stepping them works, deleting one takes its bond.
  RunStep();
  world->RemoveChild(copyB);
  EXPECT_EQ(world->bonds.size(), 2u);
}

TEST_F(CompoundTest, CopyIntoAnotherCompoundKeepsTheSelection) {
  CTestBody* a = BodyIn(world, {0, 0, 0}, 1, "a");
  auto* inner = CompoundIn(world);
  CTestBody* deep = BodyIn(inner, {5, 0, 0}, 1, "deep");
  BodyIn(inner, {9, 0, 0}, 1, "left");
  CTestBody* proxy = BodyIn(world, {0, 0, 0}, 9, "proxy");
  a->SetProxy(proxy);  // a proxy is brought along, not shared
  a->SetSelected(true);
  deep->SetSelected(true);

  CQWCompoundObject clipboard;
  world->DuplicateSelected({}, &clipboard);
  ASSERT_EQ(clipboard.children.size(), 2u);
  EXPECT_EQ(clipboard.children[0]->name, "deep");  // the inner compound copies first
  EXPECT_EQ(clipboard.children[1]->name, "a");
  EXPECT_TRUE(a->IsSelected());
  EXPECT_TRUE(deep->IsSelected());
  // The copy's proxy is a copy too, kept alive with the clipboard.
  CQWObject* copiedProxy = clipboard.children[1]->proxy();
  ASSERT_NE(copiedProxy, nullptr);
  EXPECT_NE(copiedProxy, proxy);
  EXPECT_EQ(clipboard.children[1]->GetMass(), 9.0f);

  proxy->mass() = 1;
  EXPECT_EQ(clipboard.children[1]->GetMass(), 9.0f);

  // Paste: copy everything back into the world.
  for (auto& c : clipboard.children) c->SetSelected(true);
  a->SetSelected(false);
  deep->SetSelected(false);
  clipboard.DuplicateSelected({}, world);
  ASSERT_EQ(world->children.size(), 5u);
  EXPECT_EQ(world->children[3]->name, "a");
  EXPECT_EQ(world->children[3]->GetMass(), 9.0f);
  EXPECT_TRUE(world->children[3]->IsSelected());
}

TEST_F(CompoundTest, CopiedBondToABodyOutsideTheCopyIsDropped) {
  // The bond lives in the world, its ends in a sub-compound that copies its own members
  // into the clipboard through a stream of its own.
  auto* inner = CompoundIn(world);
  CTestBody* a = BodyIn(inner, {0, 0, 0});
  CTestBody* b = BodyIn(inner, {10, 0, 0});
  BondIn(world, a, b);
  a->SetSelected(true);
  b->SetSelected(true);
  CQWCompoundObject clipboard;
  world->DuplicateSelected({}, &clipboard);
  EXPECT_EQ(clipboard.children.size(), 2u);
  EXPECT_TRUE(clipboard.bonds.empty());
}

// The selection keeps its members in the order they were selected, through members leaving
// from anywhere in it, many at a time, and coming back at its end.
TEST_F(CompoundTest, TheSelectionKeepsItsOrderAsMembersComeAndGo) {
  std::vector<CQWObject*> body;
  body.reserve(6);
  for (int i = 0; i < 6; ++i) body.push_back(BodyIn(world, {float(10 * i), 0, 0}));
  SelectionSet set;
  for (int i : {0, 1, 2, 3, 4, 1}) set.SetMember(body[i], true);
  EXPECT_EQ(set.MemberCount(), 5);
  set.SetMember(body[1], false);
  EXPECT_EQ(set.SetMember(body[3], false), 3);
  set.SetMember(body[5], false);  // never a member
  EXPECT_EQ(set.Members(), (std::vector<CQWObject*>{body[0], body[2], body[4]}));
  set.SetMember(body[0], false);
  set.SetMember(body[2], false);
  set.SetMember(body[1], true);
  EXPECT_EQ(set.Members(), (std::vector<CQWObject*>{body[4], body[1]}));
  set.SetMember(body[4], false);
  EXPECT_EQ(set.FirstMember(), body[1]);
  EXPECT_EQ(set.MemberCount(), 1);
}

TEST_F(CompoundTest, DeletingSelectedMembersDissolvesCompoundsLeftWithOne) {
  auto* inner = CompoundIn(world);
  CTestBody* a = BodyIn(inner, {0, 0, 0});
  CTestBody* b = BodyIn(inner, {10, 0, 0});
  CTestBody* c = BodyIn(inner, {20, 0, 0});
  CTestBody* outside = BodyIn(world, {30, 0, 0});
  BondIn(inner, a, c);
  BondIn(inner, b, c);
  a->SetSelected(true);
  b->SetSelected(true);

  world->DeleteIfSelected();
  // Two of three gone: the compound dissolves and c with its remaining bond moves up.
  EXPECT_EQ(Members(*world), (std::vector<CQWObject*>{outside, c}));
  EXPECT_EQ(c->parent, world);
  EXPECT_TRUE(world->bonds.empty());  // the bonds went with a and b

  // The world root itself never dissolves.
  c->SetSelected(true);
  world->DeleteIfSelected();
  EXPECT_EQ(Members(*world), (std::vector<CQWObject*>{outside}));
  outside->SetSelected(true);
  world->DeleteIfSelected();
  EXPECT_TRUE(world->children.empty());
  RunStep();
}

TEST_F(CompoundTest, DeletingASelectedGroupDeletesItWithItsMembers) {
  CTestBody* a = BodyIn(world, {0, 0, 0});
  CTestBody* b = BodyIn(world, {10, 0, 0});
  CTestBody* outside = BodyIn(world, {30, 0, 0});
  BondIn(world, a, b);
  BondIn(world, b, outside);
  a->SetSelected(true);
  b->SetSelected(true);
  world->GroupSelected(true, 1);
  ASSERT_EQ(world->children.size(), 2u);
  world->DeleteIfSelected();  // the group's members go, then the empty group
  EXPECT_EQ(Members(*world), (std::vector<CQWObject*>{outside}));
  EXPECT_TRUE(world->bonds.empty());
  EXPECT_TRUE(doc->SelectedObjects().empty());
  RunStep();
}

TEST_F(CompoundTest, GroupingSelectedMembers) {
  CTestBody* a = BodyIn(world, {0, 0, 0});
  CTestBody* b = BodyIn(world, {10, 0, 0});
  CTestBody* c = BodyIn(world, {20, 0, 0});
  CQWBond* bond = BondIn(world, a, b);

  // One selected child: nothing.
  a->SetSelected(true);
  world->GroupSelected(true, 1);
  EXPECT_EQ(world->children.size(), 3u);

  b->SetSelected(true);
  world->GroupSelected(true, 1);
  ASSERT_EQ(world->children.size(), 2u);
  auto* loose = dynamic_cast<CLooseGroup*>(world->children[1].get());
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(Members(*loose), (std::vector<CQWObject*>{a, b}));
  EXPECT_EQ(a->parent, loose);
  EXPECT_TRUE(loose->IsSelected());
  EXPECT_FALSE(loose->IsRigid());
  EXPECT_EQ(bond->parent, world);  // bonds stay where they are listed

  // Grouping the group with c flattens it into one rigid group.
  c->SetSelected(true);
  world->GroupSelected(true, 0);
  ASSERT_EQ(world->children.size(), 1u);
  auto* rigid = dynamic_cast<CBrick2DMonolith*>(world->children[0].get());
  ASSERT_NE(rigid, nullptr);
  EXPECT_TRUE(rigid->IsRigid());
  EXPECT_EQ(Members(*rigid), (std::vector<CQWObject*>{c, a, b}));
  EXPECT_EQ(bond->IsInert(), true);  // both ends in one rigid group

  // Any other kind makes nothing.
  world->GroupSelected(false, 0);
  EXPECT_EQ(Members(*world), (std::vector<CQWObject*>{c, a, b}));
  world->GroupSelected(true, 7);
  EXPECT_EQ(world->children.size(), 3u);
}

TEST_F(CompoundTest, GroupingInsideASubCompoundMakesARigidGroupThere) {
  auto* inner = CompoundIn(world);
  CTestBody* a = BodyIn(inner, {0, 0, 0});
  CTestBody* b = BodyIn(inner, {10, 0, 0});
  a->SetSelected(true);
  b->SetSelected(true);
  world->GroupSelected(true, 1);  // the kind passed down is always rigid
  ASSERT_EQ(inner->children.size(), 1u);
  auto* group = inner->children[0].get();
  EXPECT_EQ(group->GetRuntimeClass(), CBrick2DMonolith::StaticClass());
  EXPECT_EQ(a->parent, group);

  // Breaking up an unselected group leaves it.
  group->SetSelected(false);
  a->SetSelected(true);
  world->GroupSelected(false, 0);
  EXPECT_EQ(inner->children.size(), 1u);
  group->SetSelected(true);
  world->GroupSelected(false, 0);
  EXPECT_EQ(Members(*inner), (std::vector<CQWObject*>{a, b}));
  EXPECT_EQ(a->parent, inner);
}

TEST_F(CompoundTest, AGroupLeftWithOneMemberDissolves) {
  for (bool loose : {false, true}) {
    SCOPED_TRACE(loose);
    CTestBody* a = BodyIn(world, {0, 0, 0});
    CTestBody* b = BodyIn(world, {10, 0, 0});
    a->SetSelected(true);
    b->SetSelected(true);
    world->GroupSelected(true, loose ? 1 : 0);
    world->SetSelected(false);
    ASSERT_EQ(world->children.size(), 1u);
    CQWObject* group = world->children[0].get();
    EXPECT_TRUE(static_cast<CQWCompoundObject*>(group)->RemoveChild(a));
    EXPECT_EQ(Members(*world), (std::vector<CQWObject*>{b}));
    EXPECT_EQ(b->parent, world);
    world->RemoveChild(b);
  }
}

TEST_F(CompoundTest, BondSearches) {
  auto* inner = CompoundIn(world);
  CTestBody* a = BodyIn(world, {0, 0, 0});
  CTestBody* b = BodyIn(inner, {10, 0, 0});
  CTestBody* c = BodyIn(inner, {20, 0, 0});
  CQWBond* ab = BondIn(world, a, b);
  CQWBond* bc = BondIn(inner, b, c);
  CQWBond* anchor = inner->MakeAnchorBond(c, {0, 50, 0}, 1, true);
  EXPECT_EQ(anchor->restLength, Vec3({20, -50, 0}).Length());

  EXPECT_EQ(world->FindBond(b, a), ab);
  EXPECT_EQ(world->FindBond(c, b), bc);  // found below the root
  EXPECT_EQ(world->FindBond(c, nullptr), anchor);
  EXPECT_EQ(world->FindBond(a, c), nullptr);

  // A merge hands the absorbed body's bonds to the survivor; a bond that would join the
  // survivor to itself goes.
  world->ReplaceInBonds(b, c);
  EXPECT_EQ(ab->endB, c);
  EXPECT_EQ(world->FindBond(b, nullptr), nullptr);
  EXPECT_EQ(inner->bonds.size(), 1u);
  EXPECT_EQ(inner->bonds[0].get(), anchor);

  world->RemoveBondsOf(c);
  EXPECT_TRUE(world->bonds.empty());
  EXPECT_TRUE(inner->bonds.empty());
}

// Every way the commands, the document and the file loader end an object's life must leave
// no bond pointing at it. Run these in the sanitizer build.
TEST_F(CompoundTest, NoBondOutlivesAnEnd) {
  struct World {
    CTestBody* a;
    CTestBody* b;
    CTestBody* c;
    CQWCompoundObject* inner;
    CQWCompoundObject* deeper;
  };
  const auto build = [&] {
    World w;
    w.inner = CompoundIn(world);
    w.deeper = CompoundIn(w.inner);
    w.a = BodyIn(world, {0, 0, 0});
    w.b = BodyIn(w.inner, {10, 0, 0});
    w.c = BodyIn(w.deeper, {20, 0, 0});
    BodyIn(w.deeper, {30, 0, 0});
    BondIn(world, w.a, w.b);     // root lists a bond into a sub-compound
    BondIn(w.deeper, w.c, w.a);  // a deep compound lists a bond out to the root
    BondIn(w.inner, w.b, w.c);
    world->MakeAnchorBond(w.c, {0, 0, 0}, 1, true);
    return w;
  };
  const auto bondCount = [&] {
    int n = 0;
    const auto count = [&n](const CQWCompoundObject& c, const auto& self) -> void {
      n += int(c.bonds.size());
      for (const auto& ch : c.children) {
        if (auto* inner = CQWCompoundObject::FromObject(ch.get())) self(*inner, self);
      }
    };
    count(*world, count);
    return n;
  };

  struct Case {
    const char* what;
    void (*kill)(World&, CQWCompoundObject& root);
    int bondsLeft;
  };
  const Case cases[] = {
      {"the root-level end", [](World& w, CQWCompoundObject& root) { root.RemoveChild(w.a); }, 2},
      {"the deep end", [](World& w, CQWCompoundObject&) { w.deeper->RemoveChild(w.c); }, 1},
      {"the compound holding an end and a bond out",
       [](World& w, CQWCompoundObject&) { w.inner->RemoveChild(w.deeper); }, 1},
      {"the whole sub-tree", [](World& w, CQWCompoundObject& root) { root.RemoveChild(w.inner); }, 0},
      {"selected ends through the command",
       [](World& w, CQWCompoundObject& root) {
         w.a->SetSelected(true);
         w.c->SetSelected(true);
         root.DeleteIfSelected();
       },
       0},
      {"everything below the root", [](World&, CQWCompoundObject& root) { root.DeleteAllChildren(); }, 0},
      {"a body absorbed by another",
       [](World& w, CQWCompoundObject& root) {
         root.ReplaceInBonds(w.c, w.a);  // the bond c–a would join a to itself and goes
         w.deeper->RemoveChild(w.c);
       },
       3},
      {"a broken bond removed, then its end",
       [](World& w, CQWCompoundObject& root) {
         CQWBond* bond = root.FindBond(w.a, w.b);
         CQWCompoundObject::FromObject(bond->parent)->RemoveBond(bond);
         root.RemoveChild(w.a);
       },
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World w = build();
    ASSERT_EQ(bondCount(), 4);
    c.kill(w, *world);
    EXPECT_EQ(bondCount(), c.bondsLeft);
    for (int i = 0; i < 3; ++i) RunStep();
    world->DeleteAllChildren();
  }
}

TEST_F(CompoundTest, CopiesLeaveTheirParentOutOfTheirRecords) {
  CTestBody* a = BodyIn(world, {0, 0, 0});
  // The parent reference follows the class record and the base version word.
  const std::size_t parentAt = 6 + std::string("CTestBody").size() + 2;
  const auto parentTag = [&] {
    Archive out;
    out.WriteObject(a);
    return out.Bytes()[parentAt] | out.Bytes()[parentAt + 1] << 8;
  };
  EXPECT_EQ(parentTag(), 0xFFFF);  // the world, written in full
  GlobalContext().copyingObjects = true;
  EXPECT_EQ(parentTag(), 0);
  GlobalContext().copyingObjects = false;
}

TEST_F(CompoundTest, ABrokenBondWhoseEndDiesLeavesTheRemovalQueue) {
  CTestBody* a = BodyIn(world, {0, 0, 0});
  CTestBody* b = BodyIn(world, {10, 0, 0});
  CQWBond* bond = BondIn(world, a, b);
  bond->breaksInTension = 1;
  b->position().x = 20;
  world->Interact(nullptr);
  EXPECT_EQ(doc->removalRequests.Pending(), (std::vector<CQWObject*>{bond}));
  world->RemoveChild(a);
  EXPECT_TRUE(doc->removalRequests.empty());
  EXPECT_TRUE(world->bonds.empty());
}

TEST_F(CompoundTest, WorldsWithoutADocumentAndDeletedWholeAreClean) {
  {
    // A world no document knows: bodies still take their bonds along.
    CQWCompoundObject loose;
    auto* inner = CompoundIn(&loose);
    CTestBody* a = BodyIn(&loose, {0, 0, 0});
    CTestBody* b = BodyIn(inner, {5, 0, 0});
    BondIn(inner, a, b);
    loose.RemoveChild(a);
    EXPECT_TRUE(inner->bonds.empty());
    BondIn(&loose, b, BodyIn(&loose, {9, 0, 0}));
  }
  // A document deleting its world with bonds across compounds.
  auto* inner = CompoundIn(world);
  CTestBody* a = BodyIn(world, {0, 0, 0});
  CTestBody* b = BodyIn(inner, {5, 0, 0});
  BondIn(inner, a, b);
  BondIn(world, b, a);
  doc.reset();
}

}  // namespace
}  // namespace qw
