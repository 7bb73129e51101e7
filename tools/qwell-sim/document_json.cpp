/*
 * Turns a simulation document into indented JSON text on a QIODevice. Settings, cameras, traces
 * and displays are gathered in one QJsonObject, while the object trees of the world and the proxy
 * store are streamed: an object's own fields are serialised alone and its lists are written
 * straight into the text where null placeholders stood. WriteObject, WriteArray and
 * WriteObjectJson call one another to walk the tree, handing the indent level down so that the
 * pieces line up. The output goes through one JsonOut that remembers a failure, so success is
 * asked for once, at the end.
 */
#include "document_json.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>
#include <functional>
#include <vector>

#include "compound/bond.h"
#include "compound/compound_object.h"
#include "core/simple_object.h"
#include "data/display_painter.h"
#include "doc/attractor_display.h"
#include "doc/camera.h"
#include "doc/distrib_display.h"
#include "doc/graph_vs_time_display.h"
#include "doc/kepe_display.h"
#include "doc/object_properties.h"
#include "doc/param_trace.h"
#include "doc/proxy_store.h"
#include "doc/qwell_doc.h"

namespace qw {

namespace {

QJsonArray ToJson(const Vec3& v) { return {double(v.x), double(v.y), double(v.z)}; }

// The bytes are read as UTF-8; invalid sequences become replacement characters, so such a name
// does not survive unchanged.
QString Text(const std::string& s) { return QString::fromStdString(s); }

// A reference to another part of the document, by name; null for none.
QJsonValue NameOf(const CQWObject* obj) { return obj ? QJsonValue(Text(obj->name)) : QJsonValue(); }
// Only the name is written, so two traces of the same name cannot be told apart by a reader. An
// empty name gives "", which is not the null of a missing trace.
QJsonValue NameOf(const CParamTrace* trace) { return trace ? QJsonValue(Text(trace->name)) : QJsonValue(); }
QJsonValue NameOf(const CCamera* camera) { return camera ? QJsonValue(Text(camera->name)) : QJsonValue(); }

// Two hex digits for each channel, padded with a zero: Rgb(0, 0, 255) gives "#0000ff".
QString ColourText(COLORREF c) {
  return QString::asprintf("#%02x%02x%02x", unsigned(RedOf(c)), unsigned(GreenOf(c)), unsigned(BlueOf(c)));
}

// JSON has no infinities and no NaN: such a value is written as null.
QJsonValue Number(double v) { return std::isfinite(v) ? QJsonValue(v) : QJsonValue(); }

// A field of the property model as --set takes it: numbers, [x, y, z], true or false, a
// choice's value, "#rrggbb", text.
QJsonValue PropertyToJson(const ObjectProperty& field, const PropertyValue& value) {
  // Text and vectors are told by the type the variant holds; field.kind matters only for the
  // numbers below.
  if (const auto* text = std::get_if<std::string>(&value)) return Text(*text);
  if (const auto* v = std::get_if<Vec3>(&value)) return ToJson(*v);
  // std::get throws when the variant holds something else, so a new alternative of PropertyValue
  // needs its own branch above this line.
  const double number = std::get<double>(value);
  switch (field.kind) {
    case PropertyKind::kFlag: return number != 0.0;
    case PropertyKind::kChoice: return int(number);
    case PropertyKind::kColour: return ColourText(COLORREF(number));
    default: return Number(number);
  }
}

// An object's own members, without its lists.
QJsonObject ObjectFields(const CQWObject& obj) {
  QJsonObject o;
  o["class"] = QString::fromLatin1(obj.GetRuntimeClass()->name);
  o["name"] = Text(obj.name);
  Vec3 position;
  obj.GetPosition(&position);
  o["position"] = ToJson(position);
  o["mass"] = double(obj.GetMass());
  o["free"] = obj.free() != 0;
  // These casts are separate tests and not an else chain: an object that passes several gets the
  // members of each, and a later "velocity" would replace an earlier one.
  if (const auto* body = dynamic_cast<const CQWSimpleObject*>(&obj)) {
    o["velocity"] = ToJson(body->velocity());
    o["radius"] = double(body->GetRadius());
  }
  if (const auto* group = dynamic_cast<const CQWCompoundObject*>(&obj)) {
    Vec3 v;
    group->GetCentreOfMassVelocity(&v);
    o["velocity"] = ToJson(v);
  }
  if (const auto* bond = dynamic_cast<const CQWBond*>(&obj)) {
    o["length"] = double(bond->GetLength());
    o["restLength"] = double(bond->GetRestLength());
    o["tension"] = double(bond->GetTension());
  }
  // The fields an editor sets, beside those above, which keep their own forms.
  for (const ObjectProperty* field : PropertiesOf(obj)) {
    const QString name = QString::fromLatin1(field->name);
    // The check keeps what was set above, so this loop has to come last. A property called
    // "radius" on a body, say, would leave the number from GetRadius in place.
    if (!o.contains(name)) o[name] = PropertyToJson(*field, field->get(obj));
  }
  return o;
}

// Writes JSON as QJsonDocument indents it, a piece at a time; the first failure stays.
class JsonOut {
 public:
  explicit JsonOut(QIODevice& device) : device_(device) {}
  // A short write counts as a failure. Once ok_ is false the && skips the device, so nothing more
  // is written after a gap and callers need not test each call.
  void Put(QByteArrayView bytes) { ok_ = ok_ && device_.write(bytes.data(), bytes.size()) == bytes.size(); }
  void Indent(int level) { Put(QByteArray(4 * level, ' ')); }
  // True means that the device took the bytes; one that buffers, such as a QFile, can still fail
  // when flushed, so WriteJson in main.cpp flushes as well.
  bool Ok() const { return ok_; }

