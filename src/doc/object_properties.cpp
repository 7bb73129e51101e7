/*
 * Finds, reads, words and changes the fields of objects through a table of ObjectProperty records.
 * Lookups take a name and an object, so a mixed selection can share a field while each object uses
 * its own record. Typed text becomes a PropertyValue according to the field's kind;
 * SetObjectProperty then checks the value against all the objects before it changes the first.
 * Numbers from text and from callers go through the same ReadNumberField, so both are refused in
 * the same words.
 */
#include "doc/object_properties.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "compound/compound_object.h"
#include "core/simple_plane.h"
#include "doc/document_view.h"
#include "doc/edit_history.h"
#include "doc/qwell_doc.h"
#include "platform/colour.h"
#include "platform/number_text.h"

namespace qw {

namespace {

// The result is a view into the caller's text, so it lasts only as long as that text does.
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// The sizes are compared first because this form of std::equal reads as many characters from b as
// a has. The casts matter as well: tolower is undefined for a negative char.
bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The shortest digits that read back to the same number; a float's own digits for a value
// that came from a float, so that 0.3 stays 0.3.
std::string NumberText(double v) {
  // The float nearest 0.3 is about 0.300000012 as a double. It survives the trip through float, so
  // it is written with a float's digits, as 0.3; a double that a float cannot hold gets its full
  // digits.
  return double(float(v)) == v ? ShortestNumberText(float(v)) : ShortestNumberText(v);
}

std::string Refused(const ObjectProperty& field, const std::string& needs, std::string_view text) {
  return std::string(field.meaning) + " needs " + needs + "; \"" + std::string(text) + "\" was not taken.";
}

std::string ChoicesText(const ObjectProperty& field) {
  std::string text = "one of";
  for (std::size_t i = 0; i < field.choices.size(); ++i) {
    text += (i == 0 ? " " : ", ") + std::to_string(field.choices[i].value) + " (" + field.choices[i].text + ")";
  }
  return text;
}

std::optional<double> ReadFlag(std::string_view text) {
  for (const char* on : {"1", "true", "yes", "on"}) {
    if (SameLetters(text, on)) return 1.0;
  }
  for (const char* off : {"0", "false", "no", "off"}) {
    if (SameLetters(text, off)) return 0.0;
  }
  return std::nullopt;
}

std::optional<double> ReadColour(std::string_view text) {
  if (text.size() != 7 || text.front() != '#') return std::nullopt;
  unsigned rgb = 0;
  const auto [end, error] = std::from_chars(text.data() + 1, text.data() + 7, rgb, 16);
  // from_chars stops at the first character that is no hex digit and still reports success, so
  // "#12g456" is caught only by checking where it ended.
  if (error != std::errc() || end != text.data() + 7) return std::nullopt;
  // "#ff8000" gives 0xff8000; the shifts and the casts to eight bits split it into 255, 128 and 0.
  // Rgb then puts them in the order of a COLORREF, so the parsed number itself must not be stored.
  return double(Rgb(std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb)));
}

// Whether a value of the right kind is one the field takes; the message as for typed text.
bool Accepts(const ObjectProperty& field, const PropertyValue& value, std::string* message) {
  const auto number = [&](double v) {
    // Turns the number into text and reads it back, so that a value given directly meets the same
    // range check and message as a typed one.
    return ReadNumberField(NumberText(v), field.meaning, field.range, message).has_value();
  };
  const bool textual = field.kind == PropertyKind::kText;
  if (textual && std::holds_alternative<std::string>(value)) return true;
  if (const Vec3* v = std::get_if<Vec3>(&value); v && field.kind == PropertyKind::kVector) {
    return number(v->x) && number(v->y) && number(v->z);
  }
  // Flags, choices, colours and plain numbers all travel as a double; only text and vectors have
  // types of their own.
  if (const double* v = std::get_if<double>(&value); v && !textual && field.kind != PropertyKind::kVector) {
    if (!number(*v)) return false;
    const auto isChoice = [&](const PropertyChoice& c) { return double(c.value) == *v; };
    // Being within the range is not enough for a choice: the number must also be one of those
    // listed.
    if (field.kind != PropertyKind::kChoice || std::any_of(field.choices.begin(), field.choices.end(), isChoice)) {
      return true;
    }
    *message = Refused(field, ChoicesText(field), NumberText(*v));
    return false;
  }
  *message = std::string(field.meaning) + " was given a value of the wrong kind.";
  return false;
}

// What the message calls an object: its name in quotes, or its kind.
std::string Called(const CQWObject& obj) {
  return obj.name.empty() ? "the " + ObjectKindText(obj) : "\"" + obj.name + "\"";
}

// Compounds cache their boxes for a step; a changed member changes them now.
void ForgetBoxes(CQWObject& obj) {
  // Starts at the parent and goes up to the root, because the box of each enclosing compound may
  // depend on the changed object.
  for (CQWObject* p = obj.parent; p; p = p->parent) {
    if (CQWCompoundObject* c = CQWCompoundObject::FromObject(p)) c->boxValid = 0;
  }
}

struct KindName {
  const char* className;
  const char* text;
};
// Matched by exact class name. A class without an entry is shown under its own class name, and
// planes are named by their wall mode before this table is reached.
constexpr KindName kKinds[] = {
    {"CQWSimpleSphere", "sphere"},
    {"CQWImpulseSphere", "impact sphere"},
    {"CQWGravitySphere", "gravity sphere"},
    {"CQWAttractSphere", "attracting sphere"},
    {"CPlanet", "planet"},
    {"CQWSnookerBall", "snooker ball"},
    {"CConstantAccn", "constant acceleration"},
    {"CAirFriction", "air friction"},
    {"CQWTextOnlyObject", "label"},
    {"CQWBond", "bond"},
    {"CImpulseBond", "impulse bond"},
    {"CQWCompoundObject", "compound"},
    {"CBrick2DMonolith", "rigid group"},
    {"CLooseGroup", "loose group"},
    {"CBrick2D", "brick"},
    {"CQWRope", "rope"},
    {"CQWContainerObject", "container"},
    {"CQWCompSubObj", "zone compound"},
    {"CQWObjLineDrawOnly", "line"},
    {"CSnookerTable", "snooker table"},
    {"CSnookerParent", "snooker game"},
};

}  // namespace

