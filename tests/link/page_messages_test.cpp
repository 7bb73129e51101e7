// What a page hears back beside the record's own table: why a record was refused, a
// parameter's value, the time, and what play, pause and step do to the clock.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "compound/compound_object.h"
#include "core/constant_accn.h"
#include "core/remote_target.h"
#include "core/simple_object.h"
#include "doc/param_trace.h"
#include "link/json_text.h"
#include "link/link_dispatcher.h"
#include "platform/context.h"
#include "support/fake_link_host.h"

namespace qw {
namespace {

using test::FakeLinkHost;
using test::Record;

// In a new "balls1": the gravity answers remote id 1, the floor remote id 2.
constexpr std::int32_t kGravity = std::int32_t(MakeRemoteCode(kRemoteMass, 1));
constexpr std::int32_t Floor(RemoteKind kind) { return std::int32_t(MakeRemoteCode(kind, 2)); }

class PageMessages : public ::testing::Test {
 protected:
  PageMessages() : doc(host.Open("balls1.qw", 0)) { ResetGlobalContext(); }
  ~PageMessages() override {
    host.docs.clear();
    ResetGlobalContext();
  }

  LinkOutcome Attach(std::int32_t id, float value) {
    ControlRecord r = Record(768, "balls1.qw");
    r.parameterId = id;
    r.value = value;
    return DispatchRecord(host, r);
  }
  CQWSimpleObject& TheFloor() { return *doc.doc.world->FindByName("floor")->AsBody(); }
  const CConstantAccn& Gravity() { return static_cast<const CConstantAccn&>(*doc.doc.world->children.front()); }

