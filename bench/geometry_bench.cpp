/*
 * Times two small vector operations, adding a sample to an averager and turning a vector in a
 * coordinate plane.
 */
#include <benchmark/benchmark.h>

#include "core/plane_axis.h"
#include "core/vector_averager.h"

namespace qw {
namespace {

void BM_VectorAveragerAdd(benchmark::State& state) {
  VectorAverager a;
  Vec3 sample{1, 2, 3};
  for (auto _ : state) {
    // A changing input keeps the compiler from treating the sample as a constant.
    sample.x += 1.0f;
    benchmark::DoNotOptimize(a.Add(sample, false));
  }
}
BENCHMARK(BM_VectorAveragerAdd);

void BM_TransformInPlane(benchmark::State& state) {
  const Xform2 turn = Xform2::RotationTo(3, 4);
  Vec3 v{1, 2, 3};
  for (auto _ : state) {
    TransformInPlane(v, turn, 2);
    benchmark::DoNotOptimize(v);
  }
}
BENCHMARK(BM_TransformInPlane);

}  // namespace
}  // namespace qw
