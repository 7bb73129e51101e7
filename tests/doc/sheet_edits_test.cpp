// What the property sheets do to a document: the display lists, the traces, the clock's
// intervals and the scales of the vectors.
#include <gtest/gtest.h>

#include <memory>

#include "doc/attractor_display.h"
#include "doc/display_lists.h"
#include "doc/distrib_display.h"
#include "doc/graph_vs_time_display.h"
#include "doc/kepe_display.h"
#include "doc/param_trace.h"
#include "doc/qwell_doc.h"
#include "doc/time_intervals.h"
#include "doc/trace_list.h"
#include "platform/context.h"

namespace qw {
namespace {

// googletest builds a new fixture for each test, so every test starts with its own empty doc and a
// reset global context.
class SheetEdits : public ::testing::Test {
 protected:
  SheetEdits() { ResetGlobalContext(); }
  ~SheetEdits() override { ResetGlobalContext(); }

  // n energy displays whose maxima are 0, 1, 2, ... so that each can be told apart.
  void EnergyDisplays(int n, int current) {
    // Displays are appended to whatever the list already holds, and current is stored unchecked,
    // so a test can also set an index that names nothing.
    for (int i = 0; i < n; ++i) {
      doc.energyDisplays.push_back(std::make_unique<CKEPEDisplay>());
      doc.energyDisplays.back()->maxEnergy = float(i);
    }
    doc.currentEnergy = current;
  }
  // The maxima come back in list order, so one comparison shows both which displays are left and
  // how they are ordered.
  std::vector<float> Maxima() const {
    std::vector<float> m;
    for (const auto& d : doc.energyDisplays) m.push_back(d->maxEnergy);
    return m;
  }
  // The list owns the trace through a unique_ptr, so the returned pointer stays good when the
  // vector grows, until that trace is deleted.
  CParamTrace* AddTrace(const char* name) {
    doc.traces.push_back(std::make_unique<CParamTrace>(name));
    return doc.traces.back().get();
  }

