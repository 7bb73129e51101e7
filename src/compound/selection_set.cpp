/*
 * Keeps an ordered set of selected objects and answers or carries out editing commands on them.
 * SetMember is the one place that adds or removes entries; the other methods read the list through
 * Members(), which first closes the gaps that removals leave. Bond work starts from World(), the
 * root above the first member, and looks up bonds by their end objects, so it takes for granted
 * that the members share one root. Linking, drawing and energy calls are passed on to the members
 * in selection order.
 */
#include "compound/selection_set.h"

#include <algorithm>

#include "compound/bond.h"
#include "compound/centre_of_mass.h"
#include "compound/rigid_group.h"
#include "core/plane_axis.h"
#include "core/simple_object.h"
#include "core/simple_sphere.h"

namespace qw {

namespace {

// An object without a parent counts as ungrouped, and only the direct parent is tested, so an
// object deeper inside a group's nested compound is not reported.
bool InGroup(const CQWObject* obj) { return obj->parent && obj->parent->IsKindOf(CBrick2DMonolith::StaticClass()); }

// A proxy lends what its own class holds; only a body lends to a body, a bond to a bond.
const CQWSimpleObject* BodyProxyOf(const CQWObject& obj) { return obj.proxy() ? obj.proxy()->AsBody() : nullptr; }

// The class test has to come before the cast: a proxy of another class yields null, and the caller
// then copies nothing.
const CQWBond* BondProxyOf(const CQWBond& bond) {
  return bond.proxy() && bond.proxy()->IsKindOf(CQWBond::StaticClass()) ? static_cast<const CQWBond*>(bond.proxy())
                                                                        : nullptr;
}

}  // namespace

int SelectionSet::SetMember(CQWObject* obj, bool isMember) {
  const auto it = slotOf_.find(obj);
  if (isMember && it == slotOf_.end()) {
    // The size before the push is the index the new entry will get. Gaps count towards it, so a
    // newcomer lands behind the older members and the order of selection holds.
    slotOf_.emplace(obj, members_.size());
    members_.push_back(obj);
  }
  if (!isMember && it != slotOf_.end()) {
    // Blanking the slot leaves the indices of the other members valid, which is what spares a
    // shift of the list on each removal.
    members_[it->second] = nullptr;
    slotOf_.erase(it);
    // Compacts once gaps outnumber members: with five slots, two removals leave 5 against 6 and
    // nothing happens, the third gives 5 against 4 and the list shrinks to two. Removing the last
    // member empties it.
    if (members_.size() > 2 * slotOf_.size()) Members();
  }
  return MemberCount();
}

// Equal sizes mean there are no gaps, since each live slot has one map entry. Otherwise the nulls
// are erased and the surviving objects' indices rewritten. The result refers to the live list, so
// a SetMember call during a loop over it can shift entries or invalidate iterators.
const std::vector<CQWObject*>& SelectionSet::Members() const {
  if (members_.size() == slotOf_.size()) return members_;
  std::erase(members_, nullptr);
  for (std::size_t i = 0; i < members_.size(); ++i) slotOf_[members_[i]] = i;
  return members_;
}

template <class Pred>
bool SelectionSet::AnyMember(Pred pred) const {
  // Whichever of the two Members() calls runs first does the compacting, so both iterators belong
  // to the same gap-free list.
  return std::any_of(Members().begin(), Members().end(), [&](const CQWObject* m) { return pred(*m); });
}

CQWSimpleObject* SelectionSet::FirstSimpleMember() const {
  for (CQWObject* m : Members()) {
    if (CQWSimpleObject* body = m->AsBody()) return body;
  }
  return nullptr;
}

const CQWCompoundObject* SelectionSet::World() const {
  return FirstMember() ? FromObject(FirstMember()->Root()) : nullptr;
}

CQWBond* SelectionSet::FirstBond() const {
  const std::vector<CQWBond*> selectedBonds = Bonds();
  return selectedBonds.empty() ? nullptr : selectedBonds.front();
}

// Each member's anchor bond precedes its bonds to later members, and FirstBond relies on that
// order. Starting j at i + 1 visits a pair once. The result is a separate vector, so callers may
// go through it without holding the member list.
std::vector<CQWBond*> SelectionSet::Bonds() const {
  std::vector<CQWBond*> found;
  const CQWCompoundObject* world = World();
  if (!world) return found;
  const std::vector<CQWObject*>& members = Members();
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (CQWBond* anchor = world->FindBond(members[i], nullptr)) found.push_back(anchor);
    if (!members[i]->AsBody()) continue;
    for (std::size_t j = i + 1; j < members.size(); ++j) {
      if (!members[j]->AsBody()) continue;
      if (CQWBond* between = world->FindBond(members[i], members[j])) found.push_back(between);
    }
  }
  return found;
}

bool SelectionSet::CanBond() const {
  const CQWCompoundObject* world = World();
  if (!world) return false;
  const std::vector<CQWObject*>& members = Members();
  if (members.size() == 1) return !world->FindBond(members.front(), nullptr);
  for (std::size_t i = 0; i < members.size(); ++i) {
    for (std::size_t j = i + 1; j < members.size(); ++j) {
      if (members[i]->AsBody() && members[j]->AsBody() && !world->FindBond(members[i], members[j])) return true;
    }
  }
  return false;
}

void SelectionSet::BondSelected(bool bond) {
  if (bond) {
    Bond();
  } else {
    Unbond();
  }
}

