// Scripted shots end in the scores, turns and balls on that the rules give.
#include <array>
#include <string>
#include <vector>

#include "snooker_fixture.h"

namespace qw::test {
namespace {

using namespace snooker;

struct ShotCase {
  const char* name;
  std::vector<BallAt> balls;
  float degrees;
  float speed;
  std::array<int, 2> scores;
  int player;
  int ballOn;
  // The reds left on the table.
  int reds;
};

TEST_F(SnookerGame, ShotsScoreAsTheRulesSay) {
  const ShotCase cases[] = {
      // Towards the corner pocket behind the black, on the line through the red.
      {"a red potted scores 1 and asks for a nomination",
       {{kWhite, 0.6f, 0.6f}, {kRed, 0.3f, 0.3f}},
       -45.0f,
       2.0f,
       {1, 0},
       0,
       -1,
       0},
      {"a shot that touches nothing gives the opponent 4",
       {{kWhite, 0.875f, 2.9f}, {kRed, 0.3f, 0.3f}},
       0.0f,
       1.0f,
       {0, 4},
       1,
       kRed,
       1},
      {"the pink struck first while on a red gives the opponent 6",
       {{kWhite, 0.875f, 1.5f}, {6, 0.875f, 0.875f}, {kRed, 0.3f, 2.0f}},
       0.0f,
       1.0f,
       {0, 6},
       1,
       kRed,
       1},
      // The white follows the red into the corner pocket.
      {"a white that goes in off the first ball gives the opponent 4",
       {{kWhite, 0.6f, 0.6f}, {kRed, 0.3f, 0.3f}, {kRed, 1.2f, 2.0f}},
       -45.0f,
       7.0f,
       {0, 4},
       1,
       kRed,
       1},
      // The first red drives the second in and follows it.
      {"two reds potted give 2",
       {{kWhite, 0.6f, 0.6f}, {kRed, 0.3f, 0.3f}, {kRed, 0.1f, 0.1f}, {kRed, 1.2f, 2.0f}},
       -45.0f,
       5.0f,
       {2, 0},
       0,
       -1,
       1},
  };
  for (const ShotCase& c : cases) {
    SCOPED_TRACE(c.name);
    NewGame();
    Layout(c.balls);
    Start();
    Shoot(c.degrees, c.speed);
    EXPECT_EQ(game->scores, c.scores);
    EXPECT_EQ(game->currentPlayer, c.player);
    EXPECT_EQ(game->target, c.ballOn);
    EXPECT_EQ(game->nominationPending != 0, c.ballOn == -1);
    EXPECT_EQ(BallsOnTable(kRed), c.reds);
    // The white always comes back.
    EXPECT_EQ(BallsOnTable(kWhite), 1);
  }
}

TEST_F(SnookerGame, APottedRedLeavesTheScoreLineAskingForAColour) {
  Layout({{kWhite, 0.6f, 0.6f}, {kRed, 0.3f, 0.3f}, {kRed, 1.2f, 2.0f}});
  Start();
  EXPECT_EQ(doc->statusText, "  >Player1: 0     Player2: 0    Aiming for Red");
  Shoot(-45.0f, 2.0f);
  EXPECT_EQ(doc->statusText, "  >Player1: 1     Player2: 0    Break: 1  Aim for ball of your choice");
  EXPECT_EQ(doc->linkedTexts[0], doc->statusText);
}

TEST_F(SnookerGame, TheNominationGoesToTheGameThatStillWaitsForIt) {
  Layout({{kWhite, 0.6f, 0.6f}, {kRed, 1.2f, 2.0f}});
  Start();
  game->SetTarget(kRed);
  game->OnLButtonDown(0, 0, 0);
  EXPECT_EQ(game->target, ui.answer);
  EXPECT_EQ(doc->statusText, "  >Player1: 0     Player2: 0    Aiming for Pink");
  // Red is no colour to name after a red: the choice stays open.
  game->SetTarget(kRed);
  game->nominateToggle = 0;
  ui.answer = kRed;
  game->OnLButtonDown(0, 0, 0);
  EXPECT_EQ(game->target, -1);
  EXPECT_EQ(game->nominationPending, 1);

  // A rewind while the dialog is open ends the game that asked; the new one is left alone.
  game->SetTarget(kRed);
  game->nominateToggle = 0;
  ui.answer = kBlack;
  ui.whileAsking = [this] { doc->Rewind(); };
  game->OnLButtonDown(0, 0, 0);
  auto* rebuilt = dynamic_cast<CSnookerParent*>(doc->world.get());
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_EQ(rebuilt->target, kRed);
  EXPECT_EQ(rebuilt->nominationPending, 0);
}

}  // namespace
}  // namespace qw::test
