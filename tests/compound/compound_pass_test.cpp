// The compound's pair pass, culling, stepping, boxes, centres and remote parameters.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "compound/centre_marker.h"
#include "compound_fixture.h"
#include "platform/recording_draw_context.h"
#include "view/qwell_view.h"

namespace qw {
namespace {

using test::CompoundTest;
using test::CProbe;
using test::CProbeBond;
using test::CTestBody;
using test::CTestObject;
using test::TestWorld;
using Log = std::vector<std::string>;

TEST_F(CompoundTest, HostComesFromTheRootThroughParents) {
  CTestObject loose;
  EXPECT_EQ(loose.GetHost(), nullptr);
  EXPECT_EQ(world->GetHost(), doc.get());
  auto* inner = world->Add(std::make_unique<CQWCompoundObject>());  // a compound below the root
  auto* member = inner->Add(std::make_unique<CTestObject>());
  EXPECT_EQ(inner->GetHost(), doc.get());
  EXPECT_EQ(member->GetHost(), doc.get());
  // Only a root answers for a host: a compound that left its world keeps no way back to it.
  std::unique_ptr<CQWObject> taken = world->TakeChild(inner);
  inner->SetParent(nullptr);
  EXPECT_EQ(member->GetHost(), nullptr);
}

TEST_F(CompoundTest, PairPassVisitsEveryPairOnceLaterMemberReceivingEarlier) {
  Log log;
  CQWCompoundObject c;
  for (const char* n : {"c1", "c2", "c3"}) c.Add(std::make_unique<CProbe>(n, log));
  c.AddBond(std::make_unique<CProbeBond>("b1", log));
  c.AddBond(std::make_unique<CProbeBond>("b2", log));
  c.Interact(nullptr);
  EXPECT_EQ(log, (Log{"c1(NULL)", "c2(c1)", "c3(c1)", "c2(NULL)", "c3(c2)", "c3(NULL)", "b1", "b2"}));
}

TEST_F(CompoundTest, OutsidePartnersAreCulledByBoundingBoxes) {
  Log log;
  CQWCompoundObject group;
  group.name = "group";
  group.Add(std::make_unique<CProbe>("p", log, Box3::FromCorners({0, 0, 0}, {10, 10, 10}, true)));
  group.Add(std::make_unique<CProbe>("q", log, Box3::FromCorners({20, 0, 0}, {30, 10, 10}, true)));
  // An improper member box does not widen the compound's box.
  group.Add(std::make_unique<CProbe>("flat", log, Box3::FromCorners({-500, 0, 0}, {-400, 0, 0}, true)));

  struct Case {
    const char* what;
    Vec3 at;
    float radius;
    bool everywhere;
    bool reached;
  };
  const Case cases[] = {
      {"inside the gap between the members' boxes", {15, 5, 5}, 1, false, true},
      {"beyond the box", {45, 5, 5}, 1, false, false},
      {"touching the box face only", {32, 5, 5}, 2, false, false},
      {"near the improper member", {-450, 0, 0}, 5, false, false},
      {"far away but acting everywhere", {1000, 1000, 1000}, 1, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    CTestBody partner;
    partner.name = "x";
    partner.position() = c.at;
    partner.radius() = c.radius;
    partner.SetActsEverywhere(c.everywhere ? 1 : 0);
    group.Interact(&partner);
    EXPECT_EQ(log, c.reached ? (Log{"p(x)", "q(x)", "flat(x)"}) : Log{});
  }

  // A compound without any proper member box overlaps nothing.
  CQWCompoundObject empty;
  empty.Add(std::make_unique<CProbe>("none", log, Box3{}));
  log.clear();
  CTestBody partner;
  empty.Interact(&partner);
  EXPECT_TRUE(log.empty());
}

TEST_F(CompoundTest, OldFilesStepBondsOnceMoreForEveryOutsidePartner) {
  Log log;
  auto* inner = CompoundIn(world);
  inner->name = "inner";
  BodyIn(inner, {0, 0, 0}, 1, "m1");
  BodyIn(inner, {30, 0, 0}, 1, "m2");
  inner->AddBond(std::make_unique<CProbeBond>("bond", log));
  BodyIn(world, {10, 5, 0}, 1, "partner1");
  BodyIn(world, {20, -5, 0}, 1, "partner2");

  for (auto [version, steps] : {std::pair{38, 3u}, std::pair{39, 1u}, std::pair{42, 1u}}) {
    SCOPED_TRACE(version);
    doc->fileVersion = std::uint16_t(version);
    log.clear();
    world->Interact(nullptr);
    EXPECT_EQ(log.size(), steps);
  }
}

TEST_F(CompoundTest, OnlyAFreeCompoundMovesItsMembers) {
  auto* inner = CompoundIn(world);
  CTestBody* a = BodyIn(inner, {0, 0, 0});
  a->velocity() = {100, 0, 0};
  CTestBody* outer = BodyIn(world, {500, 0, 0});

  struct Case {
    const char* what;
    int free;
    CQWObject* held;
    bool linked;
    bool moves;
  };
  std::vector<std::string> log;
  test::CProbeBond link("link", log);
  const Case cases[] = {
      {"free", 1, nullptr, false, true},
      {"fixed", 0, nullptr, false, false},
      {"held", 1, inner, false, false},
      {"held but pulled by a mouse link", 1, inner, true, true},
      {"another object held", 1, outer, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    inner->SetFree(c.free);
    doc->heldObject = c.held;
    doc->mouseLink = c.linked ? &link : nullptr;
    a->position() = {};
    a->velocity() = {100, 0, 0};
    world->Step(0.01f);
    EXPECT_EQ(a->position().x, c.moves ? 1.0f : 0.0f);
  }
  doc->heldObject = nullptr;
  doc->mouseLink = nullptr;
}

TEST_F(CompoundTest, BoundingBoxIsCachedForOneStep) {
  auto* inner = CompoundIn(world);
  CTestBody* a = BodyIn(inner, {0, 0, 0});
  a->radius() = 1;
  CTestBody* b = BodyIn(inner, {10, 0, 0});
  b->radius() = 2;
  Box3 box;
  inner->GetBoundingBox(&box, false);
  EXPECT_EQ(box, Box3::FromCorners({-1, -2, -2}, {12, 2, 2}, true));

  b->position() = {20, 0, 0};
  inner->GetBoundingBox(&box, false);
  EXPECT_EQ(box.max.x, 12.0f);  // still the cached box
  inner->GetBoundingBox(&box, true);
  EXPECT_EQ(box.max.x, 22.0f);
  b->position() = {30, 0, 0};
  world->Step(0.0f);  // a step drops the cache
  inner->GetBoundingBox(&box, false);
  EXPECT_EQ(box.max.x, 32.0f);

  // Without members the box is the all-zero improper box.
  auto* empty = CompoundIn(world);
  empty->GetBoundingBox(&box, false);
  EXPECT_EQ(box, Box3{});
}

TEST_F(CompoundTest, CentreOfMass) {
  auto* c = CompoundIn(world);
  CTestBody* a = BodyIn(c, {0, 0, 0}, 1);
  CTestBody* b = BodyIn(c, {10, 0, 0}, 3);
  CTestBody* fixed = BodyIn(c, {0, 40, 0}, 4);
  fixed->SetFree(0);
  CompoundIn(c);  // a member compound weighs nothing
  a->velocity() = {4, 0, 0};

  Vec3 p;
  EXPECT_EQ(*c->GetCentreOfMass(&p, true), (Vec3{7.5f, 0, 0}));
  EXPECT_EQ(*c->GetCentreOfMass(&p, false), (Vec3{3.75f, 20, 0}));
  EXPECT_EQ(c->Position(), (Vec3{7.5f, 0, 0}));
  Vec3 v;
  EXPECT_EQ(*c->GetCentreOfMassVelocity(&v), (Vec3{0.5f, 0, 0}));

  // All members fixed: the centre of all of them.
  a->SetFree(0);
  b->SetFree(0);
  EXPECT_EQ(*c->GetCentreOfMass(&p, true), (Vec3{3.75f, 20, 0}));
  // No mass at all: the origin, never a division by zero.
  a->mass() = b->mass() = fixed->mass() = 0;
  EXPECT_EQ(*c->GetCentreOfMass(&p, true), Vec3{});
  EXPECT_EQ(*c->GetCentreOfMassVelocity(&v), Vec3{});
}

TEST_F(CompoundTest, CentreMarkerFollowsTheCompound) {
  auto* c = CompoundIn(world);
  CTestBody* a = BodyIn(c, {0, 0, 0}, 1);
  a->radius() = 1;
  CTestBody* b = BodyIn(c, {6, 0, 0}, 1);
  b->radius() = 1;
  CQWCentreMarker* marker = c->centreMarker.get();
  EXPECT_EQ(marker->parent, c);
  EXPECT_EQ(marker->Position(), (Vec3{3, 0, 0}));
  EXPECT_FLOAT_EQ(marker->GetRadius(), Vec3({8, 2, 2}).Length());
  EXPECT_EQ(marker->GetRuntimeClass(), CQWSimpleObject::StaticClass());

  // The cross shows only when the compound and the document both show centres.
  RecordingDrawContext dc;
  const Xform2 mapping{};
  for (auto [own, docWide, shown] : {std::tuple{1, 1, true}, std::tuple{1, 0, false}, std::tuple{0, 1, false}}) {
    dc.Clear();
    c->showCentreOfMass = own;
    doc->showCentresOfMass = docWide;
    marker->DrawPlaneView(&dc, PlaneCall{mapping}, 0);
    EXPECT_EQ(dc.Figures().empty(), !shown);
  }
  // GetShowCentreOfMass(0) asks whether the centre is hidden.
  c->showCentreOfMass = 0;
  EXPECT_TRUE(c->GetShowCentreOfMass(false));
  EXPECT_FALSE(c->GetShowCentreOfMass(true));
  c->showCentreOfMass = 1;
  EXPECT_FALSE(c->GetShowCentreOfMass(false));
}

// While the selection is dragged the painter draws it apart: a call that says so leaves the
// selected members of a compound out, and only that call.
TEST_F(CompoundTest, ACallThatSkipsTheSelectionLeavesSelectedMembersOut) {
  auto* group = CompoundIn(world);
  for (float x : {0.0f, 50.0f}) BodyIn(group, {x, 0, 0})->velocity() = {10, 0, 0};
  group->children.front()->SetSelected(true);
  RecordingDrawContext dc;
  for (bool skips : {false, true}) {
    SCOPED_TRACE(skips);
    dc.Clear();
    group->DrawVectorInPlane(&dc, PlaneCall{.skipsSelected = skips}, kVelocityVector, 1.0f, false, false);
    const std::size_t shown = dc.FiguresOf(FigureKind::Polyline).size();
    dc.Clear();
    group->children.front()->SetSelected(false);
    group->DrawVectorInPlane(&dc, PlaneCall{.skipsSelected = skips}, kVelocityVector, 1.0f, false, false);
    group->children.front()->SetSelected(true);
    EXPECT_EQ(shown * (skips ? 2 : 1), dc.FiguresOf(FigureKind::Polyline).size());
  }
}

TEST_F(CompoundTest, RemoteTorqueAndForwarding) {
  auto* c = CompoundIn(world);
  c->remoteEnabled = 1;
  c->remoteId = 5;
  c->torque = {0, 0, 2};
  CTestBody* member = BodyIn(c, {0, 0, 0}, 2);
  member->remoteEnabled = 1;
  member->remoteId = 6;

  float out = 0;
  EXPECT_TRUE(world->HandleRemote(MakeRemoteCode(1, 5), 0.5f, nullptr, false, 0));
  EXPECT_EQ(c->torque, (Vec3{0, 0, 1}));
  EXPECT_TRUE(world->HandleRemote(MakeRemoteCode(1, 5), 3.0f, nullptr, false, 0));
  EXPECT_EQ(c->torque, (Vec3{0, 0, 6}));  // scales the first value, not the last
  EXPECT_TRUE(world->HandleRemote(MakeRemoteCode(1, 5), 0, &out, false, 0));
  EXPECT_EQ(out, 3.0f);
  EXPECT_TRUE(world->HandleRemote(MakeRemoteCode(1, 5), 0, &out, false, 10));
  EXPECT_EQ(out, 60.0f);

  // Codes for members pass through; the mass kind reaches the body.
  EXPECT_TRUE(world->HandleRemote(MakeRemoteCode(1, 6), 2.0f, nullptr, false, 0));
  EXPECT_EQ(member->mass(), 4.0f);
  EXPECT_FALSE(world->HandleRemote(MakeRemoteCode(1, 7), 2.0f, nullptr, false, 0));

  // Deletion queues the compound and goes on to its members.
  member->remoteId = 5;
  EXPECT_FALSE(world->HandleRemote(MakeRemoteCode(kRemoteDelete, 5), 0, nullptr, false, 0));
  EXPECT_EQ(doc->removalRequests.Pending(), (std::vector<CQWObject*>{c, member}));
  doc->removalRequests.clear();
}

TEST_F(CompoundTest, ForwardedQueriesAndCommands) {
  auto* c = CompoundIn(world);
  c->name = "c";
  CTestBody* a = BodyIn(c, {0, 0, 0}, 2, "a");
  CTestBody* b = BodyIn(c, {10, 0, 0}, 1, "b");
  CQWBond* bond = BondIn(c, a, b);
  bond->name = "bond";
  BodyIn(CompoundIn(c), {50, 0, 0}, 1, "deep");
  a->velocity() = {3, 0, 0};
  b->velocity() = {0, 4, 0};

  EXPECT_EQ(world->CountObjects(), 3);
  EXPECT_EQ(CompoundIn(world)->CountObjects(), 0);
  EXPECT_EQ(world->FindByName("c"), c);
  EXPECT_EQ(world->FindByName("deep")->name, "deep");
  EXPECT_EQ(world->FindByName("bond"), bond);
  EXPECT_EQ(world->FindByName("Bond"), nullptr);
  // The kinetic energies at the new speeds, summed.
  EXPECT_FLOAT_EQ(world->ScaleSpeed(2.0f), 0.5f * 2 * 36 + 0.5f * 1 * 64);
  EXPECT_EQ(a->velocity(), (Vec3{6, 0, 0}));

  // Commands reach selected members at any depth; a plain compound has no selection of its own.
  b->SetSelected(true);
  world->SetFixedIfSelected(true);
  EXPECT_EQ(b->free(), 0);
  EXPECT_EQ(b->velocity(), Vec3{});
  EXPECT_EQ(a->free(), 1);
  world->SetColourIfSelected(0x0000FF);
  EXPECT_EQ(b->colour, 0x0000FFu);
  EXPECT_EQ(a->colour, 0xFFFFFFu);
  c->SetSelected(true);
  EXPECT_EQ(c->selected, 0);
  EXPECT_TRUE(a->IsSelected());
}

// Keeps a reference to another object, as a label or a line does.
class CWatcher : public test::CTestObject {
 public:
  void OnObjectDeleted(CQWObject* obj) override {
    heard.push_back(obj);
    if (watched == obj) watched = nullptr;
  }
  CQWObject* watched = nullptr;
  std::vector<CQWObject*> heard;
};

TEST_F(CompoundTest, WorldDecorationsHearOfEveryDeath) {
  auto* inner = CompoundIn(world);
  CTestBody* a = BodyIn(inner, {0, 0, 0});
  auto* watcher = static_cast<CWatcher*>(world->AddDecoration(std::make_unique<CWatcher>()));
  watcher->watched = a;
  auto* innerWatcher = static_cast<CWatcher*>(inner->AddDecoration(std::make_unique<CWatcher>()));

  inner->RemoveChild(a);
  EXPECT_EQ(watcher->watched, nullptr);
  EXPECT_EQ(watcher->heard, (std::vector<CQWObject*>{a}));
  // Decorations below the root hold plain references too (a line read from a file into a
  // sub-compound); they are told as well.
  EXPECT_EQ(innerWatcher->heard, (std::vector<CQWObject*>{a}));
}

TEST_F(CompoundTest, KineticPressureOverTheContainerVolume) {
  auto* gas = CompoundIn(world);
  EXPECT_EQ(gas->GetKineticPressure(), 0.0f);
  CTestBody* a = BodyIn(gas, {1, 1, 1}, 2);
  CTestBody* b = BodyIn(gas, {1, 1, 1}, 1);
  a->velocity() = {3, 0, 0};
  b->velocity() = {0, 0, 2};
  // All molecules in one point: no pressure.
  EXPECT_EQ(gas->GetKineticPressure(), 0.0f);

  b->position() = {2, 3, 1};  // spread along x and y
  EXPECT_FLOAT_EQ(gas->GetKineticPressure(), (2 * 9 + 1 * 4) / 2.0f);

  // Walls on x and y: the volume is the product of those two gaps.
  CTestBody* walls[4];
  for (int i = 0; i < 4; ++i) {
    walls[i] = BodyIn(world, {0, 0, 0});
    doc->gasWalls[std::size_t(i)] = walls[i];
  }
  walls[1]->position().x = 2;
  walls[2]->position().y = -1;
  walls[3]->position().y = 1.5f;
  EXPECT_FLOAT_EQ(doc->ContainerVolume(), 5.0f);
  EXPECT_FLOAT_EQ(gas->GetKineticPressure(), 22.0f / (5.0f * 2));
  // A dying wall leaves the document; its axis no longer counts.
  world->RemoveChild(walls[3]);
  EXPECT_EQ(doc->gasWalls[3], nullptr);
  EXPECT_FLOAT_EQ(doc->ContainerVolume(), 2.0f);
  walls[1]->position().x = 0;
  EXPECT_EQ(doc->ContainerVolume(), 1e-9f);
}

TEST_F(CompoundTest, PopulationGrowsByCopiesAndShrinksByRemovals) {
  // A world whose molecules are test bodies.
  world = new TestWorld(doc.get(), [] { return std::unique_ptr<CQWSimpleObject>(new CTestBody); });
  doc->world.reset(world);
  auto* gas = CompoundIn(world);
  for (int i = 0; i < 3; ++i) {
    CTestBody* m = BodyIn(gas, {float(i), 0, 0}, float(i + 1));
    m->velocity() = {1, 2, 3};
    m->radius() = float(10 + i);
    m->displaySizeMode = i;
  }

  gas->SetPopulation(2);
  EXPECT_EQ(doc->removalRequests.Pending(), (std::vector<CQWObject*>{gas->children[2].get()}));
  EXPECT_EQ(gas->children.size(), 3u);
  doc->removalRequests.clear();

  // Seven more than three: the walk goes on into the copies it made.
  gas->SetPopulation(10);
  ASSERT_EQ(gas->children.size(), 10u);
  EXPECT_TRUE(doc->removalRequests.empty());
  const int copied[7] = {0, 1, 2, 3, 4, 5, 6};
  for (int k = 0; k < 7; ++k) {
    SCOPED_TRACE(k);
    const auto& copy = static_cast<const CTestBody&>(*gas->children[std::size_t(3 + k)]);
    const auto& from = static_cast<const CTestBody&>(*gas->children[std::size_t(copied[k])]);
    EXPECT_EQ(copy.position(), from.position());
    EXPECT_EQ(copy.mass(), from.mass());
    EXPECT_EQ(copy.radius(), from.radius());
    EXPECT_EQ(copy.displaySizeMode, from.displaySizeMode);
    // The count still missing after this copy decides which component turns round.
    const bool odd = (6 - k) % 2 != 0;
    EXPECT_EQ(copy.velocity().x, odd ? -from.velocity().x : from.velocity().x);
    EXPECT_EQ(copy.velocity().y, odd ? from.velocity().y : -from.velocity().y);
    EXPECT_EQ(copy.parent, gas);
  }

  // A world that makes no molecules adds none.
  auto barren = std::make_unique<TestWorld>(nullptr, [] { return std::unique_ptr<CQWSimpleObject>(); });
  auto* empty = CompoundIn(barren.get());
  BodyIn(empty, {0, 0, 0});
  empty->SetPopulation(3);
  EXPECT_EQ(empty->children.size(), 1u);
}

TEST_F(CompoundTest, PotentialEnergyCountsBondsOnlyAsSpringEnergy) {
  CTestBody* a = BodyIn(world, {0, 0, 0});
  CTestBody* b = BodyIn(world, {10, 0, 0});
  CQWBond* bond = BondIn(world, a, b, 4.0f);
  b->position().x = 13;  // stretched by 3: ½·4·9
  EXPECT_FLOAT_EQ(world->PotentialEnergy(3, nullptr, 0), 18.0f);
  EXPECT_EQ(world->PotentialEnergy(1, nullptr, 0), 0.0f);
  EXPECT_FLOAT_EQ(bond->PotentialEnergy(1, nullptr, 0), 18.0f);
}

}  // namespace
}  // namespace qw
