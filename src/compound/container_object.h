#pragma once

#include <cstdint>

#include "compound/compound_object.h"

namespace qw {

// A compound that steps its members in several sub-steps per simulation step: their pairs
// are computed substeps times, while pairs with the outside world are computed once per
// step with the container as a whole. Dense clusters (the molecules of a gas, a planet and
// its moon) stay accurate without shortening everybody's step.
class CQWContainerObject : public CQWCompoundObject {
  QW_DECLARE_SERIAL(CQWContainerObject)

 public:
  static constexpr std::uint16_t kVersion = 1;
  // A file may not ask for more sub-steps than this: each one is a full pair pass.
  static constexpr std::uint32_t kMaxSubsteps = 10000;

  CQWContainerObject() = default;

  void Serialize(Archive& ar) override;
  void OnObjectDeleted(CQWObject* obj) override;
  // Alone: nothing, the members pair in the sub-steps. With a partner: as any compound.
  void Interact(CQWObject* other) override;
  void Step(float dt) override;

  int substeps = 8;
  // Stored and loaded, never used.
  int spareValue = 0;
  CQWObject* spareObject = nullptr;
};

}  // namespace qw
