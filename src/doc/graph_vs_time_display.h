#pragma once

#include <cstdint>
#include <vector>

#include "platform/serializable.h"

namespace qw {

class CParamTrace;

// The settings of a chart of traces against simulated time, with a trigger that measures
// the frequency or period of one of them.
class CGraphVsTimeDisplay : public CObject {
  QW_DECLARE_SERIAL(CGraphVsTimeDisplay)

 public:
  static constexpr std::uint16_t kVersion = 0;

  CGraphVsTimeDisplay() = default;
  // A copy has the same settings and traces.
  CGraphVsTimeDisplay(const CGraphVsTimeDisplay&) = default;
  CGraphVsTimeDisplay& operator=(const CGraphVsTimeDisplay&) = delete;

  void Serialize(Archive& ar) override;
  void AbandonLoad() override;
  // Ends a load whose time range its page would not take.
  void CheckLoaded() const;
  // Drops a trace that is going away.
  void ForgetObject(const CObject* obj);

  CParamTrace* triggerTrace = nullptr;
  int graphMode = 1;  // 0 static, 1 scrolling, 2 oscilloscope
  float timeRange = 5.0f;
  int triggerOn = 0;
  int traceScale = 1;
  int timeScale = 1;
  int showFrequency = 1;
  // The traces plotted; not owned.
  std::vector<CParamTrace*> traces;
};

}  // namespace qw
