// What a user may read and set on the objects of a world: one table of fields, each with the
// name the runner's JSON shows, its meaning, its kind of quantity, the values it takes, and how
// it is read and written. The Object Properties panel, the runner's --set and web pages edit
// objects through it alone, so a value refused by one is refused by all.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/vec3.h"
#include "doc/number_field.h"
#include "doc/units.h"

namespace qw {

class CQWObject;
class CQwellDoc;

enum class PropertyKind {
  kNumber,  // a number in range; a whole number when range.integral
  kVector,  // three numbers, each in range
  kFlag,    // 0 or 1
  kChoice,  // the value of one of the choices
  kColour,  // 0x00BBGGRR, written #rrggbb
  kText,
};

// A number (numbers, flags, choices and colours), three numbers, or a text, as the field's kind says.
using PropertyValue = std::variant<double, Vec3, std::string>;

struct PropertyChoice {
  int value;
  const char* text;
};

struct ObjectProperty {
  const char* name;     // as the runner's JSON shows it: "mass", "restLength"
  const char* meaning;  // as a person reads it: "Mass", "Rest length"
  PropertyKind kind;
  UnitKind unit = UnitKind::kNone;
  NumberRange range = {};
  std::span<const PropertyChoice> choices = {};
  bool (*appliesTo)(const CQWObject&) = nullptr;
  PropertyValue (*get)(const CQWObject&) = nullptr;
  // Null for a field that is only read, such as a bond's present length.
  void (*set)(CQWObject&, const PropertyValue&) = nullptr;
  // Why the object cannot take a value now ("follows the heat bath"); empty when it can.
  std::string (*refusal)(const CQWObject&) = nullptr;

  bool ReadOnly() const { return set == nullptr; }
};

// Every field, in the order a panel lists them. A name may stand in more than one row, each for
// other classes, where they mean it differently: a sphere's radius, a plane's half thickness.
std::span<const ObjectProperty> ObjectProperties();
// The fields of an object, in table order.
std::vector<const ObjectProperty*> PropertiesOf(const CQWObject& obj);
// The object's field of that name; null when it has none.
const ObjectProperty* FindProperty(const CQWObject& obj, std::string_view name);
// The fields every one of the objects has, by name, in the first object's order (its rows).
std::vector<const ObjectProperty*> SharedProperties(std::span<CQWObject* const> objects);
// The value all the objects have in the named field; none where they differ.
std::optional<PropertyValue> SharedValue(std::span<CQWObject* const> objects, std::string_view name);

// The value typed for the field, or none with a message that names the field and what it takes.
std::optional<PropertyValue> ReadPropertyValue(const ObjectProperty& field, std::string_view text,
                                               std::string* message);
// The value as a field shows it, in the form ReadPropertyValue reads.
std::string PropertyValueText(const ObjectProperty& field, const PropertyValue& value);
// The field's unit in the document's units; empty for a pure number.
std::string PropertyUnitText(const ObjectProperty& field, const CQwellDoc& doc);

// Gives every object the value in the named field, as one step of Undo, and shows it at once,
// playing or paused. When an object lacks the field or cannot take the value (out of range,
// borrowed from a proxy), answers false with a message and changes nothing.
bool SetObjectProperty(CQwellDoc& doc, std::span<CQWObject* const> objects, std::string_view name,
                       const PropertyValue& value, std::string* message);
// The same with the value as typed, read against each object's field.
bool SetObjectPropertyText(CQwellDoc& doc, std::span<CQWObject* const> objects, std::string_view name,
                           std::string_view text, std::string* message);

// The objects the selection edits: its members, less those a selected group stands for.
std::vector<CQWObject*> EditedObjects(const CQwellDoc& doc);
// What the object is, for a person: "impact sphere", "rigid group", "bond".
std::string ObjectKindText(const CQWObject& obj);
// Its name, or its kind when it has none.
std::string ObjectTitle(const CQWObject& obj);

}  // namespace qw
