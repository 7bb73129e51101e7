#include "compound/compound_classes.h"

#include "compound/bond.h"
#include "compound/compound_object.h"
#include "compound/loose_group.h"
#include "compound/rigid_group.h"
#include "platform/class_registry.h"

namespace qw {

void RegisterCompoundClasses(ClassRegistry& registry) {
  for (const RuntimeClass* cls : {QW_RUNTIME_CLASS(CQWCompoundObject), QW_RUNTIME_CLASS(CQWBond),
                                  QW_RUNTIME_CLASS(CImpulseBond), QW_RUNTIME_CLASS(CBrick2DMonolith),
                                  QW_RUNTIME_CLASS(CLooseGroup)}) {
    registry.Register(cls);
  }
}

}  // namespace qw