 private:
  QIODevice& device_;
  bool ok_ = true;
};

// A member whose value is written in place, at the level of the object's members.
struct Spliced {
  // Compared verbatim with serialised text, so it must contain nothing that JSON escapes, such as
  // a quote or a backslash. The pointer is not owned.
  const char* key;
  // Must write one complete JSON value with no comma or line break after it; WriteObject adds
  // those.
  std::function<void(JsonOut&, int level)> write;
};

// Writes o, its lines after the first indented to level, with the spliced members written in
// place of the nulls o holds for them: so a document of any size is never held as JSON.
void WriteObject(JsonOut& out, QJsonObject o, int level, const std::vector<Spliced>& spliced) {
  // Works on the by-value copy. A member of o with the same key is replaced, so the spliced one
  // wins.
  for (const Spliced& s : spliced) o[QLatin1String(s.key)] = QJsonValue();
  const QByteArray text = QJsonDocument(o).toJson(QJsonDocument::Indented);
  // The members of o are the lines indented by exactly four spaces; its keys are its own.
  const auto splicedAt = [&](QByteArrayView line) -> const Spliced* {
    for (const Spliced& s : spliced) {
      // Nested members are indented by eight spaces or more and line breaks inside strings are
      // escaped, so neither a deeper "children": null nor a text value can match.
      const QByteArray member = "    \"" + QByteArray(s.key) + "\": null";
      // The last member of an object has no comma after it, hence the two forms.
      if (line == member || line == member + ",") return &s;
    }
    return nullptr;
  };
  bool first = true;
  for (qsizetype start = 0; start < text.size();) {
    // The indented text ends with a line break, so indexOf finds one for every line and end is
    // never -1.
    const qsizetype end = text.indexOf('\n', start);
    const QByteArrayView line(text.constData() + start, end - start);
    start = end + 1;
    // The break goes before each line but the first. The object therefore ends right after its
    // "}", and WriteArray can put a comma there.
    if (!first) out.Put("\n"), out.Indent(level);
    first = false;
    if (const Spliced* s = splicedAt(line)) {
      const bool comma = line.endsWith(',');
      // Cuts off "null," (5 characters) or "null" (4), keeping the key, the colon and the space:
      // the line for "bonds" becomes its four spaces and "bonds": with the value to follow.
      out.Put(line.first(line.size() - qsizetype(comma ? 5 : 4)));
      // Member lines sit one level deeper than the braces. At level 1 a member starts at column 8,
      // four spaces from Indent and four of its own, and a closing bracket at level 2 lands there
      // too.
      s->write(out, level + 1);
      if (comma) out.Put(",");
    } else {
      out.Put(line);
    }
  }
}

// Writes the items of a list of pointers, none of which may be null. The "[" follows whatever is
// already on the line; level is that line's indent and is used for the closing "]", while items go
// one level deeper. An empty list gives "[", a line break and the indented "]".
template <class List, class WriteItem>
void WriteArray(JsonOut& out, const List& list, int level, const WriteItem& writeItem) {
  out.Put("[\n");
  bool first = true;
  for (const auto& item : list) {
    // Separators go before an item, since the loop does not know which item is the last.
    if (!first) out.Put(",\n");
    first = false;
    out.Indent(level + 1);
    writeItem(out, *item, level + 1);
  }
  if (!first) out.Put("\n");
  out.Indent(level);
  out.Put("]");
}

// Writes an object and, for a compound, everything below it. It recurses through WriteArray, so
// only the fields of one object at a time are held as JSON, and the call depth grows with the
// nesting of groups.
void WriteObjectJson(JsonOut& out, const CQWObject& obj, int level) {
  const CQWCompoundObject* compound = CQWCompoundObject::FromObject(&obj);
  if (!compound) return WriteObject(out, ObjectFields(obj), level, {});
  const auto list = [](const auto& members) {
    // The capture refers to the compound's own list, not to a local of this lambda, so it stays
    // valid after list returns; the compound must not change while it is written.
    return [&members](JsonOut& o, int l) { WriteArray(o, members, l, WriteObjectJson); };
  };
  // The order of this list does not decide the order in the text: QJsonObject sorts its keys, so
  // "bonds" comes out before "children".
  WriteObject(out, ObjectFields(obj), level,
              {{"children", list(compound->children)},
               {"decorations", list(compound->decorations)},
               {"bonds", list(compound->bonds)}});
}

QJsonObject SettingsToJson(const DocumentSettings& s) {
  QJsonObject o;
// The member's name is also the JSON key, so renaming a member changes the output. The cast makes
// everything a number: a flag that is set is written as 1, not true.
#define QW_SETTING(field) o[#field] = double(s.field)
  QW_SETTING(timeStep);
  QW_SETTING(startTime);
  QW_SETTING(absoluteTime);
  QW_SETTING(timeScaling);
  QW_SETTING(speedFactor);
  QW_SETTING(drawInClicks);
  QW_SETTING(clicksPerDraw);
  QW_SETTING(drawInterval);
  QW_SETTING(minIntervalOn);
  QW_SETTING(minInterval);
  QW_SETTING(beginStepPerTick);
  QW_SETTING(timeUnitIndex);
  QW_SETTING(distanceUnitIndex);
  QW_SETTING(refreshPeriod);
  QW_SETTING(autoStop);
  QW_SETTING(autoStopTime);
  QW_SETTING(rewindOnAutoStop);
  QW_SETTING(runCompleted);
  QW_SETTING(endOfRunNotice);
  QW_SETTING(pauseEvery);
  QW_SETTING(pauseInterval);
  QW_SETTING(hearSounds);
  QW_SETTING(colourBondStress);
  QW_SETTING(bondStressScale);
  QW_SETTING(bondsRememberLength);
  QW_SETTING(colourBondDeformation);
  QW_SETTING(deriveAccnFromPosition);
  QW_SETTING(showComponentForces);
  QW_SETTING(showForces);
  QW_SETTING(showPressure);
  QW_SETTING(showVelocity);
  QW_SETTING(showAcceleration);
  QW_SETTING(vectors3D);
  QW_SETTING(reverseVectorsDotted);
  QW_SETTING(useBufferScreen);
  QW_SETTING(bufferScreenColour);
  QW_SETTING(showObjectLabels);
  QW_SETTING(showParamsAsText);
  QW_SETTING(showCentresOfMass);
  QW_SETTING(redrawOnlyWhatMoves);
  QW_SETTING(recordSpringPE);
  QW_SETTING(recordGravitationalPE);
  QW_SETTING(mutualGravitation);
  QW_SETTING(accumulateDistributions);
  QW_SETTING(vectorSmoothing);
  QW_SETTING(velocityScale);
  QW_SETTING(forceScale);
  QW_SETTING(accelerationScale);
  QW_SETTING(pressureScale);
  QW_SETTING(planeViewZoom);
  QW_SETTING(resortInterval);
  QW_SETTING(savedViewIndex);
  QW_SETTING(bufferPositions);
  QW_SETTING(bufferSize);
  QW_SETTING(bufferSpeed);
  QW_SETTING(adaptiveTime);
  QW_SETTING(adaptiveRatio);
  QW_SETTING(impulseTimeFactor);
  QW_SETTING(displayWord1);
  QW_SETTING(displayWord2);
  QW_SETTING(displayWord3);
  QW_SETTING(displayWord4);
  QW_SETTING(displayWord5);
  QW_SETTING(displayValue1);
  QW_SETTING(displayValue2);
  QW_SETTING(extraScale);
  QW_SETTING(askPlayersNames);
  QW_SETTING(mouseControlToView);
  QW_SETTING(viewSqrtSizes);
  QW_SETTING(viewSizeScale);
  QW_SETTING(viewSizeScale2);
  QW_SETTING(viewArrowLimitBase);
  QW_SETTING(viewArrowCompression);
  QW_SETTING(viewShowOrbits);
  QW_SETTING(viewEraseMoving);
  QW_SETTING(viewEditEnabled);
  QW_SETTING(velocityHandles);
  QW_SETTING(gasSampleSteps);
  QW_SETTING(isPlaceholder);
#undef QW_SETTING
  // Texts, vectors and lists cannot go through the macro's cast to double, so they are written by
  // hand.
  o["simulationName"] = Text(s.simulationName);
  o["copyrightInfo"] = Text(s.copyrightInfo);
  o["aboutText"] = Text(s.aboutText);
  o["timeLabel"] = Text(s.timeLabel);
  o["viewOrigin"] = ToJson(s.viewOrigin);
  QJsonArray colours, names, transforms;
  for (COLORREF c : s.colours) colours.append(ColourText(c));
  for (const std::string& name : s.playerNames) names.append(Text(name));
  for (const Xform2& t : s.planeTransforms) {
    transforms.append(QJsonArray{double(t.a), double(t.b), double(t.d), double(t.c), double(t.tx), double(t.ty)});
  }
  o["colours"] = colours;
  o["playerNames"] = names;
  o["planeTransforms"] = transforms;
  return o;
}

// The document's own references and the display it shows in each list.
void AddContentSettings(QJsonObject& o, const CQwellDoc& doc) {
  o["referenceObject"] = NameOf(doc.referenceObject);
  o["lightSource"] = NameOf(doc.lightSource);
  QJsonArray walls;
  // A null entry is written as null and not skipped, so positions match those in doc.gasWalls.
  for (const CQWObject* wall : doc.gasWalls) walls.append(NameOf(wall));
  o["gasWalls"] = walls;
  o["currentEnergy"] = doc.currentEnergy;
  o["currentDistribution"] = doc.currentDistribution;
  o["currentDistribution2"] = doc.currentDistribution2;
  o["currentGraph"] = doc.currentGraph;
  o["currentAttractor"] = doc.currentAttractor;
}

// Writes all the fields whatever lookFromMode and lookAtMode hold; a reader has to look at the
// modes too.
QJsonObject CameraToJson(const CCamera& c) {
  QJsonObject o;
  o["name"] = Text(c.name);
  o["description"] = Text(c.description);
  o["lookFromMode"] = c.lookFromMode;
  o["lookFrom"] = ToJson(c.lookFrom);
  o["lookFromObject"] = NameOf(c.lookFromObject);
  // A name and not a nested camera, so cameras that refer to one another cannot make this loop.
  o["lookFromCamera"] = NameOf(c.lookFromCamera);
  o["objectOffset"] = double(c.objectOffset);
  o["orbitRadius"] = double(c.orbitRadius);
  o["orbitAzimuth"] = double(c.orbitAzimuth);
  o["orbitElevation"] = double(c.orbitElevation);
  o["lookAtMode"] = c.lookAtMode;
  o["lookAtPoint"] = ToJson(c.lookAtPoint);
  o["lookAtObject"] = NameOf(c.lookAtObject);
  o["direction"] = ToJson(c.direction);
  o["forward"] = c.forward;
  o["lockFocusToTarget"] = c.lockFocusToTarget;
  o["focusDistance"] = double(c.focusDistance);
  o["zoom"] = double(c.zoom);
  o["planeView"] = c.planeView;
  o["planeAxis"] = c.planeAxis;
  return o;
}

// The document is needed for its simTime, the moment at which the recorded value is looked up.
QJsonObject TraceToJson(const CQwellDoc& doc, const CParamTrace& t) {
  QJsonObject o;
  o["name"] = Text(t.name);
  o["kind"] = t.kind;
  o["kindName"] = QString::fromLatin1(CParamTrace::KindName(t.kind));
  o["component"] = t.component;
  // Null measures the world; "(none)" is an object that died.
  o["object"] = t.ObjectLost() ? QJsonValue("(none)") : NameOf(t.Object());
  o["referenceObject"] = NameOf(t.referenceObject);
  o["max"] = double(t.max);
  o["min"] = double(t.min);
  o["offset"] = double(t.offset);
  o["triggerRising"] = t.triggerRising;
  o["spareFlag"] = t.spareFlag;
  o["visible"] = t.visible;
  o["difference"] = t.difference;
  o["relativeToCentreOfMass"] = t.relativeToCentreOfMass;
  o["reciprocal"] = t.reciprocal;
  o["triggerLevel"] = double(t.triggerLevel);
  o["energyDisplayIndex"] = t.energyDisplayIndex;
  o["colour"] = ColourText(t.colour);
  const std::optional<float> recorded = t.samples.NewestAt(doc.simTime);
  // Null stands both for no sample and for one that is not finite. A float is widened first, so a
  // recorded 0.1f is written as 0.10000000149011612.
  o["value"] = recorded ? Number(*recorded) : QJsonValue();
  return o;
}

// The reference must come from FindDisplay or be as good: its index is used on the list of its
// kind without a bounds check.
QJsonObject DisplayToJson(const CQwellDoc& doc, DisplayRef ref) {
  QJsonObject o;
  switch (ref.kind) {
    case DisplayKind::Energy: {
      const CKEPEDisplay& d = *doc.energyDisplays[std::size_t(ref.index)];
      o["kind"] = "energy";
      o["object"] = NameOf(d.object);
      o["showTotal"] = d.showTotal;
      o["showPE"] = d.showPE;
      o["showKE"] = d.showKE;
      o["showScale"] = d.showScale;
      o["heaterOn"] = d.heaterOn;
      o["unitIndex"] = d.unitIndex;
      o["maxEnergy"] = double(d.maxEnergy);
      o["minEnergy"] = double(d.minEnergy);
      o["peOffset"] = double(d.peOffset);
      o["temperatureTarget"] = double(d.temperatureTarget);
      break;
    }
    case DisplayKind::Distribution: {
      const CDistribDisplay& d = *doc.distributionDisplays[std::size_t(ref.index)];
      o["kind"] = "distribution";
      o["trace"] = NameOf(d.trace);
      o["binCount"] = d.binCount;
      o["binMax"] = double(d.binMax);
      o["spareValue"] = double(d.spareValue);
      o["showAverage"] = d.showAverage;
      o["showScale"] = d.showScale;
      o["barGraph"] = d.barGraph;
      o["accumulate"] = d.accumulate;
      o["decayRate"] = double(d.decayRate);
      o["meanSum"] = Number(d.meanSum);
      QJsonArray bins;
      // Relies on binCount being no larger than the number of elements in d.bins.
      for (int i = 0; i < d.binCount; ++i) bins.append(Number(d.bins[std::size_t(i)]));
      o["bins"] = bins;
      o["frameCount"] = Number(d.frameCount);
      break;
    }
    case DisplayKind::Graph: {
      const CGraphVsTimeDisplay& d = *doc.graphDisplays[std::size_t(ref.index)];
      o["kind"] = "graph";
      QJsonArray traces;
      // A null trace keeps its place in the array as null.
      for (const CParamTrace* t : d.traces) traces.append(NameOf(t));
      o["traces"] = traces;
      o["triggerTrace"] = NameOf(d.triggerTrace);
      o["graphMode"] = d.graphMode;
      o["timeRange"] = double(d.timeRange);
      o["triggerOn"] = d.triggerOn;
      o["traceScale"] = d.traceScale;
      o["timeScale"] = d.timeScale;
      o["showFrequency"] = d.showFrequency;
      break;
    }
    case DisplayKind::Attractor: {
      const CAttractorDisplay& d = *doc.attractorDisplays[std::size_t(ref.index)];
      o["kind"] = "attractor";
      o["horizontalTrace"] = NameOf(d.horizontalTrace);
      o["verticalTrace"] = NameOf(d.verticalTrace);
      o["depthTrace"] = NameOf(d.depthTrace);
      o["depthOn"] = d.depthOn;
      o["showDepthScale"] = d.showDepthScale;
      o["showVertScale"] = d.showVertScale;
      o["showHorizScale"] = d.showHorizScale;
      break;
    }
  }
  // Counts within the list of its own kind, not among all displays. With two energy displays and
  // one graph, the graph is the third entry of "displays" but has index 0.
  o["index"] = ref.index;
  return o;
}

}  // namespace

bool WriteDocumentJson(QIODevice& device, const CQwellDoc& doc, const QJsonObject& more) {
  // Starting from the caller's members lets the document's own win where the names are equal.
  QJsonObject o = more;
  o["formatVersion"] = int(doc.formatVersion);
  o["fileVersion"] = int(doc.fileVersion);
  o["title"] = Text(doc.title);
  o["simTime"] = doc.simTime;
  QJsonObject settings = SettingsToJson(doc);
  AddContentSettings(settings, doc);
  o["settings"] = settings;
  QJsonArray cameras, traces, displays;
  for (const auto& c : doc.cameras) cameras.append(CameraToJson(*c));
  for (const auto& t : doc.traces) traces.append(TraceToJson(doc, *t));
  DisplayRef ref;
  // FindDisplay numbers the displays of all kinds in one sequence and returns false past the last,
  // which ends the loop.
  for (int k = 0; FindDisplay(doc, k, &ref); ++k) displays.append(DisplayToJson(doc, ref));
  o["cameras"] = cameras;
  o["traces"] = traces;
  o["displays"] = displays;

  JsonOut out(device);
  // The store is dereferenced without a test, so the document must have one; a missing world, by
  // contrast, is written as null.
  const ProxyStore& store = *doc.proxyStore;
  const auto writeWorld = [&doc](JsonOut& w, int level) {
    if (doc.world)
      WriteObjectJson(w, *doc.world, level);
    else
      w.Put("null");
  };
  const auto writeStore = [&store](JsonOut& w, int level) {
    const auto list = [](const auto& members) {
      return [&members](JsonOut& json, int l) { WriteArray(json, members, l, WriteObjectJson); };
    };
    // The store is given no fields of its own, so its object holds just the two lists.
    WriteObject(w, {}, level, {{"children", list(store.children)}, {"bonds", list(store.bonds)}});
  };
  // The writers run inside this call, while doc and store, which they hold by reference, are still
  // alive.
  WriteObject(out, o, 0, {{"world", writeWorld}, {"proxyStore", writeStore}});
  // WriteObject stops right after the closing brace, so the final line break is added here.
  out.Put("\n");
  return out.Ok();
}

}  // namespace qw
