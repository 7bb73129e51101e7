#include "compound/container_object.h"

#include "core/world_host.h"
#include "platform/archive.h"

namespace qw {

QW_IMPLEMENT_SERIAL(CQWContainerObject, CQWCompoundObject, 1)

namespace {

// While the sub-steps run, bodies record no arrows and their displayed vectors accumulate;
// the switches come back for the last sub-step and stay as they were afterwards.
class SubstepSwitches {
 public:
  explicit SubstepSwitches(WorldHost* host) : settings_(host ? &host->Settings() : nullptr) {
    if (!settings_) return;
    componentForces_ = settings_->showComponentForces;
    forces_ = settings_->showForces;
    acceleration_ = settings_->showAcceleration;
    settings_->showComponentForces = settings_->showForces = settings_->showAcceleration = 0;
    settings_->containerSubstepping = 1;
  }
  ~SubstepSwitches() {
    if (!settings_) return;
    settings_->containerSubstepping = 0;
    Restore();
  }
  SubstepSwitches(const SubstepSwitches&) = delete;
  SubstepSwitches& operator=(const SubstepSwitches&) = delete;

  void Restore() {
    if (!settings_) return;
    settings_->showComponentForces = componentForces_;
    settings_->showForces = forces_;
    settings_->showAcceleration = acceleration_;
  }

 private:
  StepSettings* settings_;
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
  CQWCompoundObject::OnObjectDeleted(obj);
  if (spareObject == obj) spareObject = nullptr;
}

void CQWContainerObject::Interact(CQWObject* other) {
  if (other) CQWCompoundObject::Interact(other);
}

void CQWContainerObject::Step(float dt) {
  // A fixed or held container still steps its members.
  boxValid = 0;
  MoveMembers(dt, kVelocities);
  SubstepSwitches switches(GetHost());
  const float h = substeps > 0 ? dt / float(substeps) : 0.0f;
  for (int i = 0; i < substeps; ++i) {
    if (i == substeps - 1) switches.Restore();
    // Outside the document's pass, each sub-step's pairs index the members afresh.
    CQWCompoundObject::Interact(nullptr);
    MoveMembers(h, kVelocitiesThenPositions);
  }
}

}  // namespace qw
