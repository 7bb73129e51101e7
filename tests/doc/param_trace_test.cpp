#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "compound/bond.h"
#include "core/plane_axis.h"
#include "core/simple_plane.h"
#include "core/simple_sphere.h"
#include "doc/distrib_display.h"
#include "doc/document_energy.h"
#include "doc/kepe_display.h"
#include "doc/param_trace.h"
#include "support/sphere_builder.h"
#include "support/test_world.h"

namespace qw {
namespace {

using test::CTestBody;

TEST(TraceRing, KeepsTheNewest1024Samples) {
  struct Case {
    int appends;
    int back;
    float value;  // the n-th sample holds n, taken at n / 2 s
  };
  const Case cases[] = {
      {0, 0, 0},       {0, 5, 0},          {1, 0, 1},       {1, 1, 0},       {1024, 0, 1024},
      {1024, 1023, 1}, {1024, 1024, 0},    {1025, 0, 1025}, {1025, 1023, 2}, {1025, 1024, 0},
      {3000, 1, 2999}, {3000, 1023, 1977}, {3000, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.appends << " appends, " << c.back << " back");
    TraceRing ring;
    for (int n = 1; n <= c.appends; ++n) ring.Append(float(n), n / 2.0);
    EXPECT_EQ(ring.ValueAt(c.back), c.value);
    EXPECT_EQ(ring.TimeAt(c.back), c.value / 2.0);
  }
}

TEST(TraceRing, FindsTimesAndClears) {
  TraceRing ring;
  double found = -1;
  EXPECT_EQ(ring.FindTime(0, &found), -1);
  for (int n = 1; n <= 1030; ++n) ring.Append(float(n), n / 2.0);
  EXPECT_EQ(ring.FindTime(100.25, &found), 1030 - 200);  // the newest sample not after the time
  EXPECT_EQ(found, 100.0);
  EXPECT_EQ(ring.FindTime(0, &found), 1023);  // stops at the oldest
  EXPECT_EQ(found, 3.5);
  EXPECT_EQ(ring.FindTime(1e9, &found), 0);
  ring.Clear();
  EXPECT_TRUE(ring.IsEmpty());
  EXPECT_EQ(ring.ValueAt(0), 0);
  ring.Append(7, 1);
  EXPECT_EQ(ring.ValueAt(0), 7);
  EXPECT_EQ(ring.ValueAt(1), 0);
}

// A trace with a document, measuring the displacement of a body along x unless told otherwise.
class TraceTest : public test::WorldTest {
 protected:
  TraceTest() {
    body = world->AddBody({0, 0, 0}, 2);
    trace.SetObject(body);
    trace.kind = CParamTrace::kDisplacement;
    trace.component = CParamTrace::kX;
  }
  // The end of a tick at simulated time t: the traces sample.
  void RefreshAt(double t) {
    doc->simTime = t;
    doc->inTick = 1;
    doc->RefreshDataBars(false);
    doc->inTick = 0;
  }
  CParamTrace& AddTrace(int kind, CQWObject* object, int component = CParamTrace::kX) {
    doc->traces.push_back(std::make_unique<CParamTrace>("t"));
    CParamTrace& t = *doc->traces.back();
    t.kind = kind;
    t.SetObject(object);
    t.component = component;
    return t;
  }

  // A gas box of fixed walls from the origin to (10, 50, 10), volume 5000; walls[3] is the
  // high y wall.
  void AddGasBox() {
    for (int axis = 0; axis < 3; ++axis) {
      for (int end = 0; end < 2; ++end) {
        auto wall = std::make_unique<CQWSimplePlane>(axis, end ? -1 : 1);
        wall->SetFree(0);
        if (end) wall->position() = KeepAxisComponent(Vec3{10, 50, 10}, axis);
        walls[2 * axis + end] = world->Add(std::move(wall));
        doc->gasWalls[std::size_t(2 * axis + end)] = walls[2 * axis + end];
      }
    }
  }

