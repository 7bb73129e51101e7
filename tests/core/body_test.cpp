#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/view_parameters.h"
#include "support/core_world.h"

namespace qw {
namespace {

using test::CTestBody;
using test::CTestObject;

constexpr float kG = CQWSimpleObject::kGravitationalConstant;

class BodyTest : public test::CoreWorldTest {};

TEST_F(BodyTest, SemiImplicitEulerMovesWithTheNewVelocity) {
  CTestBody* b = world->AddBody({0, 0, 0}, 2);
  b->angularVelocity() = 4;
  b->AddForce({2, 0, 0}, nullptr);
  b->Step(0.5f);
  EXPECT_EQ(b->velocity(), (Vec3{0.5f, 0, 0}));
  EXPECT_EQ(b->position(), (Vec3{0.25f, 0, 0}));
  EXPECT_EQ(b->lastForce(), (Vec3{2, 0, 0}));
  EXPECT_EQ(b->force(), Vec3{});
  EXPECT_EQ(b->angle(), 2.0f);

  // v += (F·dt + J) / m, with J the merge impulse.
  b->AddForce({2, 0, 0}, nullptr);
  b->AddMergeImpulse({0, 4, 0});
  b->Step(0.5f);
  EXPECT_EQ(b->velocity(), (Vec3{1, 2, 0}));
  EXPECT_EQ(b->position(), (Vec3{0.75f, 1, 0}));
  EXPECT_EQ(b->impulse(), Vec3{});

  // Impulses reported by a pair are only shown; they do not move the body.
  b->AddImpulse({0, 0, 10}, nullptr);
  b->Step(0.5f);
  EXPECT_EQ(b->velocity(), (Vec3{1, 2, 0}));
  EXPECT_EQ(b->position(), (Vec3{1.25f, 2, 0}));
  EXPECT_EQ(b->recordedImpulse(), Vec3{});

  b->Step(0.5f);  // the angle wraps at 2π
  EXPECT_FLOAT_EQ(b->angle(), 8.0f - 2.0f * 3.1415927f);
}

TEST_F(BodyTest, FixedAndHeldBodiesStandStill) {
  struct Case {
    const char* what;
    int free;
    bool heldItself;
    bool parentHeld;
    bool mouseLink;
    bool moves;
  };
  const Case cases[] = {
      {"free", 1, false, false, false, true},
      {"fixed", 0, false, false, false, false},
      {"held by the mouse", 1, true, false, false, false},
      {"member of a held compound", 1, false, true, false, false},
      {"pulled on a mouse link", 1, true, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTestBody* b = world->AddBody({1, 1, 1}, 1);
    b->SetFree(c.free);
    host.held = c.heldItself ? static_cast<CQWObject*>(b) : c.parentHeld ? world : nullptr;
    host.pulledByLink = c.mouseLink;
    b->velocity() = {1, 0, 0};
    b->handledThisStep() = 1;
    b->AddForce({5, 0, 0}, nullptr);
    b->AddMergeImpulse({0, 1, 0});
    b->AddImpulse({0, 0, 1}, nullptr);
    EXPECT_EQ(b->Velocity() == Vec3{}, !c.moves);
    b->Step(0.1f);
    EXPECT_EQ(b->position() != (Vec3{1, 1, 1}), c.moves);
    if (!c.moves) { EXPECT_EQ(b->velocity(), Vec3{}); }
    EXPECT_EQ(b->force(), Vec3{});
    EXPECT_EQ(b->impulse(), Vec3{});
    EXPECT_EQ(b->recordedImpulse(), Vec3{});
    EXPECT_EQ(b->lastForce(), (Vec3{5, 0, 0}));
    EXPECT_EQ(b->handledThisStep(), 0);
    world->RemoveChild(b);
  }
}

TEST_F(BodyTest, ComponentForceArrows) {
  CTestBody* b = world->AddBody({0, 0, 0}, 1);
  b->AddForce({1, 0, 0}, nullptr);
  EXPECT_EQ(b->forceArrows().Count(), 0);  // only while component forces are shown

  host.settings.showComponentForces = 1;
  host.settings.timeStep = 0.5f;
  b->AddForce({0, 0, 0}, nullptr);        // a zero force leaves no arrow
  b->AddForce({1, 0, 0}, nullptr, 2.0f);  // scaled for display only
  b->AddImpulse({0, 1, 0}, nullptr);      // an impulse shows as J / dt
  for (int i = 0; i < 15; ++i) b->AddForce({1, 0, 0}, nullptr);
  EXPECT_EQ(b->forceArrows().Count(), 16);  // the 17th arrow of the step is dropped...
  EXPECT_EQ(b->force(), (Vec3{17, 0, 0}));  // ...but its force counts

  b->forceArrows().RewindRead();
  Vec3 arrow, origin{9, 9, 9};
  ASSERT_TRUE(b->forceArrows().Next(arrow, &origin));
  EXPECT_EQ(arrow, (Vec3{2, 0, 0}));
  EXPECT_EQ(origin, (Vec3{9, 9, 9}));  // drawn from the body's centre
  ASSERT_TRUE(b->forceArrows().Next(arrow, &origin));
  EXPECT_EQ(arrow, (Vec3{0, 2, 0}));
  world->ClearForceArrows();
  EXPECT_EQ(b->forceArrows().Count(), 0);
}

TEST_F(BodyTest, DisplayedVectorFollowsForceOrPositions) {
  host.settings.vectorSmoothing = 1.0f / 16.0f;  // a window of one sample: the average is the sample
  CTestBody* b = world->AddBody({0, 0, 0}, 1);
  b->AddForce({3, 0, 0}, nullptr);
  b->AddImpulse({0, 1, 0}, nullptr);
  b->AddMergeImpulse({0, 0, 2});
  b->UpdateVelocity(0.5f);
  EXPECT_EQ(b->displayAverager().Average(), (Vec3{3, 2, 4}));  // F + (J + recorded J) / dt

  host.settings.showForces = 0;  // neither forces nor accelerations shown: no sample
  b->AddForce({7, 0, 0}, nullptr);
  b->UpdateVelocity(0.5f);
  EXPECT_EQ(b->displayAverager().Average(), (Vec3{3, 2, 4}));

  // Derived from positions: the change of the velocity estimated from the last two positions.
  host.settings.showAcceleration = 1;
  host.settings.deriveAccnFromPosition = 1;
  CTestBody* d = world->AddBody({0, 0, 0}, 1);
  d->velocity() = {2, 0, 0};
  d->Step(0.5f);  // samples before it moves: nothing changed yet
  EXPECT_EQ(d->displayAverager().Average(), Vec3{});
  d->Step(0.5f);
  EXPECT_EQ(d->estimatedVelocity(), (Vec3{2, 0, 0}));
  EXPECT_EQ(d->displayAverager().Average(), (Vec3{2, 0, 0}));
  d->UpdateVelocity(0.0f);  // no step length, no estimate
  EXPECT_EQ(d->displayAverager().Average(), (Vec3{2, 0, 0}));
}

TEST_F(BodyTest, PressureFromTheLongTermForce) {
  host.settings.vectorSmoothing = 1.0f / 16.0f;
  CTestBody* b = world->AddBody({0, 0, 0}, 1);
  for (int i = 0; i < 64; ++i) {
    b->AddForce({0, 100, 0}, nullptr);
    b->UpdateVelocity(0.01f);
  }
  EXPECT_FLOAT_EQ(b->GetPressure(), 100.0f / (4.0f * 3.1415927f * 400.0f));
}

TEST_F(BodyTest, TrackPointsAtIntervalsRelativeToTheReference) {
  CTestBody* earth = world->AddBody({100, 0, 0}, 1);
  CTestBody* b = world->AddBody({0, 0, 0}, 1);
  b->SetTrackOn(1);
  b->trackLength = 8;
  b->trackReference = earth;
  b->velocity() = {1, 0, 0};
  std::vector<int> counts;
  host.settings.simTime = 0.0;
  for (int step = 1; step <= 9; ++step) {
    host.settings.simTime += 0.1;  // a step of 0.1 with a track interval of 0.2: every third step
    b->Step(0.1f);
    ASSERT_TRUE(b->track);
    counts.push_back(b->track->Count());
  }
  EXPECT_EQ(counts, (std::vector<int>{0, 0, 1, 1, 1, 2, 2, 2, 3}));
  EXPECT_EQ(b->track->Capacity(), 8);

  // Points stay with the reference when it moves.
  earth->position() = {200, 0, 0};
  b->track->RewindRead();
  Vec3 stored, shown;
  ASSERT_TRUE(b->track->Next(stored));
  b->track->RewindRead();
  ASSERT_TRUE(b->track->NextPoint(shown, true));
  EXPECT_FLOAT_EQ(stored.x, 0.3f - 100.0f);
  EXPECT_FLOAT_EQ(shown.x, 0.3f + 100.0f);

  // Switching tracks off keeps the ring but stops sampling.
  b->SetTrackOn(0);
  for (int step = 0; step < 5; ++step) {
    host.settings.simTime += 0.1;
    b->Step(0.1f);
  }
  EXPECT_EQ(b->track->Count(), 3);

  // A dying reference is forgotten.
  b->OnObjectDeleted(earth);
  EXPECT_EQ(b->trackReference, nullptr);
  EXPECT_EQ(b->track->GetReference(), nullptr);
}

TEST_F(BodyTest, ScaleSpeedKeepsTheDirection) {
  CTestBody* b = world->AddBody({0, 0, 0}, 1);
  b->velocity() = {3, 4, 0};
  EXPECT_FLOAT_EQ(b->ScaleSpeed(2), 50);
  EXPECT_FLOAT_EQ(b->velocity().x, 6);
  EXPECT_FLOAT_EQ(b->velocity().y, 8);
  EXPECT_EQ(b->velocity().z, 0);
  b->velocity() = {};
  EXPECT_EQ(b->ScaleSpeed(2), 0);  // at rest stays at rest
  EXPECT_EQ(b->velocity(), Vec3{});
}

// The properties the remote kinds scale.
using Field = float& (*)(CQWSimpleObject&);
const Field kMass = [](CQWSimpleObject& b) -> float& { return b.mass(); };
const Field kRadius = [](CQWSimpleObject& b) -> float& { return b.radius(); };
const Field kStiffness = [](CQWSimpleObject& b) -> float& { return b.stiffness; };
const Field kDamping = [](CQWSimpleObject& b) -> float& { return b.damping; };
const Field kElasticity = [](CQWSimpleObject& b) -> float& { return b.elasticity; };

TEST_F(BodyTest, RemoteChangesScaleTheFirstValue) {
  struct Case {
    std::uint32_t kind;
    Field field;
  };
  const Case cases[] = {
      {1, kMass}, {2, kRadius}, {4, kStiffness}, {8, kDamping}, {16, kElasticity},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    CTestBody b;
    b.remoteEnabled = 1;
    b.remoteId = 9;
    c.field(b) = 4.0f;
    const std::uint32_t code = MakeRemoteCode(c.kind, 9);
    EXPECT_TRUE(b.HandleRemote(code, 2.0f, nullptr, false, 0));
    EXPECT_EQ(c.field(b), 8.0f);
    EXPECT_TRUE(b.HandleRemote(code, 3.0f, nullptr, false, 0));
    EXPECT_EQ(c.field(b), 12.0f);  // three times the first value, not the last
    float answer = 0;
    EXPECT_TRUE(b.HandleRemote(code, 0, &answer, false, 0));
    EXPECT_EQ(answer, 3.0f);  // the ratio to the first value
    EXPECT_TRUE(b.HandleRemote(code, 0, &answer, false, 10.0f));
    EXPECT_EQ(answer, 120.0f);  // or the value times the scale

    EXPECT_FALSE(b.HandleRemote(MakeRemoteCode(c.kind, 8), 5.0f, nullptr, false, 0));
    EXPECT_EQ(c.field(b), 12.0f);
    EXPECT_TRUE(b.HandleRemote(MakeRemoteCode(c.kind, 8), 1.0f, nullptr, true, 0));  // forced
    EXPECT_EQ(c.field(b), 4.0f);
  }
}

// A page's value that would leave a property out of its physical range, or no finite number
// (4 × 1e38 overflows), leaves the body as it is: a mass stays above 0, the rest at least 0.
TEST_F(BodyTest, RemoteChangesKeepPropertiesPhysical) {
  struct Case {
    std::uint32_t kind;
    Field field;
    float value;
  };
  const Case cases[] = {
      {1, kMass, 0.0f},     {1, kMass, -1.0f},    {1, kMass, 1e38f},        {3, kMass, 0.0f},
      {3, kMass, 1e38f},    {2, kRadius, -2.0f},  {2, kRadius, 1e38f},      {4, kStiffness, -1.0f},
      {8, kDamping, 1e38f}, {8, kDamping, -1.0f}, {16, kElasticity, -0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.value);
    CTestBody b;
    b.remoteEnabled = 1;
    b.remoteId = 9;
    b.mass() = b.radius() = b.stiffness = b.damping = b.elasticity = 4.0f;
    EXPECT_TRUE(b.HandleRemote(MakeRemoteCode(c.kind, 9), c.value, nullptr, false, 0));
    EXPECT_EQ(c.field(b), 4.0f);
    EXPECT_EQ(b.radius(), 4.0f);
  }
  CTestBody b;
  b.remoteEnabled = 1;
  b.remoteId = 9;
  EXPECT_TRUE(b.HandleRemote(MakeRemoteCode(1, 9), 0.5f, nullptr, false, 0));
  EXPECT_EQ(b.mass(), 0.5f);
  EXPECT_TRUE(b.HandleRemote(MakeRemoteCode(64, 9), 1e20f, nullptr, false, 0));
  EXPECT_EQ(b.gravitates(), 2000000000);
  EXPECT_TRUE(b.HandleRemote(MakeRemoteCode(32, 9), 1e30f, nullptr, false, 0));
  EXPECT_TRUE(std::isfinite(b.spinAxis.y) && std::isfinite(b.spinAxis.z));
}

TEST_F(BodyTest, RemoteKindsWithoutScaling) {
  CTestBody b;
  b.remoteEnabled = 1;
  b.remoteId = 3;
  b.mass() = 1;
  b.radius() = 10;
  auto code = [](std::uint32_t kind) { return MakeRemoteCode(kind, 3); };
  EXPECT_TRUE(b.HandleRemote(code(3), 8.0f, nullptr, false, 0));  // mass at constant density
  EXPECT_EQ(b.mass(), 8);
  EXPECT_NEAR(b.radius(), 20.0f, 1e-3f);

  EXPECT_TRUE(b.HandleRemote(code(32), 0.5f, nullptr, false, 0));  // a tilt of 45°
  EXPECT_FLOAT_EQ(b.spinAxis.y, std::sqrt(0.5f));
  EXPECT_FLOAT_EQ(b.spinAxis.z, std::sqrt(0.5f));
  EXPECT_TRUE(b.HandleRemote(code(64), 2.7f, nullptr, false, 0));
  EXPECT_EQ(b.gravitates(), 2);
  EXPECT_TRUE(b.HandleRemote(code(0), 0, nullptr, false, 0));
  EXPECT_FALSE(b.HandleRemote(MakeRemoteCode(0, 4), 0, nullptr, false, 0));

  // Queries without an answer and commands for pistons are not handled.
  float answer = -1;
  for (std::uint32_t kind : {32u, 64u, 128u, 129u}) {
    EXPECT_FALSE(b.HandleRemote(code(kind), 0, &answer, false, 0)) << kind;
  }
  EXPECT_EQ(answer, -1);
  b.SetFree(0);
  EXPECT_FALSE(b.HandleRemote(code(128), 1, nullptr, false, 0));
  EXPECT_EQ(b.free(), 0);
}

TEST_F(BodyTest, RemoteChangesReachTheProxyFirst) {
  CTestBody* proxy = new CTestBody;  // a proxy lives outside the world
  std::unique_ptr<CTestBody> keepProxy(proxy);
  CTestBody* b = world->AddBody({0, 0, 0}, 2);
  b->SetProxy(proxy);
  b->remoteEnabled = 1;
  b->remoteId = 5;
  proxy->mass() = 10;
  EXPECT_TRUE(b->HandleRemote(MakeRemoteCode(1, 5), 3.0f, nullptr, false, 0));
  EXPECT_EQ(proxy->mass(), 30);
  EXPECT_EQ(b->mass(), 6);
  EXPECT_EQ(b->GetMass(), 30);

  // Deleting needs the object's own identifier: the proxy is not queued with it.
  EXPECT_FALSE(b->HandleRemote(MakeRemoteCode(kRemoteDelete, 5), 0, nullptr, false, 0));
  EXPECT_EQ(host.removals, std::vector<CQWObject*>{b});
}

TEST_F(BodyTest, PairForcesAreEqualAndOpposite) {
  CTestBody* a = world->AddBody({10, 0, 0}, 3e10f);
  CTestBody* b = world->AddBody({0, 0, 0}, 5e10f);
  a->SetGravitates(1);
  b->SetGravitates(1);
  a->stiffness = b->stiffness = 0;  // they overlap: gravitation alone
  host.settings.recordGravitationalPE = 1;
  a->Interact(b);
  const float expected = kG * 3e10f * 5e10f / 100.0f;
  EXPECT_FLOAT_EQ(a->force().x, -expected);  // an attraction
  EXPECT_EQ(b->force(), -a->force());
  EXPECT_EQ(a->force().y, 0);
  EXPECT_FLOAT_EQ(float(host.settings.recordedGravitationalPE), -expected * 10.0f);
  EXPECT_FLOAT_EQ(a->GravitationalPE(b), -expected * 10.0f);
  EXPECT_EQ(a->pairsLed, 1);
  EXPECT_EQ(b->pairsLed, 0);
}

TEST_F(BodyTest, NoGravitationWithoutBothPartnersOrDistance) {
  struct Case {
    const char* what;
    int gravitatesA, gravitatesB, mutual;
    Vec3 positionB;
  };
  const Case cases[] = {
      {"switched off in the world's settings", 1, 1, 0, {0, 0, 0}},
      {"one body does not gravitate", 1, 0, 1, {0, 0, 0}},
      {"coincident bodies", 1, 1, 1, {10, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTestBody* a = world->AddBody({10, 0, 0}, 1e10f);
    CTestBody* b = world->AddBody(c.positionB, 1e10f);
    a->SetGravitates(c.gravitatesA);
    b->SetGravitates(c.gravitatesB);
    a->stiffness = b->stiffness = 0;  // they overlap: gravitation alone
    host.settings.mutualGravitation = c.mutual;
    a->Interact(b);
    EXPECT_EQ(a->force(), Vec3{});
    EXPECT_EQ(b->force(), Vec3{});
    EXPECT_EQ(a->GravitationalPE(b), 0.0f);
    world->RemoveChild(a);
    world->RemoveChild(b);
  }
}

TEST_F(BodyTest, WhoLeadsAPair) {
  CTestBody* body = world->AddBody({0, 0, 0}, 1);

  // An object that hands pairs back (a compound) is handed the pair, to resolve it itself.
  struct CHandsBack final : CTestObject {
    CHandsBack() { SetInteracts(kHandsPairsBack); }
    void Interact(CQWObject* other) override { partners.push_back(other); }
    std::vector<CQWObject*> partners;
  } group;
  body->Interact(&group);
  EXPECT_EQ(group.partners, std::vector<CQWObject*>{body});
  EXPECT_EQ(body->pairsLed, 0);

  // The ordinary body leads a pair with a field-like one.
  CTestBody* field = world->AddBody({0, 0, 0}, 1);
  field->SetFieldKind(1);
  field->Interact(body);
  EXPECT_EQ(body->pairsLed, 1);
  EXPECT_EQ(field->pairsLed, 0);
  body->Interact(nullptr);
  EXPECT_EQ(body->pairsLed, 1);
}

TEST_F(BodyTest, TwoPassiveBodiesEndTheirPairWithoutForces) {
  CTestBody* a = world->AddBody({10, 0, 0}, 1e10f);
  CTestBody* b = world->AddBody({0, 0, 0}, 1e10f);
  a->SetGravitates(1);
  b->SetGravitates(1);
  a->SetInteracts(0);
  b->SetInteracts(0);
  a->Interact(b);
  b->SetFieldKind(1);  // a passive field hands back for another reason; still no endless passing
  a->Interact(b);
  b->Interact(a);
  EXPECT_EQ(a->force(), Vec3{});
  EXPECT_EQ(b->force(), Vec3{});
  EXPECT_EQ(a->pairsLed + b->pairsLed, 0);
}

TEST_F(BodyTest, TouchingMergeableBodiesAskToMerge) {
  struct Case {
    const char* what;
    float radiusCaller, radiusPartner;
    bool callerSurvives;
  };
  const Case cases[] = {
      {"the larger survives", 5, 8, false},
      {"a tie keeps the caller", 6, 6, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTestBody* caller = world->AddBody({0, 0, 0}, 1);
    CTestBody* partner = world->AddBody({10, 0, 0}, 1);
    CTestBody* third = world->AddBody({0, 5, 0}, 1);
    for (CTestBody* b : {caller, partner, third}) {
      b->SetMergeable(1);
      b->SetGravitates(1);
    }
    caller->radius() = c.radiusCaller;
    partner->radius() = c.radiusPartner;
    third->radius() = 5;
    caller->Interact(partner);
    ASSERT_EQ(host.merges.size(), 1u);
    EXPECT_EQ(host.merges[0].first, c.callerSurvives ? caller : partner);
    EXPECT_EQ(host.merges[0].second, c.callerSurvives ? partner : caller);
    EXPECT_EQ(caller->force(), Vec3{});  // a merging pair exerts no forces
    // A body merges once per step; with others it interacts as usual.
    third->Interact(caller);
    EXPECT_EQ(host.merges.size(), 1u);
    EXPECT_NE(third->force(), Vec3{});
    caller->UpdateVelocity(0.01f);
    EXPECT_EQ(caller->handledThisStep(), 0);
    EXPECT_EQ(partner->handledThisStep(), 1);
    host.merges.clear();
    for (CTestBody* b : {caller, partner, third}) world->RemoveChild(b);
  }
}

TEST_F(BodyTest, ZeroMassKeepsItsVelocity) {
  CTestBody* b = world->AddBody({0, 0, 0}, 0);
  b->velocity() = {1, 0, 0};
  b->AddForce({5, 5, 5}, nullptr);
  b->Step(0.1f);
  EXPECT_EQ(b->velocity(), (Vec3{1, 0, 0}));
  EXPECT_FLOAT_EQ(b->position().x, 0.1f);
}

TEST_F(BodyTest, SizesAndSurfaces) {
  ViewParameters view;
  view.sqrtSizes = 1;
  view.sizeScale = 2;
  view.sizeScale2 = 3;
  CTestBody b;
  b.radius() = 16;
  b.position() = {1, 2, 3};
  struct Case {
    int mode;
    bool withView;
    float displayRadius;
  };
  for (const Case& c : {Case{0, true, 16}, Case{1, false, 16}, Case{1, true, 8}, Case{2, true, 24}}) {
    SCOPED_TRACE(c.mode);
    b.displaySizeMode = c.mode;
    EXPECT_EQ(b.GetDisplayRadius(c.withView ? view : ViewParameters::Defaults()), c.displayRadius);
  }
  // A proxy lends its radius and its size mode.
  CTestBody proxy;
  proxy.radius() = 4;
  proxy.displaySizeMode = 0;
  b.SetProxy(&proxy);
  EXPECT_EQ(b.GetDisplayRadius(view), 4);
  b.SetProxy(nullptr);

  b.radius() = 1;
  EXPECT_EQ(b.SurfaceCoordinate(2, true), 2);
  EXPECT_EQ(b.SurfaceCoordinate(2, false), -4);
  EXPECT_EQ(b.SurfaceCoordinate(0, true), 0);
  EXPECT_EQ(b.DistanceFromSurface({1, 2, 13}, ViewParameters::Defaults()), 9);

  EXPECT_TRUE(b.HasOutline(true));
  EXPECT_FALSE(b.HasOutline(false));
  b.SetOutlineIfSelected(false);
  EXPECT_EQ(b.outline, 1);
  b.selected = 1;
  b.SetOutlineIfSelected(false);
  EXPECT_TRUE(b.HasOutline(false));
}

TEST_F(BodyTest, CopyPropertiesTakesSettingsNotState) {
  CTestBody from, to;
  from.elasticity = 0.5f;
  from.friction = 0.1f;
  from.SetSurfaceForces(1);
  from.damping = 0.2f;
  from.stiffness = 50;
  from.radius() = 3;
  from.mass() = 7;
  from.soundPriority = 2;
  from.soundId = 14;
  from.soundThreshold = 0.5f;
  from.SetGravitates(1);
  from.spinAxis = {1, 0, 0};
  from.angularVelocity() = 2;
  from.angle() = 1;
  from.outline = 0;
  from.colour = 0x0000FF;
  from.position() = {1, 2, 3};
  from.velocity() = {4, 5, 6};
  from.name = "proxy";
  from.SetMergeable(1);
  to.CopyPropertiesFrom(from);
  EXPECT_EQ(to.elasticity, 0.5f);
  EXPECT_EQ(to.friction, 0.1f);
  EXPECT_EQ(to.surfaceForces(), 1);
  EXPECT_EQ(to.damping, 0.2f);
  EXPECT_EQ(to.stiffness, 50);
  EXPECT_EQ(to.radius(), 3);
  EXPECT_EQ(to.mass(), 7);
  EXPECT_EQ(to.soundPriority, 2);
  EXPECT_EQ(to.soundId, 14);
  EXPECT_EQ(to.soundThreshold, 0.5f);
  EXPECT_EQ(to.gravitates(), 1);
  EXPECT_EQ(to.spinAxis, (Vec3{1, 0, 0}));
  EXPECT_EQ(to.angularVelocity(), 2);
  EXPECT_EQ(to.angle(), 1);
  EXPECT_EQ(to.outline, 0);
  EXPECT_EQ(to.colour, 0x0000FFu);
  EXPECT_EQ(to.position(), Vec3{});
  EXPECT_EQ(to.velocity(), Vec3{});
  EXPECT_EQ(to.name, "");
  EXPECT_EQ(to.mergeable(), 0);
}

// Total momentum and angular momentum of the bodies, in double precision.
struct Totals {
  double p[3] = {0, 0, 0};
  double l[3] = {0, 0, 0};
  double scale = 0;  // Σ m·|v|, the size momentum errors are measured against
};

Totals Measure(const std::vector<CTestBody*>& bodies) {
  Totals t;
  for (const CTestBody* b : bodies) {
    const double m = b->mass();
    const double r[3] = {b->position().x, b->position().y, b->position().z};
    const double v[3] = {b->velocity().x, b->velocity().y, b->velocity().z};
    for (int i = 0; i < 3; ++i) t.p[i] += m * v[i];
    t.l[0] += m * (r[1] * v[2] - r[2] * v[1]);
    t.l[1] += m * (r[2] * v[0] - r[0] * v[2]);
    t.l[2] += m * (r[0] * v[1] - r[1] * v[0]);
    t.scale += m * std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  }
  return t;
}

double Distance(const double a[3], const double b[3]) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// Forces between two bodies are exact opposites and central, so the discrete steps keep
// total momentum and total angular momentum up to float rounding.
TEST_F(BodyTest, MutualGravitationKeepsMomentumAndAngularMomentum) {
  host.settings.timeStep = 0.05f;
  CTestBody* sun = world->AddBody({0, 0, 0}, 1e13f);
  CTestBody* moon = world->AddBody({100, 0, 0}, 1e12f);
  sun->SetGravitates(1);
  moon->SetGravitates(1);
  sun->velocity() = {0.1f, -0.3f, 0.05f};
  moon->velocity() = {0.0f, 2.2f, 0.3f};
  const std::vector<CTestBody*> bodies{sun, moon};
  const Totals start = Measure(bodies);
  double closest = 1e30;
  for (int step = 0; step < 5000; ++step) {  // about one orbit
    RunStep();
    closest = std::min(closest, double((moon->position() - sun->position()).Length()));
  }
  const Totals end = Measure(bodies);
  EXPECT_LT(closest, 90.0);  // the orbit really is eccentric: the test is not of a body at rest
  // Rounding the velocity sums drifts like a random walk: about 1.5e-6 of Σ m·|v| here.
  EXPECT_LT(Distance(start.p, end.p) / start.scale, 1e-5);
  EXPECT_LT(
      Distance(start.l, end.l) / std::sqrt(start.l[0] * start.l[0] + start.l[1] * start.l[1] + start.l[2] * start.l[2]),
      1e-5);
}

}  // namespace
}  // namespace qw
