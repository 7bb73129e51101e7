// Box2D's step on the 2D gas of BM_GasStep: the same count of discs of the same radius in a
// box of the same side, at unit speed in random directions, bouncing without loss off each
// other and off four static walls.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "../gas_box.h"

namespace qw {
namespace {

void BM_Box2DGasStep(benchmark::State& state) {
  const int count = int(state.range(0));
  const float side = bench::GasBoxSide(count, 2);
  const float radius = bench::GasRadius();
  b2World world(b2Vec2(0.0f, 0.0f));

  b2BodyDef wallDef;
  b2Body* walls = world.CreateBody(&wallDef);
  const b2Vec2 corners[4] = {{0, 0}, {side, 0}, {side, side}, {0, side}};
  b2ChainShape loop;
  loop.CreateLoop(corners, 4);
  b2FixtureDef wallFixture;
  wallFixture.shape = &loop;
  wallFixture.restitution = 1.0f;
  wallFixture.friction = 0.0f;
  walls->CreateFixture(&wallFixture);

  b2CircleShape disc;
  disc.m_radius = radius;
  b2FixtureDef discFixture;
  discFixture.shape = &disc;
  discFixture.density = 1.0f / (3.14159265f * radius * radius);  // mass 1
  discFixture.restitution = 1.0f;
  discFixture.friction = 0.0f;
  for (const bench::Molecule& m : bench::GasMolecules(count, 2)) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(m.position.x, m.position.y);
    def.linearVelocity.Set(m.velocity.x, m.velocity.y);
    def.fixedRotation = true;
    world.CreateBody(&def)->CreateFixture(&discFixture);
  }
  const float dt = 0.01f;
  for (int i = 0; i < 20; ++i) world.Step(dt, 8, 3);
  for (auto _ : state) world.Step(dt, 8, 3);
}
BENCHMARK(BM_Box2DGasStep)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qw
