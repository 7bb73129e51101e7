#pragma once

#include "platform/pixel_draw_context.h"

namespace qw {

// Letters drawn by the page's own canvas (the object the page's script sets as Module.qwText),
// with the runs it has drawn kept for the next frames. Null outside a browser's engine.
TextRasterizer* CanvasText();

}  // namespace qw
