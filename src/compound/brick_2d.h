#pragma once

#include <cstdint>

#include "compound/compound_object.h"

namespace qw {

// A brick kept by older documents: it behaves exactly as a plain compound and only adds
// its record word.
class CBrick2D : public CQWCompoundObject {
  QW_DECLARE_SERIAL(CBrick2D)

 public:
  static constexpr std::uint16_t kVersion = 1;

  CBrick2D() = default;

  void Serialize(Archive& ar) override;
};

}  // namespace qw
