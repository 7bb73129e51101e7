// The built-in gas worlds: the box, the molecules and what their documents trace and plot,
// and that the gas behaves as a perfect gas: in one dimension equal molecules only trade
// velocities, in two and three the energy stays and the speeds settle to the distribution
// of their temperature.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/simple_plane.h"
#include "data/distribution_chart.h"
#include "doc/attractor_display.h"
#include "doc/camera.h"
#include "doc/distrib_display.h"
#include "doc/graph_vs_time_display.h"
#include "doc/kepe_display.h"
#include "doc/param_trace.h"
#include "support/built_in_world.h"

namespace qw {
namespace {

// World dialog indices.
constexpr int kGas1D = 16, kGas2D = 17, kGas3D = 18, kPiston1 = 19, kPiston2 = 20, kPiston3 = 21;

using test::BuiltInWorld;

std::vector<float> SortedSpeeds(const CQWCompoundObject& gas) {
  std::vector<float> speeds;
  for (const auto& m : gas.children) speeds.push_back(m->AsBody()->velocity().Length());
  std::sort(speeds.begin(), speeds.end());
  return speeds;
}

double KineticEnergy(const CQWCompoundObject& gas) {
  double e = 0.0;
  for (const auto& m : gas.children) {
    const CQWSimpleObject& b = *m->AsBody();
    e += 0.5 * double(b.mass()) * double(b.velocity().LengthSquared());
  }
  return e;
}

CParamTrace* TraceNamed(const CQwellDoc& doc, const std::string& name) {
  for (const auto& t : doc.traces) {
    if (t->name == name) return t.get();
  }
  return nullptr;
}

CQWCompoundObject& Gas(CQwellDoc& doc) { return *CQWCompoundObject::FromObject(doc.gasSample); }

TEST_F(BuiltInWorld, GasWorldsHold22MoleculesInAUnitBoxWithTheirTracesAndDisplays) {
  for (int index : {kGas1D, kGas2D, kGas3D, kPiston1, kPiston2, kPiston3}) {
    SCOPED_TRACE(index);
    Build(index);
    ASSERT_NE(doc->gasSample, nullptr);
    EXPECT_EQ(Gas(*doc).children.size(), 22u);
    EXPECT_FLOAT_EQ(doc->ContainerVolume(), 1.0f);
    CParamTrace* count = TraceNamed(*doc, "N molecules");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->Evaluate(*doc), 22.0f);
    EXPECT_EQ(doc->energyDisplays[0]->object, doc->gasSample);
    // The speeds' histogram comes first.
    EXPECT_EQ(doc->distributionDisplays[0]->trace->kind, CParamTrace::kVelocity);
    EXPECT_EQ(doc->cameras[0]->name, "gas camera");
  }
}

TEST_F(BuiltInWorld, PistonWorldsPlotVolumeTemperatureAndPressureAgainstEachOther) {
  for (int index : {kPiston1, kPiston2, kPiston3}) {
    SCOPED_TRACE(index);
    Build(index);
    const auto& piston = dynamic_cast<const CQWSimplePlane&>(*doc->gasWalls[3]);
    EXPECT_EQ(piston.mass(), 200.0f);
    EXPECT_EQ(piston.remoteId, 1u);
    EXPECT_EQ(doc->traces[2]->referenceObject, &piston);
    const std::vector<const CParamTrace*> plotted(doc->graphDisplays[0]->traces.begin(),
                                                  doc->graphDisplays[0]->traces.end());
    EXPECT_EQ(plotted,
              (std::vector<const CParamTrace*>{TraceNamed(*doc, "volume"), TraceNamed(*doc, "temp"),
                                               TraceNamed(*doc, "pressure"), TraceNamed(*doc, "N molecules")}));
    ASSERT_EQ(doc->attractorDisplays.size(), 3u);
    const char* axes[3][2] = {{"pressure", "volume"}, {"pressure", "temp"}, {"volume", "temp"}};
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(doc->attractorDisplays[i]->verticalTrace, TraceNamed(*doc, axes[i][0]));
      EXPECT_EQ(doc->attractorDisplays[i]->horizontalTrace, TraceNamed(*doc, axes[i][1]));
    }
    EXPECT_EQ(doc->distributionDisplays.size(), 1u);
  }
}

