// The rules of the game: the end of a shot, fouls and scores, re-spotting and the score line.
#include <algorithm>
#include <cmath>

#include "core/world_host.h"
#include "platform/portable_math.h"
#include "snooker/snooker_ball.h"
#include "snooker/snooker_parent.h"
#include "snooker/table_geometry.h"

namespace qw {

namespace {

using namespace snooker;

// Two balls whose centres are this far apart just touch. Respot tests with a strict less-than, so
// a place at exactly this distance from another ball is free.
constexpr float kFreeDistance = 2.0f * kBallRadius;
constexpr float kPi = 3.14159265f;

}  // namespace

void CSnookerParent::ResetGame() {
  target = 1;
  currentPlayer = 0;
  scores = {0, 0};
  currentBreak = 0;
  firstContactRecorded = 0;
  shotTaken = 0;
  firstContactValue = -1;
  nominationPending = 0;
  tableCleared = 0;
  pocketedValues.clear();
}

// The order of the steps matters. The potted balls are judged before RespotPotted empties their
// list, RespotPotted needs the target the shot was played for, and SetTarget needs the table as it
// stands after the re-spotting.
void CSnookerParent::ShotEnded() {
  if (tableCleared) return RespotPotted();
  if (!gameStarted) {
    // A fresh game: what went down before it started is judged by its rules, and the reds
    // that stay down are counted in it.
    ResetGame();
    RespotPotted();
    gameStarted = 1;
    UpdateScoreLine();
    return;
  }
  if (!shotTaken) return RespotPotted();
  shotTaken = 0;
  // A shot played before the player named a colour takes the colour it struck first.
  if (target < 1 && firstContactValue > kRed) target = firstContactValue;
  int foul = 0;
  // A target below 1 means a free choice that no struck colour has settled. With nothing struck
  // the value is -1, and the foul is max(-1, 4) = 4.
  if (target < 1) {
    foul = std::max(firstContactValue, 4);  // no colour struck while a colour was on
  } else if (firstContactValue != target) {
    // With target 1 and a 7 struck first the foul is 7. With a 2 struck first it is 2 here, and
    // the minimum of 4 is applied when the points are given.
    foul = std::max(firstContactValue, target);
  }
  for (const auto& ball : pottedBalls) {
    if (ball->value != target) foul = std::max({foul, ball->value, target});
  }
  bool scored = false;
  if (foul != 0) {
    scores[std::size_t(1 - currentPlayer)] += std::max(foul, 4);
    currentPlayer = 1 - currentPlayer;
    currentBreak = 0;
  } else {
    // Without a foul every potted ball has the target's value, so a product is enough: two balls
    // of value 1 give 2 points. No ball potted gives 0, and the turn passes.
    const int points = target * int(pottedBalls.size());
    if (points != 0) {
      scores[std::size_t(currentPlayer)] += points;
      currentBreak += points;
      scored = true;
    } else {
      currentPlayer = 1 - currentPlayer;
      currentBreak = 0;
    }
  }
  RespotPotted();
  SetTarget(scored ? target : -1);
  firstContactRecorded = 0;
  firstContactValue = -1;
  UpdateScoreLine();
}

void CSnookerParent::SetTarget(int value) {
  if (value == kRed) {
    target = -1;
    nominationPending = 1;
    return;
  }
  const int lowest = LowestValueOnTable();
  target = lowest == 0 ? kBlack : lowest;
  nominationPending = 0;
  // With only the white left the target falls back to the black, and ShotEnded does nothing but
  // re-spot while this flag is set.
  tableCleared = lowest == 0 ? 1 : 0;
}

bool CSnookerParent::ShouldStayPotted(const CQWSnookerBall& ball) const {
  if (ball.value == kRed) return true;
  if (ball.value == kWhite || ball.value != target) return false;
  const int lowest = LowestValueOnTable();
  // After a nomination a colour stays down only if nothing but the white is left: a potted 2 with
  // a 3 as lowest fails here, and a potted 5 with a 1 as lowest fails the next test. Without a
  // nomination, a potted 2 with a 3 as lowest stays down.
  if (nominationPending && !(ball.value > lowest)) return false;
  // A lower ball still on the table: the colour comes back.
  if (lowest != 0 && lowest < ball.value) return false;
  return true;
}

void CSnookerParent::RespotPotted() {
  std::vector<std::unique_ptr<CQWSnookerBall>> potted = std::move(pottedBalls);
  pottedBalls.clear();
  // Balls are handled in the order they were potted. One put back early already counts as on the
  // table when the later ones are judged and placed.
  for (auto& ball : potted) {
    if (ShouldStayPotted(*ball)) {
      pocketedValues.push_back(ball->value);
      ball.reset();
    } else {
      Respot(std::move(ball));
    }
  }
}

void CSnookerParent::Respot(std::unique_ptr<CQWSnookerBall> ball) {
  const auto isFree = [this](const Vec3& p) {
    return std::none_of(children.begin(), children.end(), [&p](const auto& c) {
      const auto* other = dynamic_cast<const CQWSnookerBall*>(c.get());
      return other && (other->position() - p).Length() < kFreeDistance;
    });
  };
  Vec3 place;
  if (ball->value == kWhite) {
    // Round the brown spot in the D, ever closer.
    for (int k = 1; k <= 5; ++k) {
      const double rho = double(kDRadius) * math::Pow(0.7, k);
      bool found = false;
      // Seventeen points run over the half circle from a = 0 to pi, on rings of 0.7, 0.49, 0.343
      // and so on of the D's radius. The first free point ends both loops; if all 85 are taken,
      // the last one tried is used.
      for (int j = 0; j <= 16 && !found; ++j) {
        const double a = double(j) * double(kPi) / 16.0;
        place = {kWidth / 2.0f + float(rho * math::Cos(a)), kBallRadius, kBaulkLine + float(rho * math::Sin(a))};
        found = isFree(place);
      }
      if (found) break;
    }
  } else {
    const Vec3 own = SpotOf(ball->value);
    place = own;
    if (!isFree(own)) {
      bool found = false;
      // When its own spot is taken, the ball goes to the highest-valued spot that is free.
      for (int v = kBlack; v >= kYellow && !found; --v) {
        place = SpotOf(v);
        found = isFree(place);
      }
      // Along the line through its own spot: towards the top cushion, then towards baulk.
      for (int direction : {-1, 1}) {
        for (Vec3 p = own; !found && p.z >= kBallRadius && p.z <= kLength - kBallRadius;
             p.z += float(direction) * kFreeDistance) {
          if (isFree(p)) {
            place = p;
            found = true;
          }
        }
      }
      // With no free place anywhere the ball goes on its own spot, even though it overlaps another
      // ball there.
      if (!found) place = own;
    }
  }
  ball->ResetMotion();
  ball->position() = place;
  AddChild(std::move(ball));
}

void CSnookerParent::SpotMissingWhite() {
  const auto isWhite = [](const auto& ball) { return ball->value == kWhite; };
  // Without a table among the children nothing is made. A white waiting in pottedBalls comes back
  // at the end of the shot, so a second one must not be added.
  if (!Table() || FindCueBall() || std::any_of(pottedBalls.begin(), pottedBalls.end(), isWhite)) return;
  auto white = std::make_unique<CQWSnookerBall>(kWhite, kBallMass, kBallRadius);
  white->name = CQWSnookerBall::NameOf(kWhite);
  Respot(std::move(white));
}

std::string CSnookerParent::ScoreLine() const {
  const WorldHost* worldHost = GetHost();
  std::string line;
  for (int i = 0; i < 2; ++i) {
    line += i == currentPlayer ? "  >" : "   ";
    line += worldHost ? worldHost->PlayerName(i) : std::string(i == 0 ? "Player1" : "Player2");
    line += ": " + std::to_string(scores[std::size_t(i)]) + "  ";
  }
  // The break is left out at 0, so a player who has just come to the table sees only the scores
  // and the target.
  if (currentBreak != 0) line += "  Break: " + std::to_string(currentBreak);
  if (target < 1) {
    line += "  Aim for ball of your choice";
  } else {
    line += "  Aiming for ";
    line += CQWSnookerBall::NameOf(target);
  }
  return line;
}

void CSnookerParent::UpdateScoreLine() {
  if (WorldHost* worldHost = GetHost()) worldHost->ShowStatus(ScoreLine());
}

}  // namespace qw
