#include "doc/document_classes.h"

#include "core/core_classes.h"
#include "data/attractor_display.h"
#include "data/distrib_display.h"
#include "data/graph_vs_time_display.h"
#include "data/kepe_display.h"
#include "data/param_trace.h"
#include "platform/class_registry.h"
#include "view/camera.h"

namespace qw {

void RegisterDocumentClasses(ClassRegistry& registry) {
  RegisterCoreClasses(registry);
  for (const RuntimeClass* cls : {QW_RUNTIME_CLASS(CCamera), QW_RUNTIME_CLASS(CParamTrace),
                                  QW_RUNTIME_CLASS(CKEPEDisplay), QW_RUNTIME_CLASS(CDistribDisplay),
                                  QW_RUNTIME_CLASS(CGraphVsTimeDisplay), QW_RUNTIME_CLASS(CAttractorDisplay)}) {
    registry.Register(cls);
  }
}

}  // namespace qw
