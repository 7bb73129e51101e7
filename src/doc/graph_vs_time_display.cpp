/*
 * Saves and loads a chart's settings along with references to traces it does not own, and lets go
 * of those references when a trace goes away or a load is given up. Both halves of Serialize must
 * keep the same field order.
 */
#include "doc/graph_vs_time_display.h"

#include <algorithm>

#include "doc/param_trace.h"
#include "doc/setting_table.h"
#include "platform/archive.h"

namespace qw {

QW_IMPLEMENT_SERIAL(CGraphVsTimeDisplay, CObject, 1)

void CGraphVsTimeDisplay::AbandonLoad() {
  triggerTrace = nullptr;
  traces.clear();
}

void CGraphVsTimeDisplay::ForgetObject(const CObject* obj) {
  if (!obj) return;
  if (obj == triggerTrace) triggerTrace = nullptr;
  // Removes every entry for the trace, should it be listed twice.
  std::erase_if(traces, [obj](const CParamTrace* t) { return t == obj; });
}

void CGraphVsTimeDisplay::CheckLoaded() const {
  if (!InRange(FieldRange::kPositive, timeRange)) Archive::Fail("a graph's time range out of range");
}

void CGraphVsTimeDisplay::Serialize(Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteWord(kVersion);
    ar.WriteObject(triggerTrace);
    // The int settings travel as 16-bit words, so only 0 to 65535 come back unchanged.
    ar.WriteWord(std::uint16_t(graphMode));
    ar.WriteWord(std::uint16_t(triggerOn));
    ar.WriteWord(std::uint16_t(traceScale));
    ar.WriteWord(std::uint16_t(timeScale));
    ar.WriteWord(std::uint16_t(showFrequency));
    ar.WriteFloat(timeRange);
    ar.WriteCount(std::uint32_t(traces.size()));
    for (const CParamTrace* t : traces) ar.WriteObject(t);
    return;
  }
  const std::uint16_t v = ar.ReadWord();
  // With kVersion at 0, a record marked 1 or higher is refused.
  if (v > kVersion) Archive::Fail("a graph display record of a newer version");
  triggerTrace = ar.Read<CParamTrace>();
  graphMode = ar.ReadWord();
  triggerOn = ar.ReadWord();
  traceScale = ar.ReadWord();
  timeScale = ar.ReadWord();
  showFrequency = ar.ReadWord();
  timeRange = ar.ReadFloat();
  CheckLoaded();
  const std::uint32_t n = ar.ReadCount();
  // Loading replaces the old list instead of adding to it.
  traces.clear();
  traces.reserve(n);
  for (std::uint32_t i = 0; i < n; ++i) traces.push_back(ar.Read<CParamTrace>());
}

}  // namespace qw
