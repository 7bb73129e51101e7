/*
 * Rebuilds a document around one of the built-in worlds. BuildNewDocument resets the settings,
 * clears the old world and contents, builds the new world, and then adds traces, displays and
 * cameras around it. Settings come at two moments: those registered by a higher layer before the
 * world is built, and those of the built-in kinds at the very end, over the defaults. WorldExtras
 * carries what the world's builder wants shown or referred to from the build to the document.
 */
#include "doc/new_document.h"

#include <map>
#include <memory>

#include "compound/compound_object.h"
#include "compound/world_catalogue.h"
#include "compound/world_extras.h"
#include "doc/camera.h"
#include "doc/default_contents.h"
#include "doc/kepe_display.h"
#include "doc/param_trace.h"
#include "doc/qwell_doc.h"
#include "doc/world_settings.h"
#include "doc/world_table.h"

namespace qw {

namespace {

// AddWorldExtras casts a request's quantity and component straight to the trace's integers, so the
// two sets of numbers must agree. A value changed on one side stops the build here.
static_assert(int(TracedQuantity::kVelocity) == CParamTrace::kVelocity);
static_assert(int(TracedQuantity::kAcceleration) == CParamTrace::kAcceleration);
static_assert(int(TracedQuantity::kDisplacement) == CParamTrace::kDisplacement);
static_assert(int(TracedQuantity::kKinetic) == CParamTrace::kKinetic);
static_assert(int(TracedQuantity::kPotential) == CParamTrace::kPotential);
static_assert(int(TracedQuantity::kKineticPlusPotential) == CParamTrace::kKineticPlusPotential);
static_assert(int(TracedQuantity::kVolume) == CParamTrace::kVolume);
static_assert(int(TracedQuantity::kTemperature) == CParamTrace::kTemperature);
static_assert(int(TracedQuantity::kChildCount) == CParamTrace::kChildCount);
static_assert(int(TracedQuantity::kGasPressure) == CParamTrace::kGasPressure);
static_assert(int(TracedComponent::kX) == CParamTrace::kX);
static_assert(int(TracedComponent::kY) == CParamTrace::kY);
static_assert(int(TracedComponent::kMagnitude) == CParamTrace::kMagnitude);

// The world's own traces come before the default ones, so that the displays of its settings
// can name them by their place in the list.
void AddWorldExtras(CQwellDoc& doc, const WorldExtras& extras) {
  for (const TraceRequest& request : extras.traces) {
    auto trace = std::make_unique<CParamTrace>(request.name);
    trace->kind = int(request.quantity);
    trace->component = int(request.component);
    trace->SetObject(request.object);
    trace->referenceObject = request.referenceObject;
    trace->min = request.min;
    trace->max = request.max;
    // The default colour depends on the kind, so trace->kind has to be set before this line.
    trace->colour = request.colour.value_or(CParamTrace::DefaultColour(trace->kind, doc));
    doc.traces.push_back(std::move(trace));
  }
  doc.gasSample = extras.gas;
  doc.gasWalls = extras.gasWalls;
  doc.lightSource = extras.lightSource;
  doc.referenceObject = extras.lightSource;
  if (extras.energyObject) {
    auto energy = std::make_unique<CKEPEDisplay>();
    energy->object = extras.energyObject;
    doc.energyDisplays.push_back(std::move(energy));
  }
}

std::map<int, WorldSettings>& RegisteredSettings() {
  // Created on first use, so a registration made during static initialisation finds the map ready
  // whatever the order of the source files.
  static std::map<int, WorldSettings> settings;
  return settings;
}

// The brick and cog-wheel worlds keep the defaults.
void ApplyWorldSettings(CQwellDoc& doc, int kind) {
  if (kind == 5) {  // three-body orbit
    doc.timeScaling = 2.0f;
    doc.clicksPerDraw = 4;
    doc.velocityScale = 2.5f;
    doc.forceScale = 1e-14f;
    doc.drawInClicks = 1;
  }
  // These tests are independent of each other; if a kind passed two of them, the later settings
  // would stand.
  if (IsSolarKind(kind)) ApplySolarSettings(doc, kind);
  if (kind == 14) ApplySatelliteSettings(doc);
  if (IsCrashKind(kind)) ApplyCrashSettings(doc, kind);
  if (IsGasKind(kind)) ApplyGasSettings(doc, kind);
}

}  // namespace

void RegisterWorldSettings(int kind, WorldSettings apply) { RegisteredSettings()[kind] = apply; }

void BuildNewDocument(CQwellDoc& doc, int worldIndex) {
  // Assigns only the DocumentSettings part of the document; its world and contents are cleared
  // separately below.
  static_cast<DocumentSettings&>(doc) = DocumentSettings{};
  // The old world goes before the proxies its objects may borrow from.
  doc.world.reset();
  doc.ClearContents();
  doc.worldIndex = worldIndex;
  const WorldEntry* entry = WorldAt(worldIndex);
  const int kind = entry ? entry->kind : -1;
  WorldExtras extras;
  const auto own = RegisteredSettings().find(kind);
  // Runs before the build, so the world's builder, which is handed the document, can already see
  // these settings.
  if (own != RegisteredSettings().end()) own->second(doc);
  doc.world = BuildCatalogueWorld(kind, &doc, extras);
  if (doc.world) doc.ObjectAdded(doc.world.get());
  AddWorldExtras(doc, extras);
  AddDefaultCameras(doc);
  // Replaces the starting view of each default camera, so it must follow AddDefaultCameras.
  // Without a start in the extras the cameras stay as they were made.
  if (const auto& start = extras.cameras) {
    for (const auto& camera : doc.cameras) {
      camera->SetLookFromPoint(start->lookFrom);
      camera->SetDirection(start->direction);
      camera->zoom = start->zoom;
      camera->focusDistance = start->focusDistance;
    }
  }
  AddDefaultTracesAndDisplays(doc);
  doc.currentEnergy = doc.currentDistribution = doc.currentGraph = doc.currentAttractor = 0;
  doc.currentDistribution2 = 1;
  // Comes after the default traces and displays, so that it can override them and name them by
  // their place in the lists.
  ApplyWorldSettings(doc, kind);
  doc.framesNewViews = 1;
  ++doc.builds;
}

}  // namespace qw
