// The bond's force law, yielding, breaking, colours, energy and painting.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "compound/rigid_group.h"
#include "compound_fixture.h"
#include "core/camera_call.h"
#include "core/constant_accn.h"
#include "platform/recording_draw_context.h"
#include "platform/sound_sink.h"

namespace qw {
namespace {

using test::CompoundTest;
using test::CTestBody;

class BondTest : public CompoundTest {
 protected:
  BondTest() {
    a = BodyIn(world, {0, 0, 0}, 1, "a");
    b = BodyIn(world, {60, 0, 0}, 1, "b");
    bond = world->AddBond(std::make_unique<CQWBond>(a, b, true));
  }
  // One pass of the bond alone; the ends' accumulators start empty.
  void StepBond() {
    a->force().Clear();
    b->force().Clear();
    bond->Interact(nullptr);
  }

  CTestBody* a;
  CTestBody* b;
  CQWBond* bond;
};

TEST_F(BondTest, NewBondDefaults) {
  EXPECT_EQ(bond->restLength, 60.0f);
  EXPECT_EQ(bond->oldLength, 60.0f);
  EXPECT_EQ(bond->springConstant, 10.0f);
  EXPECT_EQ(bond->damping, 0.3f);
  EXPECT_EQ(bond->hasSecondEnd, 1);
  EXPECT_TRUE(bond->GetPushes());
  EXPECT_FALSE(bond->GetImpulseDamped());
  EXPECT_EQ(bond->parent, world);
}

TEST_F(BondTest, HysteresisMakesTheSpringStrongerWhileDeforming) {
  b->position().x = 66;
  StepBond();                            // the deformation grows from 0 to 6
  EXPECT_FLOAT_EQ(a->force().x, 78.0f);  // towards the second end
  EXPECT_EQ(b->force(), -a->force());
  EXPECT_FLOAT_EQ(bond->GetTension(), 78.0f);
  EXPECT_EQ(bond->lastDeformation, 6.0f);

  bond->lastDeformation = 7;  // relaxing towards 6
  StepBond();
  EXPECT_FLOAT_EQ(a->force().x, 42.0f);

  // Compressed, a pushing bond pushes the ends apart.
  b->position().x = 50;
  bond->lastDeformation = 0;
  StepBond();
  EXPECT_FLOAT_EQ(a->force().x, -13.0f * 10 / 50 * 50);
}

TEST_F(BondTest, ARopeShorterThanItsRestLengthIsSlack) {
  bond->pushes = 0;
  b->position().x = 59.5f;
  StepBond();
  EXPECT_EQ(a->force(), Vec3{});
  EXPECT_EQ(bond->GetTension(), 0.0f);
  EXPECT_FALSE(bond->IsSlack(0, false));  // only beyond rest / 1.01
  b->position().x = 50;
  EXPECT_TRUE(bond->IsSlack(0, false));
  // A pushing bond reports a negative tension when squeezed.
  bond->pushes = 1;
  EXPECT_FLOAT_EQ(bond->GetTension(), -100.0f);
}

TEST_F(BondTest, YieldingFollowsTheDeformationAndHardens) {
  bond->yieldsInTension = 1;
  b->position().x = 90;  // ratio 1.5
  StepBond();
  EXPECT_FLOAT_EQ(bond->restLength, 75.0f);  // puts the bond at the yield ratio 1.2
  EXPECT_FLOAT_EQ(bond->hardening, 1.25f);
  EXPECT_EQ(bond->oldLength, 60.0f);  // the document remembers lengths
  EXPECT_FLOAT_EQ(bond->GetStiffness(), 12.5f);

  // Hardening stops at 6.
  for (int i = 0; i < 40; ++i) {
    b->position().x *= 1.4f;
    StepBond();
    ASSERT_LE(bond->hardening, 6.0f);
  }
  EXPECT_EQ(bond->hardening, 6.0f);

  // In compression, and with lengths not remembered.
  doc->bondsRememberLength = 0;
  CQWBond& squeezed = *world->AddBond(std::make_unique<CQWBond>(a, b, true));
  squeezed.yieldsInCompression = 1;
  b->position().x = 30;  // ratio 0.5
  squeezed.Interact(nullptr);
  EXPECT_FLOAT_EQ(squeezed.restLength, 40.0f);
  EXPECT_FLOAT_EQ(squeezed.oldLength, 40.0f);
  EXPECT_FLOAT_EQ(squeezed.hardening, 1.5f);
}

TEST_F(BondTest, BreakingIsJudgedAgainstTheRememberedLength) {
  RecordingSoundSink sound;
  SoundSink* const savedSound = GlobalContext().sound;
  GlobalContext().sound = &sound;
  bond->yieldsInTension = 1;
  bond->breaksInTension = 1;
  b->position().x = 72;  // at the yield ratio, below the break ratio
  StepBond();
  EXPECT_FLOAT_EQ(bond->restLength, 60.0f);
  b->position().x = 90;
  StepBond();  // yields to 75; 90 / 60 = 1.5 breaks
  EXPECT_EQ(doc->removalRequests.Pending(), (std::vector<CQWObject*>{bond}));
  EXPECT_EQ(sound.played, (std::vector<int>{3}));
  EXPECT_EQ(a->force(), Vec3{});  // a breaking bond exerts nothing
  doc->removalRequests.clear();

  // After "Bonds remember length" is switched off, the yielded length counts.
  bond->yieldsInTension = 0;
  doc->bondsRememberLength = 0;
  world->ForgetOldLengths();
  EXPECT_FLOAT_EQ(bond->oldLength, 75.0f);
  b->position().x = 97;
  StepBond();
  EXPECT_TRUE(doc->removalRequests.empty());
  b->position().x = 98;
  StepBond();
  StepBond();  // asked twice, queued once
  EXPECT_EQ(doc->removalRequests.Pending(), (std::vector<CQWObject*>{bond}));
  doc->removalRequests.clear();

  // Breaking when squeezed plays the other sound.
  sound.played.clear();
  bond->breaksInCompression = 1;
  b->position().x = 50;
  StepBond();
  EXPECT_EQ(sound.played, (std::vector<int>{4}));
  doc->removalRequests.clear();
  GlobalContext().sound = savedSound;
}

TEST_F(BondTest, StressColours) {
  doc->bondStressScale = 0.25f;
  bond->restLength = 80;  // the colour is judged against the old length 60 by default
  struct Case {
    float length;
    bool pushes;
    COLORREF colour;
  };
  const Case cases[] = {
      {60, true, Rgb(0, 0, 0)},       {63.75f, true, Rgb(0, 0, 180)},    // s = 0.25
      {75, true, Rgb(0, 255, 255)},   {71.25f, true, Rgb(0, 180, 255)},  // s = 1, 0.75
      {90, true, Rgb(0, 255, 255)},   {48.75f, true, Rgb(255, 180, 0)},  // s = 2, -0.75
      {56.25f, true, Rgb(180, 0, 0)}, {0, true, Rgb(255, 255, 0)},       // s = -0.25, -4
      {56.25f, false, Rgb(0, 0, 0)},                                     // a rope squeezed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    bond->pushes = c.pushes ? 1 : 0;
    EXPECT_EQ(bond->StressColour(c.length, true), c.colour);
  }
  doc->colourBondDeformation = 0;  // now against the rest length 80
  EXPECT_EQ(bond->StressColour(85, true), Rgb(0, 0, 180));
  doc->colourBondStress = 0;
  EXPECT_EQ(bond->StressColour(85, true), Rgb(0, 0, 0));
  doc->colourBondStress = 1;
  const CQWBond outside(a, b, true);  // no world, no document: no colour either
  EXPECT_EQ(outside.StressColour(85, true), Rgb(0, 0, 0));
}

TEST_F(BondTest, ImpulseDampingRemovesTheShareOfRelativeMotion) {
  struct Case {
    float elasticity;
    float after;
  };
  for (const Case& c : {Case{1.0f, -1.0f}, Case{0.0f, 0.0f}, Case{0.25f, -0.5f}}) {
    SCOPED_TRACE(c.elasticity);
    a->position() = {0, 0, 0};
    b->position() = {60, 0, 0};
    a->velocity() = {1, 0, 0};
    b->velocity() = {-1, 0, 0};
    bond->impulseDamped = 1;
    bond->elasticity = c.elasticity;
    bond->lastDeformation = 0;
    RunStep();
    EXPECT_NEAR(a->velocity().x, c.after, 2e-4f);
    EXPECT_NEAR(b->velocity().x, -c.after, 2e-4f);
  }

  // Paused, the impulse of the last running step is shown.
  a->position() = {0, 0, 0};
  b->position() = {60, 0, 0};
  a->velocity() = {3, 0, 0};
  b->velocity() = {-3, 0, 0};
  const Vec3 last = bond->lastImpulse;
  doc->Pause();
  StepBond();
  EXPECT_EQ(bond->lastImpulse, last);
  doc->Play();

  // CImpulseBond always damps.
  CImpulseBond always(a, b, true);
  EXPECT_TRUE(always.GetImpulseDamped());
}

TEST_F(BondTest, AnAnchoredBondPullsOnlyItsBody) {
  CQWBond* anchored = world->MakeAnchorBond(a, {0, -10, 0}, 2.0f, true);
  EXPECT_EQ(anchored->restLength, 10.0f);
  EXPECT_TRUE(anchored->HasEnd(nullptr));
  EXPECT_TRUE(anchored->HasEnd(a));
  EXPECT_FALSE(bond->HasEnd(nullptr));
  a->position() = {0, 5, 0};
  a->force().Clear();
  b->force().Clear();
  anchored->Interact(nullptr);
  EXPECT_FLOAT_EQ(a->force().y, -1.3f * 2 * 5);
  EXPECT_EQ(b->force(), Vec3{});
  EXPECT_FLOAT_EQ(anchored->GetLength(), 15.0f);
}

TEST_F(BondTest, EndsReplacedButNeverJoinedToThemselves) {
  CTestBody* c = BodyIn(world, {1, 1, 1});
  EXPECT_FALSE(bond->ReplaceEnd(a, b));
  EXPECT_FALSE(bond->ReplaceEnd(b, a));
  EXPECT_FALSE(bond->ReplaceEnd(c, a));
  EXPECT_TRUE(bond->ReplaceEnd(b, c));
  EXPECT_EQ(bond->endB, c);
  EXPECT_TRUE(bond->ReplaceEnd(a, b));
  EXPECT_EQ(bond->endA, b);

  CQWBond copy;
  bond->damping = 0.4f;
  bond->yieldsInTension = 1;
  bond->tensionYieldRatio = 1.1f;
  bond->hardening = 3;
  copy.CopyPropertiesFrom(*bond);
  EXPECT_EQ(copy.damping, 0.4f);
  EXPECT_EQ(copy.yieldsInTension, 1);
  EXPECT_EQ(copy.tensionYieldRatio, 1.1f);
  EXPECT_EQ(copy.hardening, 1.0f);
  EXPECT_EQ(copy.endA, nullptr);
}

TEST_F(BondTest, AProxyLendsItsSettingsButNotItsHardening) {
  CQWBond proxyBond;
  proxyBond.springConstant = 50;
  proxyBond.pushes = 0;
  proxyBond.damping = 0.1f;
  bond->SetProxy(&proxyBond);
  bond->hardening = 2;
  EXPECT_EQ(bond->GetStiffness(), 100.0f);
  EXPECT_FALSE(bond->GetPushes());
  EXPECT_EQ(bond->GetDamping(), 0.1f);
  EXPECT_EQ(bond->GetRestLength(), 60.0f);
  // A proxy bond has no ends and never acts.
  proxyBond.Interact(nullptr);
  bond->SetProxy(nullptr);
}

TEST_F(BondTest, MembersOfOneRigidGroupAreNotPulled) {
  auto* group = world->Add(std::make_unique<CBrick2DMonolith>());
  CTestBody* p = BodyIn(group, {0, 0, 0});
  CTestBody* q = BodyIn(group, {10, 0, 0});
  CQWBond* inner = BondIn(group, p, q);
  q->position().x = 20;
  inner->Interact(nullptr);
  EXPECT_EQ(p->force(), Vec3{});

  RecordingDrawContext dc;
  const Xform2 mapping{};
  inner->DrawPlaneView(&dc, PlaneCall{mapping}, 0);
  ASSERT_EQ(dc.Figures().size(), 1u);
  EXPECT_EQ(dc.Figures()[0].pen, (Pen{PenStyle::Solid, 2, 0}));

  // Broken up, the same bond acts again.
  group->SetSelected(true);
  world->GroupSelected(false, 0);
  inner->Interact(nullptr);
  EXPECT_NE(p->force(), Vec3{});
}

TEST_F(BondTest, PaintingInPlaneAndCameraViews) {
  doc->bondStressScale = 0.25f;
  RecordingDrawContext dc;
  const Xform2 mapping{};
  b->position().x = 63.75f;  // s = 0.25
  bond->DrawPlaneView(&dc, PlaneCall{mapping}, 0);
  ASSERT_EQ(dc.Figures().size(), 1u);
  EXPECT_EQ(dc.Figures()[0].points, (std::vector<Point>{{0, 0}, {64, 0}}));
  EXPECT_EQ(dc.Figures()[0].pen, (Pen{PenStyle::Solid, 1, Rgb(0, 0, 180)}));

  // A slack rope: an 11-point zigzag whose amplitude grows as it shortens.
  bond->pushes = 0;
  bond->restLength = 100;
  b->position().x = 50;
  dc.Clear();
  bond->DrawPlaneView(&dc, PlaneCall{mapping}, 0);
  ASSERT_EQ(dc.Figures().size(), 1u);
  const std::vector<Point>& zigzag = dc.Figures()[0].points;
  ASSERT_EQ(zigzag.size(), 11u);
  EXPECT_EQ(zigzag[0], (Point{0, 0}));
  EXPECT_EQ(zigzag[2], (Point{10, 14}));  // amplitude 50·0.75·0.3/0.5 = 22.5, offset 0.6
  EXPECT_EQ(zigzag[5], (Point{25, -14}));
  EXPECT_EQ(zigzag[10], (Point{50, 0}));
  // Of length 0 it is not drawn.
  b->position().x = 0;
  dc.Clear();
  bond->DrawPlaneView(&dc, PlaneCall{mapping}, 0);
  EXPECT_TRUE(dc.Figures().empty());

  // In a camera view the segment runs between the surfaces, dotted while slack.
  a->position() = {0, 0, 100};
  b->position() = {50, 0, 100};
  a->radius() = b->radius() = 5;
  CameraCall call;
  dc.Clear();
  bond->Draw3D(&dc, call);
  ASSERT_EQ(dc.Figures().size(), 1u);
  EXPECT_EQ(dc.Figures()[0].pen.style, PenStyle::Dot);
  EXPECT_EQ(dc.Figures()[0].points, (std::vector<Point>{{0, 0}, {0, 0}}));  // f = 1: 5/100 and 45/100 round to 0
  call.focal = 1000;
  dc.Clear();
  bond->Draw3D(&dc, call);
  EXPECT_EQ(dc.Figures()[0].points, (std::vector<Point>{{50, 0}, {450, 0}}));
  // Behind the camera: nothing.
  a->position().z = b->position().z = -1;
  dc.Clear();
  bond->Draw3D(&dc, call);
  EXPECT_TRUE(dc.Figures().empty());
}

// A body whose potential in a field is m·g·(height above the field's position).
class CHangingBody : public CTestBody {
 public:
  float PotentialEnergy(int kind, CQWObject* other, float) override {
    auto* field = dynamic_cast<CConstantAccn*>(other);
    if (kind != 2 || !field) return 0.0f;
    return GetMass() * Dot(field->acceleration, field->position() - position());
  }
};

TEST_F(BondTest, HangingEnergyInAConstantField) {
  CConstantAccn field(0, -10, 0);
  field.position() = {7, 7, 7};
  auto* hanging = world->Add(std::make_unique<CHangingBody>());
  hanging->mass() = 2;
  hanging->position() = {0, -25, 0};
  a->SetFree(0);
  CQWBond* spring = world->AddBond(std::make_unique<CQWBond>(a, hanging, true));
  spring->restLength = 20;
  spring->springConstant = 4;
  // It would hang at rest at 20 + ½·2·10/4 = 22.5 below a; it hangs 2.5 lower.
  EXPECT_FLOAT_EQ(spring->PotentialEnergy(2, &field, 0), -50.0f);
  EXPECT_FLOAT_EQ(spring->PotentialEnergy(3, &field, 0), 50.0f);
  EXPECT_FLOAT_EQ(spring->PotentialEnergy(1, &field, 0), 0.0f);
  EXPECT_EQ(field.position(), (Vec3{7, 7, 7}));       // put back
  EXPECT_EQ(spring->PotentialEnergy(2, b, 0), 0.0f);  // not a field
}

}  // namespace
}  // namespace qw
