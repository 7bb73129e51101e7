/*
 * Turns the state of a snooker game into one JSON object, reading the game without changing it.
 */
#include "snooker_json.h"

#include <QJsonArray>

#include "doc/qwell_doc.h"
#include "snooker/snooker_ball.h"
#include "snooker/snooker_parent.h"

namespace qw {

QJsonObject SnookerToJson(const CSnookerParent& game) {
  // Player names come from the document hosting the game; with no host, or one of another type,
  // the cast yields null and both names are written empty, scores intact.
  const auto* doc = dynamic_cast<const CQwellDoc*>(game.GetHost());
  QJsonArray players;
  for (int i = 0; i < 2; ++i) {
    players.append(QJsonObject{{"name", QString::fromStdString(doc ? doc->playerNames[std::size_t(i)] : std::string())},
                               {"score", game.scores[std::size_t(i)]}});
  }
  QJsonArray balls;
  for (const auto& c : game.children) {
    const auto* ball = dynamic_cast<const CQWSnookerBall*>(c.get());
    // Children of other types are passed over.
    if (!ball) continue;
    balls.append(QJsonObject{
        {"value", ball->value},
        {"name", CQWSnookerBall::NameOf(ball->value)},
        {"position", QJsonArray{double(ball->position().x), double(ball->position().y), double(ball->position().z)}},
        {"potted", false}});
  }
  // Potted balls follow those still among the children, known only by value, so their position is
  // an explicit null. Repeats are kept: values 1, 1 give two entries.
  for (int value : game.pocketedValues) {
    balls.append(QJsonObject{
        {"value", value}, {"name", CQWSnookerBall::NameOf(value)}, {"position", QJsonValue()}, {"potted", true}});
  }
  return {{"players", players},
          {"currentPlayer", game.currentPlayer},
          {"ballOn", game.target},
          {"nominationPending", game.nominationPending != 0},
          {"break", game.currentBreak},
          {"scoreLine", QString::fromStdString(game.ScoreLine())},
          {"balls", balls}};
}

}  // namespace qw
