#pragma once

#include "core/simple_sphere.h"

namespace qw {

// A sphere that gravitates from birth and acts everywhere: stars, planets, moons and
// satellites. Its attraction is the mutual gravitation of every body.
class CQWGravitySphere : public CQWSimpleSphere {
  QW_DECLARE_SERIAL(CQWGravitySphere)

 public:
  static constexpr std::uint16_t kVersion = 1;

  CQWGravitySphere();
  void Serialize(Archive& ar) override;
};

}  // namespace qw
