// A bond against the physics it models: the harmonic oscillator of two free masses.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "compound_fixture.h"

namespace qw {
namespace {

using test::CompoundTest;
using test::CTestBody;

// Two free masses on an undamped bond, stretched and let go: the extension oscillates with
// ω² = k/μ, μ the reduced mass, and the energy of the pair stays put.
TEST_F(CompoundTest, TwoMassesOnASpringOscillateWithTheReducedMass) {
  const float m1 = 1.0f, m2 = 3.0f, k = 10.0f, rest = 60.0f;
  doc->timeStep = 0.001f;
  doc->currentStepLength = doc->timeStep;
  CTestBody* a = BodyIn(world, {0, 0, 0}, m1);
  CTestBody* b = BodyIn(world, {rest, 0, 0}, m2);
  CQWBond* bond = BondIn(world, a, b, k);
  bond->damping = 0.0f;
  b->position().x = rest + 5.0f;

  const double mu = double(m1) * m2 / (m1 + m2);
  const double period = 2.0 * M_PI * std::sqrt(mu / k);
  const auto energy = [&] {
    const double ka = 0.5 * m1 * a->velocity().LengthSquared();
    const double kb = 0.5 * m2 * b->velocity().LengthSquared();
    return ka + kb + bond->PotentialEnergy(3, nullptr, 0.0f);
  };
  const double e0 = energy();

  // Upward zero crossings of the extension, interpolated between steps. Semi-implicit Euler
  // keeps a shadow energy, so the energy taken at step ends wobbles by about ω·Δt/2 and does
  // not drift.
  std::vector<double> crossings;
  double worstEnergy = 0.0;
  double previous = bond->GetLength() - rest;
  const int steps = int(11.5 * period / doc->timeStep);
  for (int i = 0; i < steps; ++i) {
    RunStep();
    const double x = double(bond->GetLength()) - rest;
    if (previous < 0.0 && x >= 0.0) crossings.push_back(doc->simTime - doc->timeStep * x / (x - previous));
    previous = x;
    worstEnergy = std::max(worstEnergy, std::fabs(energy() - e0) / e0);
  }

  ASSERT_GE(crossings.size(), 11u);
  const double measured = (crossings[10] - crossings[0]) / 10.0;
  EXPECT_NEAR(measured / period, 1.0, 0.005) << "period " << measured << " s, expected " << period << " s";
  EXPECT_LT(worstEnergy, 0.005) << "largest energy deviation " << worstEnergy;
  // Internal forces only: the total momentum stays zero.
  EXPECT_NEAR(m1 * a->velocity().x + m2 * b->velocity().x, 0.0f, 1e-4f);
}

}  // namespace
}  // namespace qw