  CTestBody* body = nullptr;
  CParamTrace trace{"x"};
  CQWSimplePlane* walls[6] = {};
};

TEST_F(TraceTest, ScaledValuesStayInsideTheirLimits) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    float min, max, offset;
    int reciprocal;
    float x;
    float scaled;
  };
  const Case cases[] = {
      {"inside", 0, 10, 0, 0, 5, 0.5f},
      {"around zero", -10, 10, 0, 0, 0, 0.5f},
      {"with an offset", 0, 10, 2, 0, 3, 0.5f},
      {"far above", 0, 10, 0, 0, 1000, 10},
      {"far below", 0, 10, 0, 0, -1000, -10},
      {"reciprocal", 0, 1, 0, 1, 4, 0.25f},
      {"reciprocal of zero is 1e31", 0, 10, 0, 1, 0, 10},
      {"an empty range, above", 3, 3, 0, 0, 5, 10},
      {"an empty range, at it", 3, 3, 0, 0, 3, 0},
      {"not a number", 0, 10, 0, 0, kNaN, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    trace.min = c.min;
    trace.max = c.max;
    trace.offset = c.offset;
    trace.reciprocal = c.reciprocal;
    body->position().x = c.x;
    EXPECT_FLOAT_EQ(trace.ScaledValue(*doc), c.scaled);
  }
  trace.min = -10;
  EXPECT_EQ(trace.ZeroLevel(), 0.5f);
  trace.min = trace.max = 3;
  EXPECT_EQ(trace.ZeroLevel(), 0.0f);
}

TEST_F(TraceTest, RecordsOncePerRefreshAndReadsItBack) {
  doc->traces.push_back(std::make_unique<CParamTrace>("x"));
  CParamTrace& t = *doc->traces.back();
  t.SetObject(body);
  body->position().x = 1;
  RefreshAt(0.0);
  EXPECT_TRUE(t.samples.IsEmpty());  // nothing at the start of a run
  RefreshAt(0.1);
  body->position().x = 2;
  doc->inTick = 1;
  EXPECT_EQ(t.Evaluate(*doc), 1);                    // the rest of the tick reads the sample
  EXPECT_EQ(t.Evaluate(*doc, nullptr, 0, true), 2);  // unless it asks for the live value
  doc->inTick = 0;
  RefreshAt(0.2);
  EXPECT_EQ(t.samples.Count(), 2);
  EXPECT_EQ(t.Evaluate(*doc, nullptr, 1), 1);
  doc->simTime = 0.3;
  body->position().x = 3;
  EXPECT_EQ(t.Evaluate(*doc), 3);  // outside the refresh: measured, not recorded
  EXPECT_EQ(t.samples.Count(), 2);

  // Measuring another object (a member of a distribution) leaves the history alone.
  CTestBody* other = world->AddBody({9, 0, 0}, 1);
  doc->inTick = 1;
  EXPECT_EQ(t.Evaluate(*doc, other), 9);
  EXPECT_EQ(t.samples.Count(), 2);
}

TEST_F(TraceTest, DifferencesRecordTheChange) {
  CParamTrace& t = AddTrace(CParamTrace::kDisplacement, body);
  t.difference = 1;
  const float positions[] = {5, 5, 5, 7, 4};
  const float recorded[] = {0, 0, 0, 2, -3};  // the first change is from where it started
  for (int i = 0; i < 5; ++i) {
    body->position().x = positions[i];
    RefreshAt(0.1 * (i + 1));
    EXPECT_EQ(t.samples.ValueAt(0), recorded[i]) << i;
  }
}

TEST_F(TraceTest, QuantitiesOfABody) {
  auto* s = test::AddSphere(*world, {.at = {1, 2, 3}, .velocity = {3, 4, 0}, .mass = 2, .radius = 5});
  struct Case {
    int kind, component;
    float value;
  };
  const Case cases[] = {
      {CParamTrace::kVelocity, CParamTrace::kX, 3},
      {CParamTrace::kVelocity, CParamTrace::kMagnitude, 5},
      {CParamTrace::kVelocity, CParamTrace::kMagnitudeSquared, 25},
      {CParamTrace::kMomentum, CParamTrace::kY, 8},
      {CParamTrace::kDisplacement, CParamTrace::kZ, 3},
      {CParamTrace::kKinetic, CParamTrace::kX, 25},
      {CParamTrace::kKineticPlusPotential, CParamTrace::kX, 25},
      {CParamTrace::kSize, CParamTrace::kX, 10},
      {CParamTrace::kChildCount, CParamTrace::kX, 1},
      {CParamTrace::kAngularVelocity, CParamTrace::kX, 0},
      {CParamTrace::kAngularMomentum, CParamTrace::kX, 0},
      {CParamTrace::kArea, CParamTrace::kX, 0},
      {CParamTrace::kMass, CParamTrace::kX, 0},
      {CParamTrace::kCharge, CParamTrace::kX, 0},
      {CParamTrace::kVoltage, CParamTrace::kX, 0},
      {CParamTrace::kAppliedPressure, CParamTrace::kX, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(CParamTrace::KindName(c.kind));
    CParamTrace t("t");
    t.SetObject(s);
    t.kind = c.kind;
    t.component = c.component;
    EXPECT_FLOAT_EQ(t.Evaluate(*doc), c.value);
  }
  s->SetFree(0);  // a fixed body stands still
  trace.SetObject(s);
  trace.kind = CParamTrace::kVelocity;
  EXPECT_EQ(trace.Evaluate(*doc), 0);
}

TEST_F(TraceTest, ABondIsMeasuredAtItsMovingEnd) {
  auto* s = test::AddSphere(*world, {.at = {3, 4, 0}, .velocity = {1, 0, 0}});
  CQWBond* bond = world->MakeAnchorBond(s, {0, 0, 0}, 10, true);
  trace.SetObject(bond);
  // The swing: arcsin of the horizontal share of the direction, times the length, about z.
  trace.component = CParamTrace::kZ;
  EXPECT_NEAR(trace.Evaluate(*doc), 5 * std::asin(0.6), 1e-6);
  // Vectors turn with the bond: the direction crossed with the velocity.
  trace.kind = CParamTrace::kVelocity;
  EXPECT_FLOAT_EQ(trace.Evaluate(*doc), -0.8f);
  trace.kind = CParamTrace::kSize;  // the bond's own length
  EXPECT_FLOAT_EQ(trace.Evaluate(*doc), 5);
  s->SetFree(0);
  trace.kind = CParamTrace::kVelocity;
  EXPECT_EQ(trace.Evaluate(*doc), 0);  // no end can move
}

TEST_F(TraceTest, WholesHaveOnlyTheirOwnQuantities) {
  auto* gas = world->Add(std::make_unique<CQWCompoundObject>());
  test::AddSphere(*gas, {.at = {0, 100, 0}, .velocity = {1, 0, 0}, .mass = 2});
  test::AddSphere(*gas, {.at = {50, 100, 0}, .velocity = {0, 2, 0}, .mass = 2});
  auto* loner = test::AddSphere(*world, {.at = {500, 0, 0}, .velocity = {0, 0, 3}, .mass = 2});
  struct Case {
    const char* what;
    CQWObject* object;
    int kind;
    float value;
  };
  const Case cases[] = {
      {"a gas has no velocity", gas, CParamTrace::kVelocity, 0},
      {"the energy of a gas", gas, CParamTrace::kKinetic, 5},
      {"its molecules", gas, CParamTrace::kChildCount, 2},
      {"the energy of the world", nullptr, CParamTrace::kKinetic, 14},
      {"the world has no position", nullptr, CParamTrace::kDisplacement, 0},
      {"the world's members", nullptr, CParamTrace::kChildCount, 4},  // the body, the loner and the gas's two
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CParamTrace t("t");
    t.SetObject(c.object);
    t.kind = c.kind;
    EXPECT_FLOAT_EQ(t.Evaluate(*doc), c.value);
  }
  // With a selection, no object stands for the selected objects.
  loner->SetSelected(true);
  CParamTrace selection("t");
  selection.kind = CParamTrace::kKinetic;
  EXPECT_FLOAT_EQ(selection.Evaluate(*doc), 9);
}

TEST_F(TraceTest, ADeletedObjectReadsZero) {
  auto* s = test::AddSphere(*world, {.velocity = {1, 0, 0}, .mass = 2});
  test::AddSphere(*world, {.at = {100, 0, 0}, .velocity = {3, 0, 0}, .mass = 2});
  CParamTrace& t = AddTrace(CParamTrace::kKinetic, s);
  EXPECT_EQ(t.Evaluate(*doc), 1);
  world->RemoveChild(s);
  EXPECT_EQ(t.Object(), nullptr);
  EXPECT_TRUE(t.ObjectLost());
  EXPECT_EQ(t.Evaluate(*doc), 0);  // not the energy of the whole world
  // Told to measure the world, it does; given another body, it measures that.
  auto* next = test::AddSphere(*world, {.at = {200, 0, 0}, .velocity = {2, 0, 0}, .mass = 2});
  t.SetObject(nullptr);
  EXPECT_FALSE(t.ObjectLost());
  EXPECT_EQ(t.Evaluate(*doc), 13);
  t.SetObject(next);
  EXPECT_EQ(t.Evaluate(*doc), 4);
}

// A bond stands for its moving end in every kind but the bond's own energies, tension and
// size; with no end free to move those kinds have no value, and nothing is driven.
TEST_F(TraceTest, ABondReadsAndDrivesOnlyThroughAMovingEnd) {
  AddGasBox();
  auto* post = test::AddSphere(*world, {.at = {0, -100, 0}});
  post->SetFree(0);
  auto* bob = test::AddSphere(*world, {.at = {0, -150, 0}, .velocity = {1, 0, 0}, .mass = 2});
  CQWBond* bond = world->MakeBond(post, bob, 1, true);  // end A is fixed; the bob is end B
  doc->energyDisplays.push_back(std::make_unique<CKEPEDisplay>());
  CKEPEDisplay& display = *doc->energyDisplays[0];
  display.object = bob;
  display.heaterOn = 0;
  struct Case {
    int kind;
    float atMovingEnd;
  };
  const Case cases[] = {
      {CParamTrace::kVolume, 5000},
      {CParamTrace::kTemperature, 1},
      {CParamTrace::kChildCount, 1},
  };
  for (bool endFree : {true, false}) {
    bob->SetFree(endFree);
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << CParamTrace::KindName(c.kind) << (endFree ? "" : ", no end free"));
      CParamTrace t("t");
      t.kind = c.kind;
      t.SetObject(bond);
      EXPECT_FLOAT_EQ(t.Evaluate(*doc), endFree ? c.atMovingEnd : 0.0f);
    }
  }

