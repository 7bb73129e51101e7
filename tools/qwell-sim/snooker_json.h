#pragma once

#include <QJsonObject>

namespace qw {

class CSnookerParent;

// The state of a snooker game: the players' names and scores, whose turn it is, the ball on
// (-1: any colour, to be nominated) and every ball, on the table with its position or potted.
QJsonObject SnookerToJson(const CSnookerParent& game);

}  // namespace qw
