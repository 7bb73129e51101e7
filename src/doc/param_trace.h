#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/colour.h"
#include "platform/serializable.h"

namespace qw {

class CQWObject;
struct DisplaySettings;

// The recent history of a trace: the newest samples with their simulated times. The
// storage is taken at the first sample, so a trace that never records costs nothing.
struct TraceRing {
  static constexpr int kCapacity = 1024;

  std::vector<float> values;
  std::vector<double> times;
  int capacity = kCapacity;
  int head = kCapacity - 1;
  int wrapped = 0;
  int firstPass = 1;
};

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
  };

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

  std::string name;
  CQWObject* object = nullptr;
  CQWObject* referenceObject = nullptr;
  int kind = kDisplacement;
  int component = 0;
  float max = 10.0f;
  float min = 0.0f;
  float offset = 0.0f;
  int triggerRising = 1;
  // Stored and copied; no display reads it.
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
};

}  // namespace qw