  // Writing: the box doubles and the display gets a new target only through a free end.
  CParamTrace volume("V");
  volume.kind = CParamTrace::kVolume;
  volume.SetObject(bond);
  CParamTrace temperature("T");
  temperature.kind = CParamTrace::kTemperature;
  temperature.SetObject(bond);
  EXPECT_EQ(volume.Evaluate(*doc, nullptr, 0, true, 2, true), 0);
  EXPECT_EQ(temperature.Evaluate(*doc, nullptr, 0, true, 3, true), 0);
  EXPECT_EQ(walls[3]->position().y, 50);
  EXPECT_EQ(display.temperatureTarget, 1);
  bob->SetFree(1);
  volume.Evaluate(*doc, nullptr, 0, true, 2, true);
  temperature.Evaluate(*doc, nullptr, 0, true, 3, true);
  EXPECT_EQ(walls[3]->position().y, 100);
  EXPECT_EQ(display.temperatureTarget, 3);
}

TEST_F(TraceTest, WritesDriveWhatTheKindAllows) {
  AddGasBox();
  CParamTrace& volume = AddTrace(CParamTrace::kVolume, nullptr);
  EXPECT_FLOAT_EQ(volume.Evaluate(*doc, nullptr, 0, true, 2, true), 10000);
  EXPECT_FLOAT_EQ(doc->ContainerVolume(), 10000);  // one wall moved
  EXPECT_FLOAT_EQ(walls[3]->position().y, 100);
  EXPECT_FLOAT_EQ(walls[3]->servoTarget, 100);

  // Kinds that cannot be driven answer the target and change nothing.
  body->position() = {4, 0, 0};
  for (int kind : {CParamTrace::kVelocity, CParamTrace::kForce, CParamTrace::kDisplacement}) {
    CParamTrace& t = AddTrace(kind, body);
    const float target = t.Evaluate(*doc, nullptr, 0, true, 3, true);
    EXPECT_FLOAT_EQ(target, 3 * t.initialValue) << kind;
  }
  EXPECT_EQ(body->position(), (Vec3{4, 0, 0}));
  EXPECT_EQ(body->velocity(), Vec3{});

  // Pressures go to the reference object, relative to the pressure it had.
  walls[3]->appliedPressure = 2;
  CParamTrace& pressure = AddTrace(CParamTrace::kAppliedPressure, walls[3]);
  pressure.referenceObject = walls[3];
  EXPECT_FLOAT_EQ(pressure.Evaluate(*doc, nullptr, 0, true, 1.5f, true), 3);
  EXPECT_FLOAT_EQ(pressure.Evaluate(*doc, nullptr, 0, true), 3);

  doc->energyDisplays.push_back(std::make_unique<CKEPEDisplay>());
  CParamTrace& temperature = AddTrace(CParamTrace::kTemperature, nullptr);
  temperature.Evaluate(*doc, nullptr, 0, true, 4, true);
  EXPECT_EQ(doc->energyDisplays[0]->temperatureTarget, 4);

  auto* gas = world->Add(std::make_unique<CQWCompoundObject>());
  test::AddSphere(*gas, {.at = {5, 20, 5}, .velocity = {1, 0, 0}});
  test::AddSphere(*gas, {.at = {5, 30, 5}, .velocity = {0, 1, 0}});
  CParamTrace& population = AddTrace(CParamTrace::kChildCount, gas);
  population.Evaluate(*doc, nullptr, 0, true, 3, true);
  EXPECT_EQ(gas->children.size(), 6u);
}

