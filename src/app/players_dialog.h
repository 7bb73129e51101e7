#pragma once

#include <string>

class QWidget;

namespace qw {

// "Who's playing?": edits the first two player names; false when cancelled.
bool AskPlayersNames(QWidget* parent, std::string& first, std::string& second);

}  // namespace qw
