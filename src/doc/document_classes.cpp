/*
 * Registers the document's serializable classes with a registry, lower layers first: core, then
 * compounds, then the six classes named here. A class added to this layer must join the list below
 * to be found through that registry.
 */
#include "doc/document_classes.h"

#include "compound/compound_classes.h"
#include "core/core_classes.h"
#include "doc/attractor_display.h"
#include "doc/camera.h"
#include "doc/distrib_display.h"
#include "doc/graph_vs_time_display.h"
#include "doc/kepe_display.h"
#include "doc/param_trace.h"
#include "platform/class_registry.h"

namespace qw {

void RegisterDocumentClasses(ClassRegistry& registry) {
  RegisterCoreClasses(registry);
  RegisterCompoundClasses(registry);
  for (const RuntimeClass* cls : {QW_RUNTIME_CLASS(CCamera), QW_RUNTIME_CLASS(CParamTrace),
                                  QW_RUNTIME_CLASS(CKEPEDisplay), QW_RUNTIME_CLASS(CDistribDisplay),
                                  QW_RUNTIME_CLASS(CGraphVsTimeDisplay), QW_RUNTIME_CLASS(CAttractorDisplay)}) {
    registry.Register(cls);
  }
}

}  // namespace qw
