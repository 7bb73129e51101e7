/*
 * Places measured quantities in a trace's display range, converts places back to values, names
 * their units, and stores and loads the trace. ScaledValue passes what Evaluate measures to Scale,
 * which applies reciprocal, offset and range in that order; Unscale undoes them in reverse. The
 * member kind also selects the name, unit and default colour, so a new kind has to be fitted into
 * each of these. Measured objects are held as plain pointers, which ForgetObject has to clear when
 * one of them dies.
 */
#include "doc/param_trace.h"

#include <algorithm>
#include <cmath>

#include "core/display_settings.h"
#include "core/qw_object.h"
#include "doc/setting_table.h"
#include "doc/units.h"
#include "platform/archive.h"

namespace qw {

QW_IMPLEMENT_SERIAL(CParamTrace, CObject, 1)

COLORREF CParamTrace::DefaultColour(int kind, const DisplaySettings& display) {
  // Velocity, force, acceleration and pressure take the 7th, 5th, 8th and 6th colour.
  static constexpr int kPen[] = {6, 4, 7, 5};
  // The guard keeps the index inside the four entries of kPen. Displacement, although a vector
  // kind, already falls outside it and gets black.
  if (kind < 0 || kind > kPressure) return 0x000000;
  return display.colours[std::size_t(kPen[kind])];
}

namespace {

// The order must follow enum Kind, because KindName indexes with the kind itself. The array size
// is fixed, so a missing name would leave a null pointer at the end.
constexpr const char* kKindNames[CParamTrace::kKindCount] = {
    "Velocity",
    "Force",
    "Acceleration",
    "Pressure",
    "Displacement",
    "Angular velocity",
    "Momentum",
    "Angular momentum",
    "Kinetic energy",
    "Potential energy",
    "KE + PE",
    "Tension",
    "Size",
    "Area",
    "Volume",
    "Mass",
    "Charge",
    "Voltage",
    "Temperature",
    "Nchildren",
    "appliedPressure",
    "calcPressure",
};

}  // namespace

const char* CParamTrace::KindName(int k) { return k >= 0 && k < kKindCount ? kKindNames[k] : ""; }

float CParamTrace::ScaledValue(CQwellDoc& doc, CQWObject* obj, int samplesBack) {
  return Scale(Evaluate(doc, obj, samplesBack));
}

float CParamTrace::Unscale(float scaled) const {
  // With min 0, max 10 and offset 2, Scale turns 3 into (2 + 3 - 0) / 10 = 0.5, and here 0.5 * 10
  // + 0 - 2 gives 3 again.
  const float v = scaled * (max - min) + min - offset;
  return reciprocal && v != 0.0f ? 1.0f / v : v;
}

std::string CParamTrace::UnitText(int distanceUnitIndex) const {
  const std::string l = DistanceUnitSymbol(distanceUnitIndex);
  const auto of = [distanceUnitIndex](UnitKind k) { return qw::UnitText(k, distanceUnitIndex); };
  std::string unit;
  bool vector = false;
  switch (kind) {
    case kVelocity: unit = of(UnitKind::kVelocity), vector = true; break;
    case kForce: unit = of(UnitKind::kForce), vector = true; break;
    case kAcceleration: unit = of(UnitKind::kAcceleration), vector = true; break;
    case kDisplacement: unit = of(UnitKind::kLength), vector = true; break;
    case kMomentum: unit = of(UnitKind::kMomentum), vector = true; break;
    case kAngularVelocity: unit = "rad/s", vector = true; break;
    case kAngularMomentum: unit = "kg\u00b7" + l + "\u00b2/s", vector = true; break;
    case kPressure:
    case kAppliedPressure:
    case kGasPressure: unit = of(UnitKind::kPressure); break;
    // A temperature here is the kinetic energy of one member.
    case kKinetic:
    case kPotential:
    case kKineticPlusPotential:
    case kTemperature: unit = of(UnitKind::kEnergy); break;
    case kTension: unit = of(UnitKind::kForce); break;
    case kSize: unit = of(UnitKind::kLength); break;
    case kArea: unit = of(UnitKind::kArea); break;
    case kVolume: unit = of(UnitKind::kVolume); break;
    case kMass: unit = "kg"; break;
    case kCharge: unit = "C"; break;
    case kVoltage: unit = "V"; break;
    default: break;
  }
  // Counts and unknown kinds leave here, before a square or a reciprocal could be wrapped around
  // an empty text.
  if (unit.empty()) return unit;
  const auto has = [&unit](const char* part) { return unit.find(part) != std::string::npos; };
  // Taken before the square is added, so that "rad/s" is bracketed first: its squared magnitude
  // reads "(rad/s)²", and the reciprocal of that "1/((rad/s)²)". A plain "kg" becomes "1/kg"
  // without brackets.
  const bool compound = has("/") || has("\u00b7");
  if (vector && component == kMagnitudeSquared) unit = compound ? "(" + unit + ")\u00b2" : unit + "\u00b2";
  if (reciprocal) unit = compound || has("\u00b2") || has("\u00b3") ? "1/(" + unit + ")" : "1/" + unit;
  return unit;
}

float CParamTrace::Scale(float v) const {
  // The reciprocal of zero becomes a huge finite number instead of a division by zero; with an
  // ordinary range it ends at kScaledLimit.
  if (reciprocal) v = v == 0.0f ? 1e31f : 1.0f / v;
  const float range = max - min;
  const float above = offset + v - min;
  // An empty range puts every value at one end or the other.
  const float beyond = above > 0.0f ? kScaledLimit : above < 0.0f ? -kScaledLimit : 0.0f;
  const float scaled = range != 0.0f ? above / range : beyond;
  // Nothing that cannot be drawn leaves here.
  if (std::isnan(scaled)) return 0.0f;
  // Infinities are cut to the limit here, but NaN had to be caught before: its comparisons are all
  // false, so clamp would hand it through.
  return std::clamp(scaled, -kScaledLimit, kScaledLimit);
}

float CParamTrace::ZeroLevel() const {
  const float range = max - min;
  if (range == 0.0f) return 0.0f;
  // A range from -5 to 15 puts zero at 5 / 20 = 0.25. Unlike Scale, the result is not cut at
  // kScaledLimit.
  const float z = -min / range;
  return std::isfinite(z) ? z : 0.0f;
}

void CParamTrace::SetKind(int newKind, const DisplaySettings& display) {
  // Setting the same kind again must not replace a colour that was chosen for the trace.
  if (newKind == kind) return;
  kind = newKind;
  colour = DefaultColour(kind, display);
}

bool CParamTrace::CanBeNegative() const {
  switch (kind) {
    case kKinetic:
    case kKineticPlusPotential:
    case kSize:
    case kArea:
    case kVolume:
    case kMass: return false;
    default: return component != kMagnitude && component != kMagnitudeSquared;
  }
}

void CParamTrace::ForgetObject(const CObject* obj) {
  if (!obj) return;
  if (obj == object_) {
    object_ = nullptr;
    // A null object_ alone would mean the whole world; this flag tells a lost object from that
    // choice until SetObject clears it.
    objectLost_ = 1;
  }
  if (obj == referenceObject) referenceObject = nullptr;
}

void CParamTrace::AbandonLoad() {
  // Both pointers are dropped without being followed, and objectLost_ stays as it is.
  object_ = nullptr;
  referenceObject = nullptr;
}

void CParamTrace::Serialize(Archive& ar) {
  if (ar.IsStoring()) {
    // Storing uses the newest layout throughout. The reading half below must take the fields in
    // this same order and width, and a new field belongs at the end with a higher kVersion.
    ar.WriteWord(kVersion);
    ar.WriteString(name);
    ar.WriteObject(object_);
    ar.WriteWord(std::uint16_t(kind));
    ar.WriteWord(std::uint16_t(component));
    ar.WriteFloat(max);
    ar.WriteFloat(min);
    ar.WriteFloat(offset);
    ar.WriteFloat(triggerLevel);
    ar.WriteWord(std::uint16_t(spareFlag));
    ar.WriteWord(std::uint16_t(triggerRising));
    ar.WriteDword(colour);
    ar.WriteWord(std::uint16_t(visible));
    ar.WriteWord(std::uint16_t(difference));
    ar.WriteWord(std::uint16_t(relativeToCentreOfMass));
    ar.WriteWord(std::uint16_t(energyDisplayIndex));
    ar.WriteObject(referenceObject);
    ar.WriteWord(std::uint16_t(reciprocal));
    return;
  }

  const std::uint16_t v = ar.ReadWord();
  if (v > kVersion) Archive::Fail("a trace record of a newer version");
  name = ar.ReadString();
  SetObject(ar.Read<CQWObject>());
  kind = ar.ReadWord();
  component = ar.ReadWord();
  max = ar.ReadFloat();
  min = ar.ReadFloat();
  offset = ar.ReadFloat();
  for (float f : {max, min, offset}) {
    if (!InRange(FieldRange::kAnyNumber, f)) Archive::Fail("a trace's bounds out of range");
  }
  triggerLevel = ar.ReadFloat();
  // Version 0 records hold a float here too, so it is read to keep the stream in step and then
  // replaced.
  if (v == 0) triggerLevel = 0.5f;
  spareFlag = ar.ReadWord();
  triggerRising = ar.ReadWord();
  colour = ar.ReadDword();
  // The colour word is read for every version, but one from version 0 or 1 is marked for
  // replacement by the document.
  colourFromDocument = v < 2 ? 1 : 0;
  // Each test admits the fields its version added. A version 4 record, for example, supplies
  // everything up to relativeToCentreOfMass, and the later members keep the values they had.
  if (v > 2) {
    visible = ar.ReadWord();
    difference = ar.ReadWord();
  }
  if (v > 3) relativeToCentreOfMass = ar.ReadWord();
  if (v > 4) energyDisplayIndex = ar.ReadWord();
  if (v > 5) referenceObject = ar.Read<CQWObject>();
  if (v > 6) reciprocal = ar.ReadWord();
}

}  // namespace qw