std::string ObjectKindText(const CQWObject& obj) {
  // Must come before the class lookup, which would call the root a compound or whatever its class
  // is listed as.
  if (!obj.parent && obj.IsCompound()) return "world";
  if (const CQWSimpleObject* body = obj.AsBody(); body && body->AsPlane()) {
    const int mode = body->AsPlane()->wallMode;
    return mode == 1 ? "piston" : mode == 2 ? "wall" : "plane";
  }
  const std::string_view cls = obj.GetRuntimeClass()->name;
  for (const KindName& k : kKinds) {
    if (cls == k.className) return k.text;
  }
  return std::string(cls);
}

std::string ObjectTitle(const CQWObject& obj) { return obj.name.empty() ? ObjectKindText(obj) : obj.name; }

std::vector<const ObjectProperty*> PropertiesOf(const CQWObject& obj) {
  std::vector<const ObjectProperty*> fields;
  for (const ObjectProperty& p : ObjectProperties()) {
    // The pointers lead into the table itself, so they stay good only while ObjectProperties keeps
    // its records in place.
    if (p.appliesTo(obj)) fields.push_back(&p);
  }
  return fields;
}

const ObjectProperty* FindProperty(const CQWObject& obj, std::string_view name) {
  for (const ObjectProperty& p : ObjectProperties()) {
    // The name alone does not settle it: records for different kinds of object may share one, and
    // the first that applies to this object is taken.
    if (p.name == name && p.appliesTo(obj)) return &p;
  }
  return nullptr;
}

