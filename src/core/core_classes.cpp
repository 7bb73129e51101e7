/*
 * Fills the caller's registry with the core's object classes, so that a class name read from a
 * file can be matched to its class. It keeps no state of its own; the registry passed in receives
 * everything.
 */
#include "core/core_classes.h"

#include "core/air_friction.h"
#include "core/attract_sphere.h"
#include "core/constant_accn.h"
#include "core/gravity_sphere.h"
#include "core/impulse_sphere.h"
#include "core/planet.h"
#include "core/qw_object.h"
#include "core/simple_object.h"
#include "core/simple_plane.h"
#include "core/simple_sphere.h"
#include "core/text_only_object.h"
#include "platform/class_registry.h"

namespace qw {

void RegisterCoreClasses(ClassRegistry& registry) {
  // The abstract bases are known by name too; a file naming one is refused as not creatable.
  registry.Register(QW_RUNTIME_CLASS(CQWObject));
  registry.Register(QW_RUNTIME_CLASS(CQWSimpleObject));
  registry.Register(QW_RUNTIME_CLASS(CQWSimpleSphere));
  registry.Register(QW_RUNTIME_CLASS(CQWSimplePlane));
  registry.Register(QW_RUNTIME_CLASS(CConstantAccn));
  registry.Register(QW_RUNTIME_CLASS(CAirFriction));
  registry.Register(QW_RUNTIME_CLASS(CQWGravitySphere));
  registry.Register(QW_RUNTIME_CLASS(CQWAttractSphere));
  registry.Register(QW_RUNTIME_CLASS(CQWImpulseSphere));
  registry.Register(QW_RUNTIME_CLASS(CPlanet));
  // The list is written by hand: a class added to the core needs its include and its own line here
  // before a file can name it.
  registry.Register(QW_RUNTIME_CLASS(CQWTextOnlyObject));
}

}  // namespace qw
