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

bool CLooseGroup::IsRigid() const { return false; }

}  // namespace qw
