#include "doc/world_settings.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string_view>

#include "doc/attractor_display.h"
#include "doc/camera.h"
#include "doc/distrib_display.h"
#include "doc/graph_vs_time_display.h"
#include "doc/kepe_display.h"
#include "doc/param_trace.h"
#include "doc/qwell_doc.h"
#include "doc/world_table.h"

namespace qw {

namespace {

// Appends a copy of the current display of a list and makes it the current one.
template <class Display>
Display& AddCopyOfCurrent(std::vector<std::unique_ptr<Display>>& list, int& current) {
  list.push_back(std::make_unique<Display>(*list.at(std::size_t(current))));
  current = int(list.size()) - 1;
  return *list.back();
}

// The graph follows trace 1 and plots the traces of the set, in the document's order.
void Configure(CQwellDoc& doc, CGraphVsTimeDisplay& graph, std::initializer_list<int> set, float timeRange) {
  graph.triggerTrace = EntryAt(doc.traces, 0);
  graph.traces.clear();
  for (int i = 1; i <= int(doc.traces.size()); ++i) {
    if (std::find(set.begin(), set.end(), i) != set.end()) graph.traces.push_back(doc.traces[std::size_t(i - 1)].get());
  }
  graph.timeRange = timeRange;
}

CGraphVsTimeDisplay& CurrentGraph(CQwellDoc& doc) { return *doc.graphDisplays.at(std::size_t(doc.currentGraph)); }

// The graphs of a crash world: one per set, the first one current.
void CrashGraphs(CQwellDoc& doc, std::initializer_list<std::initializer_list<int>> sets) {
  bool first = true;
  for (std::initializer_list<int> set : sets) {
    CGraphVsTimeDisplay& graph = first ? CurrentGraph(doc) : AddCopyOfCurrent(doc.graphDisplays, doc.currentGraph);
    Configure(doc, graph, set, 1.0f);
    first = false;
  }
  doc.currentGraph = 0;
}

// The last trace of a kind; null without one.
CParamTrace* LastTraceOfKind(const CQwellDoc& doc, int kind) {
  for (auto it = doc.traces.rbegin(); it != doc.traces.rend(); ++it) {
    if ((*it)->kind == kind) return it->get();
  }
  return nullptr;
}

CParamTrace* TraceNamed(const CQwellDoc& doc, std::string_view name) {
  for (const auto& trace : doc.traces) {
    if (trace->name == name) return trace.get();
  }
  return nullptr;
}

// A name that no trace has leaves the axis as it was.
void PlotByName(const CQwellDoc& doc, CParamTrace*& axis, std::string_view name) {
  if (CParamTrace* trace = TraceNamed(doc, name)) axis = trace;
}

void SetDistribution(CDistribDisplay& display, CParamTrace* trace, float binMax, float decayRate) {
  display.trace = trace;
  display.binMax = binMax;
  display.decayRate = decayRate;
  display.binCount = 48;
}

// A view from in front of the box, a little above it.
void GasCamera(CCamera& camera) {
  camera.name = "gas camera";
  camera.zoom = 0.006f;
  camera.lookFromMode = LookFromObject;
  camera.lookFromObject = nullptr;
  camera.lookFrom = {-0.3167170f, 1.9525100f, 3.7357199f};
  camera.lookAtMode = LookAlongDirection;
  camera.lookAtPoint = {250.0f, 100.0f, 0.0f};
  camera.direction = {0.3824430f, -0.3948960f, -0.8353410f};
  camera.forward = 1;
  camera.lockFocusToTarget = 0;
  camera.focusDistance = 15.6733f;
  camera.planeAxis = 2;
}

}  // namespace

void ApplyCrashSettings(CQwellDoc& doc, int kind) {
  switch (kind) {
    case 20: CrashGraphs(doc, {{1, 6}, {5, 10}, {2, 3, 4}, {7, 8, 9}}); break;
    case 22: CrashGraphs(doc, {{1, 2}}); break;
    case 24:
    case 25: CrashGraphs(doc, {{1, 3}, {2, 4}}); break;
    default: break;  // the head-on worlds keep their graph as it is
  }
  doc.vectorSmoothing = 1.0f;
  CurrentGraph(doc).triggerOn = 0;
  // The crash repeats silently.
  doc.autoStopTime = 1.5;
  doc.autoStop = 1;
  doc.rewindOnAutoStop = 1;
  doc.endOfRunNotice = 0;
  doc.hearSounds = 0;
  CurrentGraph(doc).timeRange = 1.0f;
  doc.showForces = 1;
  doc.showVelocity = 1;
  doc.showAcceleration = 0;
  doc.bondStressScale = 0.25f;
  doc.velocityScale = 0.25f;
  doc.forceScale = 3e-4f;
  doc.accelerationScale = 0.001f;
  doc.timeScaling = 0.18f;
  doc.planeViewZoom = 0.013f;
  doc.distanceUnitIndex = 5;
  doc.timeUnitIndex = 8;
  doc.drawInClicks = 1;
  doc.timeStep = 0.001f;
  doc.clicksPerDraw = 10;
  doc.savedViewIndex = 2;
  doc.useBufferScreen = 1;
  doc.viewArrowLimitBase = 1000.0f;
  doc.showObjectLabels = 1;
}

void ApplyGasSettings(CQwellDoc& doc, int kind) {
  CKEPEDisplay& energy = *doc.energyDisplays.at(std::size_t(doc.currentEnergy));
  energy.temperatureTarget = 0.5f;
  energy.object = doc.gasSample;
  energy.maxEnergy = 20.0f;

  doc.refreshPeriod = 1;
  doc.forceScale = 0.002f;
  doc.velocityScale = 0.5f;
  doc.vectorSmoothing = 0.35f;
  doc.beginStepPerTick = 1;
  doc.showComponentForces = 1;
  doc.reverseVectorsDotted = 1;
  doc.drawInClicks = 1;
  doc.clicksPerDraw = 30;
  doc.timeScaling = 2.5f;
  doc.planeViewZoom = 0.025f;
  doc.hearSounds = 0;
  doc.impulseTimeFactor = 0.0f;

  const bool piston = IsPistonKind(kind);
  CDistribDisplay& speeds = *doc.distributionDisplays.at(std::size_t(doc.currentDistribution));
  SetDistribution(speeds, LastTraceOfKind(doc, CParamTrace::kVelocity), 4.0f, 1.0f);
  if (piston) {
    SetDistribution(speeds, speeds.trace, 8.0f, 0.4f);
  } else {
    CDistribDisplay& energies = AddCopyOfCurrent(doc.distributionDisplays, doc.currentDistribution);
    SetDistribution(energies, LastTraceOfKind(doc, CParamTrace::kKinetic), 4.0f, 1.0f);
  }
  doc.currentDistribution = 0;
  doc.currentDistribution2 = 1;

  GasCamera(*doc.cameras.at(0));
  doc.savedViewIndex = 0;
  if (!piston) return;

  doc.viewSizeScale = 5.0f;
  // The molecules press on the piston with 5 to 11 units: the pressure axis runs to 25, twice
  // the pressure of the gas pushed to half its volume, with its zero a sixth of the way up as
  // on the other axes, so that the gas's pressure against its volume draws a loop and not a
  // line along the axis.
  if (CParamTrace* pressure = TraceNamed(doc, "pressure")) {
    pressure->min = -5.0f;
    pressure->max = 25.0f;
  }
  Configure(doc, CurrentGraph(doc), {1, 2, 3, 4}, 600.0f);
  // Pressure against volume, pressure against temperature, volume against temperature.
  const std::string_view axes[3][2] = {{"pressure", "volume"}, {"pressure", "temp"}, {"volume", "temp"}};
  for (int i = 0; i < 3; ++i) {
    CAttractorDisplay& plot = i == 0 ? *doc.attractorDisplays.at(std::size_t(doc.currentAttractor))
                                     : AddCopyOfCurrent(doc.attractorDisplays, doc.currentAttractor);
    PlotByName(doc, plot.verticalTrace, axes[i][0]);
    PlotByName(doc, plot.horizontalTrace, axes[i][1]);
  }
  doc.currentAttractor = 0;
}

}  // namespace qw
