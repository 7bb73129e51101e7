#pragma once

#include <array>
#include <cstdint>

#include "platform/serializable.h"

namespace qw {

class CParamTrace;

// The distribution display's settings and accumulated histogram of one trace over the
// members of a gas or group.
class CDistribDisplay : public CObject {
  QW_DECLARE_SERIAL(CDistribDisplay)

 public:
  static constexpr std::uint16_t kVersion = 1;
  static constexpr int kMaxBins = 64;

  CDistribDisplay() = default;
  // A copy has the settings and the trace, and nothing accumulated.
  CDistribDisplay(const CDistribDisplay& other);
  CDistribDisplay& operator=(const CDistribDisplay&) = delete;

  void Serialize(Archive& ar) override;
  void AbandonLoad() override { trace = nullptr; }
  // Ends a load whose top or decay rate its page would not take.
  void CheckLoaded() const;
  // Drops the trace when it is going away.
  void ForgetObject(const CObject* obj);
  // Forgets the accumulated histogram: no means, one frame, empty bins.
  void ClearAccumulation();

  CParamTrace* trace = nullptr;
  // 1 to kMaxBins.
  int binCount = 10;
  float binMax = 20.0f;
  // Stored and copied; no display reads it.
  float spareValue = 10.0f;
  int showAverage = 1;
  int showScale = 1;
  int barGraph = 1;
  int accumulate = 1;
  float decayRate = 1.0f;
  float meanSum = 0.0f;
  std::array<float, kMaxBins> bins{};
  float frameCount = 1.0f;
};

}  // namespace qw
