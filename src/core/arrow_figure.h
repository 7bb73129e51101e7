#pragma once

#include <optional>

#include "core/vec3.h"
#include "core/view_parameters.h"
#include "platform/draw_context.h"

namespace qw {

// A vector arrow from s to e (window coordinates of the mapping), as both kinds of
// view draw it: past limit (in the same units) it grows only logarithmically, by the view's
// arrow compression, and gets a bar across where the limit is; its head is H long (8 device units, 16 logical) and left
// off when the arrow is shorter. The shaft is drawn with shaftPen when given, everything else with the selected pen.
// Nothing is drawn when an end leaves the device range.
void DrawArrowFigure(DrawContext* dc, const ViewParameters& view, float limit, Vec2 s, Vec2 e, bool filledHead,
                     std::optional<Pen> shaftPen = std::nullopt);

}  // namespace qw
