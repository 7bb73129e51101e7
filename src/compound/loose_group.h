#pragma once

#include <cstdint>

#include "compound/rigid_group.h"

namespace qw {

// A group whose members move by themselves but never interact with each other; only the
// bonds the group lists act inside it. For now it shares the rigid group's grouping and
// file behaviour and is not rigid.
class CLooseGroup : public CBrick2DMonolith {
  QW_DECLARE_SERIAL(CLooseGroup)

 public:
  static constexpr std::uint16_t kVersion = 1;

  CLooseGroup() = default;

  void Serialize(Archive& ar) override;
  bool IsRigid() const override;
};

}  // namespace qw
