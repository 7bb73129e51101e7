#include "link/link_dispatcher.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "doc/camera.h"
#include "doc/distrib_display.h"
#include "doc/document_tick.h"
#include "doc/param_trace.h"
#include "doc/qwell_doc.h"
#include "link/control_record.h"
#include "link/data_handles.h"
#include "link/link_notice.h"
#include "link/time_messages.h"
#include "link/view_record.h"
#include "view/qwell_view.h"

namespace qw {

namespace {

constexpr LinkOutcome kApplied{};

LinkOutcome Refused(const char* why, bool result = true) { return {result, why}; }

// View indices a page may ask for: the plane views and any camera (past the last one the view
// shows the first).
bool ViewIndexInRange(std::int32_t id) { return id >= 0 && id <= 0xFFFF; }

int HighHalf(std::int32_t id) { return std::int16_t(std::uint32_t(id) >> 16); }

// The other views of the document that show the view's camera, or look from it, are repainted.
void RefreshCameraViews(LinkDocument& doc, LinkView& view) {
  const CCamera* camera = view.Model().viewIndex >= 3 ? view.Model().Camera() : nullptr;
  if (!camera) return;
  for (LinkView* other : doc.Views()) {
    if (other == &view || other->Model().viewIndex < 3) continue;
    const CCamera* shown = other->Model().Camera();
    if (shown == camera || (shown && shown->lookFromMode == LookFromCamera && shown->lookFromCamera == camera)) {
      other->Invalidate(false);
    }
  }
}

LinkOutcome AttachParameter(LinkHost& host, LinkDocument& doc, const ControlRecord& r) {
  if (!doc.Doc().TakesControlValue(r.parameterId, r.value)) {
    return Refused("a setting out of its range or one the clock cannot run with");
  }
  bool show = true;
  if (!r.ViewName.empty()) {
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
  return kApplied;
}

LinkOutcome SwitchGroup(LinkHost& host, LinkDocument& doc, const ControlRecord& r) {
  const bool suspend = r.value != 0.0f;
  for (CDataHandle& h : doc.Linked().dataHandles) {
    if (h.name != r.ViewName || !host.WindowExists(h.window)) continue;
    h.suspended = suspend;
    h.parameterId = std::int32_t((std::uint32_t(h.parameterId) & 0xFFFF) | (suspend ? 1u : 2u) << 16);
    host.Post({h.window, suspend ? 2 : 3, LinkNotice::kParamFlags});
  }
  return kApplied;
}

LinkOutcome TimeSettings(LinkHost& host, LinkDocument& doc, const ControlRecord& r) {
  if (!doc.Linked().RegisterNotifyWindow(r.controlWindow)) return Refused("too many notify windows");
  const TimeMessage m{r.messageType, r.parameterId, r.value, r.floatData, r.bLogRadius != 0};
  const bool applied = ApplyTimeMessage(doc.Doc(), m);
  host.BindTimer(doc);
  return applied ? kApplied : Refused("a time setting out of its range or one the clock cannot run with");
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
  LinkView& view = named ? *named : first;
  const int type = r.messageType;
  if (type >= 256 && type <= 511) {
    host.ShowToolBars(doc, r);
    return kApplied;
  }
  if (type == 512 || (type >= 515 && type <= 766)) {
    if (!ViewIndexInRange(r.parameterId)) return Refused("view index out of range");
    return host.HostView(doc, r) ? kApplied : Refused("no view could be made for the page", false);
  }
  if (IsTimeMessage(type)) return TimeSettings(host, doc, r);
  switch (type) {
    case 513:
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
      ApplyGeometry(first.Model(), r);
      ApplyViewOptions(first.Model(), r);
      ApplyBackground(first.Model(), r);
      first.Invalidate(true);
      return kApplied;
    case 768: return AttachParameter(host, doc, r);
    case 769: host.Rewind(doc); return kApplied;
    case 770:
      if (r.parameterId < 0 || r.parameterId >= 8) return Refused("linked text index out of range");
      doc.Linked().linkedTextWindows[std::size_t(r.parameterId)] = r.controlWindow;
      return kApplied;
    case 771:
      if (!doc.Linked().AddDataHandle(r.parameterId, r.controlWindow, r.ScaleView, {}, 0, 0)) {
        return Refused("too many data handles");
      }
      if (doc.Doc().redrawOnlyWhatMoves || !doc.Doc().IsPlaying()) host.RefreshFrame(doc, true);
      return kApplied;
    case 772: {
      if (!doc.Linked().RegisterNotifyWindow(r.controlWindow)) return Refused("too many notify windows");
      const ViewControlResult changed = ViewControl(view.Model(), r.parameterId, r.value);
      if (changed == ViewControlResult::CameraChanged) RefreshCameraViews(doc, view);
      view.Invalidate(false);
      return changed == ViewControlResult::Refused ? Refused("the view has nothing to control by that number")
                                                   : kApplied;
    }
    case 787: ClearHistory(host, doc); return kApplied;
    case 1024: return kApplied;
    case 1280: return SwitchGroup(host, doc, r);
    default: return Refused("unknown message type");
  }
}

std::string FormatValue(float v) {
  char text[32];
  const float magnitude = std::fabs(v);
  std::snprintf(text, sizeof text, (magnitude > 10000.0f || magnitude < 0.01f) && v != 0.0f ? "%.1e" : "%.2f",
                double(v));
  return text;
}

}  // namespace

LinkDocument* FindLinkedDocument(LinkHost& host, const std::string& fileTitle) {
  const std::string name = fileTitle.substr(0, fileTitle.find('.'));
  for (LinkDocument* doc : host.Documents()) {
    if (doc->Doc().reloading) continue;
    if (doc->Title().compare(0, name.size(), name) == 0) return doc;
  }
  return nullptr;
}

LinkOutcome DispatchRecord(LinkHost& host, const ControlRecord& r) {
  const int type = r.messageType;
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
    for (std::size_t i = 1; i < views.size(); ++i) {
      if (!r.ViewName.empty() && views[i]->Name() == r.ViewName) named = views[i];
    }
  } else if (r.FileTitle.substr(0, r.FileTitle.find('.')).size() > 0) {
    host.Post({r.controlWindow, 0, LinkNotice::kNotOpen});
  }
  if (type >= 0 && type <= 3) {
    // A bar shows the document the clock runs, which the named one has just become.
    LinkDocument* shown = doc ? doc : host.BoundDocument();
    const bool selected = !shown || shown->Doc().reloading || SelectBarDisplay(shown->Doc(), r);
    const int bars[] = {0, r.longData == 1 ? 1 : 2, 3, 4};
    host.ShowDataBar(bars[type], r, shown);
    return selected ? kApplied : Refused("display index out of range");
  }
  if (type < 256) return kApplied;
  if (!doc) return Refused("no open document has that name");
  return DispatchOnDocument(host, *doc, *first, named, r);
}

bool SelectBarDisplay(CQwellDoc& doc, const ControlRecord& r) {
  const std::int32_t i = r.parameterId;
  auto select = [i](int& current, std::size_t count) {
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
    if (!host.WindowExists(h.window) || (h.positionHandle && h.suspended)) continue;
    float value = 0.0f;
    if (!d.ControlParameter(h.parameterId, 0.0f, &value, h.scale) || !std::isfinite(value)) continue;
    if (!h.positionHandle) {
      texts.SetText(h.window, FormatValue(value));
      continue;
    }
    // Far beyond the control's travel either way; kept inside a whole number.
    const double position = std::clamp(double(value) * 32767.0, -2147483648.0, 2147483647.0);
    host.Post({h.window, std::int32_t(position), LinkNotice::kPosition});
  }
}

void NotifyRewound(LinkHost& host, LinkDocument& doc) {
  const LinkedWindows& linked = doc.Linked();
  for (const CDataHandle& h : linked.dataHandles) {
    if (h.positionHandle && host.WindowExists(h.window))
      host.Post({h.window, LinkNotice::kRewound, LinkNotice::kRewound});
  }
  for (std::uint32_t window : linked.notifyWindows) {
    if (host.WindowExists(window)) host.Post({window, LinkNotice::kRewound, LinkNotice::kRewound});
  }
}

}  // namespace qw
