/*
 * Stores and loads a brick as the plain compound's record followed by one version word of its own.
 */
#include "compound/brick_2d.h"

#include "platform/archive.h"

namespace qw {

QW_IMPLEMENT_SERIAL(CBrick2D, CQWCompoundObject, 1)

void CBrick2D::Serialize(Archive& ar) {
  CQWCompoundObject::Serialize(ar);
  if (ar.IsStoring()) {
    ar.WriteWord(kVersion);
  } else {
    ar.ReadWord();  // carries nothing
  }
}

}  // namespace qw