  FakeLinkHost host;
  test::FakeLinkDocument& doc;
};

TEST_F(PageMessages, ARefusedRecordSaysWhyAndChangesNothing) {
  struct Case {
    const char* what;
    int type;
    const char* fileTitle;
    std::int32_t id;
    float value;
    LinkError error;
    const char* detail;  // the start of what the page reads; empty: the refusal alone
  };
  const Case cases[] = {
      {"a hosted view of a document not open", 512, "gas.qw", 3, 1.0f, LinkError::kNoDocument,
       "no document named \"gas.qw\" is open"},
      {"an object nobody has", 768, "balls1.qw", std::int32_t(MakeRemoteCode(kRemoteElasticity, 99)), 1.0f,
       LinkError::kNoObject, "no object with remote id 99 answers parameter kind 16"},
      {"a kind the object does not answer", 768, "balls1.qw", Floor(kRemoteSpinTilt), 1.0f, LinkError::kNoObject,
       "no object with remote id 2 answers parameter kind 32"},
      {"a trace past the list", 768, "balls1.qw", -120, 1.0f, LinkError::kNoObject, "the document has no trace 20"},
      {"elasticity above 1", 768, "balls1.qw", Floor(kRemoteElasticity), 1.5f, LinkError::kOutOfRange,
       "Elasticity of \"floor\" would be 1.5; it takes a number from 0 to 1"},
      {"a half thickness of 0", 768, "balls1.qw", Floor(kRemoteRadius), 0.0f, LinkError::kOutOfRange,
       "Half thickness of \"floor\" would be 0"},
      {"a mass of 0 at constant density", 768, "balls1.qw", Floor(kRemoteMassAtConstantDensity), 0.0f,
       LinkError::kOutOfRange, "Mass of \"floor\" would be 0"},
      {"stiffness below 0", 768, "balls1.qw", Floor(kRemoteStiffness), -1.0f, LinkError::kOutOfRange, ""},
      {"a speed factor of 0", 768, "balls1.qw", kSetSpeedFactor, 0.0f, LinkError::kOutOfRange, ""},
      {"a message nobody knows", 900, "balls1.qw", 0, 1.0f, LinkError::kUnknownMessage, ""},
  };
  const float elasticity = TheFloor().GetElasticity();
  const float radius = TheFloor().GetRadius();
  const float mass = TheFloor().GetMass();
  for (const Case& c : cases) {
    ControlRecord r = Record(c.type, c.fileTitle);
    r.parameterId = c.id;
    r.value = c.value;
    const LinkOutcome outcome = DispatchRecord(host, r);
    EXPECT_EQ(outcome.error, c.error) << c.what;
    ASSERT_NE(outcome.refusal, nullptr) << c.what;
    EXPECT_EQ(outcome.detail.rfind(c.detail, 0), 0u) << c.what << ": " << outcome.detail;
  }
  EXPECT_EQ(TheFloor().GetElasticity(), elasticity);
  EXPECT_EQ(TheFloor().GetRadius(), radius);
  EXPECT_EQ(TheFloor().GetMass(), mass);
  EXPECT_STREQ(LinkErrorName(LinkError::kOutOfRange), "out-of-range");
}

// A change sets the first value times the page's value, within the field's range; the balls
// keep their own.
TEST_F(PageMessages, AChangeInRangeScalesTheFirstValue) {
  EXPECT_EQ(Attach(Floor(kRemoteElasticity), 0.5f).error, LinkError::kNone);
  EXPECT_EQ(Attach(Floor(kRemoteElasticity), 0.25f).error, LinkError::kNone);
  EXPECT_EQ(TheFloor().GetElasticity(), 0.25f);
  for (const auto& child : doc.doc.world->children) {
    const CQWSimpleObject* ball = child->AsBody();
    if (ball && ball->AsSphere()) { EXPECT_EQ(ball->GetElasticity(), ball->free() ? 0.8f : 1.0f); }
  }
  // The top of the range is taken; past it the value stays where it was.
  EXPECT_EQ(Attach(Floor(kRemoteElasticity), 1.0f).error, LinkError::kNone);
  EXPECT_EQ(TheFloor().GetElasticity(), 1.0f);
  EXPECT_EQ(Attach(Floor(kRemoteElasticity), 1.05f).error, LinkError::kOutOfRange);
  EXPECT_EQ(TheFloor().GetElasticity(), 1.0f);

  // Gravity scales as a vector; its direction stays.
  EXPECT_EQ(Attach(kGravity, 2.0f).error, LinkError::kNone);
  EXPECT_EQ(Gravity().acceleration, (Vec3{0.0f, -20.0f, 0.0f}));
}

TEST_F(PageMessages, AReadBackAnswersTheValueAsADisplayWouldShowIt) {
  struct Case {
    std::int32_t id;
    float scale;
    std::optional<float> value;
  };
  const Case cases[] = {
      {kGravity, 1.0f, 10.0f},                 // the field's strength
      {kGravity, 0.0f, 1.0f},                  // its ratio to the first value
      {Floor(kRemoteElasticity), 2.0f, 2.0f},  // times the scale
      {kSetSpeedFactor, 1.0f, 1.0f},           // a setting, as it is
      {kSetComponentForces, 1.0f, 0.0f},       // a flag
      {-101, 1.0f, 0.0f},                      // the kinetic energy of a world at rest
      {std::int32_t(MakeRemoteCode(kRemoteMass, 77)), 1.0f, std::nullopt},
  };
  for (const Case& c : cases) {
    ControlRecord r = Record(PageMessage::kReadBack, "balls1.qw");
    r.parameterId = c.id;
    r.ScaleView = c.scale;
    r.controlWindow = 5;
    host.values.clear();
    const LinkOutcome outcome = DispatchRecord(host, r);
    ASSERT_EQ(host.values.size(), 1u) << c.id;
    EXPECT_EQ(host.values[0].window, 5u);
    EXPECT_EQ(host.values[0].parameterId, c.id);
    EXPECT_EQ(host.values[0].value, c.value) << c.id;
    EXPECT_EQ(outcome.error, c.value ? LinkError::kNone : LinkError::kNoObject) << c.id;
  }
}

struct Texts final : LinkTextSink {
  void SetText(std::uint32_t window, const std::string& text) override { shown[window] = text; }
  std::map<std::uint32_t, std::string> shown;
};

TEST_F(PageMessages, DisplaysShowSettingsAndTheTimeReadoutTheSimulatedTime) {
  ControlRecord display = Record(771, "balls1.qw");
  display.parameterId = kSetMutualGravitation;
  display.controlWindow = 21;
  EXPECT_EQ(DispatchRecord(host, display).error, LinkError::kNone);
  ControlRecord time = Record(PageMessage::kTimeReadout, "balls1.qw");
  time.controlWindow = 22;
  EXPECT_EQ(DispatchRecord(host, time).error, LinkError::kNone);
  ControlRecord nobody = Record(771, "balls1.qw");
  nobody.parameterId = std::int32_t(MakeRemoteCode(kRemoteMass, 77));
  nobody.controlWindow = 23;
  EXPECT_EQ(DispatchRecord(host, nobody).error, LinkError::kNoObject);
  EXPECT_EQ(doc.linked.dataHandles.size(), 2u) << "kept, as the program keeps every display";

  doc.doc.simTime = 12.5;
  Texts texts;
  RefreshLinkedWindows(host, doc, texts);
  EXPECT_EQ(texts.shown[21], "1.00");
  EXPECT_EQ(texts.shown[22], "12.50 seconds");
  EXPECT_EQ(texts.shown.count(23), 0u);
}

TEST_F(PageMessages, PlayPauseAndStepMoveTheClockOfTheNamedDocument) {
  const auto send = [&](int type, float value = 1.0f) {
    ControlRecord r = Record(type, "balls1.qw");
    r.value = value;
    return DispatchRecord(host, r);
  };
  CQwellDoc& d = doc.doc;
  send(PageMessage::kPause);
  EXPECT_FALSE(d.IsPlaying());
  send(PageMessage::kPlay);
  EXPECT_TRUE(d.IsPlaying());
  send(PageMessage::kPlay, 0.0f);  // a check box unchecked
  EXPECT_FALSE(d.IsPlaying());
  EXPECT_EQ(host.binds, 3);

  // A step is the steps of one tick, then the traces sample at the new time.
  d.Play();
  d.drawInClicks = 1;
  d.clicksPerDraw = 7;
  const double before = d.simTime;
  send(PageMessage::kStep);
  EXPECT_FALSE(d.IsPlaying());
  EXPECT_DOUBLE_EQ(d.simTime, before + 7 * double(d.timeStep));
  const std::optional<float> height = d.traces[0]->samples.NewestAt(d.simTime);
  ASSERT_TRUE(height.has_value());
  // The top ball fell from rest at 10 m/s² for seven steps of semi-implicit Euler:
  // Σ k·g·dt² for k = 1..7 = 28 g dt².
  const double dt = d.timeStep;
  EXPECT_NEAR(*height, 700.0 - 28.0 * 10.0 * dt * dt, 1e-3);
}

TEST(JsonText, WritesWhatAParserReadsBack) {
  JsonText j;
  j.BeginObject().Key("name").String("a \"b\"\\\n\x01\xE9").Key("n").Number(0.8f).Key("big").Number(1e30);
  j.Key("none").Number(std::nan("")).Key("list").BeginArray().Number(1).Bool(false).Null().EndArray().EndObject();
  // A byte that is no UTF-8 is a Latin-1 character; the float keeps its shortest digits.
  EXPECT_EQ(j.Text(),
            "{\"name\":\"a \\\"b\\\"\\\\\\u000a\\u0001\xC3\xA9\",\"n\":0.8,\"big\":1e+30,\"none\":null,"
            "\"list\":[1,false,null]}");
  EXPECT_EQ(JsonString("\xC3\xA9\xE2\x82\xAC"), "\"\xC3\xA9\xE2\x82\xAC\"") << "UTF-8 stays as it is";
}

}  // namespace
}  // namespace qw
