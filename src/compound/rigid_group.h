#pragma once

#include <cstdint>

#include "compound/compound_object.h"

namespace qw {

// A group whose members move as one rigid body. For now it carries what grouping, copying
// and files need: its own selection state, dissolving when it is broken up or keeps fewer
// than two members, moving as a whole, and its record; the rigid step and the group pair
// rule come with the rest of the groups.
class CBrick2DMonolith : public CQWCompoundObject {
  QW_DECLARE_SERIAL(CBrick2DMonolith)

 public:
  static constexpr std::uint16_t kVersion = 1;

  CBrick2DMonolith() = default;

  void Serialize(Archive& ar) override;
  // Only a selected group reacts: breaking up dissolves it, grouping leaves it to the
  // compound that forms the new group.
  void GroupSelected(bool group, int kind) override;
  // The group's own flag, then every member.
  bool SetSelected(bool select) override;
  bool IsRigid() const override;
  bool RemoveChild(CQWObject* obj) override;
  // Moves the members so that the centre of mass of the free ones lands on p.
  void SetPosition(const Vec3& p) override;
};

}  // namespace qw
