/*
 * Undoes the rigid behaviour of CBrick2DMonolith by calling past it: stepping and rectangle
 * selection go straight to CQWCompoundObject, and resetting motion goes to CQWObject. Interaction,
 * selection and child removal stay as inherited.
 */
#include "compound/loose_group.h"

#include "platform/archive.h"

namespace qw {

QW_IMPLEMENT_SERIAL(CLooseGroup, CBrick2DMonolith, 1)

void CLooseGroup::Serialize(Archive& ar) {
  CBrick2DMonolith::Serialize(ar);
  if (ar.IsStoring()) {
    ar.WriteWord(kVersion);
  } else {
    ar.ReadWord();  // carries nothing
  }
}

bool CLooseGroup::SelectIfInRect(float lo1, float hi1, float lo2, float hi2, const ViewParameters& view) {
  return CQWCompoundObject::SelectIfInRect(lo1, hi1, lo2, hi2, view);
}

void CLooseGroup::Step(float dt) { CQWCompoundObject::Step(dt); }

bool CLooseGroup::ResetMotion() { return CQWObject::ResetMotion(); }

bool CLooseGroup::IsRigid() const { return false; }

}  // namespace qw
