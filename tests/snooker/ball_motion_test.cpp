// How the balls move: the cloth's friction, the cue's strike, the cushions beside the pockets
// and the drawn positions of the position buffer.
#include <cmath>

#include "core/simple_plane.h"
#include "snooker_fixture.h"

namespace qw::test {
namespace {

using namespace snooker;

// Under a deceleration μ·v + c a ball from speed v0 stops after v0/μ − (c/μ²)·ln(1 + μ·v0/c);
// μ is the mean of the ball's and the cloth's friction.
double StoppingDistance(double v0, double mu, double c) {
  return v0 / mu - c / (mu * mu) * std::log(1.0 + mu * v0 / c);
}

TEST_F(SnookerGame, AWhiteStruckAt1MetrePerSecondStopsWhereTheClothsFrictionSays) {
  Layout({{kWhite, 0.875f, 3.2f}});
  Start();
  CQWSnookerBall* white = Ball(kWhite);
  const Vec3 start = white->position();
  ASSERT_TRUE(game->PlayShot(0.0f, 1.0f));
  ASSERT_TRUE(doc->MainStep());
  // Off at the speed asked, less one step of friction, straight towards the top cushion.
  EXPECT_NEAR(white->velocity().z, -1.0f, 1e-3f);
  EXPECT_NEAR(white->velocity().x, 0.0f, 1e-6f);
  RunUntilRest();
  const double mu = (double(white->GetFriction()) + double(game->Table()->bed->GetFriction())) / 2.0;
  ASSERT_NEAR(mu, 0.225, 1e-7);
  const double expected = StoppingDistance(1.0, mu, double(CQWSnookerBall::ballFrictionDecel));
  EXPECT_NEAR(double(start.z - white->position().z), expected, 0.01 * expected);
  EXPECT_NEAR(white->position().x, start.x, 1e-5f);
}

TEST_F(SnookerGame, AShotWhileABallMovesIsRefused) {
  Layout({{kWhite, 0.875f, 3.2f}, {kRed, 0.3f, 0.3f}});
  Start();
  ASSERT_TRUE(game->PlayShot(0.0f, 1.0f));
  ASSERT_TRUE(doc->MainStep());
  const Vec3 velocity = Ball(kWhite)->velocity();
  EXPECT_FALSE(game->PlayShot(90.0f, 3.0f));
  ASSERT_TRUE(doc->MainStep());
  // Only the friction changed the white's course.
  EXPECT_NEAR(Ball(kWhite)->velocity().x, 0.0f, 1e-6f);
  EXPECT_GT(Ball(kWhite)->velocity().z, velocity.z);
}

// A red at rest against the side cushion beside the corner pocket, in the pocket's mouth,
// is driven into the pocket's jaw and comes back: a ball is potted only in a hole.
TEST_F(SnookerGame, ABallAgainstACushionBesideAPocketIsNotPotted) {
  const Vec3 corner{0.0f, kBallRadius, 0.0f};
  Layout({{kWhite, 0.4f, 0.1f}, {kRed, kBallRadius, 0.1f}, {kRed, 1.2f, 2.0f}});
  ASSERT_LT((Ball(kRed)->position() - corner).Length(), 0.0879375f + kBallRadius);
  Start();
  Shoot(-90.0f, 0.5f);
  EXPECT_EQ(BallsOnTable(kRed), 2);
  EXPECT_TRUE(game->pocketedValues.empty());
  // A legal contact that pots nothing: no points, and the turn passes.
  EXPECT_EQ(game->scores, (std::array<int, 2>{0, 0}));
  EXPECT_EQ(game->currentPlayer, 1);
  EXPECT_GE(Ball(kRed)->position().x, 0.0f);
}

TEST_F(SnookerGame, FromThePositionBufferABallIsDrawnWhereTheShownFrameHadIt) {
  CQWSnookerBall* ball = Ball(kWhite);
  doc->bufferPositions = 1;
  ASSERT_TRUE(doc->AdvanceHistory());  // frame 1 stored
  const Vec3 stored = ball->position();
  ball->position() += Vec3{0.5f, 0.0f, 0.0f};
  Vec3 drawn;
  // The view still shows frame 0, which this ball never stored.
  EXPECT_EQ(*ball->GetDrawPosition(&drawn), Vec3{});
  doc->AdvanceHistoryTail();
  EXPECT_EQ(*ball->GetDrawPosition(&drawn), stored);
  doc->bufferPositions = 0;
  EXPECT_EQ(*ball->GetDrawPosition(&drawn), ball->position());
}

}  // namespace
}  // namespace qw::test
