#pragma once

#include "platform/draw_context.h"

namespace qw {

// Selections of a drawing context that put back what was selected before when they go, on
// every way out: a figure never leaves its pen, brush, text style or clip behind.

class ScopedPen {
 public:
  ScopedPen(DrawContext& dc, const Pen& pen) : dc_(dc), old_(dc.SelectPen(pen)) {}
  ~ScopedPen() { dc_.SelectPen(old_); }
  ScopedPen(const ScopedPen&) = delete;
  ScopedPen& operator=(const ScopedPen&) = delete;

 private:
  DrawContext& dc_;
  Pen old_;
};

class ScopedBrush {
 public:
  ScopedBrush(DrawContext& dc, const Brush& brush) : dc_(dc), old_(dc.SelectBrush(brush)) {}
  ~ScopedBrush() { dc_.SelectBrush(old_); }
  ScopedBrush(const ScopedBrush&) = delete;
  ScopedBrush& operator=(const ScopedBrush&) = delete;

 private:
  DrawContext& dc_;
  Brush old_;
};

// Text in a font and colour over a transparent background.
class ScopedTextStyle {
 public:
  ScopedTextStyle(DrawContext& dc, const Font& font, COLORREF colour)
      : dc_(dc),
        oldFont_(dc.SelectFont(font)),
        oldColour_(dc.SetTextColour(colour)),
        oldMode_(dc.SetBkMode(BackgroundMode::Transparent)) {}
  ~ScopedTextStyle() {
    dc_.SelectFont(oldFont_);
    dc_.SetTextColour(oldColour_);
    dc_.SetBkMode(oldMode_);
  }
  ScopedTextStyle(const ScopedTextStyle&) = delete;
  ScopedTextStyle& operator=(const ScopedTextStyle&) = delete;

 private:
  DrawContext& dc_;
  Font oldFont_;
  COLORREF oldColour_;
  BackgroundMode oldMode_;
};

// Drawing kept inside a box of device pixels (and the clip there was) while it lives.
class ScopedClip {
 public:
  ScopedClip(DrawContext& dc, const Rect& device) : dc_(dc), old_(dc.GetDeviceClip()) {
    const Rect inside = device.Normalized().Intersected(old_);
    dc.SetDeviceClip(inside.IsEmpty() ? Rect{} : inside);
  }
  ~ScopedClip() { dc_.SetDeviceClip(old_); }
  ScopedClip(const ScopedClip&) = delete;
  ScopedClip& operator=(const ScopedClip&) = delete;

 private:
  DrawContext& dc_;
  Rect old_;
};

}  // namespace qw
