/*
 * Sends control records through DispatchRecord to documents held by a fake host and checks what
 * changes in the document, its views and its list of linked windows. A record names its document
 * by file title; its type picks the action, and fields such as parameterId and value are read
 * differently from type to type. The outcome has two separate parts, a result and an optional
 * refusal text, and a refused record must leave the settings as they were. The fake host logs
 * posts, clock binds, bars and refreshes, so tests clear the posts before the step they measure.
 * The last test covers the way back, from the document to the linked windows.
 */
#include "link/link_dispatcher.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <limits>

#include "doc/camera.h"
#include "doc/distrib_display.h"
#include "doc/document_file.h"
#include "doc/param_trace.h"
#include "doc/setting_table.h"
#include "link/time_messages.h"
#include "platform/context.h"
#include "support/fake_link_host.h"

namespace qw {
namespace {

using test::FakeLinkHost;
using test::Record;

class LinkDispatch : public ::testing::Test {
 protected:
  LinkDispatch() { ResetGlobalContext(); }
  // The host is a member and would outlive this body, so its documents are dropped by hand before
  // the context is reset under them.
  ~LinkDispatch() override {
    host.docs.clear();
    ResetGlobalContext();
  }
  FakeLinkHost host;
};

TEST_F(LinkDispatch, FileTitleMatchesTheFirstDocumentWhoseTitleStartsWithItsName) {
  host.Open("Abc.qw");
  host.Open("abcd.qw");
  host.Open("abc.qw");
  struct Case {
    const char* fileTitle;
    const char* found;  // null: none
  };
  // The name is cut at its dot and compared with the start of each title, case included, in the
  // order of opening. So "abc.qw" becomes "abc" and finds "abcd.qw", which was opened before the
  // exact match. An empty name fits the first document, and "x.abc" becomes "x", which fits none.
  const Case cases[] = {{"abc.qw", "abcd.qw"}, {"abc", "abcd.qw"}, {"Abc.qw", "Abc.qw"},
                        {"abcde.qw", nullptr}, {"", "Abc.qw"},     {"x.abc", nullptr}};
  for (const Case& c : cases) {
    LinkDocument* doc = FindLinkedDocument(host, c.fileTitle);
    if (!c.found) {
      EXPECT_EQ(doc, nullptr) << c.fileTitle;
    } else {
      ASSERT_NE(doc, nullptr) << c.fileTitle;
      EXPECT_EQ(doc->Title(), c.found) << c.fileTitle;
    }
  }
  // A document that is being reloaded is passed over, so the empty name now falls to the second
  // one.
  host.docs[0]->doc.reloading = 1;
  EXPECT_EQ(FindLinkedDocument(host, "")->Title(), "abcd.qw");
}

TEST_F(LinkDispatch, AnUnknownDocumentIsAnsweredWithNotOpenAndChangesNothing) {
  test::FakeLinkDocument& other = host.Open("other.qw");
  const float scaling = other.doc.timeScaling;
  const LinkOutcome outcome = DispatchRecord(host, Record(777, "abc.qw"));
  EXPECT_TRUE(outcome.result);
  // The result stays true although the record was refused; code that needs to know about a refusal
  // must look at the refusal itself.
  EXPECT_NE(outcome.refusal, nullptr);
  ASSERT_EQ(host.posts.size(), 1u);
  EXPECT_EQ(host.posts[0], (LinkNotice{4097, 0, 0xFFFF}));
  EXPECT_EQ(other.doc.timeScaling, scaling);
  EXPECT_EQ(other.focused, 0);

  // An empty name with nothing open gets no answer.
  host.docs.clear();
  host.posts.clear();
  DispatchRecord(host, Record(1024, ""));
  EXPECT_TRUE(host.posts.empty());
}

TEST_F(LinkDispatch, ADocumentWithoutViewsRefusesAndTheNamedOneTakesTheFocus) {
  test::FakeLinkDocument& doc = host.Open("abc.qw");
  EXPECT_TRUE(DispatchRecord(host, Record(1024)).result);
  EXPECT_EQ(doc.focused, 1);
  doc.views.clear();
  EXPECT_FALSE(DispatchRecord(host, Record(1024)).result);
}

TEST_F(LinkDispatch, TimeMessagesFollowTheirWorkedExamples) {
  CQwellDoc& d = host.Open("abc.qw").doc;
  // 773 with rescale: the scaling follows the clicks.
  d.clicksPerDraw = 5;
  d.timeScaling = 10.0f;
  ControlRecord r = Record(773);
  r.parameterId = 10;
  // This field serves as the rescale flag in time messages. The clicks go from 5 to 10, twice as
  // many, so the scaling doubles from 10 to 20.
  r.bLogRadius = 1;
  DispatchRecord(host, r);
  EXPECT_EQ(d.clicksPerDraw, 10u);
  EXPECT_EQ(d.timeScaling, 20.0f);
  EXPECT_EQ(d.drawInClicks, 1);

  // 774: the base is the clicks at the first relative message.
  d.clicksPerDraw = 5;
  d.timeScaling = 10.0f;
  // Zero means that no base is held. A base left from an earlier message would be used again, so
  // it is cleared before each relative example.
  d.timeControlBase = 0.0f;
  r = Record(774);
  // The factor applies to the base and not to the present value: 3 x 5 = 15 clicks, and the
  // scaling follows with 10 x 15 / 5 = 30.
  r.value = 3.0f;
  r.bLogRadius = 1;
  DispatchRecord(host, r);
  EXPECT_EQ(d.timeControlBase, 5.0f);
  EXPECT_EQ(d.clicksPerDraw, 15u);
  EXPECT_EQ(d.timeScaling, 30.0f);

  // 777: the clicks grow until a tick takes 30 ms, at 60 clicks (59 give 29.5 ms).
  d.timeStep = 0.01f;
  d.speedFactor = 1.0f;
  d.clicksPerDraw = 5;
  d.timeScaling = 10.0f;
  d.timeControlBase = 0.0f;
  r = Record(777);
  // The base is the scaling of 10, so the new scaling is 2 x 10 = 20. A tick then lasts clicks x
  // 0.01 / 20 seconds, which is 0.03 at 60 clicks.
  r.value = 2.0f;
  r.bLogRadius = 1;
  DispatchRecord(host, r);
  EXPECT_EQ(d.timeControlBase, 10.0f);
  EXPECT_EQ(d.timeScaling, 20.0f);
  EXPECT_EQ(d.clicksPerDraw, 60u);
  // Each time message registers the control and re-plans the clock.
  EXPECT_EQ(host.binds, 3);
  // Three messages came from the same window, yet it is listed once.
  EXPECT_EQ(host.docs[0]->linked.notifyWindows, std::vector<std::uint32_t>{4097});
}

// The base of the relative messages lasts until the world is built again.
TEST_F(LinkDispatch, RebuildingTheWorldForgetsTheTimeBase) {
  CQwellDoc& d = host.Open("abc.qw").doc;
  ControlRecord r = Record(786);
  r.value = 2.0f;
  DispatchRecord(host, r);
  // The first relative message stores the present step, 0.01, as the base and sets 2 x 0.01. A
  // second one with the same value would give 0.02 again, not 0.04.
  EXPECT_EQ(d.timeControlBase, 0.01f);
  EXPECT_EQ(d.timeStep, 0.02f);
  d.Rewind();
  EXPECT_EQ(d.timeControlBase, 0.0f);
}

TEST_F(LinkDispatch, TimeMessagesThatWouldStopTheClockAreRefused) {
  CQwellDoc& d = host.Open("abc.qw").doc;
  struct Case {
    int type;
    std::int32_t n;
    float value;
  };
  // Both kinds of message are covered: 773 takes its count from n, while 774 and 786 multiply a
  // base by value. The last row is refused for being too large, not for being zero or negative.
  const Case cases[] = {{773, 0, 1.0f}, {773, -4, 1.0f}, {774, 0, 0.0f}, {774, 0, -2.0f},     {775, 0, 1.0f},
                        {776, 0, 0.0f}, {785, 0, 1.0f},  {786, 0, 0.0f}, {773, 1 << 30, 1.0f}};
  for (const Case& c : cases) {
    // Copies just the settings part of the document, which is all that is compared below.
    const DocumentSettings before = d;
    ControlRecord r = Record(c.type);
    r.parameterId = c.n;
    r.value = c.value;
    r.bLogRadius = 1;
    const LinkOutcome outcome = DispatchRecord(host, r);
    EXPECT_NE(outcome.refusal, nullptr) << c.type;
    EXPECT_EQ(d.clicksPerDraw, before.clicksPerDraw) << c.type;
    EXPECT_EQ(d.timeScaling, before.timeScaling) << c.type;
    EXPECT_EQ(d.drawInterval, before.drawInterval) << c.type;
    EXPECT_EQ(d.timeStep, before.timeStep) << c.type;
    // A refused first message must not leave a base behind, since later relative messages would
    // multiply it.
    EXPECT_EQ(d.timeControlBase, before.timeControlBase) << c.type;
  }
}

// What careless pages send: the example page's Speed slider at its left end (777 with 0.0),
// 784 with 0.0, a speed factor of 0, and a time step 1e20 times the present one.
TEST_F(LinkDispatch, RecordsThatWouldStopTheClockLeaveTheDocumentAsItWas) {
  CQwellDoc& d = host.Open("abc.qw").doc;
  for (const char* name :
       {"bad_time_scaling_zero", "bad_time_scaling_784_zero", "bad_speed_factor_zero", "bad_time_step_1e20"}) {
    SCOPED_TRACE(name);
    // The fixtures are raw record bytes, so they pass through ParseRecord as well. They must parse
    // without a fault, because the refusal under test belongs to the dispatcher.
    std::ifstream in(std::string(QW_RECORD_FIXTURES) + "/" + name + ".bin", std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ControlRecord r;
    ASSERT_EQ(ParseRecord(bytes, r), RecordFault::None);
    // Comparing the saved bytes catches a change in any field that is saved, not just in the ones
    // a test thinks of. The speed factor is compared separately, so the check does not depend on
    // the file holding it.
    const std::vector<std::uint8_t> before = SaveDocumentBytes(d);
    const float speed = d.speedFactor;
    EXPECT_NE(DispatchRecord(host, r).refusal, nullptr);
    EXPECT_EQ(SaveDocumentBytes(d), before);
    EXPECT_EQ(d.speedFactor, speed);
    EXPECT_TRUE(ClockCanRun(d));
  }
}

// Every time record and the speed factor, with the finite extremes a page can put in them:
// each either changes nothing or leaves settings in range that the clock runs with.
TEST_F(LinkDispatch, TheExtremesSweepLeavesAClockThatRuns) {
  // The document is not reset between records, so each one meets whatever the accepted ones before
  // it left. With 9 types, 10 values, 6 counts and 2 flags that makes 1080 records.
  CQwellDoc& d = host.Open("abc.qw").doc;
  const float values[] = {0.0f,
                          -0.0f,
                          -1.0f,
                          std::numeric_limits<float>::denorm_min(),
                          1.4e-42f,
                          std::numeric_limits<float>::min(),
                          1e-20f,
                          1e20f,
                          std::numeric_limits<float>::max(),
                          -std::numeric_limits<float>::max()};
  const std::int32_t counts[] = {
      0, -1, 1, 1 << 30, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
  int refused = 0, taken = 0;
  for (const int type : {773, 774, 775, 776, 777, 784, 785, 786, 768}) {
    for (const float v : values) {
      for (const std::int32_t n : counts) {
        for (const int rescale : {0, 1}) {
          ControlRecord r = Record(type);
          // Both float fields get the extreme, so it does not matter which of them a type reads.
          r.value = r.floatData = v;
          // For 768 this field selects the setting to change, so the count cannot be passed in it.
          r.parameterId = type == 768 ? kSetSpeedFactor : n;
          r.bLogRadius = rescale;
          const std::vector<std::uint8_t> before = SaveDocumentBytes(d);
          const float speed = d.speedFactor;
          if (DispatchRecord(host, r).refusal) {
            ++refused;
            EXPECT_EQ(SaveDocumentBytes(d), before) << type << " " << v << " " << n;
            EXPECT_EQ(d.speedFactor, speed) << type << " " << v << " " << n;
          } else {
            ++taken;
          }
          // Stops the sweep at the first bad state, because later records would only build on it.
          ASSERT_TRUE(ClockCanRun(d)) << type << " " << v << " " << n;
          ASSERT_TRUE(DocumentFileBytes(d, {}, nullptr)) << type << " " << v << " " << n;
        }
      }
    }
  }
  // Both counts must be above zero, or the sweep would pass even if everything were refused or
  // everything taken.
  EXPECT_GT(refused, 0);
  EXPECT_GT(taken, 0);
}

TEST_F(LinkDispatch, TheClicksAdjustmentEndsWhenThePaceCanNeverBeReached) {
  DocumentSettings s;
  // With a step of 0 a tick has no length however many clicks it holds, so a search for the right
  // count would never end. The count must come back unchanged.
  s.timeStep = 0.0f;
  s.clicksPerDraw = 7;
  AdjustClicks(s);
  EXPECT_EQ(s.clicksPerDraw, 7u);
  // Too slow a tick comes down to 50 ms.
  s.timeStep = 0.01f;
  s.timeScaling = 1.0f;
  s.clicksPerDraw = 20;
  // 20 clicks of 0.01 at scaling 1 take 200 ms; 5 clicks take the 50 ms allowed.
  AdjustClicks(s);
  EXPECT_EQ(s.clicksPerDraw, 5u);
}

TEST_F(LinkDispatch, PositionHandlesJoinAGroupAndSwitchWithIt) {
  test::FakeLinkDocument& doc = host.Open("abc.qw");
  ControlRecord attach = Record(768);
  attach.ViewName = "speeds";
  // The id packs two numbers: the low 16 bits hold the parameter, here 5, and the high bits a
  // number that a switch of the group can rewrite.
  attach.parameterId = 0x10000 | 5;
  attach.controlWindow = 11;
  DispatchRecord(host, attach);
  attach.controlWindow = 12;
  attach.parameterId = 0x20000 | 5;
  DispatchRecord(host, attach);
  // A window that no longer exists still gets a handle, which makes the third one counted below.
  // It is left out later, when notices are posted.
  attach.controlWindow = host.goneWindow;
  DispatchRecord(host, attach);
  attach.controlWindow = 11;  // the same window again only takes the new id
  attach.parameterId = 0x20000 | 6;
  DispatchRecord(host, attach);
  ASSERT_EQ(doc.linked.dataHandles.size(), 3u);
  EXPECT_EQ(doc.linked.dataHandles[0].parameterId, 0x20006);
  EXPECT_EQ(doc.linked.dataHandles[0].suspended, 1);
  EXPECT_EQ(doc.linked.dataHandles[1].suspended, 0);
  EXPECT_EQ(doc.linked.dataHandles[0].positionHandle, 1);

  ControlRecord other = Record(768);
  other.ViewName = "other";
  other.controlWindow = 13;
  DispatchRecord(host, other);

  host.posts.clear();
  ControlRecord follow = Record(1280);
  follow.ViewName = "speeds";
  follow.value = 0.0f;
  DispatchRecord(host, follow);
  // Both live windows of the group are told, in the order they were attached. The window that is
  // gone and window 13, which belongs to another group, get nothing.
  EXPECT_EQ(host.posts, (std::vector<LinkNotice>{{11, 3, -3}, {12, 3, -3}}));
  EXPECT_EQ(doc.linked.dataHandles[0].suspended, 0);
  EXPECT_EQ(doc.linked.dataHandles[0].parameterId, 0x20006);
  EXPECT_EQ(doc.linked.dataHandles[3].parameterId, 0);

  host.posts.clear();
  follow.value = 1.0f;
  DispatchRecord(host, follow);
  EXPECT_EQ(host.posts, (std::vector<LinkNotice>{{11, 2, -3}, {12, 2, -3}}));
  EXPECT_EQ(doc.linked.dataHandles[1].suspended, 1);
  // This handle was attached with 0x20005. The switch rewrote the high half to 1 and kept
  // parameter 5 in the low half.
  EXPECT_EQ(doc.linked.dataHandles[1].parameterId, 0x10005);
}

TEST_F(LinkDispatch, AnUnnamedAttachSetsTheParameterAndOnlyRegistersTheWindow) {
  test::FakeLinkDocument& doc = host.Open("abc.qw");
  doc.doc.playing = 0;
  ControlRecord r = Record(768);
  r.parameterId = kSetSpeedFactor;
  r.value = 2.5f;
  DispatchRecord(host, r);
  EXPECT_EQ(doc.doc.speedFactor, 2.5f);
  // Only an attach with a ViewName creates a data handle. Without one the value is applied at
  // once, and the window is merely listed for notices.
  EXPECT_TRUE(doc.linked.dataHandles.empty());
  EXPECT_EQ(doc.linked.notifyWindows, std::vector<std::uint32_t>{4097});
  // Paused: one step of no length shows the change at once.
  EXPECT_EQ(host.refreshes, 1);
}

TEST_F(LinkDispatch, LinkedTextsTakeOnlyTheirEightIndices) {
  test::FakeLinkDocument& doc = host.Open("abc.qw");
  // The array has 8 entries, so 0 to 7 are valid. The cases are the nearest index on either side
  // and one far outside.
  for (std::int32_t id : {-1, 8, 1 << 20}) {
    ControlRecord r = Record(770);
    r.parameterId = id;
    EXPECT_NE(DispatchRecord(host, r).refusal, nullptr) << id;
  }
  ControlRecord r = Record(770);
  r.parameterId = 7;
  EXPECT_EQ(DispatchRecord(host, r).refusal, nullptr);
  EXPECT_EQ(doc.linked.linkedTextWindows, (std::array<std::uint32_t, 8>{0, 0, 0, 0, 0, 0, 0, 4097}));
}

TEST_F(LinkDispatch, ViewsByNameAndIndex) {
  test::FakeLinkDocument& doc = host.Open("abc.qw");
  ControlRecord r = Record(513);
  r.ViewName = "orbit";
  r.parameterId = 2;
  // The same record succeeds further down, once 512 has made a view called "orbit".
  EXPECT_FALSE(DispatchRecord(host, r).result);  // names no view

  ControlRecord make = Record(512);
  make.ViewName = "orbit";
  make.parameterId = 1;
  DispatchRecord(host, make);
  ASSERT_EQ(doc.views.size(), 2u);
  EXPECT_TRUE(DispatchRecord(host, r).result);
  // The view was made with index 1 and 513 changed it to 2. The first view has another name and
  // keeps its 0.
  EXPECT_EQ(doc.views[1]->model.viewIndex, 2);
  EXPECT_EQ(doc.views[0]->model.viewIndex, 0);

  // 0x10000 is the first number that does not fit 16 bits; cut down to 16 bits it would turn into
  // a valid-looking 0.
  for (std::int32_t id : {-1, 0x10000}) {
    r.parameterId = id;
    EXPECT_NE(DispatchRecord(host, r).refusal, nullptr);
    make.parameterId = id;
    EXPECT_NE(DispatchRecord(host, make).refusal, nullptr);
  }
  EXPECT_EQ(doc.views[1]->model.viewIndex, 2);
  EXPECT_EQ(doc.views.size(), 2u);
}

TEST_F(LinkDispatch, ViewOptionsAndTheFirstViewsLook) {
  test::FakeLinkDocument& doc = host.Open("abc.qw");
  ControlRecord r = Record(514);
  r.propRadius = 2.5f;
  DispatchRecord(host, r);
  EXPECT_EQ(doc.views[0]->model.sizeScale, 1.0f);  // bReadArrowLog clear
  r.bReadArrowLog = 1;
  r.bShowPlanetShadow = 0;
  r.bDrawLabels = 1;
  DispatchRecord(host, r);
  EXPECT_EQ(doc.views[0]->model.sizeScale, 2.5f);
  EXPECT_EQ(doc.views[0]->model.planetSwitches[2], 0);
  EXPECT_EQ(doc.views[0]->model.showLabels, 1);

  ControlRecord look = Record(767);
  // Despite its name the flag also guards the width: while it is clear, nWindowWidth is ignored.
  // Once it is set, the extent is taken as it is, negative sign included.
  look.bUseBGColour = 0;
  look.colour = 0x102030;
  look.nWindowWidth = -300;
  DispatchRecord(host, look);
  EXPECT_EQ(doc.views[0]->model.referenceExtent, 0);
  look.bUseBGColour = 1;
  DispatchRecord(host, look);
  EXPECT_EQ(doc.views[0]->model.referenceExtent, -300);
  EXPECT_EQ(doc.views[0]->model.backgroundColour, 0x102030u);
}

TEST_F(LinkDispatch, ViewControlTurnsTheCameraOnlyInACameraView) {
  test::FakeLinkDocument& doc = host.Open("abc.qw");
  ASSERT_FALSE(doc.doc.cameras.empty());
  ControlRecord r = Record(772);
  r.parameterId = 1;
  r.value = 0.75f;
  EXPECT_NE(DispatchRecord(host, r).refusal, nullptr);  // a plane view has no camera
  r.parameterId = 0;
  r.value = 3.0f;
  EXPECT_EQ(DispatchRecord(host, r).refusal, nullptr);
  EXPECT_EQ(doc.views[0]->model.viewZoom, 3.0f);
  // The mouse maps back through the zoom: none that is not above 0.
  for (const float zoom : {0.0f, -2.0f}) {
    r.value = zoom;
    EXPECT_NE(DispatchRecord(host, r).refusal, nullptr);
    EXPECT_EQ(doc.views[0]->model.viewZoom, 3.0f);
  }

  doc.views[0]->model.viewIndex = 3;
  // Two views now look through the same camera, so turning it from the first must also redraw the
  // second.
  test::FakeLinkView& same = doc.AddView();
  same.model.viewIndex = 3;
  r.parameterId = 1;
  r.value = 0.75f;
  EXPECT_EQ(DispatchRecord(host, r).refusal, nullptr);
  // The value 0.75 has to come out as 0.25 of a full turn, about 1.571 radians.
  EXPECT_FLOAT_EQ(doc.doc.cameras[0]->orbitAzimuth, 0.25f * 2.0f * 3.1415927f);
  EXPECT_EQ(same.invalidated, 1);
  r.value = std::numeric_limits<float>::max();  // no finite angle
  EXPECT_NE(DispatchRecord(host, r).refusal, nullptr);
  EXPECT_FLOAT_EQ(doc.doc.cameras[0]->orbitAzimuth, 0.25f * 2.0f * 3.1415927f);
  r.value = 0.75f;
  // Here parameterId selects a plane axis instead of an angle. The axis has to reach both the
  // camera and the view, or the two would disagree.
  r.parameterId = 21;
  DispatchRecord(host, r);
  EXPECT_EQ(doc.doc.cameras[0]->planeAxis, 1);
  EXPECT_EQ(doc.doc.cameras[0]->planeView, 1);
  EXPECT_EQ(doc.views[0]->model.axis, 1);
}

TEST_F(LinkDispatch, DataBarsAndTheRestGoToTheHost) {
  test::FakeLinkDocument& doc = host.Open("abc.qw");
  ControlRecord r = Record(1);
  r.longData = 2;
  DispatchRecord(host, Record(0));
  DispatchRecord(host, Record(1));
  DispatchRecord(host, r);
  DispatchRecord(host, Record(2));
  DispatchRecord(host, Record(3));
  // The bar numbers are not the record types. Type 1 gives bar 1, or bar 2 when longData is 2,
  // which moves types 2 and 3 up to bars 3 and 4.
  EXPECT_EQ(host.bars, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(host.barDocuments.back(), &doc);
  DispatchRecord(host, Record(769));
  DispatchRecord(host, Record(256 + 0x11));
  EXPECT_EQ(host.rewinds, 1);
  EXPECT_EQ(host.toolBars, 1);
  // 1025 names no document: the one the clock runs takes the focus.
  host.bound = &doc;
  const int focused = doc.focused;
  DispatchRecord(host, Record(1025, "nothing.qw"));
  EXPECT_EQ(doc.focused, focused + 1);
  // These types have no action, and several lie right beside one that has, such as 4, 788 and
  // 1281. They are passed over without an error, so the result stays true.
  for (int type : {-5, 4, 255, 788, 1023, 1281, 1 << 30}) {
    EXPECT_TRUE(DispatchRecord(host, Record(type)).result) << type;
  }
}

// A bar's record chooses the display it shows; the second distribution bar has its own choice.
TEST_F(LinkDispatch, DataBarRecordsChooseTheDisplay) {
  CQwellDoc& d = host.Open("abc.qw").doc;
  // A second display makes index 1 valid, so that the choice for the second bar can differ from
  // the 0 of the first.
  d.distributionDisplays.push_back(std::make_unique<CDistribDisplay>());
  ASSERT_GE(d.distributionDisplays.size(), 2u);
  ControlRecord second = Record(1);
  second.longData = 2;
  second.parameterId = 1;
  DispatchRecord(host, second);
  EXPECT_EQ(d.currentDistribution2, 1);
  EXPECT_EQ(d.currentDistribution, 0);
  EXPECT_EQ(host.bars.back(), 2);
  // The size of the list is the first index past its end. A refused choice keeps the display
  // chosen before.
  for (std::int32_t bad : {-1, int(d.distributionDisplays.size())}) {
    second.parameterId = bad;
    EXPECT_NE(DispatchRecord(host, second).refusal, nullptr);
    EXPECT_EQ(d.currentDistribution2, 1);
  }
  // Without a named document the bar shows the one the clock runs.
  host.bound = host.docs[0].get();
  ControlRecord energy = Record(0, "");
  energy.FileTitle = "nothing.qw";
  DispatchRecord(host, energy);
  EXPECT_EQ(host.barDocuments.back(), host.bound);
}

TEST_F(LinkDispatch, ClearingTheHistoryEmptiesTracesAndDistributions) {
  test::FakeLinkDocument& doc = host.Open("abc.qw");
  ASSERT_FALSE(doc.doc.distributionDisplays.empty());
  doc.doc.distributionDisplays[0]->bins.fill(3.0f);
  DispatchRecord(host, Record(787));
  EXPECT_EQ(doc.doc.distributionDisplays[0]->bins[5], 0.0f);
  for (const auto& trace : doc.doc.traces) EXPECT_EQ(trace->samples.Count(), 0);
}

// Keeps the texts in the order they were sent, repeats included, so a test can check both the
// order and the number of them.
struct TextSink final : LinkTextSink {
  void SetText(std::uint32_t window, const std::string& text) override { texts.emplace_back(window, text); }
  std::vector<std::pair<std::uint32_t, std::string>> texts;
};

TEST_F(LinkDispatch, TheRefreshFeedsTextsAndPositionsToLiveWindows) {
  test::FakeLinkDocument& doc = host.Open("abc.qw");
  doc.doc.linkedTexts[2] = "Player 1: 3";
  doc.linked.linkedTextWindows[2] = 20;
  doc.linked.linkedTextWindows[3] = host.goneWindow;
  doc.doc.speedFactor = 1.0f;
  // A document setting read through ControlParameter answers nothing; a trace answers.
  ASSERT_FALSE(doc.doc.traces.empty());
  const std::int32_t trace = kFirstTraceParameter & 0xFFFF;
  // The last two arguments mark a handle as suspended and as a position handle. Window 21 is
  // neither and gets its value as text, 22 gets a posted position, and 23 is suspended and gets
  // nothing.
  doc.linked.AddDataHandle(trace, 21, 1.0f, {}, 0, 0);
  doc.linked.AddDataHandle(trace, 22, 1.0f, "g", 0, 1);
  doc.linked.AddDataHandle(trace, 23, 1.0f, "g", 1, 1);
  doc.linked.AddDataHandle(trace, host.goneWindow, 1.0f, "g", 0, 1);
  TextSink sink;
  RefreshLinkedWindows(host, doc, sink);
  ASSERT_EQ(sink.texts.size(), 2u);
  EXPECT_EQ(sink.texts[0], (std::pair<std::uint32_t, std::string>{20, "Player 1: 3"}));
  EXPECT_EQ(sink.texts[1].first, 21u);
  // One post for three position handles: 23 is suspended and the third window is gone.
  ASSERT_EQ(host.posts.size(), 1u);
  EXPECT_EQ(host.posts[0].window, 22u);
  EXPECT_EQ(host.posts[0].lParam, LinkNotice::kPosition);

  host.posts.clear();
  doc.linked.RegisterNotifyWindow(30);
  NotifyRewound(host, doc);
  // A rewind is announced to suspended handles too, so 23 appears here. Window 21 takes text and
  // is left out, and the registered notify windows follow after the handles.
  EXPECT_EQ(host.posts, (std::vector<LinkNotice>{{22, -1, -1}, {23, -1, -1}, {30, -1, -1}}));
}

}  // namespace
}  // namespace qw