TEST_F(TraceTest, TheHeaterWarmsAColdGasToItsTarget) {
  auto* gas = world->Add(std::make_unique<CQWCompoundObject>());
  auto* a = test::AddSphere(*gas, {.at = {0, 100, 0}, .velocity = {1, 0, 0}, .mass = 2});
  auto* b = test::AddSphere(*gas, {.at = {50, 100, 0}, .velocity = {0, 1, 0}, .mass = 2});
  doc->energyDisplays.push_back(std::make_unique<CKEPEDisplay>());
  CKEPEDisplay& display = *doc->energyDisplays[0];
  display.object = gas;
  display.temperatureTarget = 4;
  CParamTrace& t = AddTrace(CParamTrace::kTemperature, nullptr);
  EXPECT_FLOAT_EQ(t.Evaluate(*doc), 4);
  EXPECT_FLOAT_EQ(a->velocity().x, 2);  // the mean energy went from 1 to 4
  EXPECT_FLOAT_EQ(b->velocity().y, 2);
  EXPECT_FLOAT_EQ(MeanKineticEnergy(*doc, display), 4);

  // A hot gas is measured, not cooled; the reading waits for its refresh interval.
  a->velocity() = {3, 0, 0};
  EXPECT_FLOAT_EQ(t.Evaluate(*doc), 4);
  doc->simTime = display.nextRefresh;
  EXPECT_FLOAT_EQ(t.Evaluate(*doc), 6.5f);
  EXPECT_FLOAT_EQ(a->velocity().x, 3);
  display.heaterOn = 0;
  display.temperatureTarget = 100;
  EXPECT_FLOAT_EQ(t.Evaluate(*doc), 6.5f);
}

