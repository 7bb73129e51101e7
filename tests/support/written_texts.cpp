/*
 * Reads back the texts a recording context holds, either all of them or those that are numbers.
 */
#include "support/written_texts.h"

#include <cstdlib>

#include "platform/recording_draw_context.h"

namespace qw::test {

std::vector<WrittenNumber> NumbersOf(const RecordingDrawContext& dc) {
  std::vector<WrittenNumber> out;
  for (const RecordedFigure& f : dc.FiguresOf(FigureKind::Text)) {
    char* end = nullptr;
    const double v = std::strtod(f.text.c_str(), &end);
    // The whole text must parse: "12" is kept, while "12 cm" and an empty text are skipped.
    if (end == f.text.c_str() || *end != '\0') continue;
    const Size e = dc.GetTextExtent(f.text);
    // With its point at (10, 20) and an extent of 30 by 12, a text gets the middle (25, 26).
    out.push_back({v, {f.points.front().x + e.cx / 2, f.points.front().y + e.cy / 2}});
  }
  return out;
}

std::vector<std::string> TextsOf(const RecordingDrawContext& dc) {
  std::vector<std::string> out;
  for (const RecordedFigure& f : dc.FiguresOf(FigureKind::Text)) out.push_back(f.text);
  return out;
}

}  // namespace qw::test
