#pragma once

#include <cstdint>

#include "compound/compound_object.h"

namespace qw {

// A chain of spheres along x, each bonded to the one before it, with both end spheres
// fixed.
class CQWRope : public CQWCompoundObject {
  QW_DECLARE_SERIAL(CQWRope)

 public:
  static constexpr std::uint16_t kVersion = 1;

  // An empty rope, for loading.
  CQWRope() = default;
  // count touching spheres of radius a and mass m from (x, y, z).
  CQWRope(int count, float a, float m, float x, float y, float z);

  void Serialize(Archive& ar) override;
};

}  // namespace qw