  CQwellDoc doc;
};

TEST_F(SheetEdits, AddCopiesTheCurrentDisplayAndMakesTheCopyCurrent) {
  EnergyDisplays(3, 1);
  doc.energyDisplays[1]->showKE = 0;
  doc.energyDisplays[1]->cachedKE = 7.0f;
  ASSERT_TRUE(AddDisplay(doc, DisplayList::Energy));
  // The copy of display 1 goes to the end of the list, not next to its source, so the second 1
  // stands last and the current index becomes 3.
  EXPECT_EQ(Maxima(), (std::vector<float>{0, 1, 2, 1}));
  EXPECT_EQ(doc.currentEnergy, 3);
  EXPECT_EQ(doc.energyDisplays[3]->showKE, 0);
  // A copy measures afresh.
  EXPECT_EQ(doc.energyDisplays[3]->cachedKE, 0.0f);

  // An index that names no display has nothing to copy.
  doc.currentEnergy = 9;
  // Index 9 is past the four displays: the call reports false and the list keeps its size.
  EXPECT_FALSE(AddDisplay(doc, DisplayList::Energy));
  EXPECT_EQ(doc.energyDisplays.size(), 4u);
}

TEST_F(SheetEdits, DeleteTakesTheCurrentDisplayAndKeepsOne) {
  struct Case {
    int count, current;
    bool deleted;
    std::vector<float> left;
    int currentAfter;
  };
  // After a deletion the current index steps back by one but not below 0: deleting at 2 leaves 1,
  // at 1 leaves 0, and at 0 stays 0. The last row is the refusal, where a lone display survives.
  const Case cases[] = {
      {3, 0, true, {1, 2}, 0},
      {3, 2, true, {0, 1}, 1},
      {3, 1, true, {0, 2}, 0},
      {1, 0, false, {0}, 0},
  };
  for (const Case& c : cases) {
    // The rows share one doc and EnergyDisplays only appends, so the list is emptied before each
    // row.
    doc.energyDisplays.clear();
    EnergyDisplays(c.count, c.current);
    SCOPED_TRACE(c.current);
    EXPECT_EQ(DeleteDisplay(doc, DisplayList::Energy), c.deleted);
    EXPECT_EQ(Maxima(), c.left);
    EXPECT_EQ(doc.currentEnergy, c.currentAfter);
  }
}

TEST_F(SheetEdits, StepMovesTheIndexOnlyWithinTheList) {
  for (int i = 0; i < 3; ++i) doc.distributionDisplays.push_back(std::make_unique<CDistribDisplay>());
  doc.currentDistribution = 1;
  doc.currentDistribution2 = 0;
  EXPECT_TRUE(StepDisplay(doc, DisplayList::Distribution, 1));
  EXPECT_EQ(doc.currentDistribution, 2);
  // From index 2 of three displays, +1 would give 3 and -3 would give -1. Both are refused
  // outright, with no clamping or wrapping, so the index is still 2.
  EXPECT_FALSE(StepDisplay(doc, DisplayList::Distribution, 1));
  EXPECT_FALSE(StepDisplay(doc, DisplayList::Distribution, -3));
  EXPECT_EQ(doc.currentDistribution, 2);
  // The second distribution bar keeps its own index.
  EXPECT_EQ(doc.currentDistribution2, 0);
}

TEST_F(SheetEdits, DeletingATraceClearsEveryDisplayThatShowedIt) {
  CParamTrace* kept = AddTrace("kept");
  CParamTrace* doomed = AddTrace("doomed");
  auto& distribution = *doc.distributionDisplays.emplace_back(std::make_unique<CDistribDisplay>());
  auto& graph = *doc.graphDisplays.emplace_back(std::make_unique<CGraphVsTimeDisplay>());
  auto& attractor = *doc.attractorDisplays.emplace_back(std::make_unique<CAttractorDisplay>());
  distribution.trace = doomed;
  graph.triggerTrace = doomed;
  // Both traces are put in the list, and kept also serves as the vertical trace below, to show
  // that only references to the deleted trace go.
  graph.traces = {kept, doomed};
  attractor.horizontalTrace = doomed;
  attractor.verticalTrace = kept;
  attractor.depthTrace = doomed;

  DeleteTrace(doc, doomed);
  ASSERT_EQ(doc.traces.size(), 1u);
  EXPECT_EQ(distribution.trace, nullptr);
  EXPECT_EQ(graph.triggerTrace, nullptr);
  // The list loses its entry instead of keeping a null in its place, unlike the single trace
  // pointers, which become null.
  EXPECT_EQ(graph.traces, std::vector<CParamTrace*>{kept});
  EXPECT_EQ(attractor.horizontalTrace, nullptr);
  EXPECT_EQ(attractor.verticalTrace, kept);
  EXPECT_EQ(attractor.depthTrace, nullptr);
  // A page that remembered the deleted trace edits the first one now.
  EXPECT_EQ(ValidTrace(doc, doomed), kept);
}

TEST_F(SheetEdits, AddingATraceCopiesItsSettingsNotItsHistory) {
  CParamTrace* source = AddTrace("speed");
  source->kind = CParamTrace::kVelocity;
  source->max = 3.0f;
  source->colour = 0x0000FF;
  // One sample gives the source a history, so the count of 0 in the copy below means something.
  source->samples.Append(1.0f, 0.0);
  CParamTrace* copy = AddTraceCopy(doc, source);
  ASSERT_EQ(doc.traces.size(), 2u);
  EXPECT_EQ(copy, doc.traces.back().get());
  EXPECT_EQ(copy->name, "speednew");
  EXPECT_EQ(copy->kind, CParamTrace::kVelocity);
  EXPECT_EQ(copy->max, 3.0f);
  EXPECT_EQ(copy->colour, 0x0000FFu);
  EXPECT_EQ(copy->samples.Count(), 0);
  // With no trace to copy, a trace of the defaults.
  doc.traces.clear();
  EXPECT_EQ(AddTraceCopy(doc, nullptr)->name, "new");
  // An empty document has no first trace to fall back on, so the result is null.
  EXPECT_EQ(ValidTrace(CQwellDoc(), nullptr), nullptr);
}

TEST_F(SheetEdits, ClickIntervals) {
  doc.timeStep = 0.01f;
  doc.timeScaling = 10.0f;
  ClickIntervals page = LoadClickIntervals(doc);
  // A click in real time is the time step divided by the scaling: 0.01 / 10 = 0.001 s.
  EXPECT_FLOAT_EQ(page.realClick, 0.001f);
  EXPECT_FLOAT_EQ(page.simulationClick, 0.01f);

  page.realClick = 0.002f;
  // The page is still in real time, so realClick decides: 0.002 * 10 = 0.02, although
  // simulationClick still says 0.01.
  ApplyClickInterval(doc, page);
  EXPECT_FLOAT_EQ(doc.timeStep, 0.02f);
  page.inRealTime = false;
  page.simulationClick = 0.01f;
  // Now simulationClick is taken as it is, and the 0.002 left in realClick has no effect.
  ApplyClickInterval(doc, page);
  EXPECT_FLOAT_EQ(doc.timeStep, 0.01f);
}

TEST_F(SheetEdits, DrawingIntervalInClicksOrMilliseconds) {
  doc.timeStep = 0.01f;
  doc.timeScaling = 10.0f;
  ClickIntervals page = LoadClickIntervals(doc);
  page.drawInClicks = true;
  page.drawClicks = 5;
  ApplyDrawingInterval(doc, page);
  // One click lasts 0.001 s of real time, so 5 clicks make 0.005 s; below, 50 ms makes 50 clicks.
  EXPECT_FLOAT_EQ(doc.drawInterval, 0.005f);
  EXPECT_EQ(doc.clicksPerDraw, 5u);

  page.drawInClicks = false;
  page.drawMilliseconds = 50.0f;
  ApplyDrawingInterval(doc, page);
  EXPECT_FLOAT_EQ(doc.drawInterval, 0.05f);
  EXPECT_EQ(doc.clicksPerDraw, 50u);
  // A drawing interval shorter than a click still draws every click.
  page.drawMilliseconds = 0.1f;
  ApplyDrawingInterval(doc, page);
  EXPECT_EQ(doc.clicksPerDraw, 1u);

  // The page reads the same numbers back from either form.
  doc.drawInClicks = 0;
  doc.drawInterval = 0.05f;
  // clicksPerDraw is still 1 from the step above, so the 50 clicks read here must come from the
  // interval.
  page = LoadClickIntervals(doc);
  EXPECT_FLOAT_EQ(page.drawMilliseconds, 50.0f);
  EXPECT_EQ(page.drawClicks, 50u);
  doc.drawInClicks = 1;
  doc.clicksPerDraw = 5;
  // Here the clicks lead: 5 clicks of 1 ms give 5 ms, while the stored interval of 0.05 s would
  // have given 50.
  page = LoadClickIntervals(doc);
  EXPECT_FLOAT_EQ(page.drawMilliseconds, 5.0f);
  EXPECT_EQ(page.drawClicks, 5u);
}

TEST_F(SheetEdits, ScalingTheVectorsShownOnly) {
  doc.showForces = 0;
  doc.showVelocity = 1;
  doc.showAcceleration = 0;
  doc.showPressure = 0;
  doc.colourBondStress = 0;
  ScaleShownVectors(doc, 5.0f);
  EXPECT_EQ(doc.velocityScale, 5.0f);
  // The scales of hidden vectors keep their starting values, 1 for these three and 0.05 for the
  // bond stress.
  EXPECT_EQ(doc.forceScale, 1.0f);
  EXPECT_EQ(doc.accelerationScale, 1.0f);
  EXPECT_EQ(doc.pressureScale, 1.0f);
  EXPECT_EQ(doc.bondStressScale, 0.05f);
  doc.colourBondStress = 1;
  ScaleShownVectors(doc, 5.0f);
  // The bond stress scale moves the other way from the velocity scale: a factor of 5 takes it from
  // 0.05 down to 0.05 / 5 = 0.01.
  EXPECT_FLOAT_EQ(doc.bondStressScale, 0.01f);
}

}  // namespace
}  // namespace qw