// The first phase plot of a piston world shows the gas's pressure against its volume inside
// the plot, clear of the axis; under the floating piston the two swing against each other,
// the pressure falling as the volume grows, over a good part of the plot both ways.
TEST_F(BuiltInWorld, ThePistonsPressureAgainstVolumeFillsItsPlot) {
  for (int index : {kPiston1, kPiston2, kPiston3}) {
    SCOPED_TRACE(index);
    Build(index);
    const CAttractorDisplay& plot = *doc->attractorDisplays[0];
    float low[2] = {10, 10}, high[2] = {-10, -10};
    double sums[5] = {};  // h, v, h², v², hv
    int n = 0;
    for (int step = 1; step <= 6000; ++step) {
      ASSERT_TRUE(doc->MainStep());
      if (step % 30) continue;
      doc->RefreshDataBars(false);
      const float h = plot.horizontalTrace->ScaledValue(*doc), v = plot.verticalTrace->ScaledValue(*doc);
      ASSERT_GT(v - plot.verticalTrace->ZeroLevel(), 0.1f) << "step " << step;
      ASSERT_LT(v, 1.0f) << "step " << step;
      ASSERT_GT(h, 0.0f);
      ASSERT_LT(h, 1.0f);
      for (int i = 0; i < 2; ++i) {
        const float x = i == 0 ? h : v;
        low[i] = std::min(low[i], x);
        high[i] = std::max(high[i], x);
      }
      const double values[5] = {h, v, double(h) * h, double(v) * v, double(h) * v};
      for (int i = 0; i < 5; ++i) sums[i] += values[i];
      ++n;
    }
    if (index != kPiston3) continue;  // a held piston keeps the gas at one point
    EXPECT_GT(high[0] - low[0], 0.1f);
    EXPECT_GT(high[1] - low[1], 0.1f);
    const double covariance = sums[4] / n - sums[0] / n * (sums[1] / n);
    const double spread =
        std::sqrt((sums[2] / n - sums[0] / n * (sums[0] / n)) * (sums[3] / n - sums[1] / n * (sums[1] / n)));
    EXPECT_LT(covariance / spread, -0.8);
  }
}

TEST_F(BuiltInWorld, OnlyTheThirdPistonMovesAndItFloatsOnItsGas) {
  for (int index : {kPiston1, kPiston2, kPiston3}) {
    SCOPED_TRACE(index);
    Build(index);
    CQWObject& piston = *doc->gasWalls[3];
    for (int step = 0; step < 3000; ++step) ASSERT_TRUE(doc->MainStep());
    const float y = piston.Position().y;
    if (index == kPiston3) {
      EXPECT_NE(y, 1.3f);
      EXPECT_GT(y, 1.0f);
      EXPECT_LT(y, 2.3f);
    } else {
      EXPECT_EQ(y, 1.3f);
    }
  }
}

// Equal masses meeting head on only trade velocities, and the walls only turn them round:
// the speeds stay, up to the single-precision rounding of each impact's unit normal (a few
// parts in 10^8 per impact).
TEST_F(BuiltInWorld, TheOneDimensionalGasOnlyTradesVelocitiesAlongX) {
  Build(kGas1D);
  const CQWCompoundObject& gas = Gas(*doc);
  const std::vector<float> speeds = SortedSpeeds(gas);
  EXPECT_EQ(std::count(speeds.begin(), speeds.end(), 0.0f), 1);
  for (int step = 0; step < 5000; ++step) {
    ASSERT_TRUE(doc->MainStep());
    const std::vector<float> now = SortedSpeeds(gas);
    for (std::size_t i = 0; i < speeds.size(); ++i) ASSERT_NEAR(now[i], speeds[i], 1e-4f) << "step " << step;
    for (const auto& m : gas.children) {
      ASSERT_EQ(m->AsBody()->velocity().y, 0.0f);
      ASSERT_EQ(m->AsBody()->velocity().z, 0.0f);
    }
  }
}

