#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "compound/compound_object.h"
#include "platform/colour.h"

namespace qw {

class CQWBond;
class CQWSimpleObject;

// The objects the user has selected, in the order they were selected. It holds references
// only: members keep their parents and die in their own compounds, which deselects them
// first. It lives beside the world, never in it, and answers the editing commands' questions
// about the selection. As an object it stands for the members' centre of mass, so a view can
// follow the selection as a whole.
class SelectionSet final : public CQWCompoundObject {
 public:
  // Appends obj when it is selected and not a member yet, takes it out when it is deselected;
  // answers the number of members. Constant time, so that selecting or deleting many objects
  // costs what they number.
  int SetMember(CQWObject* obj, bool isMember);
  const std::vector<CQWObject*>& Members() const;
  int MemberCount() const { return int(slotOf_.size()); }
  CQWObject* FirstMember() const { return slotOf_.empty() ? nullptr : Members().front(); }
  CQWSimpleObject* FirstSimpleMember() const;

  // The anchor bond of a member, else the first bond between a member and a later one when
  // both are single bodies; null when there is none.
  CQWBond* FirstBond() const;
  bool AnyBond() const { return FirstBond() != nullptr; }
  // The members' anchor bonds and the bonds between pairs of single-body members.
  std::vector<CQWBond*> Bonds() const;
  // One member without an anchor bond, or a pair of single bodies without a bond between them.
  bool CanBond() const;
  // "Bond": every pair of single bodies that has no bond gets one, 5 × the smaller mass stiff
  // (the later member's mass when they are equal), pushing as well as pulling. "Unbond"
  // (bond clear): each member's anchor bond and every bond between a member and a later one go.
  void BondSelected(bool bond);

  // Every single-body member borrows from proxy; with null, a member first takes over the
  // values of the proxy it lets go of.
  void LinkToProxy(CQWObject* proxyObject);
  void LinkBondsToProxy(CQWBond* proxyBond);
  bool AnyLinkedToProxy() const;
  bool AnyBondLinkedToProxy() const;

  // The colour of the first sphere among the members; white without one.
  COLORREF SelectedColour() const;
  bool AnyHollow(bool want) const;
  bool AnyHasOutline(bool want) const;
  bool AnyShowsCentreOfMass(bool want) const;
  bool AnyFreeNow() const;
  bool AnyNotFreeNow() const;
  // More than one member outside a group.
  bool CanGroup() const;
  bool AnyInGroup() const;

  // The centre of mass of the free members (of all when none is free); the last one found
  // while the set is empty.
  Vec3* GetPosition(Vec3* out) const override;
  // The members' energies; a member that is a compound is left out.
  float PotentialEnergy(int kind, CQWObject* other, float option) override;
  // The members, displaced by dragOffset in the view's plane: where a drag would put them.
  void DrawPlaneView(DrawContext* dc, const PlaneCall& call, int flag) override;

  // How far the selection is being dragged.
  Vec3 dragOffset;
  // The centre GetPosition found last.
  mutable Vec3 cachedCentre;

 private:
  template <class Pred>
  bool AnyMember(Pred pred) const;
  void Bond();
  void Unbond();
  // The compound bonds are searched from: the world the members live in.
  const CQWCompoundObject* World() const;

  // The members in order; one that left is a null gap until the list is next read (or the
  // gaps outnumber the members).
  mutable std::vector<CQWObject*> members_;
  mutable std::unordered_map<const CQWObject*, std::size_t> slotOf_;
};

}  // namespace qw