TEST_F(TraceTest, KindsDecideColourAndSign) {
  DisplaySettings display;
  trace.SetKind(CParamTrace::kForce, display);
  EXPECT_EQ(trace.colour, display.colours[4]);
  trace.colour = 0x123456;
  trace.SetKind(CParamTrace::kForce, display);  // the same kind keeps a chosen colour
  EXPECT_EQ(trace.colour, 0x123456u);
  struct Case {
    int kind, component;
    bool canBeNegative;
  };
  const Case cases[] = {
      {CParamTrace::kVelocity, CParamTrace::kX, true},
      {CParamTrace::kVelocity, CParamTrace::kMagnitude, false},
      {CParamTrace::kPotential, CParamTrace::kX, true},
      {CParamTrace::kKinetic, CParamTrace::kX, false},
      {CParamTrace::kVolume, CParamTrace::kY, false},
      {CParamTrace::kPotential, CParamTrace::kMagnitudeSquared, false},
  };
  for (const Case& c : cases) {
    trace.kind = c.kind;
    trace.component = c.component;
    EXPECT_EQ(trace.CanBeNegative(), c.canBeNegative) << c.kind << " " << c.component;
  }
}

TEST_F(TraceTest, ControlParametersReachTracesAndDisplays) {
  doc->energyDisplays.push_back(std::make_unique<CKEPEDisplay>());
  doc->energyDisplays.push_back(std::make_unique<CKEPEDisplay>());
  EXPECT_FALSE(doc->ControlParameter(-9, 0, nullptr, 1));
  EXPECT_EQ(doc->energyDisplays[1]->heaterOn, 0);
  EXPECT_EQ(doc->energyDisplays[0]->heaterOn, 1);
  doc->ControlParameter(-9, 0, nullptr, std::numeric_limits<float>::quiet_NaN());  // no display: nothing

  doc->distributionDisplays.push_back(std::make_unique<CDistribDisplay>());
  CDistribDisplay& d = *doc->distributionDisplays[0];
  doc->accumulateDistributions = 1;
  d.meanSum = 3;
  d.frameCount = 7;
  d.bins[63] = 2;
  doc->ControlParameter(-10, 0, nullptr, 0);
  EXPECT_EQ(d.meanSum, 0);
  EXPECT_EQ(d.frameCount, 1);
  EXPECT_EQ(d.bins[63], 0);

  body->position().x = 6;
  AddTrace(CParamTrace::kMass, body);
  CParamTrace& x = AddTrace(CParamTrace::kDisplacement, body);  // number -101
  float out = 0;
  const auto code = [](int query, int number) { return int(std::uint32_t(query) << 16 | std::uint16_t(number)); };
  EXPECT_TRUE(doc->ControlParameter(code(0, -101), 0, &out, 2));
  EXPECT_EQ(out, 12);  // the value times the scale
  EXPECT_EQ(x.initialValue, 6);
  body->position().x = 3;
  EXPECT_TRUE(doc->ControlParameter(code(kTraceRatioQuery, -101), 0, &out, 1));
  EXPECT_EQ(out, 0.5f);
  EXPECT_TRUE(doc->ControlParameter(code(kTraceDriveQuery, -101), 4, &out, 1));
  EXPECT_EQ(out, 24);  // a position cannot be driven: only the target comes back
  EXPECT_FALSE(doc->ControlParameter(code(0, -102), 0, &out, 1));  // no third trace
}

