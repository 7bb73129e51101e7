/*
 * Checks the records in which traces and displays are stored, by spelling out their bytes by hand,
 * reading them through an Archive and comparing the fields. Sweeps over the versions show which
 * fields an older record lacks and what value stands in for them. A record in the newest version
 * is also written back and must give the same bytes, while a version number one too high must make
 * the reading throw. The Records fixture does the loading, storing and refusing, and resets the
 * global context around each test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "doc/attractor_display.h"
#include "doc/distrib_display.h"
#include "doc/document_classes.h"
#include "doc/graph_vs_time_display.h"
#include "doc/kepe_display.h"
#include "doc/param_trace.h"
#include "doc/qwell_doc.h"
#include "platform/archive.h"
#include "platform/class_registry.h"
#include "platform/context.h"
#include "support/record_bytes.h"

namespace qw {
namespace {

using test::Bytes;

const ClassRegistry& Registry() {
  static const ClassRegistry registry = [] {
    ClassRegistry r;
    RegisterDocumentClasses(r);
    return r;
  }();
  return registry;
}

class Records : public ::testing::Test {
 protected:
  Records() { ResetGlobalContext(); }
  ~Records() override { ResetGlobalContext(); }

  template <class T>
  std::unique_ptr<T> Load(const Bytes& b, std::vector<std::unique_ptr<CObject>>* referenced = nullptr) {
    Archive in(b.b, &Registry());
    auto obj = in.ReadOwned<T>();
    // Nothing left over means that the loader took exactly the record's length.
    EXPECT_EQ(in.Remaining(), 0u);
    // Objects the record only refers to come out here. Unless the caller asks for them they are
    // destroyed on return, and pointers to them in the loaded object must not be followed.
    auto unowned = in.TakeUnowned();
    if (referenced) *referenced = std::move(unowned);
    return obj;
  }
  template <class T>
  void ExpectStoredBack(const T& obj, const Bytes& b) {
    Archive out;
    out.WriteObject(&obj);
    EXPECT_EQ(out.Bytes(), b.b);
  }
  template <class T>
  void ExpectRefused(const Bytes& b) {
    Archive in(b.b, &Registry());
    EXPECT_THROW(in.ReadOwned<T>(), ArchiveError);
  }
};

// A trace record of version v, velocity kind, every field the version has.
Bytes TraceRecord(int v) {
  // Later fields are appended to the same opening part, so a version 3 record ends after the two
  // words of its own branch.
  Bytes b;
  b.NewClass("CParamTrace").W(std::uint16_t(v)).Str("Speed").Null().W(0).W(3).F(20).F(-20).F(1).F(0.25f);
  b.W(0).W(0).D(0x00FF00);
  if (v > 2) b.W(0).W(1);
  if (v > 3) b.W(1);
  if (v > 4) b.W(2);
  if (v > 5) b.Null();
  if (v > 6) b.W(1);
  return b;
}

TEST_F(Records, TraceVersions) {
  for (int v = 0; v <= 7; ++v) {
    SCOPED_TRACE(v);
    const Bytes b = TraceRecord(v);
    const auto t = Load<CParamTrace>(b);
    EXPECT_EQ(t->name, "Speed");
    EXPECT_EQ(t->kind, 0);
    EXPECT_EQ(t->component, 3);
    EXPECT_EQ(t->max, 20.0f);
    EXPECT_EQ(t->min, -20.0f);
    EXPECT_EQ(t->offset, 1.0f);
    // The record holds 0.25 in every version, but what version 0 stored there is passed over in
    // favour of 0.5.
    EXPECT_EQ(t->triggerLevel, v == 0 ? 0.5f : 0.25f);
    EXPECT_EQ(t->spareFlag, 0);
    EXPECT_EQ(t->triggerRising, 0);
    EXPECT_EQ(t->colour, 0x00FF00u);
    EXPECT_EQ(t->colourFromDocument, v < 2 ? 1 : 0);  // the document that reads it gives the pen
    EXPECT_EQ(t->visible, v > 2 ? 0 : 1);
    EXPECT_EQ(t->difference, v > 2 ? 1 : 0);
    EXPECT_EQ(t->relativeToCentreOfMass, v > 3 ? 1 : 0);
    EXPECT_EQ(t->energyDisplayIndex, v > 4 ? 2 : 0);
    EXPECT_EQ(t->reciprocal, v > 6 ? 1 : 0);
    if (v == 7) ExpectStoredBack(*t, b);
  }
  Bytes newer = TraceRecord(7);
  // Two bytes each for tag, schema and name length, then the 11 letters of the class name, so byte
  // 17 is the low byte of the version.
  newer.b[6 + 11] = 8;
  ExpectRefused<CParamTrace>(newer);
}

TEST_F(Records, DefaultTraceColours) {
  DisplaySettings display;
  display.colours[4] = 0x0A0B0C;
  EXPECT_EQ(CParamTrace::DefaultColour(1, display), 0x0A0B0Cu);
  EXPECT_EQ(CParamTrace::DefaultColour(3, display), display.colours[5]);
  EXPECT_EQ(CParamTrace::DefaultColour(4, display), 0u);
  EXPECT_EQ(CParamTrace("t").colour, 0u);  // a displacement trace starts black
}

TEST_F(Records, EnergyDisplayVersions) {
  for (int v = 0; v <= 1; ++v) {
    Bytes b;
    b.NewClass("CKEPEDisplay").W(std::uint16_t(v)).Null().W(0).W(1).W(0).W(1).D(5).F(300).F(-10).F(2);
    if (v > 0) b.F(1.5f);
    const auto e = Load<CKEPEDisplay>(b);
    EXPECT_EQ(e->showTotal, 0);
    EXPECT_EQ(e->showPE, 1);
    EXPECT_EQ(e->unitIndex, 5);
    EXPECT_EQ(e->minEnergy, -10.0f);
    EXPECT_EQ(e->peOffset, 2.0f);
    EXPECT_EQ(e->temperatureTarget, v > 0 ? 1.5f : 1.0f);
    if (v == 1) ExpectStoredBack(*e, b);
  }
}

TEST_F(Records, DistributionDisplayVersionsAndBinCounts) {
  // Version 0 has no accumulations.
  Bytes v0;
  v0.NewClass("CDistribDisplay").W(0).Null().W(0).W(0).W(0).W(0).D(12).F(30).F(0.5f).F(7);
  auto d = Load<CDistribDisplay>(v0);
  EXPECT_EQ(d->showAverage + d->showScale + d->accumulate + d->barGraph, 0);
  EXPECT_EQ(d->binCount, 12);
  EXPECT_EQ(d->binMax, 30.0f);
  EXPECT_EQ(d->decayRate, 0.5f);
  EXPECT_EQ(d->spareValue, 7.0f);
  EXPECT_EQ(d->frameCount, 1.0f);

  // Version 1 holds as many counts as it says; the display keeps at most 64.
  struct {
    std::int32_t stored;
    int kept;
  } cases[] = {{3, 3}, {64, 64}, {70, 64}, {0, 1}, {-4, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    Bytes b;
    b.NewClass("CDistribDisplay").W(1).Null().W(1).W(0).W(1).W(0).D(std::uint32_t(c.stored)).F(20).F(1).F(10).F(2.5f);
    // A count of 70 puts 70 numbers in the record; the loader must read past the six it drops, or
    // the frame count of 4 behind them would be misread. For 0 and -4 no numbers follow, and one
    // empty bin is kept.
    for (int i = 0; i < c.stored; ++i) b.F(float(i + 1));
    b.F(4);
    d = Load<CDistribDisplay>(b);
    EXPECT_EQ(d->binCount, c.kept);
    EXPECT_EQ(d->meanSum, 2.5f);
    EXPECT_EQ(d->frameCount, 4.0f);
    EXPECT_EQ(d->bins[0], c.stored > 0 ? 1.0f : 0.0f);
    EXPECT_EQ(d->bins[63], c.stored >= 64 ? 64.0f : 0.0f);
    // A clamped count is not written back as it was, so 70, 0 and -4 are left out.
    if (c.stored == c.kept) ExpectStoredBack(*d, b);
  }
}

TEST_F(Records, GraphAndAttractorDisplays) {
  // A graph whose trigger trace is written in full inside it, then plotted twice.
  Bytes g;
  g.NewClass("CGraphVsTimeDisplay").W(0);
  g.NewClass("CParamTrace").W(7).Str("t").Null().W(4).W(0).F(10).F(0).F(0).F(0.5f).W(1).W(1).D(0);
  g.W(1).W(0).W(0).W(0).Null().W(0);
  // Classes and objects share one numbering from 1: the graph's class, the graph, the trace's
  // class, the trace. Ref(4) is therefore the trigger trace.
  g.W(2).W(1).W(0).W(1).W(0).F(2.5f).W(2).Ref(4).Ref(4);
  std::vector<std::unique_ptr<CObject>> referenced;
  const auto graph = Load<CGraphVsTimeDisplay>(g, &referenced);
  // Holding the trace here keeps the graph's pointers valid for the comparisons and for storing it
  // back.
  ASSERT_EQ(referenced.size(), 1u);
  EXPECT_EQ(graph->triggerTrace, referenced[0].get());
  EXPECT_EQ(graph->graphMode, 2);
  EXPECT_EQ(graph->triggerOn, 1);
  EXPECT_EQ(graph->showFrequency, 0);
  EXPECT_EQ(graph->timeRange, 2.5f);
  EXPECT_EQ(graph->traces, (std::vector<CParamTrace*>{graph->triggerTrace, graph->triggerTrace}));
  ExpectStoredBack(*graph, g);

  Bytes a;
  a.NewClass("CAttractorDisplay").W(0).Null().Null().Null().W(1).W(1).W(0).W(0);
  const auto attractor = Load<CAttractorDisplay>(a);
  EXPECT_EQ(attractor->depthOn, 1);
  EXPECT_EQ(attractor->showDepthScale, 1);
  EXPECT_EQ(attractor->showVertScale, 0);
  ExpectStoredBack(*attractor, a);

  Bytes newerGraph = g;
  // The class name has 19 letters here and 17 for the attractor below; the same sum leads to the
  // low byte of the version.
  newerGraph.b[6 + 19] = 1;
  ExpectRefused<CGraphVsTimeDisplay>(newerGraph);
  Bytes newerAttractor = a;
  newerAttractor.b[6 + 17] = 1;
  ExpectRefused<CAttractorDisplay>(newerAttractor);
}

}  // namespace
}  // namespace qw
