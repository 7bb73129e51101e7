// Potted colours come back to their spots while a lower ball is on the table, and stay down
// in order at the end; the white comes back in the D.
#include "snooker_fixture.h"

namespace qw::test {
namespace {

using namespace snooker;

// The object ball 0.42 m from the corner pocket behind the black and the white 0.42 m
// behind it, both on the diagonal.
constexpr float kPinkX = 0.3f;
constexpr float kPinkZ = 0.3f;

TEST_F(SnookerGame, ANominatedColourPottedWhileRedsRemainComesBackToItsSpotOrTheHighestFreeOne) {
  struct Case {
    const char* name;
    std::vector<BallAt> extra;
    Vec3 expected;
  };
  const Case cases[] = {
      {"its own spot", {}, SpotOf(6)},
      {"a red on the pink spot sends it to the black spot", {{kRed, 0.875f, 0.875f}}, SpotOf(kBlack)},
      {"the pink and black spots taken: the blue spot",
       {{kRed, 0.875f, 0.875f}, {kBlack, 0.875f, kLength / 11.0f}},
       SpotOf(5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewGame();
    std::vector<BallAt> balls = {{kWhite, 0.6f, 0.6f}, {kRed, kPinkX, kPinkZ}, {kRed, 1.2f, 2.0f}};
    balls.insert(balls.end(), c.extra.begin(), c.extra.end());
    Layout(balls);
    Start();
    // A red into the corner pocket; the white stops short of it.
    Shoot(-45.0f, 2.0f);
    ASSERT_TRUE(game->nominationPending);
    // The player names the pink through the dialog; "Yellow" is preselected while reds remain.
    ui.answer = 6;
    game->OnLButtonDown(1, 0, 0);
    EXPECT_EQ(ui.preselectedValue, kYellow);
    EXPECT_EQ(game->target, 6);
    // The pink put where the white can pot it along the diagonal.
    Layout({});
    std::vector<BallAt> after = {{kWhite, 0.6f, 0.6f}, {6, kPinkX, kPinkZ}, {kRed, 1.2f, 2.0f}};
    after.insert(after.end(), c.extra.begin(), c.extra.end());
    Layout(after);
    RunUntilRest();
    const int before = game->scores[0];
    Shoot(-45.0f, 2.0f);
    EXPECT_EQ(game->scores[0], before + 6);
    EXPECT_EQ(game->target, kRed);
    const CQWSnookerBall* pink = Ball(6);
    ASSERT_NE(pink, nullptr);
    EXPECT_EQ(pink->position(), c.expected);
    EXPECT_EQ(pink->velocity(), Vec3{});
  }
}

TEST_F(SnookerGame, WithTheRedsGoneTheYellowStaysDownAndTheGreenIsOn) {
  Layout({{kWhite, 0.6f, 0.6f}, {kYellow, kPinkX, kPinkZ}, {3, 1.4f, 2.8f}, {kBlack, 0.875f, 0.318f}});
  Start();
  game->SetTarget(-1);
  ASSERT_EQ(game->target, kYellow);
  Shoot(-45.0f, 2.0f);
  EXPECT_EQ(game->scores, (std::array<int, 2>{2, 0}));
  EXPECT_EQ(BallsOnTable(kYellow), 0);
  EXPECT_EQ(game->pocketedValues, std::vector<int>{kYellow});
  EXPECT_EQ(game->target, 3);
  EXPECT_EQ(game->currentPlayer, 0);
  EXPECT_EQ(doc->statusText, "  >Player1: 2     Player2: 0    Break: 2  Aiming for Green");
}

TEST_F(SnookerGame, TheWhiteComesBackOnTheFirstFreePointRoundTheBrownSpot) {
  Layout({{kWhite, 0.6f, 0.6f}});
  auto white = game->TakeChild(Ball(kWhite));
  std::unique_ptr<CQWSnookerBall> ball(static_cast<CQWSnookerBall*>(white.release()));
  // A ball on the first point of the search covers the next one too (they are ρ·π/16 apart):
  // the white goes to the third.
  const double rho = double(kDRadius) * 0.7;
  Layout({{kRed, kWidth / 2.0f + float(rho), kBaulkLine}});
  game->Respot(std::move(ball));
  const CQWSnookerBall* spotted = Ball(kWhite);
  ASSERT_NE(spotted, nullptr);
  const double a = 2.0 * 3.14159265358979 / 16.0;
  EXPECT_FLOAT_EQ(spotted->position().x, kWidth / 2.0f + float(rho * std::cos(a)));
  EXPECT_FLOAT_EQ(spotted->position().z, kBaulkLine + float(rho * std::sin(a)));
}

}  // namespace
}  // namespace qw::test