// What a page sends is checked: a drive to something that is no finite number, or a target
// that overflows, leaves the walls, the pressure, the temperature and the gas as they were.
TEST_F(TraceTest, DrivesToNumbersThatAreNotFiniteChangeNothing) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  AddGasBox();
  walls[3]->appliedPressure = 2;
  doc->energyDisplays.push_back(std::make_unique<CKEPEDisplay>());
  auto* gas = world->Add(std::make_unique<CQWCompoundObject>());
  test::AddSphere(*gas, {.at = {5, 20, 5}, .velocity = {1, 0, 0}});
  AddTrace(CParamTrace::kVolume, nullptr);  // number -100
  AddTrace(CParamTrace::kAppliedPressure, walls[3]).referenceObject = walls[3];
  AddTrace(CParamTrace::kTemperature, nullptr);
  AddTrace(CParamTrace::kChildCount, gas);
  const auto drive = [this](int number, float value, float* out) {
    return doc->ControlParameter(int(std::uint32_t(kTraceDriveQuery) << 16 | std::uint16_t(number)), value, out, 1);
  };
  const auto expectUnchanged = [&] {
    EXPECT_EQ(walls[3]->position().y, 50);
    EXPECT_EQ(walls[3]->servoTarget, 1);
    EXPECT_EQ(walls[3]->appliedPressure, 2);
    EXPECT_EQ(doc->energyDisplays[0]->temperatureTarget, 1);
    EXPECT_EQ(gas->children.size(), 1u);
    EXPECT_TRUE(doc->removalRequests.empty());
  };
  for (float value : {kNaN, kInfinity, -kInfinity}) {
    for (int number = -100; number >= -103; --number) {
      SCOPED_TRACE(::testing::Message() << value << " to trace " << number);
      float out = 123;
      EXPECT_FALSE(drive(number, value, &out));
      EXPECT_EQ(out, 123);  // no answer
      expectUnchanged();
    }
  }
  // 5000 times 1e38 is more than a float holds: the target is answered, the walls stay.
  float out = 0;
  EXPECT_TRUE(drive(-100, 1e38f, &out));
  EXPECT_EQ(out, kInfinity);
  expectUnchanged();
}

}  // namespace
}  // namespace qw