void SelectionSet::Bond() {
  const CQWCompoundObject* world = World();
  if (!world) return;
  const std::vector<CQWObject*>& members = Members();
  for (std::size_t i = 0; i < members.size(); ++i) {
    CQWSimpleObject* a = members[i]->AsBody();
    if (!a) continue;
    for (std::size_t j = i + 1; j < members.size(); ++j) {
      CQWSimpleObject* b = members[j]->AsBody();
      // Skipping pairs that are already bonded means a repeated command adds no second bond.
      if (!b || world->FindBond(a, b)) continue;
      // Masses 2 and 6 give a stiffness of 5 × 2 = 10. The new bond belongs to the parent of the
      // earlier-selected body.
      const float ma = a->GetMass(), mb = b->GetMass();
      // A single body's parent is always a compound.
      static_cast<CQWCompoundObject*>(a->parent)->MakeBond(a, b, 5.0f * (ma < mb ? ma : mb), true);
    }
  }
}

void SelectionSet::Unbond() {
  // Accepts null so that a lookup result can be passed straight in. The bond's own parent removes
  // it, as that may be a compound below the root.
  const auto removeBond = [](CQWBond* bond) {
    if (bond) static_cast<CQWCompoundObject*>(bond->parent)->RemoveBond(bond);
  };
  const CQWCompoundObject* world = World();
  // A selected bond that goes leaves the members: read them afresh each time.
  for (std::size_t i = 0; i < Members().size(); ++i) {
    removeBond(world->FindBond(Members()[i], nullptr));
    for (std::size_t j = i + 1; j < Members().size(); ++j) removeBond(world->FindBond(Members()[i], Members()[j]));
  }
}

void SelectionSet::LinkToProxy(CQWObject* proxyObject) {
  for (CQWObject* m : Members()) {
    CQWSimpleObject* body = m->AsBody();
    if (!body) continue;
    // The copy must come before SetProxy, which replaces the link to the old proxy. Moving from
    // one proxy straight to another copies nothing.
    if (!proxyObject) {
      if (const CQWSimpleObject* old = BodyProxyOf(*body)) body->CopyPropertiesFrom(*old);
    }
    body->SetProxy(proxyObject);
  }
}

void SelectionSet::LinkBondsToProxy(CQWBond* proxyBond) {
  // Reaches bonds through the selected objects at their ends, with the same copy-before-release
  // order as for bodies.
  for (CQWBond* bond : Bonds()) {
    if (!proxyBond) {
      if (const CQWBond* old = BondProxyOf(*bond)) bond->CopyPropertiesFrom(*old);
    }
    bond->SetProxy(proxyBond);
  }
}

bool SelectionSet::AnyLinkedToProxy() const {
  return AnyMember([](const CQWObject& m) { return m.AsBody() && m.proxy(); });
}

bool SelectionSet::AnyBondLinkedToProxy() const {
  const std::vector<CQWBond*> selectedBonds = Bonds();
  return std::any_of(selectedBonds.begin(), selectedBonds.end(),
                     [](const CQWBond* b) { return b->proxy() != nullptr; });
}

COLORREF SelectionSet::SelectedColour() const {
  for (const CQWObject* m : Members()) {
    const CQWSimpleObject* body = m->AsBody();
    if (body && body->AsSphere()) return body->GetColour();
  }
  return 0xFFFFFF;
}

bool SelectionSet::AnyHollow(bool want) const {
  return AnyMember([want](const CQWObject& m) { return m.IsHollow(want); });
}

bool SelectionSet::AnyHasOutline(bool want) const {
  return AnyMember([want](const CQWObject& m) { return m.HasOutline(want); });
}

bool SelectionSet::AnyShowsCentreOfMass(bool want) const {
  return AnyMember([want](const CQWObject& m) { return m.GetShowCentreOfMass(want); });
}

bool SelectionSet::AnyFreeNow() const {
  return AnyMember([](const CQWObject& m) { return m.IsFreeNow(); });
}

// Not the opposite of AnyFreeNow: a mixed selection makes both true, an empty one makes both
// false.
bool SelectionSet::AnyNotFreeNow() const {
  return AnyMember([](const CQWObject& m) { return !m.IsFreeNow(); });
}

bool SelectionSet::CanGroup() const {
  return std::count_if(Members().begin(), Members().end(), [](const CQWObject* m) { return !InGroup(m); }) > 1;
}

bool SelectionSet::AnyInGroup() const {
  return AnyMember([](const CQWObject& m) { return InGroup(&m); });
}

Vec3* SelectionSet::GetPosition(Vec3* out) const {
  // Without members the cached centre is left alone, so a view following the selection stays where
  // it was.
  if (MemberCount() > 0) cachedCentre = CentreOfMassOf(Members(), true);
  *out = cachedCentre;
  return out;
}

// The last argument is ignored, and members are asked with 0 instead.
float SelectionSet::PotentialEnergy(int kind, CQWObject* other, float) {
  float sum = 0.0f;
  for (CQWObject* m : Members()) {
    if (!m->IsCompound()) sum += m->PotentialEnergy(kind, other, 0.0f);
  }
  return sum;
}

void SelectionSet::DrawPlaneView(DrawContext* dc, const PlaneCall& call, int flag) {
  PlaneCall shifted = call;
  const Vec2 q = ProjectToPlane(dragOffset, call.Axis(), true);
  Xform2& m = shifted.mapping;
  // Moving every point by q equals adding the linear part of the mapping applied to q to its
  // translation. With a = 2, b = 0, tx = 10 and q.u = 3, tx becomes 16; a point at u = 1 then maps
  // to 18, as u = 4 did before. The caller's mapping stays unchanged because the call was copied.
  m.tx += m.a * q.u + m.b * q.v;
  m.ty += m.c * q.u + m.d * q.v;
  // Members that are compounds would leave out their selected members while a drag runs.
  shifted.skipsSelected = false;
  for (CQWObject* member : Members()) member->DrawPlaneView(dc, shifted, flag);
}

}  // namespace qw
