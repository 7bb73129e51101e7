#pragma once

#include <cstdint>

#include "platform/serializable.h"

namespace qw {

class CQWObject;

// The energy display's settings: bars of kinetic, potential and total energy of one object,
// of the selection or of the whole world.
class CKEPEDisplay : public CObject {
  QW_DECLARE_SERIAL(CKEPEDisplay)

 public:
  static constexpr std::uint16_t kVersion = 1;

  CKEPEDisplay() = default;
  // A copy has the settings and the object, and measures afresh.
  CKEPEDisplay(const CKEPEDisplay& other);
  CKEPEDisplay& operator=(const CKEPEDisplay&) = delete;

  void Serialize(Archive& ar) override;
  void AbandonLoad() override { object = nullptr; }
  // Drops the object when it is going away.
  void ForgetObject(const CObject* obj);

  // Null: the selection when there is one, else the world.
  CQWObject* object = nullptr;
  int showTotal = 1;
  int showPE = 1;
  int showKE = 1;
  int showScale = 1;
  // Not stored.
  int heaterOn = 1;
  int unitIndex = 3;  // "Joule"
  static constexpr float kDefaultMaxEnergy = 200.0f;
  float maxEnergy = kDefaultMaxEnergy;
  float minEnergy = 0.0f;
  float peOffset = 0.0f;
  float temperatureTarget = 1.0f;
  int memberCount = 1;
  float cachedKE = 0.0f;
  float cachedPE = 0.0f;
  double nextRefresh = 0.0;
  // The top of the bars while the document's displays take their maximum from the energies:
  // the largest bar since the run started, rounded up. Not stored; 0 until a bar was measured.
  float automaticTop = 0.0f;
};

}  // namespace qw
