/*
 * Tells which numbered parameters an object takes, whether a page's change would leave a field's
 * range, and what a parameter reads now. RemoteParametersOf builds an object's list; the range
 * check and the readability test walk the world and the proxy store, pick the objects whose
 * RemoteMatches accepts the code, and look the kind up in that list. OutOfRange computes the
 * result of a change without making it, so its arithmetic has to stay in step with the code that
 * carries changes out. Reading answers the document settings here and hands the rest to the
 * document's ControlParameter.
 */
#include "doc/remote_parameters.h"

#include <cmath>
#include <functional>

#include "compound/bond.h"
#include "compound/compound_object.h"
#include "core/air_friction.h"
#include "core/constant_accn.h"
#include "core/remote_target.h"
#include "core/simple_object.h"
#include "doc/document_contents.h"
#include "doc/kepe_display.h"
#include "doc/object_properties.h"
#include "doc/proxy_store.h"
#include "doc/qwell_doc.h"
#include "platform/portable_math.h"

namespace qw {

namespace {

// Rows may share a field, as the two mass kinds do: the field gives the range and the default
// meaning, while the kind tells the changes apart.
struct KindRow {
  std::uint32_t kind;
  const char* name;
  const char* meaning;  // null: the field's own
  const char* field;
  bool readable;
};

// A body's kinds; each applies where the body has the field.
constexpr KindRow kBodyKinds[] = {
    {kRemoteMass, "mass", nullptr, "mass", true},
    {kRemoteRadius, "radius", nullptr, "radius", true},
    {kRemoteMassAtConstantDensity, "massAtConstantDensity", "Mass, the radius following at constant density", "mass",
     true},
    {kRemoteStiffness, "stiffness", nullptr, "stiffness", true},
    {kRemoteDamping, "damping", nullptr, "damping", true},
    {kRemoteElasticity, "elasticity", nullptr, "elasticity", true},
};

// A class added here must have a property named acceleration or coefficient, because
// RemoteParametersOf dereferences the one it finds.
bool IsField(const CQWObject& o) {
  return dynamic_cast<const CConstantAccn*>(&o) != nullptr || dynamic_cast<const CAirFriction*>(&o) != nullptr;
}

// The first value a change scales: the one captured at the first remote access, else the
// present one, which the first access will capture.
double Base(float unscaled, int recorded, float present) { return recorded ? unscaled : present; }

Vec3 BaseVector(const Vec3& unscaled, int recorded, const Vec3& present) { return recorded ? unscaled : present; }

// What a change of the kind by value would make of the object's field, checked against its
// range; empty when it is taken.
std::string OutOfRange(const CQWObject& o, const RemoteParameter& p, float value) {
  // Commands such as identify or delete carry no field, so there is no range to hold them to.
  if (!p.field) return {};
  const NumberRange& range = p.field->range;
  const auto refuse = [&](double result) {
    return p.field->meaning + std::string(" of \"") + ObjectTitle(o) + "\" would be " + ShortNumberText(result) +
           "; it takes " + RangeText(range);
  };
  if (const auto* accn = dynamic_cast<const CConstantAccn*>(&o)) {
    // The kind is not looked at, since this class has one quantity. With a captured acceleration
    // of (0, -9.8, 0) and a value of 2, the components tested are 0, -19.6 and 0; the first one
    // outside the range is reported.
    const Vec3 a = BaseVector(accn->unscaledAcceleration, accn->massRecorded, accn->acceleration) * value;
    for (float c : {a.x, a.y, a.z}) {
      if (!InRange(range, c)) return refuse(c);
    }
    return {};
  }
  if (const auto* air = dynamic_cast<const CAirFriction*>(&o)) {
    const float c = float(Base(air->unscaledMass, air->massRecorded, air->coefficient)) * value;
    return InRange(range, c) ? std::string() : refuse(c);
  }
  // A compound lists its torque under the mass kind, so p.field holds the torque's range here, and
  // massRecorded tells whether unscaledTorque was captured.
  if (p.kind == kRemoteMass && o.IsCompound()) {
    const auto& compound = *CQWCompoundObject::FromObject(&o);
    const Vec3 t = BaseVector(compound.unscaledTorque, compound.massRecorded, compound.torque) * value;
    for (float c : {t.x, t.y, t.z}) {
      if (!InRange(range, c)) return refuse(c);
    }
    return {};
  }
  const CQWSimpleObject* body = o.AsBody();
  if (!body) return {};
  float result = 0.0f;
  switch (p.kind) {
    case kRemoteMass:
    case kRemoteMassAtConstantDensity:
      // Scaling from the captured mass keeps repeated changes from compounding: captured 2,
      // present 6 and value 1.5 give 3, not 9.
      result = float(Base(body->unscaledMass, body->massRecorded, body->mass())) * value;
      // The radius is tested only once the mass itself passes, and a present mass of zero is
      // skipped because the ratio divides by it. The ratio uses the present mass and radius, not
      // the captured ones: going from mass 2 to 16 gives 8, whose cube root takes a radius of 1 to
      // about 2.
      if (p.kind == kRemoteMassAtConstantDensity && InRange(range, result) && body->mass() != 0.0f) {
        const float radius = body->radius() * float(math::Pow(double(result / body->mass()), double(0.33333f)));
        if (const ObjectProperty* r = FindProperty(o, "radius"); r && !InRange(r->range, radius)) {
          return r->meaning + std::string(" of \"") + ObjectTitle(o) + "\" would be " + ShortNumberText(radius) +
                 "; it takes " + RangeText(r->range);
        }
      }
      break;
    case kRemoteRadius: result = float(Base(body->unscaledRadius, body->radiusRecorded, body->radius())) * value; break;
    case kRemoteStiffness:
      result = float(Base(body->unscaledStiffness, body->stiffnessRecorded, body->stiffness)) * value;
      break;
    case kRemoteDamping:
      result = float(Base(body->unscaledDamping, body->dampingRecorded, body->damping)) * value;
      break;
    case kRemoteElasticity:
      result = float(Base(body->unscaledElasticity, body->elasticityRecorded, body->elasticity)) * value;
      break;
    default: return {};
  }
  return InRange(range, result) ? std::string() : refuse(result);
}

// Every object of the world, then of the proxy store, as the remote search visits them:
// a compound before its children, then its bonds.
void VisitRemoteTargets(const CQWObject& o, const std::function<void(const CQWObject&)>& visit) {
  visit(o);
  const CQWCompoundObject* compound = CQWCompoundObject::FromObject(&o);
  if (!compound) return;
  for (const auto& child : compound->children) VisitRemoteTargets(*child, visit);
  for (const auto& bond : compound->bonds) VisitRemoteTargets(*bond, visit);
}

// The world's root is itself a target, but the proxy store is not: only its children and bonds are
// visited. Either may be absent.
void VisitDocumentTargets(const CQwellDoc& doc, const std::function<void(const CQWObject&)>& visit) {
  if (doc.world) VisitRemoteTargets(*doc.world, visit);
  if (doc.proxyStore) {
    for (const auto& proxy : doc.proxyStore->children) VisitRemoteTargets(*proxy, visit);
    for (const auto& proxy : doc.proxyStore->bonds) VisitRemoteTargets(*proxy, visit);
  }
}

// The pointer leads into the caller's vector, so that vector has to outlive it; hence the callers
// keep the list in a named local.
const RemoteParameter* Answering(const std::vector<RemoteParameter>& parameters, std::uint32_t kind) {
  for (const RemoteParameter& p : parameters) {
    if (p.kind == kind) return &p;
  }
  return nullptr;
}

}  // namespace

// The order matters: identify sits at index 0, so a field's quantity lands at index 1, where the
// callers take it without a search. An entry inserted before it would break them.
std::vector<RemoteParameter> RemoteParametersOf(const CQWObject& obj) {
  std::vector<RemoteParameter> out;
  out.push_back({kRemoteIdentify, "identify", "Answers its id (changes nothing)", nullptr, false});
  if (IsField(obj)) {
    // A field scales its one quantity, whatever the kind; 1 is the kind pages use.
    const ObjectProperty* field = FindProperty(obj, "acceleration");
    if (!field) field = FindProperty(obj, "coefficient");
    out.push_back({kRemoteMass, field->name, field->meaning, field, true});
  } else if (obj.AsBody()) {
    for (const KindRow& row : kBodyKinds) {
      if (const ObjectProperty* field = FindProperty(obj, row.field)) {
        out.push_back({row.kind, row.name, row.meaning ? row.meaning : field->meaning, field, row.readable});
      }
    }
    // The gravitates property also decides whether spinTilt is offered. Both are listed without a
    // field, so OutOfRange puts no limit on their values.
    if (FindProperty(obj, "gravitates")) {
      out.push_back({kRemoteSpinTilt, "spinTilt", "Tilt of the spin axis (1 lays it flat)", nullptr, false});
      out.push_back({kRemoteGravitates, "gravitates", "Takes part in mutual gravitation (0 or 1)", nullptr, false});
    }
    if (obj.AsBody()->AsPlane()) {
      out.push_back({kRemoteReleasePiston, "releasePiston", "Lets the piston go", nullptr, false});
      out.push_back({kRemoteHoldPiston, "holdPiston", "Holds the piston where it is", nullptr, false});
    }
  } else if (const ObjectProperty* torque = FindProperty(obj, "torque")) {
    out.push_back({kRemoteMass, torque->name, torque->meaning, torque, true});
  }
  out.push_back({kRemoteDelete, "delete", "Deletes the object", nullptr, false});
  return out;
}

RemoteRefusal CheckRemoteChange(const CQwellDoc& doc, std::int32_t code, float value) {
  const std::uint32_t c = std::uint32_t(code);
  const std::uint32_t kind = RemoteKindOf(c);
  bool answered = false;
  std::string outOfRange;
  const auto check = [&](const CQWObject& o, const RemoteParameter& p) {
    // The first refusal stands and later matches are not tested, so the text names the first
    // offending object in visiting order.
    if (outOfRange.empty()) outOfRange = OutOfRange(o, p, value);
  };
  VisitDocumentTargets(doc, [&](const CQWObject& o) {
    if (!o.RemoteMatches(c)) return;
    const std::vector<RemoteParameter> parameters = RemoteParametersOf(o);
    // A field takes every kind but deletion as its own.
    const RemoteParameter* p = IsField(o) && kind != kRemoteDelete ? &parameters[1] : Answering(parameters, kind);
    // A match that lacks the kind does not count as answered; if every match lacks it, the result
    // is kNoObject.
    if (!p) return;
    answered = true;
    check(o, *p);
    // A body hands a change on to the proxy it borrows from.
    for (const CQWObject* lender = o.proxy(); lender; lender = lender->proxy()) {
      const std::vector<RemoteParameter> lent = RemoteParametersOf(*lender);
      // Each lender along the chain is tested with its own captured values and range; one that
      // lacks the kind is passed over.
      if (const RemoteParameter* q = Answering(lent, kind)) check(*lender, *q);
    }
  });
  if (!answered) {
    return {RemoteRefusal::Fault::kNoObject, "no object with remote id " + std::to_string(RemoteIdOf(c)) +
                                                 " answers parameter kind " + std::to_string(kind)};
  }
  if (!outOfRange.empty()) return {RemoteRefusal::Fault::kOutOfRange, outOfRange};
  return {};
}

bool ControlParameterAnswers(const CQwellDoc& doc, std::int32_t id, float scale) {
  // This has to come before the general settings test: -9 lies within -1 to -10 and would answer
  // yes even for a display the document does not have.
  if (id == kSetEnergyDisplay) return EntryAt(doc.energyDisplays, int(scale)) != nullptr;
  if (IsSettingParameter(id)) return true;
  // For id -103 the index is 3, so the document needs at least four traces.
  if (const int trace = TraceIndexOf(id); trace >= 0) return std::size_t(trace) < doc.traces.size();
  const std::uint32_t code = std::uint32_t(id);
  bool answers = false;
  VisitDocumentTargets(doc, [&](const CQWObject& o) {
    // The walk cannot be stopped early, so once a readable answer is found the remaining visits
    // return at once.
    if (answers || !o.RemoteMatches(code)) return;
    const std::vector<RemoteParameter> parameters = RemoteParametersOf(o);
    const RemoteParameter* p = IsField(o) ? &parameters[1] : Answering(parameters, RemoteKindOf(code));
    answers = p && p->readable;
  });
  return answers;
}

bool ReadControlParameter(CQwellDoc& doc, std::int32_t id, float scale, float* out) {
  // The settings a page sets by number read as they are set; the document itself answers the rest.
  if (const int* flag = doc.ControlFlag(id)) {
    *out = float(*flag);
    return true;
  }
  switch (id) {
    case kSetSpeedFactor: *out = doc.speedFactor; return true;
    case kSetEnergyDisplay: {
      const CKEPEDisplay* display = EntryAt(doc.energyDisplays, int(scale));
      if (!display) return false;
      *out = float(display->heaterOn);
      return true;
    }
    // Only trace numbers, object codes and numbers that name nothing come this far. They get the
    // scale passed on, whereas the settings above are read unscaled.
    default: return doc.ControlParameter(id, 0.0f, out, scale);
  }
}

}  // namespace qw
