// Two documents open in one process: each world steps, plays and loses objects on its own,
// to the same bits as if it were alone.

#include <gtest/gtest.h>

#include <memory>

#include "compound/compound_object.h"
#include "compound/world_state_hash.h"
#include "core/remote_target.h"
#include "doc/new_document.h"
#include "doc/qwell_doc.h"
#include "doc/simulation_clock.h"
#include "platform/clock.h"
#include "platform/context.h"
#include "support/manual_tick_timer.h"

namespace qw {
namespace {

constexpr int kBalls1 = 0;

class TwoDocuments : public ::testing::Test {
 protected:
  TwoDocuments() {
    ResetGlobalContext();
    for (auto* doc : {&a, &b, &alone}) {
      *doc = std::make_unique<CQwellDoc>();
      BuildNewDocument(**doc, kBalls1);
    }
  }
  ~TwoDocuments() override {
    a.reset();
    b.reset();
    alone.reset();
    ResetGlobalContext();
  }
  static std::uint64_t Hash(const CQwellDoc& doc) { return WorldStateHash(doc.world.get()).Value(); }

  std::unique_ptr<CQwellDoc> a, b, alone;
};

TEST_F(TwoDocuments, SteppingOneNeverMovesTheOther) {
  const std::uint64_t start = Hash(*b);
  for (int i = 0; i < 200; ++i) a->MainStep();
  EXPECT_EQ(Hash(*b), start);
  EXPECT_EQ(b->simTime, 0.0);

  // Stepped in turns, each ends where a document stepped alone ends.
  for (int i = 0; i < 200; ++i) {
    b->MainStep();
    alone->MainStep();
  }
  for (int i = 0; i < 200; ++i) {
    a->MainStep();
    b->MainStep();
  }
  for (int i = 0; i < 200; ++i) alone->MainStep();
  EXPECT_EQ(Hash(*a), Hash(*alone));
  EXPECT_EQ(Hash(*b), Hash(*alone));
}

// A page deletes an object by its remote identifier: only the document it was sent to loses it.
TEST_F(TwoDocuments, ARemoteDeleteIsQueuedInItsOwnDocument) {
  for (CQwellDoc* doc : {a.get(), b.get()}) {
    CQWObject* ball = doc->world->children.back().get();
    ball->remoteEnabled = 1;
    ball->remoteId = 7;
  }
  const std::size_t count = a->world->children.size();
  a->ControlParameter(int(MakeRemoteCode(kRemoteDelete, 7)), 0.0f, nullptr, 0.0f);
  EXPECT_EQ(a->removalRequests.size(), 1u);
  EXPECT_TRUE(b->removalRequests.empty());
  a->MainStep();
  b->MainStep();
  EXPECT_EQ(a->world->children.size(), count - 1);
  EXPECT_EQ(b->world->children.size(), count);
}

// Each document has its own play state; the clock runs the bound one only.
TEST_F(TwoDocuments, PlayingAndPausingOneLeavesTheOther) {
  test::ManualTickTimer timer;
  FakeClock clock;
  SimulationClock simClock(timer, clock);
  // The clock runs only documents that are shown.
  struct View final : DocumentView {
    void OnUpdate(int, CQWObject*) override {}
  } viewA, viewB;
  a->AddView(&viewA);
  b->AddView(&viewB);

  a->Pause();
  EXPECT_FALSE(a->IsPlaying());
  EXPECT_TRUE(b->IsPlaying());

  simClock.BindTimer(a.get());
  clock.Advance(50);
  simClock.OnTimer();
  EXPECT_EQ(a->simTime, 0.0);  // paused
  simClock.BindTimer(b.get());
  clock.Advance(50);
  simClock.OnTimer();
  EXPECT_GT(b->simTime, 0.0);
  EXPECT_EQ(a->simTime, 0.0);
  EXPECT_FALSE(a->IsPlaying());  // binding the other document played nothing here

  b->Pause();
  a->Play();
  EXPECT_FALSE(b->IsPlaying());
  // Rewinding rebuilds the world and keeps the document's play state.
  b->Rewind();
  EXPECT_FALSE(b->IsPlaying());
  EXPECT_TRUE(a->IsPlaying());
  a->RemoveView(&viewA);
  b->RemoveView(&viewB);
}

// The players' names are asked before any step, and the tick that asks ends there: while the
// dialog waits the document is paused, a dialog that lets the other document take the clock
// leaves both as they were, and the next tick steps the document bound then.
TEST_F(TwoDocuments, TheNamesAreAskedBeforeTheStepsAndTheTickEndsThere) {
  test::ManualTickTimer timer;
  FakeClock clock;
  SimulationClock simClock(timer, clock);
  struct HandingOver final : DocumentHost {
    HandingOver(SimulationClock& c, CQwellDoc* to) : clock(c), other(to) {}
    void PostRewind(CQwellDoc*) override {}
    void RefreshFrame(CQwellDoc*, bool) override {}
    void BindTimer(CQwellDoc*) override {}
    bool AskPlayersNames(CQwellDoc* asking) override {
      pausedWhileAsked = !asking->IsPlaying();
      clock.BindTimer(other);
      return true;
    }
    SimulationClock& clock;
    CQwellDoc* other;
    bool pausedWhileAsked = false;
  } handingOver(simClock, b.get());
  struct View final : DocumentView {
    void OnUpdate(int, CQWObject*) override { ++updates; }
    int updates = 0;
  } viewA;
  a->AddView(&viewA);
  a->host = &handingOver;
  a->askPlayersNames = 1;
  simClock.BindTimer(a.get());
  ASSERT_GT(simClock.StepsPerTick(), 1u);
  clock.Advance(50);
  simClock.OnTimer();
  EXPECT_TRUE(handingOver.pausedWhileAsked);
  EXPECT_TRUE(a->IsPlaying());
  EXPECT_EQ(a->playersAsked, 1);
  EXPECT_EQ(simClock.BoundDocument(), b.get());
  EXPECT_EQ(a->simTime, 0.0);   // no step was taken
  EXPECT_EQ(viewA.updates, 0);  // nor were its views redrawn for the tick
  EXPECT_EQ(b->simTime, 0.0);
  // The next tick steps the document bound now; a is not asked again.
  struct ViewB final : DocumentView {
    void OnUpdate(int, CQWObject*) override {}
  } viewB;
  b->AddView(&viewB);
  clock.Advance(50);
  simClock.OnTimer();
  EXPECT_GT(b->simTime, 0.0);
  EXPECT_EQ(a->simTime, 0.0);
  simClock.BindTimer(a.get());
  clock.Advance(50);
  simClock.OnTimer();
  EXPECT_NEAR(a->simTime, double(simClock.StepsPerTick()) * a->timeStep, 1e-9);
  EXPECT_EQ(viewA.updates, 1);
  b->RemoveView(&viewB);
  a->RemoveView(&viewA);
}

}  // namespace
}  // namespace qw
