#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "doc/new_document.h"
#include "doc/qwell_doc.h"
#include "doc/world_table.h"
#include "platform/context.h"
#include "snooker/snooker_ball.h"
#include "snooker/snooker_parent.h"
#include "snooker/snooker_table.h"
#include "snooker/snooker_ui.h"
#include "snooker/table_geometry.h"

namespace qw::test {

// A ball of a value at (x, z) on the cloth.
struct BallAt {
  int value;
  float x;
  float z;
};

// Answers the nomination dialog with a scripted colour and remembers what it preselected.
class ScriptedSnookerUi final : public SnookerUi {
 public:
  int ChooseBall(WorldHost&, int preselected) override {
    preselectedValue = preselected;
    if (whileAsking) whileAsking();
    return answer;
  }
  int ActiveViewIndex(const WorldHost&) override { return activeView; }
  void HoldMouse(WorldHost&, bool) override {}

  int answer = 6;
  int preselectedValue = 0;
  // What happens while the dialog is open, as the link's messages may.
  std::function<void()> whileAsking;
  int activeView = -1;
};

// A new snooker document, its balls laid out as a case needs, played by scripted shots.
class SnookerGame : public ::testing::Test {
 protected:
  static constexpr int kSnookerIndex = kWorldCount - 1;

  SnookerGame() {
    ResetGlobalContext();
    NewGame();
    SetSnookerUi(&ui);
  }
  ~SnookerGame() override {
    SetSnookerUi(nullptr);
    doc.reset();
    ResetGlobalContext();
  }

  // A fresh document of the snooker world in place of the last one.
  void NewGame() {
    doc = std::make_unique<CQwellDoc>();
    BuildNewDocument(*doc, kSnookerIndex);
    game = dynamic_cast<CSnookerParent*>(doc->world.get());
  }

  // Only these balls stay on the table, in this order.
  void Layout(const std::vector<BallAt>& balls) {
    for (std::size_t i = game->children.size(); i-- > 0;) {
      if (CQWSnookerBall::IsBall(game->children[i].get())) game->RemoveChild(game->children[i].get());
    }
    for (const BallAt& b : balls) {
      auto ball = std::make_unique<CQWSnookerBall>(b.value, snooker::kBallMass, snooker::kBallRadius);
      ball->position() = {b.x, snooker::kBallRadius, b.z};
      game->AddChild(std::move(ball));
    }
  }
  // Takes the mouse as a view does, which starts the game, and lets the game see its balls rest.
  void Start() {
    game->GetMouseController()->SetTouched(1);
    RunUntilRest();
    ASSERT_TRUE(game->gameStarted);
  }
  void RunUntilRest() {
    const double limit = doc->simTime + 60.0;
    do {
      ASSERT_TRUE(doc->MainStep());
      ASSERT_LT(doc->simTime, limit) << "the balls never came to rest";
    } while (!game->AllBallsAtRest());
  }
  void Shoot(float degrees, float speed) {
    ASSERT_TRUE(game->PlayShot(degrees * 3.14159265f / 180.0f, speed));
    RunUntilRest();
  }
  // The first ball of the value on the table, or null.
  CQWSnookerBall* Ball(int value) const {
    for (const auto& c : game->children) {
      auto* ball = dynamic_cast<CQWSnookerBall*>(c.get());
      if (ball && ball->value == value) return ball;
    }
    return nullptr;
  }
  int BallsOnTable(int value) const {
    int n = 0;
    for (const auto& c : game->children) {
      const auto* ball = dynamic_cast<const CQWSnookerBall*>(c.get());
      if (ball && ball->value == value) ++n;
    }
    return n;
  }

  ScriptedSnookerUi ui;
  std::unique_ptr<CQwellDoc> doc;
  CSnookerParent* game = nullptr;
};

}  // namespace qw::test
