#include <gtest/gtest.h>

#include <cmath>

#include "compound/bond.h"
#include "core/remote_target.h"
#include "core/simple_sphere.h"
#include "doc/document_classes.h"
#include "doc/document_file.h"
#include "doc/document_tick.h"
#include "doc/new_document.h"
#include "doc/proxy_store.h"
#include "doc/simulation_clock.h"
#include "platform/class_registry.h"
#include "platform/clock.h"
#include "platform/file_io.h"
#include "platform/notifier.h"
#include "platform/sound_sink.h"
#include "support/manual_tick_timer.h"
#include "support/sphere_builder.h"
#include "support/test_world.h"

namespace qw {
namespace {

using test::CTestBody;
using test::CTestObject;

// Only counts the requests. PostRewind does not rewind, so a test can see that the document asked
// for it and what the document does meanwhile.
struct RecordingHost final : DocumentHost {
  void PostRewind(CQwellDoc*) override { ++rewinds; }
  void RefreshFrame(CQwellDoc*, bool) override { ++refreshes; }
  void BindTimer(CQwellDoc*) override { ++binds; }
  bool AskPlayersNames(CQwellDoc*) override { return false; }
  int rewinds = 0, refreshes = 0, binds = 0;
};

// Keeps each hint with its object in order of arrival, so a test can check both that an update was
// sent and which came last.
struct CountingView final : DocumentView {
  void OnUpdate(int hint, CQWObject* obj) override { hints.push_back({hint, obj}); }
  std::vector<std::pair<int, CQWObject*>> hints;
};

class DocumentStep : public test::WorldTest {
 protected:
  // The base fixture is built first, so the document and the global context exist here. The cast
  // is unchecked and relies on that context holding a ScriptedNotifier.
  DocumentStep() {
    doc->host = &host;
    notifier = static_cast<ScriptedNotifier*>(GlobalContext().notifier);
  }
  RecordingHost host;
  ScriptedNotifier* notifier;
};

// Four steps of 0.25 reach exactly 1.0 and the run goes on; the fifth reaches 1.25 and stops it.
// Playing on from there is past the stop time at every step, so the document must remember that
// this run has already been stopped.
TEST_F(DocumentStep, AutoStopIsStrictAndHappensOnce) {
  doc->timeStep = 0.25f;
  doc->autoStop = 1;
  doc->autoStopTime = 1.0;
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(doc->MainStep());
  EXPECT_TRUE(doc->IsPlaying());  // exactly 1.0 does not end the run
  doc->MainStep();
  EXPECT_FALSE(doc->IsPlaying());
  EXPECT_TRUE(doc->runCompleted);
  ASSERT_EQ(notifier->notices.size(), 2u);
  EXPECT_EQ(notifier->notices[0].kind, ScriptedNotifier::Notice::Beep);
  EXPECT_EQ(notifier->notices[1].a, 5000);
  doc->Play();
  for (int i = 0; i < 10; ++i) doc->MainStep();
  EXPECT_TRUE(doc->IsPlaying());  // no further stop until Rewind
}

// The steps end at 0.5 and 1.0, so the second one passes 0.75. The rewind is left to the host
// rather than done inside the step, and with endOfRunNotice at 0 the notifier gets nothing.
TEST_F(DocumentStep, RewindOnAutoStopIsPostedAndPlayGoesOn) {
  doc->timeStep = 0.5f;
  doc->autoStop = 1;
  doc->autoStopTime = 0.75;
  doc->rewindOnAutoStop = 1;
  doc->endOfRunNotice = 0;
  doc->MainStep();
  doc->MainStep();
  EXPECT_EQ(host.rewinds, 1);
  EXPECT_TRUE(doc->IsPlaying());
  EXPECT_TRUE(notifier->notices.empty());
}

TEST_F(DocumentStep, MergesFollowTheSurvivorAndRemovalsAreQueuedOnce) {
  CTestBody* a = world->AddBody({0, 0, 0}, 1);
  CTestBody* b = world->AddBody({100, 0, 0}, 1);
  CTestBody* c = world->AddBody({200, 0, 0}, 1);
  doc->referenceObject = b;
  doc->heldObject = b;
  doc->RequestMerge(a, b);
  doc->RequestMerge(c, b);
  doc->RequestRemoval(c);
  doc->RequestRemoval(c);
  EXPECT_EQ(doc->removalRequests.size(), 1u);
  doc->SimulateStep(nullptr);
  ASSERT_EQ(world->children.size(), 1u);
  EXPECT_EQ(world->children[0].get(), a);
  EXPECT_EQ(doc->referenceObject, a);
  EXPECT_EQ(doc->heldObject, a);
  EXPECT_FLOAT_EQ(a->mass(), 2.0f);
  EXPECT_TRUE(doc->mergeRequests.empty());
}

// Removals wait in the order asked; one that dies before its turn leaves the queue, and the
// queue is empty again once the step has carried the others out.
TEST_F(DocumentStep, RemovalsWaitInOrderAndLeaveWhenTheyDie) {
  CTestBody* a = world->AddBody({0, 0, 0}, 1);
  CTestBody* b = world->AddBody({100, 0, 0}, 1);
  CTestBody* c = world->AddBody({200, 0, 0}, 1);
  CTestBody* kept = world->AddBody({300, 0, 0}, 1);
  // The second request for c is dropped and the first keeps its place, so the order is c, a, b.
  for (CQWObject* obj : std::vector<CQWObject*>{c, a, b, c}) doc->RequestRemoval(obj);
  EXPECT_EQ(doc->removalRequests.Pending(), (std::vector<CQWObject*>{c, a, b}));
  // This takes a out of the world while it is still queued; an entry left behind would have the
  // next step work on a dead object.
  world->RemoveChild(a);
  EXPECT_EQ(doc->removalRequests.Pending(), (std::vector<CQWObject*>{c, b}));
  doc->SimulateStep(nullptr);
  ASSERT_EQ(world->children.size(), 1u);
  EXPECT_EQ(world->children[0].get(), kept);
  EXPECT_TRUE(doc->removalRequests.empty());
  doc->RequestRemoval(kept);
  EXPECT_EQ(doc->removalRequests.Pending(), std::vector<CQWObject*>{kept});
}

TEST_F(DocumentStep, ControlParameters) {
  CountingView view;
  doc->AddView(&view);
  struct {
    int id;
    float value;
    int* setting;
    int expected;
    bool repaints;
  } cases[] = {
      {-2, 1.9f, &doc->showComponentForces, 1, true},
      {-3, 0, &doc->planetSwitch1, 0, true},
      {-4, 0, &doc->planetSwitch2, 0, true},
      {-5, 0, &doc->mutualGravitation, 0, true},
      {-6, 1, &doc->minIntervalOn, 1, false},
      {-7, 1, &doc->autoStop, 1, false},
      {-8, 1, &doc->pauseEvery, 1, false},
      {-10, 1, &doc->accumulateDistributions, 1, false},
  };
  for (const auto& c : cases) {
    view.hints.clear();
    EXPECT_FALSE(doc->ControlParameter(c.id, c.value, nullptr, 0)) << c.id;
    EXPECT_EQ(*c.setting, c.expected) << c.id;
    EXPECT_EQ(!view.hints.empty(), c.repaints) << c.id;
    view.hints.clear();
    doc->ControlParameter(c.id, c.value, nullptr, 0);  // the same value again changes nothing
    EXPECT_TRUE(view.hints.empty()) << c.id;
  }
  EXPECT_EQ(host.binds, 1);  // -6 re-plans the clock
  doc->ControlParameter(-1, 2.5f, nullptr, 0);
  EXPECT_EQ(doc->speedFactor, 2.5f);
  EXPECT_FALSE(doc->ControlParameter(-150, 1, nullptr, 0));  // no traces
  doc->RemoveView(&view);
}

TEST_F(DocumentStep, AdaptiveStepsRedoTheStepInSubsteps) {
  auto* body = world->Add(std::make_unique<CQWSimpleSphere>());
  body->velocity() = {1, 0, 0};
  doc->timeStep = 0.5f;
  doc->adaptiveRatio = 4;
  doc->substepRequested = 1;  // as a violent contact would ask during the step
  doc->MainStep();
  EXPECT_EQ(doc->substepRequested, 1);  // without adaptive time the request waits
  doc->adaptiveTime = 1;
  doc->MainStep();
  EXPECT_EQ(doc->substepRequested, 0);
  EXPECT_EQ(doc->substepsLeft, 0);
  EXPECT_EQ(doc->simTime, 1.0);
  EXPECT_EQ(body->position().x, 1.0f);  // the redone step covers one step, not two
}

TEST_F(DocumentStep, ClockTicksRunThePlannedStepsAndTheRing) {
  test::ManualTickTimer timer;
  FakeClock clock;
  SimulationClock simClock(timer, clock);
  CountingView view;
  doc->AddView(&view);
  doc->timeStep = 0.25f;
  simClock.BindTimer(doc.get());
  EXPECT_EQ(timer.interval, 50);
  EXPECT_EQ(simClock.StepsPerTick(), 2u);  // pace 125 ms for 5 steps: 50 × 5 / 125

  doc->bufferPositions = 1;
  clock.Advance(50);
  simClock.OnTimer();
  EXPECT_EQ(doc->ringHead, 2);
  EXPECT_EQ(doc->ringTail, 1);
  EXPECT_EQ(doc->simTime, 1.0);  // two passes of two steps
  // The pace counts one pass, 2 × 0.25 s in 50 ms, which gives 10, although the two passes
  // computed 1.0 s.
  EXPECT_FLOAT_EQ(doc->paceMeter.Average(), 2 * 0.25f * 1000.0f / 50.0f);
  // While the ring fills, a tick moves the head by two and the tail by one. After 30 ticks the
  // head has gone 60 slots and stands at 28, two behind the tail at 30, which is the full state;
  // this loop brings the total to 31 ticks.
  for (int i = 1; i < 31; ++i) simClock.OnTimer();
  // The ring is full now: from here on each tick stores one frame and shows one.
  for (int i = 0; i < 3; ++i) {
    const int head = doc->ringHead, tail = doc->ringTail;
    simClock.OnTimer();
    EXPECT_EQ(doc->ringHead, (head + 1) % 32);
    EXPECT_EQ(doc->ringTail, (tail + 1) % 32);
    EXPECT_EQ((doc->ringHead + 2) % 32, doc->ringTail);
  }
  ASSERT_FALSE(view.hints.empty());
  EXPECT_EQ(view.hints.back().first, Hint::Buffered);

  doc->RemoveView(&view);
  const double before = doc->simTime;
  simClock.OnTimer();  // a document without views stands still
  EXPECT_EQ(doc->simTime, before);
  simClock.UnbindTimer(doc.get());
  EXPECT_EQ(timer.interval, -1);
}

// An object that counts how often the world clears its force arrows; not a body, whose arrows
// the compound's rows clear without asking it.
struct CClearCounter final : CTestObject {
  void ClearForceArrows() override {
    ++clears;
    CTestObject::ClearForceArrows();
  }
  int clears = 0;
};

// A tick runs its steps, then the traces and bars when asked, then tells the views; a step of
// no length moves no time on and has the views repaint everything.
TEST_F(DocumentStep, ATickRunsItsStepsThenTheBarsThenTheViews) {
  CountingView view;
  doc->AddView(&view);
  auto* counter = world->Add(std::make_unique<CClearCounter>());
  struct Case {
    const char* what;
    TickWork work;
    int clearsOncePerTick, onlyWhatMoves;
    unsigned taken;
    int clears, refreshes, hint;
  };
  const Case cases[] = {
      {"three steps", {.steps = 3, .refreshBars = true}, 0, 0, 3, 3, 1, Hint::Buffered},
      {"arrows cleared once a tick", {.steps = 3, .refreshBars = true}, 1, 0, 3, 1, 1, Hint::Buffered},
      {"only what moves, no bars", {.steps = 2, .refreshBars = false}, 0, 1, 2, 2, 0, Hint::Incremental},
      {"a step of no length", {.steps = 0, .refreshBars = false}, 0, 1, 0, 1, 0, Hint::Buffered},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    doc->simTime = 0.0;
    doc->beginStepPerTick = c.clearsOncePerTick;
    doc->redrawOnlyWhatMoves = c.onlyWhatMoves;
    counter->clears = host.refreshes = 0;
    view.hints.clear();
    EXPECT_EQ(RunTick(*doc, c.work), c.taken);
    double time = 0.0;
    for (unsigned i = 0; i < c.taken; ++i) time += doc->timeStep;
    EXPECT_EQ(doc->simTime, time);
    EXPECT_EQ(counter->clears, c.clears);
    EXPECT_EQ(host.refreshes, c.refreshes);
    EXPECT_EQ(view.hints, (std::vector<std::pair<int, CQWObject*>>{{c.hint, nullptr}}));
  }
  doc->RemoveView(&view);
}

// A body sent past the largest float, 7.5e37 a step: the tick that finds it infinite stops the
// clock and says when, once; going on says nothing more, and no file is written over.
TEST_F(DocumentStep, AWorldThatComputesItsWayToInfinityStopsTheClockOnce) {
  test::ManualTickTimer timer;
  FakeClock clock;
  SimulationClock simClock(timer, clock);
  CountingView view;
  doc->AddView(&view);
  doc->timeStep = 0.25f;
  world->AddBody({0, 0, 0}, 1)->velocity() = {3e38f, 0, 0};
  simClock.BindTimer(doc.get());  // two steps a tick
  for (int tick = 0; tick < 10 && doc->IsPlaying(); ++tick) simClock.OnTimer();
  EXPECT_FALSE(doc->IsPlaying());
  EXPECT_EQ(doc->simTime, 1.5);  // the fifth step went past; its tick ends at 1.5 s
  const auto messages = [this] {
    std::vector<std::string> texts;
    for (const auto& n : notifier->notices) {
      if (n.kind == ScriptedNotifier::Notice::Message) texts.push_back(n.text);
    }
    return texts;
  };
  const std::string said =
      "The simulation became numerically unstable at t = 1.500000 seconds; rewind or reduce the time step.";
  EXPECT_EQ(messages(), std::vector<std::string>{said});
  doc->Play();
  simClock.OnTimer();
  EXPECT_EQ(doc->simTime, 2.0);
  EXPECT_EQ(messages().size(), 1u);

  const std::string path = testing::TempDir() + "unstable.qw";
  ASSERT_TRUE(WriteFileAtomically(path, {1, 2, 3}, nullptr));
  std::string error;
  EXPECT_FALSE(SaveDocumentFile(*doc, path, &error));
  EXPECT_EQ(error, "Failed to save document.\n" + said);
  EXPECT_EQ(ReadFileBytes(path, nullptr), (std::vector<std::uint8_t>{1, 2, 3}));
  std::remove(path.c_str());
}

// A bond that breaks, and one a page deletes, leave their compounds at the end of the step:
// they are neither stepped nor heard again, and the saved file no longer has them.
TEST(BondRemoval, BrokenAndDeletedBondsLeaveTheWorldAndTheFile) {
  ResetGlobalContext();
  RegisterDocumentClasses(ClassRegistry::Global());
  RecordingSoundSink sound;
  GlobalContext().sound = &sound;
  CQwellDoc doc;
  BuildNewDocument(doc, -1);
  CQWCompoundObject& world = *doc.world;
  auto* inner = world.Add(std::make_unique<CQWCompoundObject>());
  CQWSimpleSphere* a = test::AddSphere(world, {.at = {0, 0, 0}, .radius = 1});
  CQWSimpleSphere* b = test::AddSphere(world, {.at = {10, 0, 0}, .radius = 1});
  CQWSimpleSphere* c = test::AddSphere(*inner, {.at = {0, 10, 0}, .radius = 1});
  CQWSimpleSphere* d = test::AddSphere(*inner, {.at = {10, 10, 0}, .radius = 1});
  CQWBond* breaking = inner->MakeBond(a, b, 1, true);
  breaking->breaksInTension = 1;
  CQWBond* deleted = world.MakeBond(c, d, 1, true);
  deleted->remoteId = 7;
  deleted->remoteEnabled = 1;
  CQWBond* kept = world.MakeBond(a, c, 1, true);
  b->position().x = 20;  // twice its length

  doc.ControlParameter(int(MakeRemoteCode(kRemoteDelete, 7)), 0, nullptr, 0);
  doc.SimulateStep(nullptr);
  EXPECT_TRUE(inner->bonds.empty());
  ASSERT_EQ(world.bonds.size(), 1u);
  EXPECT_EQ(world.bonds[0].get(), kept);
  EXPECT_TRUE(doc.removalRequests.empty());
  EXPECT_EQ(std::count(sound.played.begin(), sound.played.end(), 3), 1);  // the break, once
  doc.SimulateStep(nullptr);
  EXPECT_EQ(std::count(sound.played.begin(), sound.played.end(), 3), 1);

  CQwellDoc reread;
  std::string error;
  ASSERT_TRUE(LoadDocumentBytes(reread, SaveDocumentBytes(doc), &error)) << error;
  ASSERT_EQ(reread.world->bonds.size(), 1u);
  EXPECT_EQ(reread.world->bonds[0]->GetLength(), 10.0f);
  const auto* rereadInner = CQWCompoundObject::FromObject(reread.world->children[0].get());
  ASSERT_TRUE(rereadInner);
  EXPECT_TRUE(rereadInner->bonds.empty());
  ResetGlobalContext();
}

// A page's parameter that no object of the world carries goes to the proxies, which lend it to
// every object linked to them.
TEST(ProxyParameters, AParameterTheWorldDoesNotHandleReachesTheProxies) {
  ResetGlobalContext();
  CQwellDoc doc;
  BuildNewDocument(doc, -1);
  auto proxy = std::make_unique<CQWSimpleSphere>();
  proxy->mass() = 2;
  proxy->remoteId = 5;
  proxy->remoteEnabled = 1;
  CQWSimpleSphere* lender = proxy.get();
  doc.proxyStore->AddProxy(std::move(proxy));
  EXPECT_TRUE(doc.ControlParameter(int(MakeRemoteCode(kRemoteMass, 5)), 3, nullptr, 1));
  EXPECT_FLOAT_EQ(lender->mass(), 6.0f);
  float answer = 0;
  EXPECT_TRUE(doc.ControlParameter(int(MakeRemoteCode(kRemoteMass, 5)), 0, &answer, 0));
  EXPECT_FLOAT_EQ(answer, 3.0f);
  EXPECT_FALSE(doc.ControlParameter(int(MakeRemoteCode(kRemoteMass, 6)), 3, nullptr, 1));
  ResetGlobalContext();
}

// Physics against physics: the three-body world keeps its momentum at zero and its angular
// momentum about the origin.
TEST(ThreeBodyOrbit, ConservesMomentumAndAngularMomentum) {
  ResetGlobalContext();
  CQwellDoc doc;
  BuildNewDocument(doc, 2);
  const auto totals = [&doc](double& px, double& py, double& l, double& scale) {
    px = py = l = scale = 0;
    for (const auto& child : doc.world->children) {
      const auto* b = dynamic_cast<const CQWSimpleObject*>(child.get());
      const double m = b->mass();
      px += m * b->velocity().x;
      py += m * b->velocity().y;
      l += m * (double(b->position().x) * b->velocity().y - double(b->position().y) * b->velocity().x);
      scale += m * std::hypot(double(b->velocity().x), double(b->velocity().y));
    }
  };
  double px0, py0, l0, scale;
  totals(px0, py0, l0, scale);
  for (int i = 0; i < 1500; ++i) ASSERT_TRUE(doc.MainStep());
  ASSERT_EQ(doc.world->children.size(), 3u);
  double px, py, l, s;
  totals(px, py, l, s);
  EXPECT_LT(std::hypot(px - px0, py - py0) / scale, 1e-5);
  EXPECT_LT(std::fabs(l - l0) / std::fabs(l0), 1e-5);
  ResetGlobalContext();
}

}  // namespace
}  // namespace qw
