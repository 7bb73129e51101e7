/*
 * Implements a compound as a tree node that owns children, bonds and decorations, and answers most
 * calls by forwarding them and combining the results: sums, united boxes or the first hit. Members
 * join at run time through AddChild, AddDecoration and AddBond, which set the parent and tell the
 * host, while loading goes through AdoptLoaded instead. Motion runs through MoveMembers, which
 * integrates pooled bodies directly and calls the other members. Deaths reported by the host reach
 * the root's TellOfDeath and spread from there through the tree. Removal takes an element out of
 * its list before destroying it, because destructors may walk the same lists.
 */
#include "compound/compound_object.h"

#include <algorithm>
#include <cassert>

#include "compound/bond.h"
#include "compound/centre_marker.h"
#include "compound/centre_of_mass.h"
#include "compound/contact_grid.h"
#include "core/body_motion.h"
#include "core/camera_call.h"
#include "core/constant_accn.h"
#include "core/simple_object.h"
#include "core/world_host.h"
#include "platform/archive.h"

namespace qw {

QW_IMPLEMENT_SERIAL(CQWCompoundObject, CQWObject, 1)

namespace {

// Takes the element out of its list before it may die, so that whatever its destructor
// walks sees a list without holes.
template <class T, class U>
std::unique_ptr<T> TakeFrom(std::vector<std::unique_ptr<T>>& list, const U* obj) {
  // Compares addresses only, so an object that is not in the list simply gives null and changes
  // nothing.
  const auto it = std::find_if(list.begin(), list.end(), [obj](const auto& p) { return p.get() == obj; });
  if (it == list.end()) return nullptr;
  std::unique_ptr<T> taken = std::move(*it);
  list.erase(it);
  return taken;
}

// Deletes the elements from the head, each after it has left the list.
template <class T>
void DeleteAll(std::vector<std::unique_ptr<T>>& list) {
  std::vector<std::unique_ptr<T>> doomed = std::move(list);
  list.clear();
  // The explicit loop fixes the order from head to tail, which a vector's own destructor does not
  // promise.
  for (auto& p : doomed) p.reset();
}

}  // namespace

CQWCompoundObject::CQWCompoundObject() {
  // Bodies hand a pair with a compound back to it, so the compound resolves it member by member.
  SetInteracts(kHandsPairsBack);
  centreMarker = std::make_unique<CQWCentreMarker>(this);
}

// The default constructor runs first, so the marker and the interaction mode are set before the
// host is attached. SetPopulation climbs to the root to find the factory, so one given to an inner
// compound is not asked.
CQWCompoundObject::CQWCompoundObject(WorldHost* worldHost, MoleculeFactory makeMolecule) : CQWCompoundObject() {
  makeMolecule_ = makeMolecule;
  AttachHost(worldHost);
}

// The flag goes up first because ForgetBondsOf reads it to tell which compounds are going.
// Children die while the host link still stands, and strays go after them because copied members
// may refer to strays. The notifier leaves the host last; it is part of this object and must not
// stay registered beyond it.
CQWCompoundObject::~CQWCompoundObject() {
  tearingDown_ = true;
  DeleteAllChildren();
  centreMarker.reset();
  strays_.clear();
  AttachHost(nullptr);
}

// listenedHost_ remembers where the notifier was registered, so it is taken off that same host
// even if the host field has changed since. Attaching the same host again leaves one registration,
// and null only detaches.
void CQWCompoundObject::AttachHost(WorldHost* worldHost) {
  if (listenedHost_) listenedHost_->RemoveDeathListener(&notifier_);
  host = worldHost;
  listenedHost_ = worldHost;
  if (worldHost) worldHost->AddDeathListener(&notifier_);
}

void CQWCompoundObject::DecorationNotifier::OnObjectDying(CQWObject* obj) {
  // Only the world root passes deaths on; a compound that merely kept its host link after
  // leaving the root stays quiet.
  if (root_.parent) return;
  root_.TellOfDeath(obj);
}

void CQWCompoundObject::TellOfDeath(CQWObject* obj) {
  // Every object may keep plain references (proxies, reserved links, track references, the
  // edges of a gas box in a sub-compound, a container's spare object), so all hear of it.
  if (obj != this) OnObjectDeleted(obj);
  TellHeldOfDeath(*this, obj);
  // The loops go by index and read the size anew each turn, so a list that changes while a member
  // reacts leaves no dangling iterator.
  for (std::size_t i = 0; i < decorations.size(); ++i) TellMemberOfDeath(*decorations[i], obj);
  for (std::size_t i = 0; i < bonds.size(); ++i) TellMemberOfDeath(*bonds[i], obj);
  for (std::size_t i = 0; i < children.size(); ++i) TellMemberOfDeath(*children[i], obj);
}

// The dying object is not told of its own death, but what it holds in its reserved slot still is.
// An inner compound makes the same distinction in TellOfDeath.
void CQWCompoundObject::TellMemberOfDeath(CQWObject& member, CQWObject* obj) {
  if (CQWCompoundObject* inner = FromObject(&member)) return inner->TellOfDeath(obj);
  if (&member != obj) member.OnObjectDeleted(obj);
  TellHeldOfDeath(member, obj);
}

// Going back through TellMemberOfDeath follows a chain of reserved objects to its end; an empty
// slot, or one holding something other than a CQWObject, stops it.
void CQWCompoundObject::TellHeldOfDeath(CQWObject& holder, CQWObject* obj) {
  // A file may put any object in the reserved slot, a compound with members of its own too.
  if (auto* held = dynamic_cast<CQWObject*>(holder.reservedObject.get())) TellMemberOfDeath(*held, obj);
}

// ---- persistence

void CQWCompoundObject::Serialize(Archive& ar) {
  CQWObject::Serialize(ar);
  if (ar.IsStoring()) {
    // The order written here is the order read below. A new field needs a higher kVersion and its
    // own version test on reading, or older records would be read out of step.
    ar.WriteWord(kVersion);
    ar.WriteList(decorations);
    ar.WriteWord(std::uint16_t(showCentreOfMass));
    torque.Serialize(ar);
    ar.WriteList(children);
    ar.WriteList(bonds);
    return;
  }
  // Whatever the file says, bodies must hand a pair with a compound back to it.
  SetInteracts(kHandsPairsBack);
  const std::uint16_t v = ar.ReadWord();
  if (v > kVersion) Archive::Fail("a compound record of a newer version");
  // Fields missing from an older record keep their present values. A version 3 record, for
  // instance, has decorations and the marker flag but no torque; children and bonds are read for
  // every version.
  if (v > 1) ReadMembers(ar, decorations);
  if (v > 2) showCentreOfMass = ar.ReadWord();
  if (v > 3) torque.Serialize(ar);
  ReadMembers(ar, children);
  ReadBonds(ar);
}

// Sets the parent directly and does not tell the host, unlike AddChild.
void CQWCompoundObject::AdoptLoaded(CQWObject* member) {
  // The member must not already contain this compound: parent links would go round.
  for (const CQWObject* c = this; c; c = c->parent) {
    // Suppose B, read as a member of A, has already adopted A, so that A's parent is B. When A
    // then adopts B, the walk goes from A to B, meets the member and loading fails.
    if (c == member) Archive::Fail("a compound that contains itself");
  }
  member->parent = this;
}

template <class List>
void CQWCompoundObject::ReadMembers(Archive& ar, List& list) {
  const std::uint32_t n = ar.ReadCount();
  for (std::uint32_t i = 0; i < n; ++i) {
    // The local pointer owns the member until both checks are past; only then does the list take
    // it over.
    std::unique_ptr<CQWObject> member = ar.ReadOwned<CQWObject>();
    // Fail must not return, since the next check already dereferences the member.
    if (!member) Archive::Fail("an empty place in an object list");
    // Bonds act and are cleaned up only from the bond list.
    if (member->IsKindOf(CQWBond::StaticClass())) Archive::Fail("a bond among the members");
    AdoptLoaded(member.get());
    list.push_back(std::move(member));
  }
}

// The template's body is in this source file, so a further list type used from elsewhere needs its
// own instantiation here.
template void CQWCompoundObject::ReadMembers(Archive&, std::vector<std::unique_ptr<CQWObject>>&);
template void CQWCompoundObject::ReadMembers(Archive&, ChildList&);

void CQWCompoundObject::ReadBonds(Archive& ar) {
  const std::uint32_t n = ar.ReadCount();
  for (std::uint32_t i = 0; i < n; ++i) {
    std::unique_ptr<CQWBond> bond = ar.ReadOwned<CQWBond>();
    if (!bond) Archive::Fail("an empty place in a bond list");
    AdoptLoaded(bond.get());
    bonds.push_back(std::move(bond));
  }
}

// ---- remote parameters

bool CQWCompoundObject::HandleRemote(std::uint32_t code, float value, float* out, bool anyId, float scale) {
  // The base class decides whether the code is meant for this object. For the mass parameter the
  // torque is then scaled along with it, and the members are not asked.
  const bool matched = CQWObject::HandleRemote(code, value, out, anyId, scale);
  if ((matched || anyId) && RemoteKindOf(code) == kRemoteMass) {
    // The torque at the first use becomes the fixed baseline. Later values multiply that baseline
    // and not the current torque, so setting 2 and then 3 gives three times the original, not six.
    if (!massRecorded) {
      unscaledTorque = torque;
      massRecorded = 1;
    }
    // A non-null out means the value is being read. With a scale of 0 the answer is the ratio to
    // the baseline: a torque of 8 over an unscaled 4 reads as 2, and a zero baseline reads as 0.
    if (out) {
      const float size = torque.Length();
      const float unscaled = unscaledTorque.Length();
      *out = scale != 0.0f ? scale * size : unscaled != 0.0f ? size / unscaled : 0.0f;
    } else if (const Vec3 t = unscaledTorque * value; std::isfinite(t.x) && std::isfinite(t.y) && std::isfinite(t.z)) {
      // Reached only when all three components are finite; a value that would overflow leaves the
      // old torque, yet the request still counts as handled.
      torque = t;
    }
    return true;
  }
  // Children are asked before bonds, and the first to accept the code ends the search.
  for (std::size_t i = 0; i < children.size(); ++i) {
    if (children[i]->HandleRemote(code, value, out, anyId, scale)) return true;
  }
  for (std::size_t i = 0; i < bonds.size(); ++i) {
    if (bonds[i]->HandleRemote(code, value, out, anyId, scale)) return true;
  }
  return false;
}

QWRemoteTarget* CQWCompoundObject::GetMouseController() {
  for (auto& c : children) {
    if (QWRemoteTarget* t = c->GetMouseController()) return t;
  }
  for (auto& b : bonds) {
    if (QWRemoteTarget* t = b->GetMouseController()) return t;
  }
  return nullptr;
}

// ---- forwarding

float CQWCompoundObject::ScaleSpeed(float factor) {
  float sum = 0.0f;
  for (auto& c : children) sum += c->ScaleSpeed(factor);
  return sum;
}

bool CQWCompoundObject::IsLinkedToProxy(const CQWObject* proxyObject) const {
  return std::any_of(children.begin(), children.end(),
                     [&](const auto& c) { return c->IsLinkedToProxy(proxyObject); }) ||
         std::any_of(bonds.begin(), bonds.end(), [&](const auto& b) { return b->IsLinkedToProxy(proxyObject); });
}

void CQWCompoundObject::ClearForceArrows() {
  // Bodies keep their arrows in the rows, which know those that recorded any.
  BodyPool& pool = children.Pool();
  pool.ClearRecordedArrows();
  for (std::size_t i = 0; i < children.size(); ++i) {
    // Children without a slot in the rows, which the pool cannot have cleared, must do it
    // themselves.
    if (!pool.SlotOf(i)) children[i]->ClearForceArrows();
  }
  for (auto& b : bonds) b->ClearForceArrows();
}

// A compound's own name wins over an equal name inside it. Among members the first in list order
// is found, with inner compounds searched as they are met, then the bonds; decorations are not
// searched.
CQWObject* CQWCompoundObject::FindByName(const std::string& objectName) {
  if (name == objectName) return this;
  for (auto& c : children) {
    if (CQWObject* found = c->FindByName(objectName)) return found;
  }
  for (auto& b : bonds) {
    if (CQWObject* found = b->FindByName(objectName)) return found;
  }
  return nullptr;
}

// The members' parent stays this compound, but telling them again carries the change down, so
// every nested level runs its SetParent after the level above it.
void CQWCompoundObject::SetParent(CQWObject* newParent) {
  CQWObject::SetParent(newParent);
  for (auto& c : children) c->SetParent(this);
}

void CQWCompoundObject::OnStepHook(int index) {
  if (!IsFreeNow()) return;
  for (auto& c : children) c->OnStepHook(index);
}

// Saving and restoring share the same test, so a compound that is not free now leaves its whole
// subtree out of both.
void CQWCompoundObject::SaveState() {
  if (!IsFreeNow()) return;
  for (auto& c : children) c->SaveState();
}

// The members' answers are dropped and the result is false in every case, so a caller learns
// nothing from it about what was restored.
bool CQWCompoundObject::RestoreState() {
  if (!IsFreeNow()) return false;
  for (auto& c : children) c->RestoreState();
  return false;
}

void CQWCompoundObject::SetHollowIfSelected(bool hollow) {
  for (auto& c : children) c->SetHollowIfSelected(hollow);
}

// The answer speaks for this compound alone; whether a member changed colour is not reported.
bool CQWCompoundObject::SetColourIfSelected(COLORREF newColour) {
  const bool own = CQWObject::SetColourIfSelected(newColour);
  for (auto& c : children) c->SetColourIfSelected(newColour);
  return own;
}

void CQWCompoundObject::SetOutlineIfSelected(bool outline) {
  for (auto& c : children) c->SetOutlineIfSelected(outline);
}

void CQWCompoundObject::SetShowCentreOfMassIfSelected(bool show) {
  if (selected) showCentreOfMass = show ? 1 : 0;
  for (auto& c : children) c->SetShowCentreOfMassIfSelected(show);
}

// True when the flag agrees with want: a shown centre answers true for want = true and false for
// want = false.
bool CQWCompoundObject::GetShowCentreOfMass(bool want) const { return (showCentreOfMass != 0) != !want; }

// Counts what the members report, so an inner compound adds its contents and not itself, and an
// empty one adds 0. Bonds and decorations are left out.
int CQWCompoundObject::CountObjects() const {
  int n = 0;
  for (const auto& c : children) n += c->CountObjects();
  return n;
}

bool CQWCompoundObject::SetFixedIfSelected(bool fixed) {
  bool own = false;
  if (selected) {
    SetFree(fixed ? 0 : 1);
    own = ResetMotion();
  }
  // Members are asked whether or not the compound itself is selected, as each checks its own
  // selection.
  for (auto& c : children) c->SetFixedIfSelected(fixed);
  return own;
}

bool CQWCompoundObject::SelectIfInRect(float lo1, float hi1, float lo2, float hi2, const ViewParameters& view) {
  bool any = false;
  // The call stands left of || so that it runs for every child. The other way round, the first hit
  // would stop the rest from being selected.
  for (auto& c : children) any = c->SelectIfInRect(lo1, hi1, lo2, hi2, view) || any;
  return any;
}

void CQWCompoundObject::UpdateRedrawExtents() {
  for (auto& c : children) c->UpdateRedrawExtents();
  for (auto& b : bonds) b->UpdateRedrawExtents();
}

float CQWCompoundObject::GravitationalPE(CQWObject* other) {
  if (!other->TakesPartInGravitation()) return 0.0f;
  float sum = 0.0f;
  for (auto& c : children) {
    // Keeps a body from being paired with itself; an inner compound applies the same test to its
    // own members.
    if (c.get() != other) sum += c->GravitationalPE(other);
  }
  return sum;
}

// The cached box is rebuilt only when asked for or when boxValid is 0. If no member has a proper
// box, boxValid stays 0, so the caller gets an empty box and the next call tries again.
Box3* CQWCompoundObject::GetBoundingBox(Box3* out, bool recompute) {
  if (recompute) boxValid = 0;
  if (!boxValid) {
    boxCache = Box3{};
    for (auto& c : children) IncludeInBox(*c, recompute);
  }
  *out = boxCache;
  return out;
}

// During a rebuild boxValid also means that something has been included already: the first proper
// box is copied and sets the flag, and later ones are united with it. Improper boxes are passed
// over.
void CQWCompoundObject::IncludeInBox(CQWObject& obj, bool recompute) {
  Box3 box;
  obj.GetBoundingBox(&box, recompute);
  if (box.IsImproper()) return;
  if (boxValid) {
    boxCache.Union(box);
  } else {
    boxCache = box;
    boxValid = 1;
  }
}

// Unlike the bounding box this depends on the view, so it is worked out afresh on each call.
Box3* CQWCompoundObject::GetDisplayBox(Box3* out, const ViewParameters& view) {
  *out = Box3{};
  for (auto& c : children) IncludeDisplayBox(*out, *c, view);
  return out;
}

void CQWCompoundObject::IncludeDisplayBox(Box3& box, CQWObject& obj, const ViewParameters& view) {
  Box3 own;
  obj.GetDisplayBox(&own, view);
  if (own.IsImproper()) return;
  // An improper box stands for an empty one here, so the first proper box replaces it instead of
  // being united with it.
  if (box.IsImproper()) {
    box = own;
  } else {
    box.Union(own);
  }
}

void CQWCompoundObject::Step(float dt) {
  if (!IsFreeNow()) return;
  // The members are about to move, so the next GetBoundingBox must not answer from the cache.
  boxValid = 0;
  MoveMembers(dt, kStepEach);
}

void CQWCompoundObject::UpdatePosition(float dt) { MoveMembers(dt, kPositions); }

void CQWCompoundObject::UpdateVelocity(float dt) { MoveMembers(dt, kVelocities); }

// One walk serves three motions: both halves of a step, positions alone or velocities alone.
// Bodies that kinds_ marks as stepping in rows are updated straight in the pool's data, without a
// virtual call; every other member is asked through its own methods.
void CQWCompoundObject::MoveMembers(float dt, Motion motion) {
  // kStepEach is neither of the two compared values, so it switches both halves on.
  const bool velocities = motion != kPositions;
  const bool positions = motion != kVelocities;
  const WorldHost* worldHost = GetHost();
  // Must come before the walk, since the marks are looked up by the child's index.
  kinds_.Refresh(children, worldHost);
  DisplayFeed feed;
  // feeding is null without a host or when FeedOf declines, and the display averaging below is
  // then skipped.
  const DisplayFeed* feeding = worldHost && FeedOf(worldHost->Settings(), &feed) ? &feed : nullptr;
  BodyPool& pool = children.Pool();
  // Made before the walk: the rows stay put while the members do.
  if (feeding) pool.MakeAveragers();
  // The marks belong to positions in the list. If a member's step adds or removes one, index i may
  // mean another object, so from then on the walk uses the virtual calls for all that remain.
  const std::uint64_t membership = pool.Membership();
  for (std::size_t i = 0; i < children.size(); ++i) {
    // What was decided holds while the members stay as they were.
    if (!kinds_.Has(i, MemberKinds::kStepsInRows) || pool.Membership() != membership) {
      // A full step goes to Step itself, not to the two halves, so a member with its own Step,
      // such as an inner compound, has it run.
      if (motion == kStepEach) {
        children[i]->Step(dt);
        continue;
      }
      if (velocities) children[i]->UpdateVelocity(dt);
      if (positions) children[i]->UpdatePosition(dt);
      continue;
    }
    BodyState& state = pool.State(i);
    const bool freeNow = kinds_.Has(i, MemberKinds::kFreeNow);
    if (velocities && feeding) {
      // The averager exists because MakeAveragers ran above under the same condition.
      AveragerRef averager = pool.Averager(i);
      UpdateStateVelocity(state, pool.SlotOf(i)->display, &averager, freeNow, state.mass, dt, feeding);
    } else if (velocities) {
      UpdateStateVelocity(state, pool.SlotOf(i)->display, nullptr, freeNow, state.mass, dt, nullptr);
    }
    // A body that is not free still passes through the velocity update, which is told so by
    // freeNow, but its position is left alone.
    if (positions && freeNow) {
      UpdateStatePosition(state, dt);
      // The cast relies on bodies in the rows being simple objects.
      if (kinds_.Has(i, MemberKinds::kTracks)) static_cast<CQWSimpleObject&>(*children[i]).RecordTrack();
    }
  }
}

void CQWCompoundObject::TransformInPlane(const Xform2& xform, int axis) {
  for (std::size_t i = bonds.size(); i-- > 0;) {
    if (bonds[i]->BothEndsSelected()) bonds[i]->TransformInPlane(xform, axis);
  }
  for (std::size_t i = children.size(); i-- > 0;) {
    CQWObject* c = children[i].get();
    // An unselected compound is entered too, because selected members may lie inside it.
    if (c->IsSelected() || c->IsCompound()) c->TransformInPlane(xform, axis);
  }
}

void CQWCompoundObject::DrawTransformPreview(DrawContext* dc, const Xform2* xform, int flag) {
  for (std::size_t i = bonds.size(); i-- > 0;) {
    if (bonds[i]->BothEndsSelected()) bonds[i]->DrawTransformPreview(dc, xform, flag);
  }
  for (std::size_t i = children.size(); i-- > 0;) {
    CQWObject* c = children[i].get();
    if (c->IsSelected() || c->IsCompound()) c->DrawTransformPreview(dc, xform, flag);
  }
}

void CQWCompoundObject::Draw3D(DrawContext* dc, const CameraCall& call) {
  for (auto& c : children) {
    // A member left out takes its whole subtree with it, as its own Draw3D is not called.
    if (!LeftOut(*c, call.skipsSelected)) c->Draw3D(dc, call);
  }
  for (auto& b : bonds) {
    if (!LeftOut(*b, call.skipsSelected)) b->Draw3D(dc, call);
  }
}

void CQWCompoundObject::DrawShadow(DrawContext* dc, const CameraCall& call, CQWSimplePlane* floor) {
  for (auto& c : children) {
    if (!LeftOut(*c, call.skipsSelected)) c->DrawShadow(dc, call, floor);
  }
  for (auto& b : bonds) {
    if (!LeftOut(*b, call.skipsSelected)) b->DrawShadow(dc, call, floor);
  }
}

void CQWCompoundObject::DrawVectorInPlane(DrawContext* dc, const PlaneCall& call, int kind, float scale, bool asText,
                                          bool labels) {
  for (auto& c : children) {
    if (!LeftOut(*c, call.skipsSelected)) c->DrawVectorInPlane(dc, call, kind, scale, asText, labels);
  }
  for (auto& b : bonds) {
    if (!LeftOut(*b, call.skipsSelected)) b->DrawVectorInPlane(dc, call, kind, scale, asText, labels);
  }
}

// Bonds count only towards kContactEnergy, so asking for another kind leaves them out. The last
// argument is ignored and members are given 0.
float CQWCompoundObject::PotentialEnergy(int kind, CQWObject* other, float) {
  float sum = 0.0f;
  for (auto& c : children) sum += c->PotentialEnergy(kind, other, 0.0f);
  if (kind == kContactEnergy) {
    for (auto& b : bonds) sum += b->PotentialEnergy(kind, other, 0.0f);
  }
  return sum;
}

void CQWCompoundObject::DrawPlaneView(DrawContext* dc, const PlaneCall& call, int flag) {
  for (auto& c : children) c->DrawPlaneView(dc, call, flag);
  for (auto& b : bonds) b->DrawPlaneView(dc, call, flag);
}

void CQWCompoundObject::ForgetOldLengths() {
  for (auto& c : children) {
    // Other children are passed over; a compound is entered only to reach the bonds inside it.
    if (c->IsCompound()) c->ForgetOldLengths();
  }
  for (auto& b : bonds) b->ForgetOldLengths();
}

// The position is computed from the free members on each call, not stored.
Vec3* CQWCompoundObject::GetPosition(Vec3* out) const { return GetCentreOfMass(out, true); }

// Where members overlap, the first in list order wins. Bonds cannot be hit this way.
CQWObject* CQWCompoundObject::HitTestPlane(float u, float v, const ViewParameters& view) {
  for (auto& c : children) {
    if (CQWObject* hit = c->HitTestPlane(u, v, view)) return hit;
  }
  return nullptr;
}

CQWObject* CQWCompoundObject::HitTestVelocityTip(int x, int y, const Xform2* mapping, float scale,
                                                 const ViewParameters& view) {
  for (auto& c : children) {
    if (CQWObject* hit = c->HitTestVelocityTip(x, y, mapping, scale, view)) return hit;
  }
  return nullptr;
}

bool CQWCompoundObject::SetSelected(bool select) {
  for (auto& c : children) c->SetSelected(select);
  return select;
}

void CQWCompoundObject::AddDrawEntries(DrawList& list) {
  centreMarker->AddDrawEntries(list);
  for (auto& c : children) c->AddDrawEntries(list);
  for (auto& d : decorations) d->AddDrawEntries(list);
  for (auto& b : bonds) b->AddDrawEntries(list);
}

// Covers the same four groups as AddDrawEntries. A group added to one must be added to the other,
// or its entries would stay in the list.
void CQWCompoundObject::RemoveDrawEntries(DrawList& list) {
  centreMarker->RemoveDrawEntries(list);
  for (auto& c : children) c->RemoveDrawEntries(list);
  for (auto& d : decorations) d->RemoveDrawEntries(list);
  for (auto& b : bonds) b->RemoveDrawEntries(list);
}

void CQWCompoundObject::InvalidateInPlaneView(DrawContext* dc, const Xform2* mapping, ViewParameters* view,
                                              bool erase) {
  for (auto& c : children) c->InvalidateInPlaneView(dc, mapping, view, erase);
  for (auto& b : bonds) b->InvalidateInPlaneView(dc, mapping, view, erase);
}

void CQWCompoundObject::InvalidateInCameraView(DrawContext* dc, const CameraCall& call, ViewParameters* view,
                                               bool erase, CQWSimplePlane* floor) {
  for (auto& c : children) c->InvalidateInCameraView(dc, call, view, erase, floor);
  for (auto& b : bonds) b->InvalidateInCameraView(dc, call, view, erase, floor);
}

// ---- membership

void CQWCompoundObject::DeleteAllChildren() {
  // Children go first, while the bond list is still whole, so a ForgetBondsOf call for a dying
  // body can find and remove its bonds. What is left of the bonds goes last.
  children.DeleteAll();
  DeleteAll(decorations);
  DeleteAll(bonds);
}

void CQWCompoundObject::OnGameEvent(CQWObject*, int) {}
// The object arrives by value, so it is deleted on return and the caller gets null; a raw pointer
// kept from before the call would dangle. The next two do the same.
CQWObject* CQWCompoundObject::AddInsideObject(std::unique_ptr<CQWObject>) { return nullptr; }
CQWObject* CQWCompoundObject::AddOutsideObject(std::unique_ptr<CQWObject>) { return nullptr; }
CQWObject* CQWCompoundObject::AddZone(std::unique_ptr<CQWObject>) { return nullptr; }

void CQWCompoundObject::Register(CQWObject* obj) {
  // A world without a host is allowed; nothing is told then.
  if (WorldHost* worldHost = GetHost()) worldHost->ObjectAdded(obj);
}

// The object is in the list and has its parent before the host hears of it, so the host meets a
// finished member. The raw pointer is taken first because the move empties obj. Bonds must go
// through AddBond, which the assertion checks in debug builds only.
CQWObject* CQWCompoundObject::AddChild(std::unique_ptr<CQWObject> obj) {
  assert(obj && obj.get() != this && !obj->IsKindOf(CQWBond::StaticClass()));
  CQWObject* raw = obj.get();
  children.push_back(std::move(obj));
  raw->SetParent(this);
  Register(raw);
  return raw;
}

CQWObject* CQWCompoundObject::AddDecoration(std::unique_ptr<CQWObject> obj) {
  assert(obj && obj.get() != this && !obj->IsKindOf(CQWBond::StaticClass()));
  CQWObject* raw = obj.get();
  decorations.push_back(std::move(obj));
  raw->SetParent(this);
  Register(raw);
  return raw;
}

CQWBond* CQWCompoundObject::AddBond(std::unique_ptr<CQWBond> bond) {
  assert(bond);
  CQWBond* raw = bond.get();
  bonds.push_back(std::move(bond));
  raw->SetParent(this);
  Register(raw);
  return raw;
}

// Answers false when the object is neither child nor decoration; bonds have RemoveBond.
bool CQWCompoundObject::RemoveChild(CQWObject* obj) {
  std::unique_ptr<CQWObject> doomed = TakeChild(obj);
  // A decoration asked to leave (a label deleted through its remote identifier) goes too.
  if (!doomed) doomed = TakeFrom(decorations, obj);
  return doomed != nullptr;  // it dies here, out of every list
}

// The bond leaves the list inside TakeFrom and is destroyed at the end of this statement.
bool CQWCompoundObject::RemoveBond(CQWBond* bond) { return TakeFrom(bonds, bond) != nullptr; }

std::unique_ptr<CQWObject> CQWCompoundObject::TakeChild(CQWObject* obj) {
  const std::size_t i = children.IndexOf(obj);
  // IndexOf answers the list's size for an object that is not a child, which becomes null here.
  return i < children.size() ? children.Take(i) : nullptr;
}

CQWBond* CQWCompoundObject::MakeBond(CQWSimpleObject* a, CQWObject* b, float stiffness, bool pushes) {
  auto bond = std::make_unique<CQWBond>(a, b, pushes);
  Vec3 s;
  a->Separation(&s, b);
  // The present separation becomes the rest length, so the new bond starts unstrained: bodies 3
  // apart get a rest length of 3.
  bond->SetRestLength(s.Length(), true);
  bond->springConstant = stiffness;
  return AddBond(std::move(bond));
}

CQWBond* CQWCompoundObject::MakeAnchorBond(CQWSimpleObject* a, const Vec3& point, float stiffness, bool pushes) {
  auto bond = std::make_unique<CQWBond>(point, a, pushes);
  // Measured from the fixed point: a body at (3, 4, 0) anchored at the origin gets a rest length
  // of 5.
  bond->SetRestLength((a->Position() - point).Length(), true);
  bond->springConstant = stiffness;
  return AddBond(std::move(bond));
}

void CQWCompoundObject::DrawMarkerPlaneView(CQWCentreMarker*, DrawContext*, const PlaneCall&, int) {}
void CQWCompoundObject::DrawMarker3D(CQWCentreMarker*, DrawContext*, const CameraCall&) {}

Vec3* CQWCompoundObject::GetCentreOfMass(Vec3* out, bool freeOnly) const {
  *out = CentreOfMassOf(children, freeOnly);
  return out;
}

Vec3* CQWCompoundObject::GetCentreOfMassVelocity(Vec3* out) const {
  // Sums mass times velocity in double, which keeps small bodies from being lost beside heavy
  // ones. Masses 1 and 3 with x velocities 4 and 0 give 1. Children that are not bodies are
  // skipped, and a total mass of 0 gives a zero vector instead of a division by zero.
  double m = 0.0, sx = 0.0, sy = 0.0, sz = 0.0;
  for (const auto& c : children) {
    const CQWSimpleObject* body = c->AsBody();
    if (!body) continue;
    const double mass = body->GetMass();
    const Vec3 v = body->Velocity();
    m += mass;
    sx += mass * v.x;
    sy += mass * v.y;
    sz += mass * v.z;
  }
  *out = m != 0.0 ? Vec3{float(sx / m), float(sy / m), float(sz / m)} : Vec3{};
  return out;
}

// ---- searches

CQWBond* CQWCompoundObject::FindBond(const CQWObject* a, const CQWObject* b) const {
  // The order of a and b does not matter. This compound's own bonds are tried before those of
  // inner compounds.
  for (const auto& bond : bonds) {
    if (bond->HasEnd(a) && bond->HasEnd(b)) return bond.get();
  }
  for (const auto& c : children) {
    if (const CQWCompoundObject* inner = FromObject(c.get())) {
      if (CQWBond* found = inner->FindBond(a, b)) return found;
    }
  }
  return nullptr;
}

void CQWCompoundObject::RemoveOwnBondsOf(const CQWObject* obj) {
  std::vector<std::unique_ptr<CQWBond>> doomed;
  for (std::size_t i = 0; i < bonds.size();) {
    if (bonds[i]->HasEnd(obj)) {
      doomed.push_back(std::move(bonds[i]));
      // The next bond slides into place i, so the index must not advance: removing the second of
      // three leaves the third at index 1, to be tested next.
      bonds.erase(bonds.begin() + std::ptrdiff_t(i));
    } else {
      ++i;
    }
  }
  // They die here, after the list is whole again.
}

// Reaches every compound below this one, since a bond may be kept at another level than the body
// it joins.
void CQWCompoundObject::RemoveBondsOf(const CQWObject* obj) {
  for (std::size_t i = 0; i < children.size(); ++i) {
    if (CQWCompoundObject* inner = FromObject(children[i].get())) inner->RemoveBondsOf(obj);
  }
  RemoveOwnBondsOf(obj);
}

void CQWCompoundObject::ForgetBondsOf(const CQWObject* dying) {
  // The world is found through the parent chain, so this works for worlds without a host
  // too. A compound that is being deleted has already left its parent's list, so the search
  // from the root cannot reach it: its own bonds are cleared on the way up. Parents are
  // always compounds.
  CQWCompoundObject* root = nullptr;
  for (CQWObject* up = this; up; up = up->parent) {
    auto* c = static_cast<CQWCompoundObject*>(up);
    if (c->tearingDown_) c->RemoveOwnBondsOf(dying);
    root = c;
  }
  // A world that is being deleted takes every bond with it; no need to search it.
  if (root && !root->tearingDown_) root->RemoveBondsOf(dying);
}

// Works through all nested compounds, so that after a merge the bonds of old hold on to survivor.
void CQWCompoundObject::ReplaceInBonds(CQWObject* old, CQWObject* survivor) {
  for (std::size_t i = 0; i < children.size(); ++i) {
    if (CQWCompoundObject* inner = FromObject(children[i].get())) inner->ReplaceInBonds(old, survivor);
  }
  std::vector<CQWBond*> selfBonds;
  for (auto& b : bonds) {
    // Bonds whose ReplaceEnd answers false are only collected here; RemoveBond erases from the
    // list this loop is walking and would invalidate its iterator.
    if (b->HasEnd(old) && !b->ReplaceEnd(old, survivor)) selfBonds.push_back(b.get());
  }
  for (CQWBond* b : selfBonds) RemoveBond(b);
}

// Searches depth first in list order and answers the first field found, or null if the tree has
// none.
CQWObject* CQWCompoundObject::FindConstantAccn() const {
  for (const auto& c : children) {
    if (const CQWCompoundObject* inner = FromObject(c.get())) {
      if (CQWObject* found = inner->FindConstantAccn()) return found;
    } else if (c->IsKindOf(CConstantAccn::StaticClass())) {
      return c.get();
    }
  }
  return nullptr;
}

}  // namespace qw
