#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qw {

// A window of a web page that follows one value of a document.
struct CDataHandle {
  std::uint32_t window = 0;
  // Passed to ControlParameter: low 16 bits the parameter, high 16 bits the mode.
  std::int32_t parameterId = 0;
  float scale = 1.0f;
  // The group a position handle belongs to; empty for display handles.
  std::string name;
  // While set the value is not pushed to the window.
  int suspended = 0;
  // 1: a control whose position follows the value and hears of rewinds; 0: a text display.
  int positionHandle = 0;
};

// What a document keeps of the page windows that follow it. Windows that have gone are
// skipped wherever they are used, never removed.
struct LinkedWindows {
  static constexpr std::size_t kMaxHandles = 4096;
  static constexpr std::size_t kMaxNotifyWindows = 4096;

  std::vector<CDataHandle> dataHandles;
  std::vector<std::uint32_t> notifyWindows;
  // 0: none.
  std::array<std::uint32_t, 8> linkedTextWindows{};
  // Windows that show the simulated time.
  std::vector<std::uint32_t> timeWindows;

  // A handle of `window` only takes the new id; otherwise a new handle. False when the list is
  // full (a page that opens windows without end).
  bool AddDataHandle(std::int32_t parameterId, std::uint32_t window, float scale, const std::string& name,
                     int suspended, int positionHandle);
  // Once per window; false when the list is full.
  bool RegisterNotifyWindow(std::uint32_t window);
  bool RegisterTimeWindow(std::uint32_t window);
};

}  // namespace qw
