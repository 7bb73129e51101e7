#pragma once

#include "core/simple_sphere.h"

namespace qw {

// A sphere whose contact pulls the partner in, harder the deeper they overlap.
class CQWAttractSphere : public CQWSimpleSphere {
  QW_DECLARE_SERIAL(CQWAttractSphere)

 public:
  static constexpr std::uint16_t kVersion = 1;

  void Serialize(Archive& ar) override;
  Vec3* ContactForce(Vec3* out, CQWObject* other, bool recordPE) override;
  // It pulls whatever it meets into it: it keeps to the full pair pass.
  bool InteractsOnlyOnContact() const override { return false; }
};

}  // namespace qw
