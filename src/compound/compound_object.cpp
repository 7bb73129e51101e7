#include "compound/compound_object.h"

namespace qw {

QW_IMPLEMENT_RUNTIME_CLASS(CQWCompoundObject, CQWObject, 1)

CQwellDoc* CQWCompoundObject::GetDocument() const { return parent ? CQWObject::GetDocument() : document; }

}  // namespace qw
