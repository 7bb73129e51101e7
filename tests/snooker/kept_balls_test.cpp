// No ball is lost: only the running game pots, never the ball the mouse holds; a file saved
// while the white was down a pocket opens with a white in the D; and reds that went down
// before the first shot end are counted.
#include <string>

#include "compound/bond.h"
#include "doc/document_classes.h"
#include "doc/document_file.h"
#include "platform/class_registry.h"
#include "snooker/snooker_world.h"
#include "snooker_fixture.h"

namespace qw::test {
namespace {

using namespace snooker;

// In the holes of the two corner pockets at the top end.
constexpr BallAt kInLeftHole{kRed, -1.25f * kBallRadius, -1.25f * kBallRadius};
constexpr BallAt kInRightHole{kRed, kWidth + 1.25f * kBallRadius, -1.25f * kBallRadius};

const ClassRegistry& Registry() {
  static const ClassRegistry registry = [] {
    ClassRegistry r;
    RegisterDocumentClasses(r);
    RegisterSnookerGame(r);
    return r;
  }();
  return registry;
}

bool InTheD(const Vec3& p) {
  return (p - Vec3{kWidth / 2.0f, kBallRadius, kBaulkLine}).Length() <= kDRadius && p.z >= kBaulkLine;
}

TEST_F(SnookerGame, WhileTheGameIsOffABallInAHoleStaysInTheWorld) {
  Layout({{kWhite, 0.875f, 3.2f}, kInLeftHole});
  for (int i = 0; i < 200; ++i) ASSERT_TRUE(doc->MainStep());
  EXPECT_EQ(BallsOnTable(kRed), 1);
  EXPECT_TRUE(game->pottedBalls.empty());
}

// The pockets, which the table paints, join the views while the game runs and leave them when
// it stops, so that no view offers them to the mouse while the table is a plain world.
TEST_F(SnookerGame, ThePocketsAreInTheViewsOnlyWhileTheGameRuns) {
  const std::vector<CQWObject*>& pockets = game->Table()->pockets;
  ASSERT_EQ(pockets.size(), 24u);
  const auto listed = [this, &pockets] {
    int n = 0;
    for (const DrawList& list : doc->planeDrawLists) {
      for (const CQWObject* pocket : pockets) n += list.Lists(pocket);
    }
    return n;
  };
  EXPECT_EQ(listed(), 0);
  QWRemoteTarget* table = game->GetMouseController();
  table->SetTouched(1);
  EXPECT_EQ(listed(), 3 * 24);
  table->SetTouched(0);
  EXPECT_EQ(listed(), 0);
  // A file opens with the game off.
  table->SetTouched(1);
  auto reread = std::make_unique<CQwellDoc>();
  std::string error;
  ASSERT_TRUE(LoadDocumentBytes(*reread, SaveDocumentBytes(*doc), &error, &Registry())) << error;
  auto* loaded = dynamic_cast<CSnookerParent*>(reread->world.get());
  ASSERT_NE(loaded, nullptr);
  for (const DrawList& list : reread->planeDrawLists) {
    for (const CQWObject* pocket : loaded->Table()->pockets) EXPECT_FALSE(list.Lists(pocket));
  }
}

// The mouse link pulls the held ball, so the ball does not stand still; it is held all the same.
TEST_F(SnookerGame, TheBallTheMouseHoldsIsNotPotted) {
  Layout({{kWhite, 0.875f, 3.2f}, kInLeftHole, kInRightHole});
  game->GetMouseController()->SetTouched(1);
  CQWSnookerBall* held = Ball(kRed);
  doc->mouseLink = game->MakeAnchorBond(held, held->position(), 1.0f, true);
  doc->heldObject = held;
  ASSERT_FALSE(doc->HoldsStill(held));
  for (int i = 0; i < 200; ++i) ASSERT_TRUE(doc->MainStep());
  EXPECT_EQ(BallsOnTable(kRed), 1);
  EXPECT_EQ(Ball(kRed), held);
  EXPECT_EQ(game->pottedBalls.size() + game->pocketedValues.size(), 1u);
}

TEST_F(SnookerGame, AGameWithoutAWhiteGetsOneInTheDAndCanBePlayed) {
  struct Case {
    const char* name;
    std::vector<BallAt> balls;
    // Started, the white potted while the balls still run, saved then and opened again.
    bool savedAfterAnInOff;
  };
  const Case cases[] = {
      {"none on starting", {{kRed, 1.2f, 2.0f}}, false},
      {"a file saved after an in-off", {{kWhite, kInLeftHole.x, kInLeftHole.z}, {kRed, 1.2f, 2.0f}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewGame();
    Layout(c.balls);
    if (c.savedAfterAnInOff) {
      game->GetMouseController()->SetTouched(1);
      for (int i = 0; i < 100 && Ball(kWhite); ++i) ASSERT_TRUE(doc->MainStep());
      ASSERT_EQ(Ball(kWhite), nullptr);
      const std::vector<std::uint8_t> bytes = SaveDocumentBytes(*doc);
      doc = std::make_unique<CQwellDoc>();
      std::string error;
      ASSERT_TRUE(LoadDocumentBytes(*doc, bytes, &error, &Registry())) << error;
      game = dynamic_cast<CSnookerParent*>(doc->world.get());
      ASSERT_NE(game, nullptr);
    }
    Start();
    ASSERT_EQ(BallsOnTable(kWhite), 1);
    EXPECT_TRUE(InTheD(Ball(kWhite)->position()));
    EXPECT_EQ(Ball(kWhite)->name, "White");
    Shoot(180.0f, 0.5f);
  }
}

// Reds down before the game's first shot end stay down and count as potted.
TEST_F(SnookerGame, RedsPottedBeforeTheFirstShotEndAreCounted) {
  Layout({{kWhite, 0.875f, 3.2f}, kInLeftHole, {kRed, 1.2f, 2.0f}});
  Start();
  EXPECT_EQ(BallsOnTable(kRed), 1);
  EXPECT_EQ(game->pocketedValues, std::vector<int>{kRed});
  EXPECT_EQ(game->scores, (std::array<int, 2>{0, 0}));
  EXPECT_EQ(game->target, kRed);
}

}  // namespace
}  // namespace qw::test
