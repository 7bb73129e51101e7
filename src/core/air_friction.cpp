#include "core/air_friction.h"

#include <cmath>

#include "platform/archive.h"

namespace qw {

QW_IMPLEMENT_SERIAL(CAirFriction, CQWSimpleObject, 1)

CAirFriction::CAirFriction() {
  stiffness = 0.0f;
  SetFree(0);
  SetActsEverywhere(1);
}

CAirFriction::CAirFriction(float c) : coefficient(c) {
  stiffness = 0.0f;
  SetFree(0);
}

void CAirFriction::Serialize(Archive& ar) {
  CQWSimpleObject::Serialize(ar);
  if (ar.IsStoring()) {
    ar.WriteWord(kVersion);
    ar.WriteFloat(coefficient);
  } else {
    ar.ReadWord();  // every version holds the coefficient and nothing else
    coefficient = ar.ReadFloat();
  }
}

bool CAirFriction::HandleRemote(std::uint32_t code, float value, float* out, bool anyId, float scale) {
  if (RemoteKindOf(code) == kRemoteDelete) return CQWObject::HandleRemote(code, value, out, anyId, scale);
  if (!anyId && !RemoteMatches(code)) return false;
  if (!massRecorded) {
    unscaledMass = coefficient;
    massRecorded = 1;
  }
  if (!out) {
    // A drag that is no finite number would stop nothing; the field stays as it is.
    if (const float c = unscaledMass * value; std::isfinite(c)) coefficient = c;
  } else if (scale != 0.0f) {
    *out = -coefficient * scale;  // a drag reads positive
  } else {
    *out = unscaledMass != 0.0f ? coefficient / unscaledMass : 0.0f;
  }
  return true;
}

Vec3* CAirFriction::RelativeVelocity(Vec3* out, CQWObject*) {
  out->Clear();
  return out;
}

Vec3* CAirFriction::Separation(Vec3* out, CQWObject*) {
  *out = {1.0f, 1.0f, 1.0f};
  return out;
}

Vec3* CAirFriction::FieldForceOn(Vec3* out, CQWObject* body) {
  out->Clear();
  const CQWSimpleObject* moving = body->AsBody();
  if (!moving) return out;
  // The raw velocity fields: the air's own is zero once it has stepped, being fixed.
  const Vec3 dv = velocity() - moving->velocity();
  const float w = dv.Length();
  if (w == 0.0f) return out;
  const float r = body->GetRadius();
  *out = dv * (coefficient * r * r * w);
  return out;
}

}  // namespace qw
