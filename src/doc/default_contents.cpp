/*
 * Gives a document its starting cameras, traces and data displays. The document's lists own every
 * new entry, while the displays only borrow pointers to the traces, so the traces are made first.
 */
#include "doc/default_contents.h"

#include <memory>

#include "doc/attractor_display.h"
#include "doc/camera.h"
#include "doc/distrib_display.h"
#include "doc/graph_vs_time_display.h"
#include "doc/kepe_display.h"
#include "doc/param_trace.h"
#include "doc/qwell_doc.h"

namespace qw {

void AddDefaultCameras(CQwellDoc& doc) {
  for (const char* name : {"CameraA", "CameraB", "CameraC", "CameraD"}) {
    doc.cameras.push_back(std::make_unique<CCamera>(name));
    doc.cameras.back()->zoom = doc.planeViewZoom;
  }
}

void AddDefaultTracesAndDisplays(CQwellDoc& doc) {
  // Has one slot for each name in the loop below; a fifth name would write past its end. The
  // pointers stay good while the list grows, because only the owning pointers move.
  CParamTrace* t[4];
  int i = 0;
  for (const char* name : {"TraceA", "TraceB", "TraceC", "TraceD"}) {
    doc.traces.push_back(std::make_unique<CParamTrace>(name));
    t[i++] = doc.traces.back().get();
  }
  doc.energyDisplays.push_back(std::make_unique<CKEPEDisplay>());
  auto distribution = std::make_unique<CDistribDisplay>();
  distribution->trace = t[0];
  doc.distributionDisplays.push_back(std::move(distribution));
  auto graph = std::make_unique<CGraphVsTimeDisplay>();
  graph->triggerTrace = t[0];
  doc.graphDisplays.push_back(std::move(graph));
  auto attractor = std::make_unique<CAttractorDisplay>();
  attractor->horizontalTrace = t[0];
  attractor->verticalTrace = t[1];
  attractor->depthTrace = t[2];
  doc.attractorDisplays.push_back(std::move(attractor));
}

}  // namespace qw
