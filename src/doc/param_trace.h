#pragma once

#include <cstdint>
#include <string>

#include "doc/trace_ring.h"
#include "platform/colour.h"
#include "platform/serializable.h"

namespace qw {

class CQWObject;
class CQwellDoc;
struct DisplaySettings;

// One measured quantity of one object (or of the whole world) and its history.
class CParamTrace : public CObject {
  QW_DECLARE_SERIAL(CParamTrace)

 public:
  static constexpr std::uint16_t kVersion = 7;
  // The quantities a trace measures.
  enum Kind : int {
    kVelocity = 0,
    kForce = 1,
    kAcceleration = 2,
    kPressure = 3,
    kDisplacement = 4,
    kAngularVelocity = 5,
    kMomentum = 6,
    kAngularMomentum = 7,
    kKinetic = 8,
    kPotential = 9,
    kKineticPlusPotential = 10,
    kTension = 11,
    kSize = 12,
    kArea = 13,
    kVolume = 14,
    kMass = 15,
    kCharge = 16,
    kVoltage = 17,
    kTemperature = 18,
    kChildCount = 19,
    kAppliedPressure = 20,
    kGasPressure = 21,
  };
  static constexpr int kKindCount = 22;
  // What a vector kind reads of its vector; scalar kinds ignore it.
  enum Component : int { kX = 0, kY = 1, kZ = 2, kMagnitude = 3, kMagnitudeSquared = 4 };
  // Ratios of the display range beyond which scaled values stop.
  static constexpr float kScaledLimit = 10.0f;

  CParamTrace() = default;
  explicit CParamTrace(std::string traceName) : name(std::move(traceName)) {}
  CParamTrace(const CParamTrace&) = delete;
  CParamTrace& operator=(const CParamTrace&) = delete;

  void Serialize(Archive& ar) override;
  void AbandonLoad() override;
  // Drops references to an object that is going away.
  void ForgetObject(const CObject* obj);
  // The colour a trace of the given kind starts with: the document's pen of that vector
  // kind, black for the rest.
  static COLORREF DefaultColour(int kind, const DisplaySettings& display);
  // The kind as the trace page names it; "" outside the table.
  static const char* KindName(int kind);
  // A kind whose quantity is a vector, of which `component` reads a part.
  static bool IsVectorKind(int kind);

  // The quantity, measured on obj (the trace's own object when null) or, with samplesBack,
  // read from the history. Inside the document's per-tick refresh the trace's own current
  // value is recorded once per simulated time; later reads in the same tick return it. With
  // write, the quantity is driven to initialValue × factor where the kind allows it, and that
  // target is returned.
  float Evaluate(CQwellDoc& doc, CQWObject* obj = nullptr, int samplesBack = 0, bool noRecord = false,
                 float factor = 0.0f, bool write = false);
  // The value Evaluate gives, placed in the display range.
  float ScaledValue(CQwellDoc& doc, CQWObject* obj = nullptr, int samplesBack = 0);
  // A value placed in the display range: 0 at min, 1 at max, limited to ±kScaledLimit.
  float Scale(float value) const;
  // Where the value 0 lies in the display range.
  float ZeroLevel() const;
  // The value that lies at a place of the display range, for the numbers on an axis; its inverse
  // is Scale (where no limit cuts it off).
  float Unscale(float scaled) const;
  // The trace has a value for its own object: it is not lost, and its kind is one the object (or
  // the whole world) has. A trace without one records nothing, and displays show "no value".
  bool HasValue() const;
  // The unit of what the trace measures, in a document's distance unit: "m/s", "J", "1/s";
  // empty for a count.
  std::string UnitText(int distanceUnitIndex) const;
  // A new kind takes that kind's colour.
  void SetKind(int newKind, const DisplaySettings& display);
  // False for quantities that are never negative: energies, sizes, magnitudes.
  bool CanBeNegative() const;

  // Whether a graph fits the trace's axis to its values: chosen (the default) while the trace
  // holds no range of its own, as a file from before automatic ranges may.
  bool AutomaticRange() const { return spareFlag && min == kDefaultMin && max == kDefaultMax; }
  // Choosing it gives up the trace's own range.
  void SetAutomaticRange(bool on) {
    spareFlag = on ? 1 : 0;
    if (on) min = kDefaultMin, max = kDefaultMax;
  }

  // The measured object; null measures the whole world (or the selection, for energies).
  CQWObject* Object() const { return object_; }
  // A trace given an object, or deliberately none, measures again.
  void SetObject(CQWObject* obj) {
    object_ = obj;
    objectLost_ = 0;
  }
  // The measured object died: the trace reads 0 (not the whole world) until it is given
  // another object.
  bool ObjectLost() const { return objectLost_ != 0; }

  std::string name;
  CQWObject* referenceObject = nullptr;
  int kind = kDisplacement;
  int component = 0;
  static constexpr float kDefaultMax = 10.0f;
  static constexpr float kDefaultMin = 0.0f;
  float max = kDefaultMax;
  float min = kDefaultMin;
  float offset = 0.0f;
  int triggerRising = 1;
  // Whether a graph fits the trace's axis to its values (see AutomaticRange).
  int spareFlag = 1;
  int visible = 1;
  int difference = 0;
  int relativeToCentreOfMass = 0;
  int reciprocal = 0;
  float triggerLevel = 0.5f;
  float previousRaw = 0.0f;
  int initialised = 0;
  float initialValue = 1.0f;
  int energyDisplayIndex = 0;
  COLORREF colour = 0x000000;
  // Set by a record too old to hold a colour: the document that reads it gives the trace
  // the default colour of its kind.
  int colourFromDocument = 0;
  TraceRing samples;

 private:
  // Where the kind is read: the object itself, or an end of a bond seen from the other end.
  struct Reach;
  // Where the kind is read on target: false when it has no value there (a quantity of one
  // body asked of the world or of a compound, or a bond neither of whose ends can move).
  bool Reaches(CQWObject* target, Reach* reach) const;
  // The kind's quantity where it reaches.
  float Measure(CQwellDoc& doc, const Reach& reach);
  // Drives the kind's quantity to value where the kind allows it; a value that is no finite
  // number changes nothing.
  void Drive(CQwellDoc& doc, CQWObject* target, float value);
  // Moves the high y wall so that the gas box holds the volume.
  static void DriveVolume(CQwellDoc& doc, float volume);

  CQWObject* object_ = nullptr;
  int objectLost_ = 0;
};

}  // namespace qw
