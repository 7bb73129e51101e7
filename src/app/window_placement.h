#pragma once

#include <optional>
#include <string>
#include <string_view>

class QRect;
class QWidget;

namespace qw {

// A main window's placement as the settings keep it under "Settings"/"WindowPos":
// "flags,show,minX,minY,maxX,maxY,left,top,right,bottom". The rectangle is the normal
// (not maximized) one, right and bottom exclusive.
struct WindowPlacement {
  static constexpr unsigned kRestoreToMaximized = 2;
  static constexpr unsigned kShowNormal = 1;
  static constexpr unsigned kShowMinimized = 2;
  static constexpr unsigned kShowMaximized = 3;

  unsigned flags = 0;
  unsigned showCommand = kShowNormal;
  int minX = -1, minY = -1;
  int maxX = -1, maxY = -1;
  int left = 0, top = 0, right = 0, bottom = 0;

  bool Maximized() const { return (flags & kRestoreToMaximized) != 0 || showCommand == kShowMaximized; }
  friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

std::string FormatWindowPlacement(const WindowPlacement& placement);
// Null unless the text is exactly ten whole numbers separated by commas, the first two unsigned.
std::optional<WindowPlacement> ParseWindowPlacement(std::string_view text);

// The placement of a top-level window as it is now.
WindowPlacement CapturePlacement(const QWidget& window);
// Moves and sizes a window that is not shown yet; it is to be shown maximized when the result
// is true. A minimized placement comes back normal: starting out of sight helps nobody. A
// rectangle that lies on no screen, or is empty, keeps the window's own geometry; one that is
// partly off the screen that shows most of it is moved, and shrunk where it must be, onto it.
bool ApplyPlacement(QWidget& window, const WindowPlacement& placement);

// rect moved, and shrunk where it is larger, so that it lies wholly in area.
QRect KeptOn(QRect rect, const QRect& area);

}  // namespace qw
