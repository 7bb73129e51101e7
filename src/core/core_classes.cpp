#include "core/core_classes.h"

#include "compound/compound_classes.h"
#include "core/qw_object.h"
#include "core/simple_object.h"
#include "platform/class_registry.h"

namespace qw {

void RegisterCoreClasses(ClassRegistry& registry) {
  // The abstract bases are known by name too; a file naming one is refused as not creatable.
  registry.Register(QW_RUNTIME_CLASS(CQWObject));
  registry.Register(QW_RUNTIME_CLASS(CQWSimpleObject));
  RegisterCompoundClasses(registry);
}

}  // namespace qw
