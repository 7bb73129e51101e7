/*
 * Copies, stores and loads the settings of an energy display, and lets go of its object when that
 * object goes away. Serialize writes and reads the fields in one fixed order, so its two halves
 * must change together. Measured values are left out of both the copy and the record.
 */
#include "doc/kepe_display.h"

#include "core/qw_object.h"
#include "doc/setting_table.h"
#include "platform/archive.h"

namespace qw {

QW_IMPLEMENT_SERIAL(CKEPEDisplay, CObject, 1)

CKEPEDisplay::CKEPEDisplay(const CKEPEDisplay& other)
    : CObject(other),
      object(other.object),
      showTotal(other.showTotal),
      showPE(other.showPE),
      showKE(other.showKE),
      showScale(other.showScale),
      heaterOn(other.heaterOn),
      unitIndex(other.unitIndex),
      maxEnergy(other.maxEnergy),
      minEnergy(other.minEnergy),
      peOffset(other.peOffset),
      temperatureTarget(other.temperatureTarget) {}

void CKEPEDisplay::ForgetObject(const CObject* obj) {
  if (obj && obj == object) object = nullptr;
}

void CKEPEDisplay::Serialize(Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteWord(kVersion);
    ar.WriteObject(object);
    ar.WriteWord(std::uint16_t(showTotal));
    ar.WriteWord(std::uint16_t(showPE));
    ar.WriteWord(std::uint16_t(showKE));
    ar.WriteWord(std::uint16_t(showScale));
    ar.WriteDword(std::uint32_t(unitIndex));
    ar.WriteFloat(maxEnergy);
    ar.WriteFloat(minEnergy);
    ar.WriteFloat(peOffset);
    ar.WriteFloat(temperatureTarget);
    return;
  }
  const std::uint16_t v = ar.ReadWord();
  // Checked before any other field is read, because the layout of a later version is not known
  // here.
  if (v > kVersion) Archive::Fail("an energy display record of a newer version");
  object = ar.Read<CQWObject>();
  showTotal = ar.ReadWord();
  showPE = ar.ReadWord();
  showKE = ar.ReadWord();
  showScale = ar.ReadWord();
  unitIndex = ar.ReadInt();
  maxEnergy = ar.ReadFloat();
  minEnergy = ar.ReadFloat();
  peOffset = ar.ReadFloat();
  for (float f : {maxEnergy, minEnergy, peOffset}) {
    if (!InRange(FieldRange::kAnyFloat, f)) Archive::Fail("an energy display's bounds out of range");
  }
  // A version 0 record ends before the temperature target. Reading on would take bytes that belong
  // to whatever follows, so the member keeps its value, 1 in a fresh display.
  if (v != 0) temperatureTarget = ar.ReadFloat();
}

}  // namespace qw
