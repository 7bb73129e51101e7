#pragma once

#include <cstdint>

#include "compound/rigid_group.h"

namespace qw {

// A group whose members move by themselves and meet everything outside the group, but
// never each other; only the bonds the group lists act inside it. Crumpling bodies are
// loose groups of bonded spheres.
class CLooseGroup : public CBrick2DMonolith {
  QW_DECLARE_SERIAL(CLooseGroup)

 public:
  static constexpr std::uint16_t kVersion = 1;

  CLooseGroup() = default;

  void Serialize(Archive& ar) override;
  // Members are selected one by one.
  bool SelectIfInRect(float lo1, float hi1, float lo2, float hi2, const ViewParameters& view) override;
  // Each member steps by itself.
  void Step(float dt) override;
  bool ResetMotion() override;
  bool IsRigid() const override;
};

}  // namespace qw
