/*
 * Defines the root runtime class and the walk up the base links that answers derivation questions.
 */
#include "platform/serializable.h"

namespace qw {

const RuntimeClass CObject::classCObject{"CObject", 0xFFFF, nullptr, nullptr};

bool RuntimeClass::IsDerivedFrom(const RuntimeClass* other) const {
  // The walk starts at this class, so a class counts as derived from itself.
  for (const RuntimeClass* c = this; c; c = c->base) {
    if (c == other) return true;
  }
  return false;
}

const RuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

void CObject::Serialize(Archive&) {}

}  // namespace qw
