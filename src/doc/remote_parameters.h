// The numbered parameters a web page reaches an object by: the remote kinds each class
// answers, each tied to the field of the object property model it scales, so that a page's
// value is held to the same range as a typed one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qw {

class CQWObject;
class CQwellDoc;
struct ObjectProperty;

struct RemoteParameter {
  std::uint32_t kind;
  const char* name;     // "mass", "massAtConstantDensity", "spinTilt", "delete"
  const char* meaning;  // as a person reads it
  // The field the kind scales (a change sets it to its first value times the page's value);
  // null for a command.
  const ObjectProperty* field;
  // A query answers it: the present value times the scale, or its ratio to the first value.
  bool readable;
};

// The kinds the object answers, in the order of their numbers.
std::vector<RemoteParameter> RemoteParametersOf(const CQWObject& obj);

// What a page's change of an object's parameter would do wrong.
struct RemoteRefusal {
  enum class Fault { kNone, kNoObject, kOutOfRange };
  Fault fault = Fault::kNone;
  std::string text;
};
// Checks a change by remote code (object id in the low half, kind in the high half) before
// it is made: some object of the world or of the proxy store must answer it, and no object it
// reaches (nor the proxy a body hands the change on to) may be taken out of its field's range.
RemoteRefusal CheckRemoteChange(const CQwellDoc& doc, std::int32_t code, float value);

// Something answers a read of the id: a setting a page sets by number, a trace the document
// has, an object whose parameter of that kind a query answers. Nothing is measured.
bool ControlParameterAnswers(const CQwellDoc& doc, std::int32_t id, float scale);

// A parameter's value as a page reads it back (a display, a read-back): the document
// settings a page sets by number, the traces and the objects' parameters, times scale where
// the document's answer does so. False when nothing answers the id.
bool ReadControlParameter(CQwellDoc& doc, std::int32_t id, float scale, float* out);

}  // namespace qw
