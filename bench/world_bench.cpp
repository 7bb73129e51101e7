#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "compound/compound_object.h"
#include "core/gravity_sphere.h"
#include "core/impulse_sphere.h"
#include "doc/new_document.h"
#include "doc/qwell_doc.h"
#include "doc/world_table.h"
#include "platform/context.h"

namespace qw {
namespace {

// One main step of a built-in world, as the clock runs it.
void BM_MainStep(benchmark::State& state) {
  ResetGlobalContext();
  const int index = int(state.range(0));
  CQwellDoc doc;
  BuildNewDocument(doc, index);
  for (auto _ : state) doc.MainStep();
  state.SetLabel(WorldAt(index)->name);
}
BENCHMARK(BM_MainStep)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The pair pass over a box of N impact spheres on a grid, at rest and apart.
void BM_PairPass(benchmark::State& state) {
  ResetGlobalContext();
  const int n = int(state.range(0));
  CQwellDoc doc;
  doc.world = std::make_unique<CQWCompoundObject>(&doc);
  doc.allPairs = int(state.range(1));
  const int side = int(std::ceil(std::cbrt(double(n))));
  for (int i = 0; i < n; ++i) {
    auto ball = std::make_unique<CQWImpulseSphere>();
    ball->hardCollisions() = 1;
    ball->position() = {float(i % side) * 50.0f, float(i / side % side) * 50.0f, float(i / (side * side)) * 50.0f};
    doc.world->Add(std::move(ball));
  }
  for (auto _ : state) doc.world->Interact(nullptr);
  const double pairs = double(n) * double(n - 1) / 2.0;
  // Seconds per pair (shown with an SI prefix: "n" is nanoseconds).
  state.counters["per_pair"] =
      benchmark::Counter(pairs * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// The second argument 1 visits every pair, 0 skips the pairs that cannot touch.
BENCHMARK(BM_PairPass)
    ->ArgsProduct({{10, 100, 300, 1000, 3000}, {0, 1}})
    ->Args({10000, 0})
    ->Unit(benchmark::kMicrosecond);

// One main step of N gravity spheres, every pair attracting: a cluster on a lattice of
// 100-unit cells, each sphere a little off its place, none touching another.
void BM_GravityStep(benchmark::State& state) {
  ResetGlobalContext();
  const int n = int(state.range(0));
  CQwellDoc doc;
  doc.world = std::make_unique<CQWCompoundObject>(&doc);
  const int side = int(std::ceil(std::cbrt(double(n))));
  for (int i = 0; i < n; ++i) {
    auto star = std::make_unique<CQWGravitySphere>();
    const float jitter = float(i * 37 % 11) - 5.0f;
    star->position() = {float(i % side) * 100.0f + jitter, float(i / side % side) * 100.0f - jitter,
                        float(i / (side * side)) * 100.0f + 0.5f * jitter};
    star->velocity() = {0.1f * jitter, 0.0f, -0.1f * jitter};
    star->radius() = 1.0f;
    star->mass() = 1e9f;
    doc.world->Add(std::move(star));
  }
  for (auto _ : state) doc.MainStep();
  const double pairs = double(n) * double(n - 1) / 2.0;
  state.counters["per_pair"] =
      benchmark::Counter(pairs * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GravityStep)->Arg(10)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qw