std::vector<const ObjectProperty*> SharedProperties(std::span<CQWObject* const> objects) {
  if (objects.empty()) return {};
  std::vector<const ObjectProperty*> shared = PropertiesOf(*objects.front());
  // The records returned are the first object's. The others need only a field of the same name,
  // perhaps with another range, so a change has to look the field up again for each object.
  std::erase_if(shared, [&](const ObjectProperty* p) {
    return std::any_of(objects.begin() + 1, objects.end(),
                       [&](const CQWObject* o) { return !FindProperty(*o, p->name); });
  });
  return shared;
}

std::optional<PropertyValue> SharedValue(std::span<CQWObject* const> objects, std::string_view name) {
  std::optional<PropertyValue> shared;
  for (const CQWObject* obj : objects) {
    const ObjectProperty* field = FindProperty(*obj, name);
    if (!field) return std::nullopt;
    PropertyValue v = field->get(*obj);
    // Values of 5, 5 and 7 end here at the third object. No value therefore means that the objects
    // differ, that one lacks the field, or that there are no objects.
    if (shared && !(*shared == v)) return std::nullopt;
    shared = std::move(v);
  }
  return shared;
}

std::optional<PropertyValue> ReadPropertyValue(const ObjectProperty& field, std::string_view text,
                                               std::string* message) {
  const std::string_view t = Trimmed(text);
  switch (field.kind) {
    // Text keeps its outer spaces; the other kinds read the trimmed copy.
    case PropertyKind::kText: return PropertyValue(std::string(text));
    case PropertyKind::kNumber: {
      const std::optional<double> v = ReadNumberField(t, field.meaning, field.range, message);
      if (!v) return std::nullopt;
      return *v;
    }
    case PropertyKind::kVector: {
      double c[3];
      std::string_view rest = t;
      for (int i = 0; i < 3; ++i) {
        const std::size_t comma = rest.find(',');
        // The first two parts must be followed by a comma and the third must not. "1,2" fails at
        // the second part, where no comma is left, and "1,2,3,4" at the third, where one still is.
        if ((comma == std::string_view::npos) != (i == 2)) {
          *message = Refused(field, "three numbers written X,Y,Z", t);
          return std::nullopt;
        }
        // For the last part comma is npos, so substr takes all that remains. Spaces around a part
        // are trimmed by ReadNumberField, which lets the "1, 2, 3" of PropertyValueText be read
        // back.
        const std::optional<double> v = ReadNumberField(rest.substr(0, comma), field.meaning, field.range, message);
        if (!v) return std::nullopt;
        c[i] = *v;
        if (i < 2) rest.remove_prefix(comma + 1);
      }
      return Vec3{float(c[0]), float(c[1]), float(c[2])};
    }
    case PropertyKind::kFlag:
      if (const std::optional<double> v = ReadFlag(t)) return *v;
      *message = Refused(field, "1 (yes) or 0 (no)", t);
      return std::nullopt;
    case PropertyKind::kChoice:
      for (const PropertyChoice& c : field.choices) {
        // A choice is taken by its words in either case or by its number, written exactly as
        // to_string writes it, so "01" does not stand for 1.
        if (SameLetters(t, c.text) || t == std::to_string(c.value)) return double(c.value);
      }
      *message = Refused(field, ChoicesText(field), t);
      return std::nullopt;
    case PropertyKind::kColour:
      if (const std::optional<double> v = ReadColour(t)) return *v;
      *message = Refused(field, "a colour written #rrggbb", t);
      return std::nullopt;
  }
  return std::nullopt;
}

