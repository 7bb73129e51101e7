#include "doc/new_document.h"

#include "compound/compound_object.h"
#include "compound/world_catalogue.h"
#include "doc/default_contents.h"
#include "doc/qwell_doc.h"
#include "doc/world_table.h"

namespace qw {

namespace {

// The brick and cog-wheel worlds keep the defaults.
void ApplyWorldSettings(CQwellDoc& doc, int kind) {
  if (kind == 5) {  // three-body orbit
    doc.timeScaling = 2.0f;
    doc.clicksPerDraw = 4;
    doc.velocityScale = 2.5f;
    doc.forceScale = 1e-14f;
    doc.drawInClicks = 1;
  }
}

}  // namespace

void BuildNewDocument(CQwellDoc& doc, int worldIndex) {
  static_cast<DocumentSettings&>(doc) = DocumentSettings{};
  // The old world goes before the proxies its objects may borrow from.
  doc.world.reset();
  doc.ClearContents();
  doc.worldIndex = worldIndex;
  const WorldEntry* entry = WorldAt(worldIndex);
  const int kind = entry ? entry->kind : -1;
  doc.world = BuildCatalogueWorld(kind, &doc);
  if (doc.world) doc.ObjectAdded(doc.world.get());
  AddDefaultCameras(doc);
  AddDefaultTracesAndDisplays(doc);
  doc.currentEnergy = doc.currentDistribution = doc.currentGraph = doc.currentAttractor = 0;
  doc.currentDistribution2 = 1;
  ApplyWorldSettings(doc, kind);
}

}  // namespace qw
