/*
 * Writes documents as JSON: settings, objects with their remote parameters, traces, displays and
 * views, with the numbers by which a page can address them. WriteDocument runs the section writers
 * in turn on one JsonText, so each must close the arrays and objects it opens. With `values` off,
 * the present values, the clock and the play state are left out, and DocumentOutlineKey uses that
 * shorter text as a key that does not move while the document runs. DocumentsJson and DocumentJson
 * write the full form in the same frame.
 */
#include "link/document_tree.h"

#include <map>
#include <optional>
#include <vector>

#include "compound/bond.h"
#include "compound/compound_object.h"
#include "core/constant_accn.h"
#include "core/remote_target.h"
#include "core/simple_object.h"
#include "doc/attractor_display.h"
#include "doc/camera.h"
#include "doc/distrib_display.h"
#include "doc/graph_vs_time_display.h"
#include "doc/kepe_display.h"
#include "doc/object_properties.h"
#include "doc/param_trace.h"
#include "doc/proxy_store.h"
#include "doc/qwell_doc.h"
#include "doc/remote_parameters.h"
#include "doc/setting_table.h"
#include "doc/units.h"
#include "link/json_text.h"
#include "link/link_dispatcher.h"

namespace qw {

namespace {

// One row of the settings list. `flag` picks the range that is written: 0 to 1 when set, otherwise
// that of the speed factor, so a further setting that is not a flag needs a range of its own in
// WriteSettings.
struct SettingRow {
  int id;
  const char* name;
  const char* meaning;
  bool flag;
};

// The settings a record of message 768 sets by number.
constexpr SettingRow kSettings[] = {
    {kSetSpeedFactor, "speedFactor", "Speed factor of the clock", false},
    {kSetComponentForces, "showComponentForces", "Shows each force as an arrow of its own", true},
    {kSetPlanetSwitch1, "planetSwitch1", "Planet switch 1", true},
    {kSetPlanetSwitch2, "planetSwitch2", "Planet switch 2", true},
    {kSetMutualGravitation, "mutualGravitation", "Mutual gravitation", true},
    {kSetMinInterval, "minIntervalOn", "Keeps a least interval between ticks", true},
    {kSetAutoStop, "autoStop", "Stops at the stop time", true},
    {kSetPauseEvery, "pauseEvery", "Pauses at every pause interval", true},
    {kSetEnergyDisplay, "energyDisplayHeater", "Heater of the energy display ScaleView names", true},
    {kSetAccumulateDistributions, "accumulateDistributions", "Distributions add up their counts", true},
};

// `takes` is text for the reader of the JSON; nothing here calculates with it.
struct TimeMessageRow {
  int message;
  const char* takes;
};

// `name` is also what TimeSettingValue compares with, so a new row needs a branch there. Both
// slots of `messages` are written, so a row must fill the two.
struct TimeSettingRow {
  const char* name;
  const char* meaning;
  UnitKind unit;
  TimeMessageRow messages[2];
};

// The time settings and the messages that set them: the absolute ones take the record's
// DocControlID (a whole number), the relative ones its value times the first value.
const TimeSettingRow kTimeSettings[] = {
    {"timeStep", "Time step", UnitKind::kTime, {{785, "DocControlID"}, {786, "value × first"}}},
    {"timeScaling", "Time scaling", UnitKind::kNone, {{777, "value × first"}, {784, "floatData"}}},
    {"clicksPerDraw", "Steps per tick", UnitKind::kNone, {{773, "DocControlID"}, {774, "value × first"}}},
    {"drawInterval", "Interval between ticks", UnitKind::kTime, {{775, "DocControlID"}, {776, "first / value"}}},
};

double TimeSettingValue(const CQwellDoc& doc, std::string_view name) {
  if (name == "timeStep") return doc.timeStep;
  if (name == "timeScaling") return doc.timeScaling;
  if (name == "clicksPerDraw") return double(doc.clicksPerDraw);
  // Stands for drawInterval and for any name not matched above: a misspelt row would show this
  // value and no error.
  return doc.drawInterval;
}

// Tension counts as a force, and temperature goes with the energies. A kind not listed has no
// unit. The square of a squared length is added by WriteTraces, not here.
UnitKind TraceUnit(int kind) {
  switch (kind) {
    case CParamTrace::kVelocity: return UnitKind::kVelocity;
    case CParamTrace::kForce:
    case CParamTrace::kTension: return UnitKind::kForce;
    case CParamTrace::kAcceleration: return UnitKind::kAcceleration;
    case CParamTrace::kPressure:
    case CParamTrace::kAppliedPressure:
    case CParamTrace::kGasPressure: return UnitKind::kPressure;
    case CParamTrace::kDisplacement:
    case CParamTrace::kSize: return UnitKind::kLength;
    case CParamTrace::kMomentum: return UnitKind::kMomentum;
    case CParamTrace::kKinetic:
    case CParamTrace::kPotential:
    case CParamTrace::kKineticPlusPotential:
    case CParamTrace::kTemperature: return UnitKind::kEnergy;
    case CParamTrace::kArea: return UnitKind::kArea;
    case CParamTrace::kVolume: return UnitKind::kVolume;
    case CParamTrace::kMass: return UnitKind::kMass;
    default: return UnitKind::kNone;
  }
}

const char* ComponentName(int component) {
  constexpr const char* kNames[] = {"x", "y", "z", "length", "squared length"};
  // A component outside 0 to 4 reads as the length: 1 gives y, 7 and -1 give length.
  return component >= 0 && component < 5 ? kNames[component] : "length";
}

void WriteRange(JsonText& j, const NumberRange& r) {
  j.BeginObject().Key("min").Number(r.min).Key("max").Number(r.max);
  j.Key("minExclusive").Bool(r.minExclusive).Key("integral").Bool(r.integral).EndObject();
}

// A number the property gives (the fields keep floats, and are written as such), the length of
// a vector; none for a text.
std::optional<double> Magnitude(const PropertyValue& v) {
  if (const double* d = std::get_if<double>(&v)) return *d;
  if (const Vec3* vec = std::get_if<Vec3>(&v)) return double(vec->Length());
  return std::nullopt;
}

void FloatOrNull(JsonText& j, std::optional<double> v) {
  if (v) {
    // A float 0.1 widened to double is 0.10000000149..., so it is narrowed back before it is
    // written.
    j.Number(float(*v));
  } else {
    j.Null();
  }
}

// The value a page's 1.0 stands for: what the first remote change captured, else the present one.
std::optional<double> FirstValue(const CQWObject& o, const RemoteParameter& p) {
  // Needs p.field, which WriteParameters tests before it calls this.
  const std::optional<double> present = Magnitude(p.field->get(o));
  // `recorded` tells whether a first value was captured. A mass captured at 2 and now 6 gives 2;
  // with nothing captured it gives 6.
  const auto first = [&](int recorded, float captured) { return recorded ? std::optional<double>(captured) : present; };
  // Constant accelerations and compounds are matched by type, whatever p.kind is, and both use
  // massRecorded as the mark that their vector was captured. The kinds below matter only for
  // simple bodies.
  if (const auto* accn = dynamic_cast<const CConstantAccn*>(&o)) {
    return first(accn->massRecorded, accn->unscaledAcceleration.Length());
  }
  if (const CQWCompoundObject* compound = CQWCompoundObject::FromObject(&o)) {
    return first(compound->massRecorded, compound->unscaledTorque.Length());
  }
  const CQWSimpleObject* body = o.AsBody();
  if (!body) return present;
  switch (p.kind) {
    // The air keeps its first coefficient where a body keeps its mass.
    case kRemoteMass:
    case kRemoteMassAtConstantDensity: return first(body->massRecorded, body->unscaledMass);
    case kRemoteRadius: return first(body->radiusRecorded, body->unscaledRadius);
    case kRemoteStiffness: return first(body->stiffnessRecorded, body->unscaledStiffness);
    case kRemoteDamping: return first(body->dampingRecorded, body->unscaledDamping);
    case kRemoteElasticity: return first(body->elasticityRecorded, body->unscaledElasticity);
    default: return present;
  }
}

void WriteParameters(JsonText& j, const CQWObject& o, const CQwellDoc& doc, bool values) {
  // An object that is not remote-enabled still lists its parameters, but with a null parameterId.
  // The id is made from the kind and the object's remote id together, so it belongs to this
  // object's parameter and not to the kind alone.
  const bool answers = o.remoteEnabled != 0;
  j.Key("parameters").BeginArray();
  for (const RemoteParameter& p : RemoteParametersOf(o)) {
    j.BeginObject().Key("kind").Number(int(p.kind)).Key("name").String(p.name).Key("meaning").String(p.meaning);
    j.Key("parameterId");
    if (answers) {
      j.Number(std::int32_t(MakeRemoteCode(p.kind, o.remoteId)));
    } else {
      j.Null();
    }
    j.Key("readable").Bool(p.readable);
    // Without a field the entry ends after `readable`: field, unit, range and values are then
    // absent, not null.
    if (p.field) {
      j.Key("field").String(p.field->name).Key("unit").String(PropertyUnitText(*p.field, doc));
      j.Key("range");
      WriteRange(j, p.field->range);
      if (values) {
        FloatOrNull(j.Key("value"), Magnitude(p.field->get(o)));
        FloatOrNull(j.Key("firstValue"), FirstValue(o, p));
      }
    }
    j.EndObject();
  }
  j.EndArray();
}

// An object due to be written and whether it came from the proxy store. The pointer is borrowed
// from the document, which must not change while the list is in use.
struct Listed {
  const CQWObject* object;
  bool proxy;
};

// Goes depth first, each object ahead of its children and bonds. WriteObjects depends on that
// order: a parent must have its index before its children look it up. A compound A with child B
// and bond C gives A, B, C.
void Collect(const CQWObject& o, std::vector<Listed>& out, bool proxy) {
  out.push_back({&o, proxy});
  const CQWCompoundObject* compound = CQWCompoundObject::FromObject(&o);
  if (!compound) return;
  for (const auto& child : compound->children) Collect(*child, out, proxy);
  for (const auto& bond : compound->bonds) Collect(*bond, out, proxy);
}

void WriteObjects(JsonText& j, const CQwellDoc& doc, bool values) {
  std::vector<Listed> all;
  if (doc.world) Collect(*doc.world, all, false);
  if (doc.proxyStore) {
    // The store itself is not listed, so an object whose parent is the store gets a null parent.
    for (const auto& p : doc.proxyStore->children) Collect(*p, all, true);
    for (const auto& p : doc.proxyStore->bonds) Collect(*p, all, true);
  }
  // Holds only the objects written so far. Its size is the next index, so the indexes run without
  // gaps past the objects left out.
  std::map<const CQWObject*, int> index;
  int unlisted = 0;
  j.Key("objects").BeginArray();
  for (const Listed& l : all) {
    const CQWObject& o = *l.object;
    // A large gas is mostly molecules no page steers.
    if (int(index.size()) >= kMaxListedObjects && !o.remoteEnabled) {
      // Remote-enabled objects are written even past the limit, so the list can grow beyond it.
      // With a limit of 3 and objects a to e of which only e is enabled, d is counted here and e
      // gets index 3.
      ++unlisted;
      continue;
    }
    const int i = int(index.size());
    index[&o] = i;
    j.BeginObject().Key("index").Number(i).Key("name").String(o.name).Key("title").String(ObjectTitle(o));
    j.Key("class").String(o.GetRuntimeClass()->name).Key("kind").String(ObjectKindText(o));
    // A parent that was left out over the limit is not found either, and its listed child then
    // shows null.
    const auto parent = index.find(o.parent);
    j.Key("parent");
    if (parent != index.end()) {
      j.Number(parent->second);
    } else {
      j.Null();
    }
    j.Key("proxy").Bool(l.proxy).Key("remoteId");
    if (o.remoteEnabled) {
      j.Number(int(RemoteIdOf(o.remoteId)));
    } else {
      j.Null();
    }
    WriteParameters(j, o, doc, values);
    j.EndObject();
  }
  j.EndArray().Key("unlistedObjects").Number(unlisted);
}

void WriteSettings(JsonText& j, CQwellDoc& doc, bool values) {
  j.Key("settings").BeginArray();
  for (const SettingRow& s : kSettings) {
    j.BeginObject().Key("parameterId").Number(s.id).Key("name").String(s.name).Key("meaning").String(s.meaning);
    j.Key("unit").String("").Key("range");
    WriteRange(j, s.flag ? NumberRange{0.0, 1.0, false, true} : SettingRange(Setting::kSpeedFactor));
    // A failed read writes null, not this 0.
    float value = 0.0f;
    if (values)
      j.Key("value").NumberOrNull(ReadControlParameter(doc, s.id, 0.0f, &value) ? std::optional<double>(value)
                                                                                : std::nullopt);
    j.EndObject();
  }
  j.EndArray();
  j.Key("timeSettings").BeginArray();
  for (const TimeSettingRow& t : kTimeSettings) {
    j.BeginObject().Key("name").String(t.name).Key("meaning").String(t.meaning);
    j.Key("unit").String(UnitText(t.unit, doc.distanceUnitIndex));
    if (values) j.Key("value").Number(TimeSettingValue(doc, t.name));
    j.Key("messages").BeginArray();
    for (const TimeMessageRow& m : t.messages) {
      j.BeginObject().Key("message").Number(m.message).Key("takes").String(m.takes).EndObject();
    }
    j.EndArray().EndObject();
  }
  j.EndArray();
}

// Gives an empty text for a missing trace, so the display writers need no test of their own.
std::string TraceName(const CParamTrace* trace) { return trace ? trace->name : std::string(); }

void WriteTraces(JsonText& j, const CQwellDoc& doc, bool values) {
  j.Key("traces").BeginArray();
  for (std::size_t k = 0; k < doc.traces.size(); ++k) {
    const CParamTrace& t = *doc.traces[k];
    // Trace ids count down from the first one, and the last id limits how many traces can be
    // addressed. If the ids ran from -10 to -12, traces 0 to 2 would get -10, -11 and -12, and
    // trace 3 would get null.
    const bool reachable = k <= std::size_t(kFirstTraceParameter - kLastTraceParameter);
    j.BeginObject().Key("index").Number(int(k)).Key("parameterId");
    if (reachable) {
      j.Number(kFirstTraceParameter - int(k));
    } else {
      j.Null();
    }
    j.Key("name").String(t.name).Key("measures").String(CParamTrace::KindName(t.kind));
    j.Key("component");
    if (CParamTrace::IsVectorKind(t.kind)) {
      j.String(ComponentName(t.component));
    } else {
      j.Null();
    }
    j.Key("object");
    if (t.Object()) {
      j.String(ObjectTitle(*t.Object()));
    } else {
      j.Null();
    }
    // The component counts only for vector kinds; a scalar trace that carries the squared
    // component keeps its plain unit.
    const bool squared = CParamTrace::IsVectorKind(t.kind) && t.component == CParamTrace::kMagnitudeSquared;
    const std::string unit = UnitText(TraceUnit(t.kind), doc.distanceUnitIndex);
    // The brackets put the square on the whole unit: m/s becomes (m/s)². An empty unit stays empty
    // instead of turning into a lone square.
    j.Key("unit").String(squared && !unit.empty() ? "(" + unit + ")\u00b2" : unit);
    // What the trace recorded at the present time; a read would measure again (and run a heater).
    if (values) {
      // Null when the trace has no sample for this time.
      const std::optional<float> sample = t.samples.NewestAt(doc.simTime);
      j.Key("value").NumberOrNull(sample ? std::optional<double>(*sample) : std::nullopt);
    }
    j.EndObject();
  }
  j.EndArray();
}

// `index` goes out as parameterId and is unique only within one kind, so a reader needs `message`
// with it to tell two displays apart.
void WriteDisplay(JsonText& j, const char* kind, int message, int index, const std::string& shows) {
  j.BeginObject().Key("kind").String(kind).Key("message").Number(message).Key("parameterId").Number(index);
  j.Key("shows").String(shows).EndObject();
}

void WriteDisplays(JsonText& j, const CQwellDoc& doc) {
  j.Key("displays").BeginArray();
  int i = 0;
  for (const auto& d : doc.energyDisplays) {
    WriteDisplay(j, "energy", 0, i++, d->object ? ObjectTitle(*d->object) : "the world");
  }
  // Counting starts again for each kind: the first energy display and the first distribution both
  // have parameterId 0. The number is the position in the document's list, so removing a display
  // shifts those behind it.
  i = 0;
  for (const auto& d : doc.distributionDisplays) WriteDisplay(j, "distribution", 1, i++, TraceName(d->trace));
  i = 0;
  for (const auto& d : doc.graphDisplays) {
    std::string shows;
    // The separator is added only once `shows` holds text: traces p and q give "p, q", and a
    // missing trace at the front leaves no mark.
    for (const CParamTrace* t : d->traces) shows += (shows.empty() ? "" : ", ") + TraceName(t);
    WriteDisplay(j, "graph", 2, i++, shows);
  }
  i = 0;
  for (const auto& d : doc.attractorDisplays) {
    WriteDisplay(j, "attractor", 3, i++, TraceName(d->verticalTrace) + " against " + TraceName(d->horizontalTrace));
  }
  j.EndArray();
  j.Key("views").BeginArray();
  constexpr const char* kPlaneViews[] = {"front", "side", "top"};
  // Views 0 to 2 are the planes, written for every document. Cameras follow from 3, so camera 1 is
  // view 4, and a document without cameras has three views.
  for (int v = 0; v < 3; ++v) j.BeginObject().Key("view").Number(v).Key("name").String(kPlaneViews[v]).EndObject();
  for (std::size_t k = 0; k < doc.cameras.size(); ++k) {
    j.BeginObject().Key("view").Number(int(3 + k)).Key("name").String(doc.cameras[k]->name);
    j.Key("camera").Number(int(k)).EndObject();
  }
  j.EndArray();
}

void WriteDocument(JsonText& j, const std::string& title, CQwellDoc& doc, bool values) {
  j.BeginObject().Key("title").String(title);
  if (values) {
    j.Key("playing").Bool(doc.IsPlaying()).Key("time").Number(doc.simTime);
    j.Key("timeText").String(TimeValueText(doc.simTime, doc.timeUnitIndex));
  }
  j.Key("distanceUnit").String(DistanceUnitSymbol(doc.distanceUnitIndex));
  WriteSettings(j, doc, values);
  WriteObjects(j, doc, values);
  WriteTraces(j, doc, values);
  WriteDisplays(j, doc);
  j.EndObject();
}

}  // namespace

std::string DocumentsJson(LinkHost& host) {
  JsonText j;
  j.BeginObject().Key("schema").Number(kDocumentTreeSchema).Key("documents").BeginArray();
  for (LinkDocument* doc : host.Documents()) {
    // A document that is being reloaded is passed over, so the array can be shorter than the
    // host's list, or empty.
    if (!doc->Doc().reloading) WriteDocument(j, doc->Title(), doc->Doc(), true);
  }
  j.EndArray().EndObject();
  return j.Text();
}

// An array of one in the frame DocumentsJson uses, so a reader can treat both alike. `reloading`
// is not tested here; that is left to the caller.
std::string DocumentJson(const std::string& title, CQwellDoc& doc) {
  JsonText j;
  j.BeginObject().Key("schema").Number(kDocumentTreeSchema).Key("documents").BeginArray();
  WriteDocument(j, title, doc, true);
  j.EndArray().EndObject();
  return j.Text();
}

std::string DocumentOutlineKey(CQwellDoc& doc) {
  JsonText j;
  // The title is left empty, so renaming a document keeps its key. Names, units, ranges and ids
  // are still in the text, and a change to one of them gives another key. There is no schema frame
  // around it.
  WriteDocument(j, {}, doc, false);
  return j.Text();
}

}  // namespace qw