// Nothing writes a fixed wall's mass. What it answers is that mass times its area within the
// box: the product of two gaps between walls in single precision (1.3 − 0.3 is 0.99999994 in
// floats), taken in the first step and the same at every step after.
TEST_F(BuiltInWorld, FixedWallsKeepTheirMass) {
  Build(kGas1D);
  ASSERT_TRUE(doc->MainStep());
  std::vector<float> answered;
  for (const CQWObject* wall : doc->gasWalls) answered.push_back(wall->GetMass());
  for (int step = 0; step < 1000; ++step) ASSERT_TRUE(doc->MainStep());
  for (std::size_t i = 0; i < doc->gasWalls.size(); ++i) {
    const auto& wall = dynamic_cast<const CQWSimplePlane&>(*doc->gasWalls[i]);
    SCOPED_TRACE(i);
    EXPECT_EQ(wall.mass(), 1.0f);
    EXPECT_EQ(wall.area, wall.WallArea());
    EXPECT_EQ(wall.GetMass(), answered[i]);
    EXPECT_FLOAT_EQ(wall.GetMass(), 1.0f);
  }
}

// The mean speed of a gas of molecules of mass 1 whose mean kinetic energy is e, spread over
// the given number of dimensions: kT = 2e/d, and Maxwell's mean √(8kT/π) in three, Rayleigh's
// √(πkT/2) in two.
double MeanSpeed(int dimensions, double e) {
  const double kT = 2.0 * e / dimensions;
  return dimensions == 3 ? std::sqrt(8.0 * kT / std::numbers::pi) : std::sqrt(std::numbers::pi * kT / 2.0);
}

// The energy drifts only by the rounding of single-precision impacts: in the dense plane
// gas they gain about 1e-8 of it each, so it is held to 1e-3 there.
TEST_F(BuiltInWorld, PerfectGasesKeepTheirEnergyAndSettleToTheSpeedsOfTheirTemperature) {
  struct Case {
    int index;
    int dimensions;
    double energyTolerance;
  };
  for (const Case& c : {Case{kGas2D, 2, 1e-3}, Case{kGas3D, 3, 1e-4}}) {
    const auto [index, dimensions, energyTolerance] = c;
    SCOPED_TRACE(index);
    Build(index);
    const CQWCompoundObject& gas = Gas(*doc);
    const double energy = KineticEnergy(gas);
    ASSERT_DOUBLE_EQ(energy, 10.5);  // 21 molecules at 1 m/s, one at rest
    CDistribDisplay& speeds = *doc->distributionDisplays[0];
    // The motion spreads before the histogram starts.
    for (int step = 0; step < 5000; ++step) ASSERT_TRUE(doc->MainStep());
    for (int step = 0; step < 50000; ++step) {
      ASSERT_TRUE(doc->MainStep());
      if (step % 10 == 0) AccumulateDistribution(*doc, speeds);
    }
    EXPECT_NEAR(KineticEnergy(gas), energy, energyTolerance * energy);
    const CParamTrace& trace = *speeds.trace;
    const double mean = double(speeds.meanSum / speeds.frameCount) * double(trace.max - trace.min) + double(trace.min);
    const double expected = MeanSpeed(dimensions, energy / 22.0);
    // Within 3 %: the means of two and of three dimensions lie 4 % apart for the same energy.
    EXPECT_NEAR(mean, expected, 0.03 * expected);
    // The plane gas never leaves its plane.
    if (dimensions == 2) {
      for (const auto& m : gas.children) EXPECT_EQ(m->AsBody()->velocity().z, 0.0f);
    }
  }
}

}  // namespace
}  // namespace qw
