/*
 * Keeps references to three traces it does not delete, along with four display switches, and
 * writes them to or reads them from an archive. Serialize uses one field order for both
 * directions, so a change on one side needs the same change on the other.
 */
#include "doc/attractor_display.h"

#include "doc/param_trace.h"
#include "platform/archive.h"

namespace qw {

QW_IMPLEMENT_SERIAL(CAttractorDisplay, CObject, 1)

void CAttractorDisplay::ForgetObject(const CObject* obj) {
  if (!obj) return;
  for (CParamTrace** t : {&horizontalTrace, &verticalTrace, &depthTrace}) {
    // The same trace may fill more than one slot, so the loop goes on after a match.
    if (*t == obj) *t = nullptr;
  }
}

void CAttractorDisplay::Serialize(Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteWord(kVersion);
    ar.WriteObject(horizontalTrace);
    ar.WriteObject(verticalTrace);
    ar.WriteObject(depthTrace);
    ar.WriteWord(std::uint16_t(depthOn));
    ar.WriteWord(std::uint16_t(showDepthScale));
    ar.WriteWord(std::uint16_t(showVertScale));
    ar.WriteWord(std::uint16_t(showHorizScale));
    return;
  }
  const std::uint16_t v = ar.ReadWord();
  if (v > kVersion) Archive::Fail("an attractor display record of a newer version");
  horizontalTrace = ar.Read<CParamTrace>();
  verticalTrace = ar.Read<CParamTrace>();
  depthTrace = ar.Read<CParamTrace>();
  depthOn = ar.ReadWord();
  showDepthScale = ar.ReadWord();
  showVertScale = ar.ReadWord();
  showHorizScale = ar.ReadWord();
}

}  // namespace qw
