#include "compound/container_object.h"

#include "doc/qwell_doc.h"
#include "platform/archive.h"
#include "platform/context.h"

namespace qw {

QW_IMPLEMENT_SERIAL(CQWContainerObject, CQWCompoundObject, 1)

namespace {

// While the sub-steps run, bodies record no arrows and their displayed vectors accumulate;
// the switches come back for the last sub-step and stay as they were afterwards.
class SubstepSwitches {
 public:
  explicit SubstepSwitches(CQwellDoc* doc) : doc_(doc) {
    if (!doc_) return;
    componentForces_ = doc_->showComponentForces;
    forces_ = doc_->showForces;
    acceleration_ = doc_->showAcceleration;
    doc_->showComponentForces = doc_->showForces = doc_->showAcceleration = 0;
    doc_->containerSubstepping = 1;
  }
  ~SubstepSwitches() {
    if (!doc_) return;
    doc_->containerSubstepping = 0;
    Restore();
  }
  SubstepSwitches(const SubstepSwitches&) = delete;
  SubstepSwitches& operator=(const SubstepSwitches&) = delete;

  void Restore() {
    if (!doc_) return;
    doc_->showComponentForces = componentForces_;
    doc_->showForces = forces_;
    doc_->showAcceleration = acceleration_;
  }

 private:
  CQwellDoc* doc_;
  int componentForces_ = 0, forces_ = 0, acceleration_ = 0;
};

}  // namespace

void CQWContainerObject::Serialize(Archive& ar) {
  CQWCompoundObject::Serialize(ar);
  if (ar.IsStoring()) {
    ar.WriteWord(kVersion);
    ar.WriteDword(std::uint32_t(substeps));
    ar.WriteDword(std::uint32_t(spareValue));
    ar.WriteObject(spareObject);
    return;
  }
  ar.ReadWord();  // carries nothing
  const std::uint32_t n = ar.ReadDword();
  if (n > kMaxSubsteps) Archive::Fail("a container with too many sub-steps");
  substeps = int(n);
  spareValue = ar.ReadInt();
  spareObject = ar.Read<CQWObject>();
}

void CQWContainerObject::OnObjectDeleted(CQWObject* obj) {
  if (spareObject == obj) spareObject = nullptr;
}

void CQWContainerObject::Interact(CQWObject* other) {
  if (other) CQWCompoundObject::Interact(other);
}

void CQWContainerObject::Step(float dt) {
  // A fixed or held container still steps its members.
  boxValid = 0;
  for (std::size_t i = 0; i < children.size(); ++i) children[i]->UpdateVelocity(dt);
  SubstepSwitches switches(GlobalContext().currentDocument);
  const float h = substeps > 0 ? dt / float(substeps) : 0.0f;
  for (int i = 0; i < substeps; ++i) {
    if (i == substeps - 1) switches.Restore();
    CQWCompoundObject::Interact(nullptr);
    for (std::size_t k = 0; k < children.size(); ++k) {
      children[k]->UpdateVelocity(h);
      children[k]->UpdatePosition(h);
    }
  }
}

}  // namespace qw
