#pragma once

#include <cstdint>

#include "platform/serializable.h"

namespace qw {

class CParamTrace;

// The settings of a phase-space plot: one trace against another, with an optional depth.
class CAttractorDisplay : public CObject {
  QW_DECLARE_SERIAL(CAttractorDisplay)

 public:
  static constexpr std::uint16_t kVersion = 0;

  CAttractorDisplay() = default;
  // A copy has the same settings and traces.
  CAttractorDisplay(const CAttractorDisplay&) = default;
  CAttractorDisplay& operator=(const CAttractorDisplay&) = delete;

  void Serialize(Archive& ar) override;
  void AbandonLoad() override { horizontalTrace = verticalTrace = depthTrace = nullptr; }
  // Drops a trace that is going away.
  void ForgetObject(const CObject* obj);

  int depthOn = 0;
  int showDepthScale = 0;
  int showVertScale = 1;
  int showHorizScale = 1;
  CParamTrace* horizontalTrace = nullptr;
  CParamTrace* verticalTrace = nullptr;
  CParamTrace* depthTrace = nullptr;
};

}  // namespace qw
