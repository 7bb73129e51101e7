/*
 * Saves a main window's position as a line of ten numbers and brings it back on the screens
 * present now. CapturePlacement reads the window and FormatWindowPlacement writes the text; later
 * ParseWindowPlacement checks that text and ApplyPlacement sets the geometry. The maximized state
 * is not applied here but returned, for the caller to act on when it shows the window.
 */
#include "app/window_placement.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace qw {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The whole trimmed text must be the number: " 12 " passes, while "12x", "+12" and an empty field
// fail.
bool ParseInt(std::string_view s, long long& out) {
  s = Trim(s);
  if (s.empty()) return false;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), out);
  return error == std::errc() && end == s.data() + s.size();
}

// The screen that shows most of rect, or null when none shows any of it.
const QScreen* MostlyOn(const QRect& rect) {
  const QScreen* best = nullptr;
  long long bestArea = 0;
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect common = screen->availableGeometry().intersected(rect);
    // The 1LL widens the product before it is formed, so a large area cannot overflow an int.
    const long long area = common.isEmpty() ? 0 : 1LL * common.width() * common.height();
    // On equal areas the earlier screen stays, and an area of zero never wins, which leaves null
    // for a rectangle off all screens.
    if (area > bestArea) {
      best = screen;
      bestArea = area;
    }
  }
  return best;
}

}  // namespace

std::string FormatWindowPlacement(const WindowPlacement& p) {
  // Ample: ten 32-bit numbers with signs, commas and the closing zero need at most 118 characters.
  char text[160];
  std::snprintf(text, sizeof text, "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d", p.flags, p.showCommand, p.minX, p.minY, p.maxX,
                p.maxY, p.left, p.top, p.right, p.bottom);
  return text;
}

std::optional<WindowPlacement> ParseWindowPlacement(std::string_view text) {
  std::vector<long long> values;
  while (true) {
    const std::size_t comma = text.find(',');
    long long value = 0;
    // A trailing comma leaves an empty last field, which fails here.
    if (!ParseInt(text.substr(0, comma), value)) return std::nullopt;
    values.push_back(value);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  if (values.size() != 10) return std::nullopt;
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Range is checked before the casts below, which would otherwise change a value silently. So
    // -1 is refused as flags but accepted as minX, where it is the default.
    const long long low = i < 2 ? 0 : INT32_MIN;
    const long long high = i < 2 ? UINT32_MAX : INT32_MAX;
    if (values[i] < low || values[i] > high) return std::nullopt;
  }
  WindowPlacement p;
  p.flags = unsigned(values[0]);
  p.showCommand = unsigned(values[1]);
  p.minX = int(values[2]);
  p.minY = int(values[3]);
  p.maxX = int(values[4]);
  p.maxY = int(values[5]);
  p.left = int(values[6]);
  p.top = int(values[7]);
  p.right = int(values[8]);
  p.bottom = int(values[9]);
  return p;
}

WindowPlacement CapturePlacement(const QWidget& window) {
  WindowPlacement p;
  const bool maximized = window.isMaximized();
  // Kept apart from showCommand, so that a window minimized while maximized still records that it
  // was maximized.
  p.flags = maximized ? WindowPlacement::kRestoreToMaximized : 0;
  p.showCommand = window.isMinimized() ? WindowPlacement::kShowMinimized
                  : maximized          ? WindowPlacement::kShowMaximized
                                       : WindowPlacement::kShowNormal;
  // The normal geometry is only known apart from the current one while maximized or minimized.
  QRect normal = (maximized || window.isMinimized()) ? window.normalGeometry() : window.geometry();
  if (normal.isEmpty()) normal = window.geometry();
  p.left = normal.left();
  p.top = normal.top();
  // QRect::right() is the last pixel inside, one less than the exclusive edge stored here: left
  // 100 and width 800 give 900, not 899.
  p.right = normal.left() + normal.width();
  p.bottom = normal.top() + normal.height();
  return p;
}

QRect KeptOn(QRect rect, const QRect& area) {
  // Shrinking comes first, since std::clamp needs its lower bound not to exceed its upper one. In
  // an area from 0 to 1919, a rectangle 400 wide at 1800 then moves to 1520.
  rect.setSize(rect.size().boundedTo(area.size()));
  rect.moveLeft(std::clamp(rect.left(), area.left(), area.right() + 1 - rect.width()));
  rect.moveTop(std::clamp(rect.top(), area.top(), area.bottom() + 1 - rect.height()));
  return rect;
}

bool ApplyPlacement(QWidget& window, const WindowPlacement& p) {
  const QRect rect(p.left, p.top, p.right - p.left, p.bottom - p.top);
  const QScreen* screen = rect.width() > 0 && rect.height() > 0 ? MostlyOn(rect) : nullptr;
  // Another screen, another scale or an exhibit placement may have left it partly off: it comes
  // back whole onto the screen that showed most of it.
  if (screen) window.setGeometry(KeptOn(rect, screen->availableGeometry()));
  // Returned even when the rectangle was not used, so a window can still open maximized.
  return p.Maximized();
}

}  // namespace qw
