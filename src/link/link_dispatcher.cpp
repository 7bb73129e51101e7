/*
 * Carries out the records that page controls send and keeps the pages' windows up to date.
 * DispatchRecord finds the document and view a record names, handles the data bars itself and
 * passes the document messages to DispatchOnDocument, which chooses the work by message type.
 * Attaching controls fills the document's LinkedWindows lists; RefreshLinkedWindows and
 * NotifyRewound later walk those lists to send texts, positions and notices. Windows, timers and
 * frames are reached through LinkHost, and each record ends in a LinkOutcome that tells the page
 * what happened.
 */
#include "link/link_dispatcher.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "doc/camera.h"
#include "doc/distrib_display.h"
#include "doc/document_tick.h"
#include "doc/param_trace.h"
#include "doc/qwell_doc.h"
#include "doc/remote_parameters.h"
#include "doc/setting_table.h"
#include "doc/units.h"
#include "link/control_record.h"
#include "link/data_handles.h"
#include "link/link_notice.h"
#include "link/time_messages.h"
#include "link/view_record.h"
#include "view/qwell_view.h"

namespace qw {

namespace {

const LinkOutcome kApplied{};

// A refusal still carries a result of true unless the caller passes false, so the error and the
// refusal text, not the result, tell whether the record was applied.
LinkOutcome Refused(const char* why, bool result = true) { return {result, why, LinkError::kRefused, {}}; }

LinkOutcome Refused(LinkError error, const char* why, std::string detail = {}) {
  return {true, why, error, std::move(detail)};
}

// Why the parameter cannot take the value: a setting out of its range, a trace or an object
// the document does not have, a value that takes an object out of its field's range.
std::optional<LinkOutcome> ParameterRefusal(CQwellDoc& d, std::int32_t id, float value) {
  if (IsSettingParameter(id)) {
    if (d.TakesControlValue(id, value)) return std::nullopt;
    return Refused(LinkError::kOutOfRange, "a setting out of its range or one the clock cannot run with");
  }
  if (const int trace = TraceIndexOf(id); trace >= 0) {
    if (std::size_t(trace) < d.traces.size()) return std::nullopt;
    return Refused(
        LinkError::kNoObject, "no such trace",
        "the document has no trace " + std::to_string(trace) + " (it has " + std::to_string(d.traces.size()) + ")");
  }
  const RemoteRefusal refusal = CheckRemoteChange(d, id, value);
  switch (refusal.fault) {
    case RemoteRefusal::Fault::kNone: return std::nullopt;
    case RemoteRefusal::Fault::kNoObject: return Refused(LinkError::kNoObject, "no such object", refusal.text);
    case RemoteRefusal::Fault::kOutOfRange:
      return Refused(LinkError::kOutOfRange, "a value out of its range", refusal.text);
  }
  return std::nullopt;
}

// View indices a page may ask for: the plane views and any camera (past the last one the view
// shows the first).
bool ViewIndexInRange(std::int32_t id) { return id >= 0 && id <= 0xFFFF; }

// The upper 16 bits as a signed number: 0x00010005 gives 1, and 0xFFFF0005 gives -1.
int HighHalf(std::int32_t id) { return std::int16_t(std::uint32_t(id) >> 16); }

// The other views of the document that show the view's camera, or look from it, are repainted.
void RefreshCameraViews(LinkDocument& doc, LinkView& view) {
  // Indices below 3 show no camera, so a change made through such a view concerns no other view.
  const CCamera* camera = view.Model().viewIndex >= 3 ? view.Model().Camera() : nullptr;
  if (!camera) return;
  for (LinkView* other : doc.Views()) {
    if (other == &view || other->Model().viewIndex < 3) continue;
    const CCamera* shown = other->Model().Camera();
    // A view is also affected when its own camera looks from the changed one, even though it shows
    // a different camera.
    if (shown == camera || (shown && shown->lookFromMode == LookFromCamera && shown->lookFromCamera == camera)) {
      other->Invalidate(false);
    }
  }
}

// Links a control to a parameter and applies the control's value. With a ViewName the control
// becomes a data handle in the group of that name; without one its window only joins the notify
// list. The link is made before the value is applied, so a full list leaves the parameter as it
// was.
LinkOutcome AttachParameter(LinkHost& host, LinkDocument& doc, const ControlRecord& r) {
  // A value out of range changes nothing; a parameter nobody answers is attached all the same
  // (a later edit may give an object the id), and the page hears that it reached no one.
  std::optional<LinkOutcome> refusal = ParameterRefusal(doc.Doc(), r.parameterId, r.value);
  // The missing object is the one refusal that does not stop here; it is kept and returned at the
  // end, after the control has been attached.
  if (refusal && refusal->error != LinkError::kNoObject) return *refusal;
  bool show = true;
  if (!r.ViewName.empty()) {
    // An upper half of 1 in the id marks a suspended handle, the same mark SwitchGroup writes.
    const bool suspended = HighHalf(r.parameterId) == 1;
    if (!doc.Linked().AddDataHandle(r.parameterId, r.controlWindow, r.ScaleView, r.ViewName, suspended, 1)) {
      return Refused("too many data handles");
    }
    show = suspended;
  } else if (!doc.Linked().RegisterNotifyWindow(r.controlWindow)) {
    return Refused("too many notify windows");
  }
  CQwellDoc& d = doc.Doc();
  d.ControlParameter(r.parameterId, r.value, nullptr, r.ScaleView);
  // A paused simulation shows the change at once, through a step of no length.
  if (show && (d.redrawOnlyWhatMoves || !d.IsPlaying())) {
    RunTick(d, {.steps = 0, .refreshBars = false});
    host.RefreshFrame(doc, true);
  }
  return refusal ? *refusal : kApplied;
}

// Suspends or resumes the data handles that bear the record's ViewName, and tells each control of
// its new state. A handle whose window is gone keeps its old state, and a name that matches
// nothing still counts as applied.
LinkOutcome SwitchGroup(LinkHost& host, LinkDocument& doc, const ControlRecord& r) {
  const bool suspend = r.value != 0.0f;
  for (CDataHandle& h : doc.Linked().dataHandles) {
    if (h.name != r.ViewName || !host.WindowExists(h.window)) continue;
    h.suspended = suspend;
    // The lower half, which names the parameter, is kept and the upper half replaced: 0x00020007
    // becomes 0x00010007 on suspending and goes back to 0x00020007 on resuming. The notice uses
    // other numbers for the same states, 2 for suspended and 3 for resumed.
    h.parameterId = std::int32_t((std::uint32_t(h.parameterId) & 0xFFFF) | (suspend ? 1u : 2u) << 16);
    host.Post({h.window, suspend ? 2 : 3, LinkNotice::kParamFlags});
  }
  return kApplied;
}

LinkOutcome TimeSettings(LinkHost& host, LinkDocument& doc, const ControlRecord& r) {
  // The window is registered before the setting is tried, so it stays on the notify list even when
  // the value is refused. The timer is rebound in both cases.
  if (!doc.Linked().RegisterNotifyWindow(r.controlWindow)) return Refused("too many notify windows");
  const TimeMessage m{r.messageType, r.parameterId, r.value, r.floatData, r.bLogRadius != 0};
  const bool applied = ApplyTimeMessage(doc.Doc(), m);
  host.BindTimer(doc);
  return applied ? kApplied : Refused("a time setting out of its range or one the clock cannot run with");
}

// Message 792: the steps of one tick of the clock, the traces sampled and the views drawn as
// after a tick, and the document left paused.
void StepOneTick(LinkHost& host, LinkDocument& doc) {
  CQwellDoc& d = doc.Doc();
  d.Pause();
  host.BindTimer(doc);
  // Without drawInClicks a tick is one step. With it, a clicksPerDraw of 0 still gives one step,
  // and a large one stops at kMaxClicksPerDraw.
  const unsigned steps = d.drawInClicks ? std::clamp(d.clicksPerDraw, 1u, kMaxClicksPerDraw) : 1u;
  RunTick(d, {.steps = steps, .refreshBars = true});
}

LinkOutcome ReadBack(LinkHost& host, LinkDocument& doc, const ControlRecord& r) {
  float value = 0.0f;
  if (!ReadControlParameter(doc.Doc(), r.parameterId, r.ScaleView, &value)) {
    // The control gets an answer even when nothing answers the parameter, so it is not left
    // waiting for a value.
    host.SendValue(r.controlWindow, r.parameterId, std::nullopt);
    return Refused(LinkError::kNoObject, "nothing answers the parameter");
  }
  host.SendValue(r.controlWindow, r.parameterId, value);
  return kApplied;
}

void ClearHistory(LinkHost& host, LinkDocument& doc) {
  CQwellDoc& d = doc.Doc();
  for (const auto& trace : d.traces) trace->samples.Clear();
  for (const auto& display : d.distributionDisplays) display->ClearAccumulation();
  host.RefreshFrame(doc, false);
}

// What a record does with the document it names.
LinkOutcome DispatchOnDocument(LinkHost& host, LinkDocument& doc, LinkView& first, LinkView* named,
                               const ControlRecord& r) {
  // A record that names no view, or one that was not found, falls back to the program's first
  // view. Messages that must not do so test `named` themselves.
  LinkView& view = named ? *named : first;
  const int type = r.messageType;
  if (type >= 256 && type <= 511) {
    host.ShowToolBars(doc, r);
    return kApplied;
  }
  // 513, 514 and 767 are left out of this range because they change an existing view; the switch
  // below handles them.
  if (type == 512 || (type >= 515 && type <= 766)) {
    if (!ViewIndexInRange(r.parameterId)) return Refused("view index out of range");
    return host.HostView(doc, r) ? kApplied : Refused("no view could be made for the page", false);
  }
  if (IsTimeMessage(type)) return TimeSettings(host, doc, r);
  switch (type) {
    case 513:
      // A missing name is refused here, since the fallback would otherwise switch the program's
      // own view to another index.
      if (!r.ViewName.empty() && !named) return Refused("no view has that name", false);
      if (!ViewIndexInRange(r.parameterId)) return Refused("view index out of range");
      view.SetViewIndex(r.parameterId);
      return kApplied;
    case 514:
      ApplyViewOptions(view.Model(), r);
      view.Invalidate(false);
      return kApplied;
    case 767:
      if (!r.bUseBGColour) return kApplied;
      // This message works on the first view even when the record names another, and does nothing
      // at all without bUseBGColour.
      ApplyGeometry(first.Model(), r);
      ApplyViewOptions(first.Model(), r);
      ApplyBackground(first.Model(), r);
      first.Invalidate(true);
      return kApplied;
    case 768: return AttachParameter(host, doc, r);
    case 769: host.Rewind(doc); return kApplied;
    case 770:
      // The index selects one of eight text slots, 0 to 7; a later record for the same slot
      // replaces the window.
      if (r.parameterId < 0 || r.parameterId >= 8) return Refused("linked text index out of range");
      doc.Linked().linkedTextWindows[std::size_t(r.parameterId)] = r.controlWindow;
      return kApplied;
    case 771: {
      if (!doc.Linked().AddDataHandle(r.parameterId, r.controlWindow, r.ScaleView, {}, 0, 0)) {
        return Refused("too many data handles");
      }
      if (doc.Doc().redrawOnlyWhatMoves || !doc.Doc().IsPlaying()) host.RefreshFrame(doc, true);
      // The handle stays, as the program keeps it; the page hears that it shows nothing yet.
      // Looked up, not read: a read measures, and may run a trace's heater.
      if (!ControlParameterAnswers(doc.Doc(), r.parameterId, r.ScaleView)) {
        return Refused(LinkError::kNoObject, "nothing answers the parameter");
      }
      return kApplied;
    }
    case 772: {
      if (!doc.Linked().RegisterNotifyWindow(r.controlWindow)) return Refused("too many notify windows");
      const ViewControlResult changed = ViewControl(view.Model(), r.parameterId, r.value);
      // Other views can show the same camera, so they are repainted too. The view itself is
      // repainted whatever the result, even a refusal.
      if (changed == ViewControlResult::CameraChanged) RefreshCameraViews(doc, view);
      view.Invalidate(false);
      return changed == ViewControlResult::Refused ? Refused("the view has nothing to control by that number")
                                                   : kApplied;
    }
    case 787: ClearHistory(host, doc); return kApplied;
    case 1024: return kApplied;
    case 1280: return SwitchGroup(host, doc, r);
    case PageMessage::kPlay:
    case PageMessage::kPause:
      // Play with a value of 0 takes the same path as Pause. The timer is rebound afterwards so
      // that the host sees the new state.
      if (type == PageMessage::kPlay && r.value != 0.0f) {
        doc.Doc().Play();
      } else {
        doc.Doc().Pause();
      }
      host.BindTimer(doc);
      return kApplied;
    case PageMessage::kStep: StepOneTick(host, doc); return kApplied;
    case PageMessage::kTimeReadout:
      if (!doc.Linked().RegisterTimeWindow(r.controlWindow)) return Refused("too many time windows");
      if (doc.Doc().redrawOnlyWhatMoves || !doc.Doc().IsPlaying()) host.RefreshFrame(doc, true);
      return kApplied;
    case PageMessage::kReadBack: return ReadBack(host, doc, r);
    default: return Refused(LinkError::kUnknownMessage, "unknown message type");
  }
}

std::string FormatValue(float v) {
  char text[32];
  const float magnitude = std::fabs(v);
  // Values above 10000 or below 0.01 in size go to exponent form, so 12345 reads 1.2e+04 and 0.005
  // reads 5.0e-03. Zero is excepted and reads 0.00; 10000 itself still reads 10000.00.
  std::snprintf(text, sizeof text, (magnitude > 10000.0f || magnitude < 0.01f) && v != 0.0f ? "%.1e" : "%.2f",
                double(v));
  return text;
}

}  // namespace

LinkDocument* FindLinkedDocument(LinkHost& host, const std::string& fileTitle) {
  // Without a "." find gives npos and the whole title is used. The match is by prefix, so "well.x"
  // finds a document titled "well2", and an empty name finds the first document that is not
  // reloading.
  const std::string name = fileTitle.substr(0, fileTitle.find('.'));
  for (LinkDocument* doc : host.Documents()) {
    if (doc->Doc().reloading) continue;
    if (doc->Title().compare(0, name.size(), name) == 0) return doc;
  }
  return nullptr;
}

LinkOutcome DispatchRecord(LinkHost& host, const ControlRecord& r) {
  const int type = r.messageType;
  // Handled before the lookup, as it concerns the document the clock runs and not the one in
  // FileTitle.
  if (type == 1025) {
    if (LinkDocument* bound = host.BoundDocument()) bound->FocusFirstView();
    return kApplied;
  }
  LinkDocument* doc = FindLinkedDocument(host, r.FileTitle);
  LinkView* first = nullptr;
  LinkView* named = nullptr;
  if (doc) {
    const std::vector<LinkView*> views = doc->Views();
    if (views.empty()) return Refused("the document has no view", false);
    doc->FocusFirstView();
    first = views.front();
    // Starts at 1 because the first view is the program's own and is already the fallback. If
    // several views share the name, the last one is taken.
    for (std::size_t i = 1; i < views.size(); ++i) {
      if (!r.ViewName.empty() && views[i]->Name() == r.ViewName) named = views[i];
    }
  } else if (r.FileTitle.substr(0, r.FileTitle.find('.')).size() > 0) {
    // The notice does not end the work: a data bar can still show the bound document, and the
    // other types get their outcome below.
    host.Post({r.controlWindow, 0, LinkNotice::kNotOpen});
  }
  if (type >= 0 && type <= 3) {
    // A bar shows the document the clock runs, which the named one has just become.
    LinkDocument* shown = doc ? doc : host.BoundDocument();
    // With no document to show, or one being reloaded, there is no display to choose and the bar
    // is shown all the same. An index outside the list also leaves the bar shown, but the record
    // is then refused.
    const bool selected = !shown || shown->Doc().reloading || SelectBarDisplay(shown->Doc(), r);
    // Type 1 covers two bars, so the later types shift by one: type 2 is bar 3 and type 3 is bar
    // 4.
    const int bars[] = {0, r.longData == 1 ? 1 : 2, 3, 4};
    host.ShowDataBar(bars[type], r, shown);
    return selected ? kApplied : Refused("display index out of range");
  }
  if (type < 256) return kApplied;
  if (!doc) {
    return Refused(LinkError::kNoDocument, "no open document has that name",
                   "no document named \"" + r.FileTitle + "\" is open");
  }
  return DispatchOnDocument(host, *doc, *first, named, r);
}

bool SelectBarDisplay(CQwellDoc& doc, const ControlRecord& r) {
  const std::int32_t i = r.parameterId;
  auto select = [i](int& current, std::size_t count) {
    // The sign is tested before the cast, which would turn -1 into a huge index. An empty list
    // refuses every index, 0 included.
    if (i < 0 || std::size_t(i) >= count) return false;
    current = i;
    return true;
  };
  switch (r.messageType) {
    case 0: return select(doc.currentEnergy, doc.energyDisplays.size());
    case 1:
      return select(std::int16_t(r.longData) == 1 ? doc.currentDistribution : doc.currentDistribution2,
                    doc.distributionDisplays.size());
    case 2: return select(doc.currentGraph, doc.graphDisplays.size());
    case 3: return select(doc.currentAttractor, doc.attractorDisplays.size());
    default: return false;
  }
}

void RefreshLinkedWindows(LinkHost& host, LinkDocument& doc, LinkTextSink& texts) {
  CQwellDoc& d = doc.Doc();
  LinkedWindows& linked = doc.Linked();
  for (std::size_t i = 0; i < linked.linkedTextWindows.size(); ++i) {
    const std::uint32_t window = linked.linkedTextWindows[i];
    if (window && host.WindowExists(window)) texts.SetText(window, d.linkedTexts[i]);
  }
  for (const CDataHandle& h : linked.dataHandles) {
    // Suspension silences position handles alone; a handle that shows its value as text goes on
    // being updated.
    if (!host.WindowExists(h.window) || (h.positionHandle && h.suspended)) continue;
    float value = 0.0f;
    // A value that cannot be read or is not finite sends nothing, so the window keeps what it last
    // showed.
    if (!ReadControlParameter(d, h.parameterId, h.scale, &value) || !std::isfinite(value)) continue;
    if (!h.positionHandle) {
      texts.SetText(h.window, FormatValue(value));
      continue;
    }
    // Far beyond the control's travel either way; kept inside a whole number.
    const double position = std::clamp(double(value) * 32767.0, -2147483648.0, 2147483647.0);
    host.Post({h.window, std::int32_t(position), LinkNotice::kPosition});
  }
  if (linked.timeWindows.empty()) return;
  // As a display writes a number, in the document's time unit.
  const TimeUnit& unit = TimeUnitAt(d.timeUnitIndex);
  // The simulated time is divided by the unit's length in seconds, so 120 seconds in a unit of 60
  // is written as 2 and the unit's name.
  const std::string time = HandleValueText(float(d.simTime) / unit.secondsPerUnit) + " " + unit.name;
  for (std::uint32_t window : linked.timeWindows) {
    if (host.WindowExists(window)) texts.SetText(window, time);
  }
}

const char* LinkErrorName(LinkError error) {
  switch (error) {
    case LinkError::kNone: return "";
    case LinkError::kNoDocument: return "no-document";
    case LinkError::kNoObject: return "no-object";
    case LinkError::kOutOfRange: return "out-of-range";
    case LinkError::kUnknownMessage: return "unknown-message";
    case LinkError::kRefused: return "refused";
  }
  return "";
}

void NotifyRewound(LinkHost& host, LinkDocument& doc) {
  const LinkedWindows& linked = doc.Linked();
  for (const CDataHandle& h : linked.dataHandles) {
    // Suspended handles are told as well, unlike in the refresh. A window that is both a position
    // handle and a notify window gets the notice twice.
    if (h.positionHandle && host.WindowExists(h.window))
      host.Post({h.window, LinkNotice::kRewound, LinkNotice::kRewound});
  }
  for (std::uint32_t window : linked.notifyWindows) {
    if (host.WindowExists(window)) host.Post({window, LinkNotice::kRewound, LinkNotice::kRewound});
  }
}

}  // namespace qw
