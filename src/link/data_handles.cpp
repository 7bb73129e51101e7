/*
 * Keeps at most one entry per window in each list, so a page may register again without the list
 * growing. The search comes before the size check, which is why a known window succeeds even when
 * the list is full.
 */
#include "link/data_handles.h"

#include <algorithm>

namespace qw {

bool LinkedWindows::AddDataHandle(std::int32_t parameterId, std::uint32_t window, float scale, const std::string& name,
                                  int suspended, int positionHandle) {
  for (CDataHandle& h : dataHandles) {
    if (h.window == window) {
      // The call's scale, name, suspended and positionHandle are dropped here; the handle keeps
      // those it has.
      h.parameterId = parameterId;
      return true;
    }
  }
  if (dataHandles.size() >= kMaxHandles) return false;
  dataHandles.push_back({window, parameterId, scale, name, suspended, positionHandle});
  return true;
}

namespace {

bool RegisterOnce(std::vector<std::uint32_t>& windows, std::uint32_t window) {
  if (std::find(windows.begin(), windows.end(), window) != windows.end()) return true;
  if (windows.size() >= LinkedWindows::kMaxNotifyWindows) return false;
  windows.push_back(window);
  return true;
}

}  // namespace

bool LinkedWindows::RegisterNotifyWindow(std::uint32_t window) { return RegisterOnce(notifyWindows, window); }

bool LinkedWindows::RegisterTimeWindow(std::uint32_t window) { return RegisterOnce(timeWindows, window); }

}  // namespace qw
