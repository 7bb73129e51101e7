#pragma once

#include "core/qw_object.h"

namespace qw {

class CQwellDoc;

// An object that owns other objects; the world root of a document is one. For now only
// what single objects rely on: a compound answers for the document of its members, and
// takes a member out (deleting it) when asked.
class CQWCompoundObject : public CQWObject {
  QW_DECLARE_RUNTIME_CLASS(CQWCompoundObject)

 public:
  // Members hand a pair with a compound back to it, so it can resolve the pair member by member.
  CQWCompoundObject() { interacts = 0; }
  // The world root of a document.
  explicit CQWCompoundObject(CQwellDoc* doc) : document(doc) { interacts = 0; }

  // A compound below the root asks its parent; the root answers its own document.
  CQwellDoc* GetDocument() const override;
  // Takes obj out of the compound and deletes it; false when obj is not a member.
  virtual bool RemoveChild(CQWObject* obj) = 0;

  CQwellDoc* document = nullptr;
};

}  // namespace qw
