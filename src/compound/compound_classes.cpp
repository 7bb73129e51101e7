/*
 * Enters the storable classes of the compound family in the registry the caller passes. Reading a
 * record fails when its class is unknown there, so a new class that documents may hold must join
 * this list. The centre marker needs no entry, being never stored.
 */
#include "compound/compound_classes.h"

#include "compound/bond.h"
#include "compound/brick_2d.h"
#include "compound/compound_object.h"
#include "compound/container_object.h"
#include "compound/line_draw_only.h"
#include "compound/loose_group.h"
#include "compound/rigid_group.h"
#include "compound/rope.h"
#include "compound/zone_compound.h"
#include "platform/class_registry.h"

namespace qw {

void RegisterCompoundClasses(ClassRegistry& registry) {
  for (const RuntimeClass* cls :
       {QW_RUNTIME_CLASS(CQWCompoundObject), QW_RUNTIME_CLASS(CQWBond), QW_RUNTIME_CLASS(CImpulseBond),
        QW_RUNTIME_CLASS(CBrick2DMonolith), QW_RUNTIME_CLASS(CLooseGroup), QW_RUNTIME_CLASS(CBrick2D),
        QW_RUNTIME_CLASS(CQWRope), QW_RUNTIME_CLASS(CQWContainerObject), QW_RUNTIME_CLASS(CQWCompSubObj),
        QW_RUNTIME_CLASS(CQWObjLineDrawOnly)}) {
    registry.Register(cls);
  }
}

}  // namespace qw
