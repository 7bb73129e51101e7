#include "core/constant_accn.h"

#include <cmath>

#include "platform/archive.h"

namespace qw {

QW_IMPLEMENT_SERIAL(CConstantAccn, CQWSimpleObject, 1)

CConstantAccn::CConstantAccn() {
  stiffness = 0.0f;
  SetFree(0);
  SetActsEverywhere(1);
}

CConstantAccn::CConstantAccn(float ax, float ay, float az) : CConstantAccn() { acceleration = {ax, ay, az}; }

void CConstantAccn::Serialize(Archive& ar) {
  CQWSimpleObject::Serialize(ar);
  if (ar.IsStoring()) {
    ar.WriteWord(kVersion);
  } else {
    ar.ReadWord();  // every version holds the acceleration and nothing else
  }
  acceleration.Serialize(ar);
}

bool CConstantAccn::HandleRemote(std::uint32_t code, float value, float* out, bool anyId, float scale) {
  if (RemoteKindOf(code) == kRemoteDelete) return CQWObject::HandleRemote(code, value, out, anyId, scale);
  if (!anyId && !RemoteMatches(code)) return false;
  // Every other kind scales the field; later changes scale the first value, not the last.
  if (!massRecorded) {
    unscaledAcceleration = acceleration;
    massRecorded = 1;
  }
  if (!out) {
    if (const Vec3 a = unscaledAcceleration * value; std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z)) {
      acceleration = a;
    }
    return true;
  }
  const float size = acceleration.Length();
  if (scale != 0.0f) {
    *out = size * scale;
  } else {
    const float unscaled = unscaledAcceleration.Length();
    *out = unscaled != 0.0f ? size / unscaled : 0.0f;
  }
  return true;
}

Vec3* CConstantAccn::RelativeVelocity(Vec3* out, CQWObject*) {
  out->Clear();
  return out;
}

Vec3* CConstantAccn::Separation(Vec3* out, CQWObject*) {
  *out = {1.0f, 1.0f, 1.0f};
  return out;
}

Vec3* CConstantAccn::FieldForceOn(Vec3* out, CQWObject* body) {
  // The pair applies the negative to the body: m·a, whichever of the two leads.
  *out = acceleration * -body->GetMass();
  return out;
}

}  // namespace qw
