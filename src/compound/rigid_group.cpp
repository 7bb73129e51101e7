#include "compound/rigid_group.h"

#include "platform/archive.h"

namespace qw {

QW_IMPLEMENT_SERIAL(CBrick2DMonolith, CQWCompoundObject, 1)

void CBrick2DMonolith::Serialize(Archive& ar) {
  CQWCompoundObject::Serialize(ar);
  if (ar.IsStoring()) {
    ar.WriteWord(kVersion);
  } else {
    ar.ReadWord();  // carries nothing
  }
}

void CBrick2DMonolith::GroupSelected(bool group, int) {
  if (selected && !group) Dissolve();
}

bool CBrick2DMonolith::SetSelected(bool select) {
  CQWObject::SetSelected(select);
  return CQWCompoundObject::SetSelected(select);
}

bool CBrick2DMonolith::IsRigid() const { return true; }

bool CBrick2DMonolith::RemoveChild(CQWObject* obj) {
  if (!CQWCompoundObject::RemoveChild(obj)) return false;
  if (children.size() < 2) Dissolve();  // may delete this group
  return true;
}

void CBrick2DMonolith::SetPosition(const Vec3& p) {
  Vec3 centre;
  GetCentreOfMass(&centre, true);
  const Vec3 shift = p - centre;
  for (auto& c : children) c->SetPosition(c->Position() + shift);
}

}  // namespace qw