std::string PropertyValueText(const ObjectProperty& field, const PropertyValue& value) {
  if (const std::string* s = std::get_if<std::string>(&value)) return *s;
  if (const Vec3* v = std::get_if<Vec3>(&value)) {
    return NumberText(v->x) + ", " + NumberText(v->y) + ", " + NumberText(v->z);
  }
  const double v = std::get<double>(value);
  if (field.kind == PropertyKind::kColour) {
    const COLORREF c = COLORREF(v);
    // Room for "#", six digits and the closing zero.
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", unsigned(RedOf(c)), unsigned(GreenOf(c)),
                  unsigned(BlueOf(c)));
    return buffer;
  }
  return NumberText(v);
}

std::string PropertyUnitText(const ObjectProperty& field, const CQwellDoc& doc) {
  return UnitText(field.unit, doc.distanceUnitIndex);
}

// Works in two passes so that a refusal for one object leaves them all unchanged. The first finds
// and checks the field of each object, and the second sets them. The message pointer must be
// valid, as every refusal writes through it.
bool SetObjectProperty(CQwellDoc& doc, std::span<CQWObject* const> objects, std::string_view name,
                       const PropertyValue& value, std::string* message) {
  if (objects.empty()) {
    *message = "No object is selected.";
    return false;
  }
  std::vector<const ObjectProperty*> fields;
  for (const CQWObject* obj : objects) {
    const ObjectProperty* field = FindProperty(*obj, name);
    if (!field) {
      std::string called = Called(*obj);
      // Called may begin with "the", which needs a capital at the start of a sentence; a quoted
      // name begins with its quote mark and is unaffected. The text is never empty, so index 0
      // exists.
      called[0] = char(std::toupper(static_cast<unsigned char>(called[0])));
      *message = called + " has no field \"" + std::string(name) + "\".";
      return false;
    }
    if (field->ReadOnly()) {
      *message = std::string(field->meaning) + " can only be read.";
      return false;
    }
    // A field may have no refusal test. Where it has one, an empty answer means that the object
    // allows the change, and any other text completes the sentence of the message.
    if (const std::string why = field->refusal ? field->refusal(*obj) : std::string(); !why.empty()) {
      *message = std::string(field->meaning) + " of " + Called(*obj) + " " + why + ".";
      return false;
    }
    if (!Accepts(*field, value, message)) return false;
    fields.push_back(field);
  }
  // One Begin and Commit around the whole loop makes the change a single undo step, however many
  // objects it touches.
  doc.edits->Begin();
  for (std::size_t i = 0; i < objects.size(); ++i) {
    // fields[i] is the record found for objects[i], so the two lists must stay in step.
    fields[i]->set(*objects[i], value);
    ForgetBoxes(*objects[i]);
  }
  doc.edits->Commit();
  doc.UpdateAllViews(Hint::Everything);
  if (doc.host) doc.host->RefreshFrame(&doc, true);
  return true;
}

bool SetObjectPropertyText(CQwellDoc& doc, std::span<CQWObject* const> objects, std::string_view name,
                           std::string_view text, std::string* message) {
  const ObjectProperty* field = objects.empty() ? nullptr : FindProperty(*objects.front(), name);
  // The text is not stored here: SetObjectProperty meets the same empty list or missing field and
  // writes the message for it.
  if (!field) return SetObjectProperty(doc, objects, name, std::string(text), message);
  // Read by the first object's field only; SetObjectProperty then holds the value against the
  // fields of the others.
  const std::optional<PropertyValue> value = ReadPropertyValue(*field, text, message);
  return value && SetObjectProperty(doc, objects, name, *value, message);
}

std::vector<CQWObject*> EditedObjects(const CQwellDoc& doc) {
  std::vector<CQWObject*> edited;
  for (CQWObject* member : doc.SelectedObjects()) {
    bool coveredByGroup = false;
    // Climbs until it meets a selected ancestor. With a brick and one of its spheres both
    // selected, only the brick is kept, so an edit does not reach the sphere twice.
    for (const CQWObject* p = member->parent; p && !coveredByGroup; p = p->parent) coveredByGroup = p->IsSelected();
    if (!coveredByGroup) edited.push_back(member);
  }
  return edited;
}

}  // namespace qw
