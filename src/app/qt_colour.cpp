/*
 * Converts a COLORREF to QColor for Qt's colour dialog and converts the answer back.
 */
#include "app/qt_colour.h"

#include <QColorDialog>
#include <cstdint>

namespace qw {

QColor ToQColor(COLORREF c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

std::optional<COLORREF> ChooseColour(COLORREF initial, QWidget* parent, const QString& title) {
  const QColor start = ToQColor(initial);
  QColorDialog::setCustomColor(0, start);
  const QColor chosen = QColorDialog::getColor(start, parent, title);
  // Cancelling gives an invalid QColor, whose components read as 0 and would otherwise come back
  // as black.
  if (!chosen.isValid()) return std::nullopt;
  return Rgb(std::uint8_t(chosen.red()), std::uint8_t(chosen.green()), std::uint8_t(chosen.blue()));
}

}  // namespace qw
