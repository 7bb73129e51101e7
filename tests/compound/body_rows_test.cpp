// A body's step state lives in the rows of the compound that holds it, in the order of its
// children, and goes with the body wherever it moves: out of a compound, into another, with a
// group that dissolves or forms, through a merge. What the pass keeps about the members is
// asked again whenever something it depends on changes, and a change that nobody reported
// shows when every use asks afresh.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "compound/member_kinds.h"
#include "compound/rigid_group.h"
#include "compound_fixture.h"
#include "core/impulse_sphere.h"
#include "core/simple_sphere.h"

namespace qw::test {
namespace {

// Every body of c reaches row i as child i, and each row holds what the body says.
void ExpectRowsInLine(const CQWCompoundObject& c) {
  const BodyPool& pool = c.children.Pool();
  ASSERT_EQ(pool.Size(), c.children.size());
  for (std::size_t i = 0; i < c.children.size(); ++i) {
    const CQWSimpleObject* body = c.children[i]->AsBody();
    if (!body) {
      EXPECT_EQ(pool.SlotOf(i), nullptr) << i;
      continue;
    }
    EXPECT_EQ(&body->position(), &pool.State(i).position) << i;
    if (const AveragerRef::Head* row = pool.AveragerHead(i)) {
      EXPECT_EQ(&body->DisplayedAverage(), &row->average) << i;
    }
  }
}

// A body with a state of its own in every field a row holds, and a displayed force.
CQWSimpleSphere* Marked(CQWCompoundObject& into, float seed) {
  auto body = std::make_unique<CQWSimpleSphere>();
  body->position() = {seed, seed + 1, seed + 2};
  body->velocity() = {-seed, 2, 3};
  body->force() = {seed * 10, 0, 0};
  body->impulse() = {0, seed, 0};
  body->recordedImpulse() = {0, 0, seed};
  body->mass() = seed + 0.5f;
  body->radius() = seed + 0.25f;
  body->angularVelocity() = seed / 10;
  body->displayAverager().Add({seed, 0, 0}, false);
  body->AppendArrow({seed, seed, seed}, {});
  body->name = std::to_string(int(seed));
  return into.Add(std::move(body));
}

void ExpectMarked(const CQWSimpleObject& body, float seed) {
  EXPECT_EQ(body.position(), (Vec3{seed, seed + 1, seed + 2}));
  EXPECT_EQ(body.velocity(), (Vec3{-seed, 2, 3}));
  EXPECT_EQ(body.force(), (Vec3{seed * 10, 0, 0}));
  EXPECT_EQ(body.impulse(), (Vec3{0, seed, 0}));
  EXPECT_EQ(body.recordedImpulse(), (Vec3{0, 0, seed}));
  EXPECT_EQ(body.mass(), seed + 0.5f);
  EXPECT_EQ(body.radius(), seed + 0.25f);
  EXPECT_EQ(body.angularVelocity(), seed / 10);
  EXPECT_EQ(body.DisplayedAverage(), (Vec3{seed, 0, 0}));
  EXPECT_EQ(body.forceArrows().Count(), 1);
}

class BodyRows : public CompoundTest {};

TEST_F(BodyRows, ABodyKeepsItsStateWhereverItMoves) {
  CQWCompoundObject* inner = CompoundIn(world);
  std::vector<CQWSimpleSphere*> bodies;
  for (int i = 0; i < 6; ++i) bodies.push_back(Marked(i % 2 ? *inner : *world, float(i + 1)));
  ExpectRowsInLine(*world);
  ExpectRowsInLine(*inner);

  // Out of its compound: the body holds its own state, and the rows after it close up.
  std::unique_ptr<CQWObject> taken = inner->TakeChild(bodies[1]);
  ExpectMarked(*bodies[1], 2);
  ExpectRowsInLine(*inner);
  ExpectMarked(*bodies[3], 4);
  bodies[1]->position().x = 100;  // its own storage takes writes
  EXPECT_EQ(bodies[1]->position().x, 100);
  bodies[1]->position().x = 2;
  // Into another, after its rows grew since (their places move when the rows do).
  for (int i = 0; i < 100; ++i) BodyIn(world, {1000.0f + float(i), 0, 0});
  world->AddChild(std::move(taken));
  ExpectRowsInLine(*world);
  ExpectMarked(*bodies[1], 2);

  // A group formed of the selection, and dissolved again.
  bodies[0]->SetSelected(true);
  bodies[2]->SetSelected(true);
  world->GroupSelected(true, 0);
  CQWCompoundObject* group = CQWCompoundObject::FromObject(world->children.back().get());
  ASSERT_TRUE(group && group->IsRigid());
  ASSERT_EQ(group->children.size(), 2u);
  ExpectRowsInLine(*group);
  ExpectRowsInLine(*world);
  for (int i : {0, 2}) ExpectMarked(*bodies[std::size_t(i)], float(i + 1));
  group->SetSelected(true);
  world->GroupSelected(false, 0);
  EXPECT_EQ(world->children.size(), 105u);  // the group's two members back in the world
  ExpectRowsInLine(*world);
  for (int i = 0; i < 6; ++i) ExpectMarked(*bodies[std::size_t(i)], float(i + 1));

  // The inner compound dissolves into the world.
  inner->Dissolve();
  ExpectRowsInLine(*world);
  for (int i = 0; i < 6; ++i) ExpectMarked(*bodies[std::size_t(i)], float(i + 1));
}

// A compound makes averagers for its members only when one of them first averages: most
// worlds never show a force, and a gas may hold a hundred thousand bodies.
TEST_F(BodyRows, AveragersAreMadeWithTheFirstMemberThatAverages) {
  CQWSimpleObject* quiet = BodyIn(world, {0, 0, 0});
  BodyIn(world, {10, 0, 0});
  quiet->ResetMotion();
  EXPECT_FALSE(world->children.Pool().AveragersMade());
  // A body that averaged joins: every member gets a row, the others' averages still zero.
  CQWSimpleSphere* loud = Marked(*world, 3);
  EXPECT_TRUE(world->children.Pool().AveragersMade());
  ExpectRowsInLine(*world);
  ExpectMarked(*loud, 3);
  EXPECT_EQ(quiet->DisplayedAverage(), Vec3{});

  // Into a compound without averagers: a body that never averaged brings none, one that did
  // brings its own.
  CQWCompoundObject* inner = CompoundIn(world);
  inner->AddChild(world->TakeChild(quiet));
  EXPECT_FALSE(inner->children.Pool().AveragersMade());
  inner->AddChild(world->TakeChild(loud));
  EXPECT_TRUE(inner->children.Pool().AveragersMade());
  ExpectRowsInLine(*inner);
  ExpectMarked(*loud, 3);
}

// A merge: the survivor takes in the momentum and the mass in its row, and the absorbed body
// leaves the rows when the document removes it after the pass.
TEST_F(BodyRows, AMergeLeavesTheSurvivorsRowInLine) {
  auto* a = BodyIn(world, {0, 0, 0}, 1.0f, "a");
  auto* b = BodyIn(world, {0.5f, 0, 0}, 3.0f, "b");
  BodyIn(world, {50, 0, 0}, 1.0f, "c");
  a->velocity() = {2, 0, 0};
  a->radius() = b->radius() = 1.0f;
  a->SetMergeable(1);
  b->SetMergeable(1);
  doc->MainStep();
  ASSERT_EQ(world->children.size(), 2u);
  ExpectRowsInLine(*world);
  const CQWSimpleObject* survivor = world->children[0]->AsBody();
  EXPECT_EQ(survivor->mass(), 4.0f);
  // The momentum of both, 2, over the mass of both.
  EXPECT_FLOAT_EQ(survivor->velocity().x, 0.5f);
}

// The members die in their rows with the compound, after the list has let them go.
TEST_F(BodyRows, ACompoundDiesWithItsBodiesInTheirRows) {
  CQWCompoundObject* inner = CompoundIn(world);
  for (int i = 0; i < 40; ++i) Marked(*inner, float(i));
  world->DeleteAllChildren();
  EXPECT_TRUE(world->children.empty());
  EXPECT_EQ(world->children.Pool().Size(), 0u);
}

// A sphere that meets others only on contact, by a switch it does not report.
class CQuietSphere : public CQWImpulseSphere {
 public:
  bool InteractsOnlyOnContact() const override { return contactOnly && CQWImpulseSphere::InteractsOnlyOnContact(); }
  bool contactOnly = true;
};

TEST_F(BodyRows, KeptKindsAreAskedAgainAfterReportedChangesAndCaughtOtherwise) {
  std::vector<CQWSimpleObject*> spheres;
  for (int i = 0; i < 4; ++i) {
    auto s = std::make_unique<CQuietSphere>();
    s->position() = {float(10 * i), 0, 0};
    spheres.push_back(world->Add(std::move(s)));
  }
  MemberKinds kinds;
  kinds.Refresh(world->children, doc.get());
  EXPECT_TRUE(kinds.Has(0, MemberKinds::kFreeNow));
  // Reported: the free flag, the object the mouse holds still.
  spheres[0]->SetFree(0);
  kinds.Refresh(world->children, doc.get());
  EXPECT_FALSE(kinds.Has(0, MemberKinds::kFreeNow));
  doc->heldObject = spheres[1];
  kinds.Refresh(world->children, doc.get());
  EXPECT_FALSE(kinds.Has(1, MemberKinds::kFreeNow));
  doc->heldObject = nullptr;

  // Not reported: what was kept still stands, and asking afresh shows the difference.
  static std::string reported;
  const auto saved = MemberKinds::onDisagreement;
  const bool verifying = MemberKinds::verify;
  MemberKinds::onDisagreement = [](const std::string& what) { reported = what; };
  MemberKinds::verify = false;
  kinds.Refresh(world->children, doc.get());
  static_cast<CQuietSphere*>(spheres[2])->contactOnly = false;
  kinds.Refresh(world->children, doc.get());
  EXPECT_TRUE(kinds.Has(2, MemberKinds::kContactOnly));
  EXPECT_TRUE(reported.empty());
  MemberKinds::verify = true;
  kinds.Refresh(world->children, doc.get());
  MemberKinds::onDisagreement = saved;
  MemberKinds::verify = verifying;
  EXPECT_NE(reported.find("member 2"), std::string::npos) << reported;
}

}  // namespace
}  // namespace qw::test
