// The document's side of the clock: steps, the end of a run, merges and removals, rewind.
#include <algorithm>
#include <cmath>

#include "compound/bond.h"
#include "compound/compound_object.h"
#include "core/simple_object.h"
#include "doc/distrib_display.h"
#include "doc/document_file.h"
#include "doc/kepe_display.h"
#include "doc/new_document.h"
#include "doc/param_trace.h"
#include "doc/proxy_store.h"
#include "doc/qwell_doc.h"
#include "doc/setting_table.h"
#include "doc/units.h"
#include "platform/context.h"
#include "platform/notifier.h"

namespace qw {

namespace {

// A bond leaves its compound's bond list; anything else leaves its parent's children.
void RemoveFromWorld(CQWObject* obj) {
  CQWObject* parent = obj->GetParent();
  if (!parent) return;
  if (obj->IsKindOf(CQWBond::StaticClass())) {
    static_cast<CQWCompoundObject*>(parent)->RemoveBond(static_cast<CQWBond*>(obj));
  } else {
    parent->RemoveChild(obj);
  }
}

// Every body below obj has a finite position, velocity and mass.
bool HoldsFiniteState(const CQWObject& obj) {
  if (const CQWCompoundObject* compound = CQWCompoundObject::FromObject(&obj)) {
    return std::all_of(compound->children.begin(), compound->children.end(),
                       [](const auto& c) { return HoldsFiniteState(*c); });
  }
  const CQWSimpleObject* body = obj.AsBody();
  if (!body) return true;
  const Vec3 p = body->Position(), v = body->Velocity();
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::isfinite(v.x) && std::isfinite(v.y) &&
         std::isfinite(v.z) && std::isfinite(body->GetMass());
}

// A typed value as a whole number: towards zero, limited to the range of int, 0 for NaN.
int WholeNumber(float value) {
  if (std::isnan(value)) return 0;
  return int(std::clamp(double(value), -2147483648.0, 2147483647.0));
}

}  // namespace

bool CQwellDoc::IsAtStart() const { return absoluteTime ? simTime == startTime : simTime == 0.0; }

bool CQwellDoc::MainStep() {
  if (!world) return false;
  if (substepsLeft <= 0) {
    currentStepLength = timeStep;
    if (adaptiveTime) {
      world->SaveState();
      saveSlot = 1 - saveSlot;
    }
    simTime += timeStep;
    SimulateStep(nullptr);
    world->Step(timeStep);
    if (substepRequested && adaptiveTime) {
      substepsLeft = adaptiveRatio;
      substepRequested = 0;
      substepLength = timeStep / float(adaptiveRatio);
      world->RestoreState();
    }
  }
  // Pending sub-steps run within this main step; simTime already counted the whole step.
  while (substepsLeft > 0) {
    currentStepLength = substepLength;
    --substepsLeft;
    SimulateStep(nullptr);
    world->Step(substepLength);
    if (substepsLeft == 0) {
      substepRequested = 0;
      if (adaptiveTime) {
        world->SaveState();
        saveSlot = 1 - saveSlot;
      }
    }
  }
  return true;
}

bool CQwellDoc::PlayersNamesDue() const {
  return GlobalContext().askPlayersNamesOption && askPlayersNames && !playersAsked;
}

void CQwellDoc::AskPlayersNames() {
  // Paused while the dialog is up, so that ticks of this document that come meanwhile step
  // nothing.
  Pause();
  if (host) host->AskPlayersNames(this);
  playersAsked = 1;
  Play();
}

void CQwellDoc::SimulateStep(CQWObject* partner) {
  if (!world) return;
  EndOfRun();
  if (simTime > nextPauseTime) nextPauseTime += pauseInterval;

  stepCounters.fill(0);
  // The mutual energies the pairs record describe the world as this step finds it.
  recordedSpringPE = 0.0;
  recordedGravitationalPE = 0.0;
  if (!beginStepPerTick) world->ClearForceArrows();
  if (++lastInteractionPass == 0) ++lastInteractionPass;
  interactionPass = lastInteractionPass;
  world->Interact(partner);
  interactionPass = 0;
  CarryOutMerges();
  CarryOutRemovals();
}

void CQwellDoc::EndOfRun() {
  const bool pauseDue = pauseEvery && simTime > nextPauseTime;
  const bool autoStopDue = autoStop && ((!runCompleted && simTime > autoStopTime) || forceEndOfRun);
  if (!pauseDue && !autoStopDue) return;
  if (pauseDue) {
    Pause();
    return;
  }
  Notifier& notifier = *GlobalContext().notifier;
  if (endOfRunNotice) notifier.Beep();
  if (rewindOnAutoStop) {
    if (endOfRunNotice) notifier.TimedPopup(" Restarting simulation...", 1500);
    forceEndOfRun = 0;
    if (host) host->PostRewind(this);
    return;
  }
  if (endOfRunNotice) {
    notifier.TimedPopup(" Simulation completed.\n Press Play to continue, or \n Rewind and Play to restart.", 5000);
  }
  if (forceEndOfRun) {
    forceEndOfRun = 0;
  } else {
    runCompleted = 1;
  }
  Pause();
}

void CQwellDoc::CarryOutMerges() {
  if (mergeRequests.empty()) return;
  // Every pair is applied in order, even when two name the same absorbed body.
  for (std::size_t i = 0; i < mergeRequests.size(); ++i) {
    auto [survivor, absorbed] = mergeRequests[i];
    static_cast<CQWSimpleObject*>(survivor)->Absorb(static_cast<CQWSimpleObject*>(absorbed));
    if (referenceObject == absorbed) referenceObject = survivor;
    if (heldObject == absorbed) heldObject = survivor;
    world->ReplaceInBonds(absorbed, survivor);
  }
  PlaySound(1, 1);
  while (!mergeRequests.empty()) {
    CQWObject* absorbed = mergeRequests.front().second;
    mergeRequests.erase(mergeRequests.begin());
    // Deleting the absorbed body drops every other request that still names it.
    RemoveFromWorld(absorbed);
  }
}

void CQwellDoc::CarryOutRemovals() {
  while (CQWObject* obj = removalRequests.PopFront()) {
    if (!(!redrawOnlyWhatMoves && IsPlaying())) {
      obj->UpdateRedrawExtents();
      UpdateAllViews(Hint::EraseObject, obj);
    }
    RemoveFromWorld(obj);
  }
}

void CQwellDoc::Rewind() {
  if (reloading) {
    GlobalContext().notifier->Tone(2000, 200);
    return;
  }
  minIntervalOn = 0;
  mutualGravitation = 1;
  playersAsked = 0;
  reloading = 1;
  // A document read from a file goes back to that file, keeping the settings changed since;
  // a new one rebuilds its built-in world.
  if (!ReloadDocumentFile(*this)) {
    ResetContents();
    BuildNewDocument(*this, worldIndex);
  }
  // Views and bars ignore a document while it reloads, so the world it reloaded is shown
  // only once the reload is over, playing or paused.
  reloading = 0;
  if (mouseControlToView && !views_.empty()) views_.front()->TakeMouseControl();
  UpdateAllViews(Hint::Everything);
  RefreshDataBars(true);
}

bool CQwellDoc::StopIfUnstable() {
  if (unstableSince || !world || HoldsFiniteState(*world)) return false;
  unstableSince = simTime;
  Pause();
  GlobalContext().notifier->MessageBox(UnstableMessage(), MessageButtons::Ok, MessageIcon::Warning);
  return true;
}

std::string CQwellDoc::UnstableMessage() const {
  return "The simulation became numerically unstable at t = " +
         TimeValueText(unstableSince.value_or(simTime), timeUnitIndex) + "; rewind or reduce the time step.";
}

void CQwellDoc::ResetContents() {
  unstableSince.reset();
  if (heldObject) {
    if (mouseLink) {
      UpdateAllViews(Hint::EraseObject, mouseLink);
      RemoveFromWorld(mouseLink);
      mouseLink = nullptr;
    } else {
      heldObject->ResetMotion();
    }
    heldObject = nullptr;
  }
  world.reset();
  lightSource = nullptr;
  ClearContents();
  ringHead = ringTail = 0;
}

void CQwellDoc::RefreshDataBars(bool force) {
  if (reloading) return;
  if (refreshCountdown-- <= 0) {
    refreshCountdown = refreshPeriod;
    // The traces sample here and nowhere else, not when the clock binds a document or the
    // frame refreshes for a change of focus: a sample moves a difference trace's baseline and
    // may run a temperature trace's heater, so it belongs to the refresh of the bars alone.
    SampleTraces();
    if (host) host->RefreshFrame(this, force);
  }
}

void CQwellDoc::SampleTraces() {
  if (IsAtStart()) return;
  for (const auto& trace : traces) trace->Evaluate(*this);
}

float CQwellDoc::TraceParameter(CParamTrace& trace, int query, float value) {
  if (query == kTraceRatioQuery) {
    const float now = trace.Evaluate(*this);
    return trace.initialValue != 0.0f ? now / trace.initialValue : 0.0f;
  }
  // Query 1 drives the quantity; a paused document measures afresh.
  const bool drive = query == kTraceDriveQuery;
  return trace.Evaluate(*this, nullptr, 0, !IsPlaying() || drive, value, drive);
}

bool CQwellDoc::ControlParameter(int id, float value, float* out, float scale) {
  if (!out && IsSettingParameter(id)) {
    if (id == kSetSpeedFactor) {
      ChangeSetting(*this, Setting::kSpeedFactor, value);
      return false;
    }
    const int v = WholeNumber(value);
    if (id == kSetEnergyDisplay) {
      CKEPEDisplay* display = EntryAt(energyDisplays, WholeNumber(scale));
      if (display) display->heaterOn = v;
      return false;
    }
    int* setting = ControlFlag(id);
    if (!setting || *setting == v) return false;
    *setting = v;
    if (id == kSetAccumulateDistributions && !v) {
      for (const auto& d : distributionDisplays) d->ClearAccumulation();
    }
    if (id >= kSetMutualGravitation) UpdateAllViews(Hint::Everything);
    if (id == kSetMinInterval && host) host->BindTimer(this);
    return false;
  }
  if (const int index = TraceIndexOf(id); index >= 0) {
    CParamTrace* trace = EntryAt(traces, index);
    if (!trace) return false;
    const int query = int(std::uint32_t(id) >> 16);
    // A page may send anything: driving to what is no finite number changes nothing.
    if (query == kTraceDriveQuery && !std::isfinite(value)) return false;
    const float answer = TraceParameter(*trace, query, value);
    if (out) *out = answer * scale;
    return true;
  }
  if (world && world->HandleRemote(std::uint32_t(id), value, out, false, scale)) return true;
  return proxyStore && proxyStore->HandleRemote(std::uint32_t(id), value, out, false, scale);
}

int* CQwellDoc::ControlFlag(int id) {
  switch (id) {
    case kSetComponentForces: return &showComponentForces;
    case kSetPlanetSwitch1: return &planetSwitch1;
    case kSetPlanetSwitch2: return &planetSwitch2;
    case kSetMutualGravitation: return &mutualGravitation;
    case kSetMinInterval: return &minIntervalOn;
    case kSetAutoStop: return &autoStop;
    case kSetPauseEvery: return &pauseEvery;
    case kSetAccumulateDistributions: return &accumulateDistributions;
    default: return nullptr;
  }
}

bool CQwellDoc::TakesControlValue(int id, float value) const {
  if (id != kSetSpeedFactor) return true;
  DocumentSettings trial = *this;
  return ChangeSetting(trial, Setting::kSpeedFactor, value);
}

bool CQwellDoc::AdvanceHistory() {
  const int size = std::clamp(bufferSize, 2, kPositionRingSize);
  int k = ringHead + 1;
  if (k >= size) k = 0;
  if (k == ringTail) return false;
  ringHead = k;
  if (world) world->OnStepHook(k);
  return true;
}

void CQwellDoc::AdvanceHistoryTail() {
  if (ringTail == ringHead) return;
  if (++ringTail >= std::clamp(bufferSize, 2, kPositionRingSize)) ringTail = 0;
}

void CQwellDoc::AddView(DocumentView* view) {
  if (std::find(views_.begin(), views_.end(), view) == views_.end()) views_.push_back(view);
}

void CQwellDoc::RemoveView(DocumentView* view) { std::erase(views_, view); }

void CQwellDoc::UpdateAllViews(int hint, CQWObject* hintObject) {
  for (DocumentView* v : views_) v->OnUpdate(hint, hintObject);
}

}  // namespace qw
