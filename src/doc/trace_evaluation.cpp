// What a trace measures on its object and what it drives back into the world.
#include <algorithm>
#include <cmath>

#include "compound/bond.h"
#include "compound/compound_object.h"
#include "core/plane_axis.h"
#include "core/simple_object.h"
#include "core/simple_plane.h"
#include "doc/document_energy.h"
#include "doc/kepe_display.h"
#include "doc/param_trace.h"
#include "doc/qwell_doc.h"
#include "platform/portable_math.h"

namespace qw {

namespace {

// A population a trace may ask for; more would only exhaust the memory.
constexpr int kMaxPopulation = 10000;

// The kinds that have a value on the whole world or on a compound.
bool MeasuresWholes(int kind) {
  switch (kind) {
    case CParamTrace::kKinetic:
    case CParamTrace::kPotential:
    case CParamTrace::kKineticPlusPotential:
    case CParamTrace::kVolume:
    case CParamTrace::kTemperature:
    case CParamTrace::kChildCount:
    case CParamTrace::kGasPressure: return true;
    default: return false;
  }
}

// The plane that holds the applied pressure of obj: its proxy plane, else itself; null when
// obj is no plane.
CQWSimplePlane* PressureHolder(CQWObject* obj) {
  CQWSimpleObject* body = obj ? obj->AsBody() : nullptr;
  CQWSimplePlane* plane = body ? body->AsPlane() : nullptr;
  return plane ? &plane->Lender() : nullptr;
}

float AppliedPressureOf(CQWObject* obj) {
  const CQWSimplePlane* holder = PressureHolder(obj);
  return holder ? holder->appliedPressure : 0.0f;
}

Vec3 VelocityOf(const CQWObject& obj) {
  const CQWSimpleObject* body = obj.AsBody();
  return body ? body->Velocity() : Vec3{};
}

Vec3 VectorOf(int kind, const CQWObject& obj) {
  const CQWSimpleObject* body = obj.AsBody();
  Vec3 v;
  switch (kind) {
    case CParamTrace::kVelocity: return VelocityOf(obj);
    case CParamTrace::kForce:
      if (body) body->VectorOfKind(kForceVector, &v);
      return v;
    case CParamTrace::kAcceleration:
      if (body) body->VectorOfKind(kAccelerationVector, &v);
      return v;
    case CParamTrace::kDisplacement: return obj.Position();
    case CParamTrace::kMomentum: return VelocityOf(obj) * obj.GetMass();
    default: return v;
  }
}

float ComponentOf(const Vec3& v, int component) {
  switch (component) {
    case CParamTrace::kX: return v.x;
    case CParamTrace::kY: return v.y;
    case CParamTrace::kZ: return v.z;
    case CParamTrace::kMagnitude: return v.Length();
    case CParamTrace::kMagnitudeSquared: return v.LengthSquared();
    default: return 0.0f;
  }
}

// Energies, tension and size belong to a bond itself; the other kinds read one of its ends.
bool BelongsToBond(int kind) { return kind >= CParamTrace::kKinetic && kind <= CParamTrace::kSize; }

// A vector seen from the fixed end of a bond: positions swing, other vectors turn with it.
Vec3 RelativeToBond(int kind, const Vec3& v, const CQWObject& measured, const Vec3& origin) {
  const Vec3 r = measured.Position() - origin;
  const float distance = r.Length();
  const Vec3 unit = distance != 0.0f ? r / distance : r;
  if (kind != CParamTrace::kDisplacement) {
    Vec3 out;
    unit.Cross(v.x, v.y, v.z, out);
    return out;
  }
  Vec3 q{unit.z, 0.0f, -unit.x};
  const float s = q.Length();
  const float angle = float(math::Asin(double(std::min(s, 1.0f))));
  if (s != 0.0f) q = q / s;
  return q * (-distance * angle);
}

}  // namespace

bool CParamTrace::IsVectorKind(int kind) {
  switch (kind) {
    case CParamTrace::kVelocity:
    case CParamTrace::kForce:
    case CParamTrace::kAcceleration:
    case CParamTrace::kDisplacement:
    case CParamTrace::kMomentum: return true;
    default: return false;
  }
}

struct CParamTrace::Reach {
  CQWObject* measured = nullptr;
  bool atBondEnd = false;
  Vec3 origin;
};

bool CParamTrace::Reaches(CQWObject* target, Reach* reach) const {
  reach->measured = target;
  if ((!target || target->IsCompound()) && !MeasuresWholes(kind)) return false;
  const auto* bond = dynamic_cast<const CQWBond*>(target);
  if (!bond || BelongsToBond(kind)) return true;
  // A bond is read at its moving end, relative to the other end.
  reach->atBondEnd = true;
  if (bond->endA && bond->endA->free()) {
    reach->measured = bond->endA;
    reach->origin = bond->endB ? bond->endB->Position() : bond->anchor;
    return true;
  }
  if (bond->endB && bond->endB->free() && bond->endA) {
    reach->measured = bond->endB;
    reach->origin = bond->endA->Position();
    return true;
  }
  return false;
}

bool CParamTrace::HasValue() const {
  Reach reach;
  return !objectLost_ && Reaches(object_, &reach);
}

float CParamTrace::Evaluate(CQwellDoc& doc, CQWObject* obj, int samplesBack, bool noRecord, float factor, bool write) {
  // Only the trace's own value is recorded: values measured on other objects (the members a
  // distribution counts) would corrupt its history and its differences.
  const bool own = obj == nullptr;
  if (own && !noRecord) {
    if (samplesBack > 0) return samples.ValueAt(samplesBack);
    if (const std::optional<float> recorded = samples.NewestAt(doc.simTime)) return *recorded;
  }
  Reach reach;
  if ((own && objectLost_) || !Reaches(own ? object_ : obj, &reach)) return 0.0f;

  if (!initialised) {
    initialised = 1;
    if (kind == kPressure || kind == kAppliedPressure || kind == kGasPressure) {
      initialValue = AppliedPressureOf(referenceObject);
    } else if (kind == kTemperature) {
      if (const CKEPEDisplay* display = EntryAt(doc.energyDisplays, energyDisplayIndex)) {
        initialValue = display->temperatureTarget;
      }
    } else {
      Reach mine;
      initialValue = !objectLost_ && Reaches(object_, &mine) ? Measure(doc, mine) : 0.0f;
      // The first difference is measured from here, so it is 0 rather than the whole value.
      if (difference) previousRaw = initialValue;
    }
  }
  if (write) {
    const float target = initialValue * factor;
    Drive(doc, reach.measured, target);
    return target;
  }

  float value = Measure(doc, reach);
  if (own) {
    if (difference) {
      const float raw = value;
      value -= previousRaw;
      previousRaw = raw;
    }
    if (!noRecord && doc.inTick) samples.Append(value, doc.simTime);
  }
  return value;
}

float CParamTrace::Measure(CQwellDoc& doc, const Reach& reach) {
  CQWObject* target = reach.measured;
  CQWObject* whole = target ? target : doc.world.get();
  switch (kind) {
    case kKinetic: return KineticEnergyOf(doc, target, relativeToCentreOfMass != 0);
    case kPotential: return PotentialEnergyOf(doc, target);
    case kKineticPlusPotential:
      return KineticEnergyOf(doc, target, relativeToCentreOfMass != 0) + PotentialEnergyOf(doc, target);
    case kVolume: return doc.ContainerVolume();
    case kTemperature: return DisplayTemperature(doc, energyDisplayIndex);
    case kChildCount: return whole ? float(whole->CountObjects()) : 0.0f;
    case kGasPressure: return whole ? doc.KineticPressureOf(*whole) : 0.0f;
    case kTension: return target->GetTension();
    case kSize: return target->GetLength();
    case kPressure: return target->GetPressure();
    case kAppliedPressure: return AppliedPressureOf(target);
    default: break;
  }
  if (!IsVectorKind(kind)) return 0.0f;
  Vec3 v = VectorOf(kind, *target);
  if (reach.atBondEnd) v = RelativeToBond(kind, v, *target, reach.origin);
  return ComponentOf(v, component);
}

void CParamTrace::Drive(CQwellDoc& doc, CQWObject* target, float value) {
  if (!std::isfinite(value)) return;
  switch (kind) {
    case kPressure:
    case kAppliedPressure:
    case kGasPressure:
      if (CQWSimplePlane* holder = PressureHolder(referenceObject)) holder->appliedPressure = value;
      break;
    case kVolume: DriveVolume(doc, value); break;
    case kTemperature:
      if (CKEPEDisplay* display = EntryAt(doc.energyDisplays, energyDisplayIndex)) display->temperatureTarget = value;
      break;
    case kChildCount:
      if (CQWCompoundObject* gas = CQWCompoundObject::FromObject(target)) {
        gas->SetPopulation(value > 0.0f ? int(std::min(value, float(kMaxPopulation))) : 0);
      }
      break;
    default: break;
  }
}

void CParamTrace::DriveVolume(CQwellDoc& doc, float volume) {
  const CQWObject* low = doc.gasWalls[2];
  CQWSimpleObject* high = doc.gasWalls[3] ? doc.gasWalls[3]->AsBody() : nullptr;
  if (!low || !high) return;
  // The floor of the box: the extents of the z and x walls that exist.
  float area = 1.0f;
  for (int axis : {2, 0}) {
    const CQWObject* a = doc.gasWalls[std::size_t(2 * axis)];
    const CQWObject* b = doc.gasWalls[std::size_t(2 * axis + 1)];
    if (a && b) area *= qw::Component(b->Position(), axis) - qw::Component(a->Position(), axis);
  }
  area = std::max(area, 0.0001f);
  const float y = low->Position().y + volume / area;
  if (!std::isfinite(y)) return;
  CQWSimplePlane* plane = high->AsPlane();
  if (plane) plane->servoTarget = y;
  // A held piston moves there by itself.
  if (plane && plane->free() && plane->servoOn) return;
  Vec3 p = high->position();
  p.y = y;
  high->SetPosition(p);
}

}  // namespace qw
