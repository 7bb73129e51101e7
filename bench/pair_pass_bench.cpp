// The pair pass that skips what cannot interact against the pass over every pair, and the
// bookkeeping of many objects: each benchmark takes a second argument, 1 for every pair.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "compound/compound_object.h"
#include "compound/contact_grid.h"
#include "core/impulse_sphere.h"
#include "core/sphere_pair.h"
#include "doc/document_classes.h"
#include "doc/document_file.h"
#include "doc/qwell_doc.h"
#include "gas_box.h"
#include "platform/class_registry.h"
#include "platform/context.h"

#include <sys/resource.h>

namespace qw {
namespace {

// The gas box of count molecules, run past its start, when the lattice has given way to a gas.
void RunGasPastStart(CQwellDoc& doc, int count, int dims, int allPairs = 0, int substeps = 0) {
  bench::BuildGasBox(doc, count, dims, 1.0f, substeps);
  doc.allPairs = allPairs;
  for (int i = 0; i < 20; ++i) doc.MainStep();
}

// The compound of the gas: the walls come first.
const CQWCompoundObject& GasOf(const CQwellDoc& doc) {
  return static_cast<const CQWCompoundObject&>(*doc.world->children.back());
}

// One main step of a gas box: count molecules, in 3D or 2D.
void BM_GasStep(benchmark::State& state) {
  ResetGlobalContext();
  CQwellDoc doc;
  RunGasPastStart(doc, int(state.range(0)), int(state.range(2)), int(state.range(1)));
  for (auto _ : state) doc.MainStep();
  state.SetLabel(state.range(1) ? "every pair" : "skipping");
}
BENCHMARK(BM_GasStep)
    ->ArgsProduct({{1000, 3000}, {0, 1}, {3}})
    ->Args({10000, 0, 3})
    ->Args({100000, 0, 3})
    ->Args({1000, 0, 2})
    ->Args({10000, 0, 2})
    ->Unit(benchmark::kMicrosecond);

// The main step of BM_GasStep in its two phases, timed apart: 0 the interaction pass (the
// grid, the pairs, the walls), 1 the motion (every body's velocity, position and displayed
// vectors). The document steps as MainStep does it at a fixed step length.
void BM_GasStepPhase(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  ResetGlobalContext();
  CQwellDoc doc;
  RunGasPastStart(doc, int(state.range(0)), 3);
  const int phase = int(state.range(1));
  for (auto _ : state) {
    doc.simTime += doc.timeStep;
    const Clock::time_point start = Clock::now();
    doc.SimulateStep(nullptr);
    const Clock::time_point interacted = Clock::now();
    doc.world->Step(doc.timeStep);
    const Clock::time_point moved = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(phase == 0 ? interacted - start : moved - interacted).count());
  }
  state.SetLabel(phase == 0 ? "pass" : "motion");
}
BENCHMARK(BM_GasStepPhase)->ArgsProduct({{10000}, {0, 1}})->UseManualTime()->Unit(benchmark::kMicrosecond);

// The broad phase alone: indexing the molecules of that gas box, as the pass does first,
// with what it kept of them from the steps before.
void BM_ContactGridBuild(benchmark::State& state) {
  ResetGlobalContext();
  CQwellDoc doc;
  RunGasPastStart(doc, int(state.range(0)), 3);
  MemberKinds kinds;
  kinds.Refresh(GasOf(doc).children, &doc);
  ContactGrid grid;
  for (auto _ : state) benchmark::DoNotOptimize(grid.Build(GasOf(doc).children, kinds, doc.timeStep));
}
BENCHMARK(BM_ContactGridBuild)->Arg(10000)->Unit(benchmark::kMicrosecond);

// What the broad phase must ask every molecule afresh each step, since nothing reports a
// change of a body's fields: whether it meets others only on contact, its radius, its kind.
void BM_ClassifyBodies(benchmark::State& state) {
  ResetGlobalContext();
  CQwellDoc doc;
  RunGasPastStart(doc, int(state.range(0)), 3);
  for (auto _ : state) {
    for (const auto& child : GasOf(doc).children) {
      const CQWSimpleObject* body = child->InteractsOnlyOnContact() ? child->AsBody() : nullptr;
      if (!body) continue;
      benchmark::DoNotOptimize(body->GetRadius());
      benchmark::DoNotOptimize(PlainSphereKindOf(*child));
    }
  }
}
BENCHMARK(BM_ClassifyBodies)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One main step of a gas box whose molecules a container steps in four sub-steps, each
// with its own pair pass.
void BM_ContainerGasStep(benchmark::State& state) {
  ResetGlobalContext();
  CQwellDoc doc;
  RunGasPastStart(doc, int(state.range(0)), 3, 0, 4);
  for (auto _ : state) doc.MainStep();
}
BENCHMARK(BM_ContainerGasStep)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The pair pass alone over spheres all touching each other at rest: what a touching pair
// costs, sitting in the soft contact.
void BM_TouchingPairs(benchmark::State& state) {
  ResetGlobalContext();
  const int n = int(state.range(0));
  CQwellDoc doc;
  doc.world = std::make_unique<CQWCompoundObject>(&doc);
  doc.allPairs = int(state.range(1));
  for (int i = 0; i < n; ++i) {
    auto ball = std::make_unique<CQWImpulseSphere>();
    ball->position() = {float(i % 4), float(i / 4 % 4), float(i / 16)};
    doc.world->Add(std::move(ball));
  }
  for (auto _ : state) doc.world->Interact(nullptr);
  const double pairs = double(n) * double(n - 1) / 2.0;
  state.counters["per_pair"] =
      benchmark::Counter(pairs * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TouchingPairs)->Args({64, 0})->Args({64, 1})->Unit(benchmark::kMicrosecond);

long MinorPageFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// The pages the process touched afresh per iteration: memory the allocator gave back to
// the system and took again, which costs time that instruction counts do not show.
void CountPageFaults(benchmark::State& state, long before) {
  state.counters["page_faults"] =
      benchmark::Counter(double(MinorPageFaults() - before), benchmark::Counter::kAvgIterations);
}

void BuildSpheres(CQwellDoc& doc, int count) {
  static const bool registered = (RegisterDocumentClasses(ClassRegistry::Global()), true);
  benchmark::DoNotOptimize(registered);
  ResetGlobalContext();
  bench::BuildGasBox(doc, count, 3);
}

// Saving a world of count spheres and loading it into a new document, which is then closed.
void BM_SaveAndLoad(benchmark::State& state) {
  CQwellDoc doc;
  BuildSpheres(doc, int(state.range(0)));
  const long faults = MinorPageFaults();
  for (auto _ : state) {
    const std::vector<std::uint8_t> bytes = SaveDocumentBytes(doc);
    auto loaded = std::make_unique<CQwellDoc>();
    std::string error;
    if (!LoadDocumentBytes(*loaded, bytes, &error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(loaded->world.get());
  }
  CountPageFaults(state, faults);
}
BENCHMARK(BM_SaveAndLoad)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The same round, timing one of its phases: 0 the save, 1 the load, 2 the close.
void BM_SaveAndLoadPhase(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  CQwellDoc doc;
  BuildSpheres(doc, int(state.range(0)));
  const int phase = int(state.range(1));
  const long faults = MinorPageFaults();
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    const std::vector<std::uint8_t> bytes = SaveDocumentBytes(doc);
    const Clock::time_point saved = Clock::now();
    auto loaded = std::make_unique<CQwellDoc>();
    std::string error;
    if (!LoadDocumentBytes(*loaded, bytes, &error)) state.SkipWithError(error.c_str());
    const Clock::time_point read = Clock::now();
    loaded.reset();
    const Clock::time_point closed = Clock::now();
    const Clock::duration spent = phase == 0 ? saved - start : phase == 1 ? read - saved : closed - read;
    state.SetIterationTime(std::chrono::duration<double>(spent).count());
  }
  CountPageFaults(state, faults);
  state.SetLabel(phase == 0 ? "save" : phase == 1 ? "load" : "close");
}
BENCHMARK(BM_SaveAndLoadPhase)
    ->ArgsProduct({{10000, 20000}, {0, 1, 2}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qw
