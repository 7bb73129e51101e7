/*
 * Copies, clears, stores and loads a distribution display's settings and histogram. Both halves of
 * Serialize must pass through the same fields in the same order, so a change to one needs its
 * match in the other. Loading writes straight into the members, so a refused record leaves the
 * display partly filled.
 */
#include "doc/distrib_display.h"

#include <algorithm>

#include "doc/param_trace.h"
#include "doc/setting_table.h"
#include "platform/archive.h"

namespace qw {

QW_IMPLEMENT_SERIAL(CDistribDisplay, CObject, 1)

CDistribDisplay::CDistribDisplay(const CDistribDisplay& other)
    : CObject(other),
      trace(other.trace),
      binCount(other.binCount),
      binMax(other.binMax),
      spareValue(other.spareValue),
      showAverage(other.showAverage),
      showScale(other.showScale),
      barGraph(other.barGraph),
      accumulate(other.accumulate),
      decayRate(other.decayRate) {}

void CDistribDisplay::ForgetObject(const CObject* obj) {
  if (obj && obj == trace) trace = nullptr;
}

void CDistribDisplay::ClearAccumulation() {
  meanSum = 0.0f;
  frameCount = 1.0f;
  bins.fill(0.0f);
}

void CDistribDisplay::CheckLoaded() const {
  if (!InRange(FieldRange::kPositive, binMax) || !InRange(FieldRange::kFraction, decayRate)) {
    Archive::Fail("a distribution's bins out of range");
  }
}

void CDistribDisplay::Serialize(Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteWord(kVersion);
    ar.WriteObject(trace);
    ar.WriteWord(std::uint16_t(showAverage));
    ar.WriteWord(std::uint16_t(showScale));
    ar.WriteWord(std::uint16_t(accumulate));
    ar.WriteWord(std::uint16_t(barGraph));
    ar.WriteDword(std::uint32_t(binCount));
    ar.WriteFloat(binMax);
    ar.WriteFloat(decayRate);
    ar.WriteFloat(spareValue);
    ar.WriteFloat(meanSum);
    // Only the bins in use are written, so binCount must not exceed kMaxBins here.
    for (int i = 0; i < binCount; ++i) ar.WriteFloat(bins[std::size_t(i)]);
    ar.WriteFloat(frameCount);
    return;
  }
  const std::uint16_t v = ar.ReadWord();
  if (v > kVersion) Archive::Fail("a distribution display record of a newer version");
  trace = ar.Read<CParamTrace>();
  showAverage = ar.ReadWord();
  showScale = ar.ReadWord();
  accumulate = ar.ReadWord();
  barGraph = ar.ReadWord();
  // Kept apart from binCount until the end: the unclamped number tells how many counts follow in
  // the record.
  const std::int32_t storedBins = ar.ReadInt();
  binMax = ar.ReadFloat();
  decayRate = ar.ReadFloat();
  CheckLoaded();
  spareValue = ar.ReadFloat();
  // A version 0 record ends before the histogram, so the accumulated members keep their values.
  if (v != 0) {
    meanSum = ar.ReadFloat();
    // The record holds as many counts as it says; the display keeps what its bins hold.
    const std::uint32_t stored = std::uint32_t(std::max(storedBins, 0));
    // Each count takes 4 bytes, so 40 remaining bytes allow at most 10. Dividing avoids the
    // overflow that multiplying a huge stored number could cause.
    if (stored > ar.Remaining() / 4) Archive::Fail("the stream ends inside a record");
    bins.fill(0.0f);
    for (std::uint32_t i = 0; i < stored; ++i) {
      // Read even when no bin takes it, so that frameCount is read from its right place: of 70
      // stored counts, the last 6 are dropped.
      const float count = ar.ReadFloat();
      if (i < bins.size()) bins[i] = count;
    }
    frameCount = ar.ReadFloat();
  }
  // A stored 0 becomes 1 and a stored 70 becomes 64.
  binCount = std::clamp(storedBins, 1, kMaxBins);
}

}  // namespace qw
