#include "link/data_handles.h"

#include <algorithm>

namespace qw {

bool LinkedWindows::AddDataHandle(std::int32_t parameterId, std::uint32_t window, float scale, const std::string& name,
                                  int suspended, int positionHandle) {
  for (CDataHandle& h : dataHandles) {
    if (h.window == window) {
      h.parameterId = parameterId;
      return true;
    }
  }
  if (dataHandles.size() >= kMaxHandles) return false;
  dataHandles.push_back({window, parameterId, scale, name, suspended, positionHandle});
  return true;
}

bool LinkedWindows::RegisterNotifyWindow(std::uint32_t window) {
  if (std::find(notifyWindows.begin(), notifyWindows.end(), window) != notifyWindows.end()) return true;
  if (notifyWindows.size() >= kMaxNotifyWindows) return false;
  notifyWindows.push_back(window);
  return true;
}

}  // namespace qw
