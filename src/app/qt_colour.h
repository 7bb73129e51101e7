#pragma once

#include <QColor>
#include <QString>
#include <optional>

#include "platform/colour.h"

class QWidget;

namespace qw {

QColor ToQColor(COLORREF c);
// Asks for a colour starting from initial (also offered as the first custom colour); empty
// when the user cancels.
std::optional<COLORREF> ChooseColour(COLORREF initial, QWidget* parent, const QString& title);

}  // namespace qw
