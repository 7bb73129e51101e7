/*
 * Extends a compound by three owned lists and lets the zones choose, in Interact, whether a
 * partner meets the inside or the outside objects. Most methods run the base version for the
 * ordinary children first and then pass the same call to the members of the lists. Members come in
 * through AddTo or Serialize and go through RemoveChild, DeleteAllChildren or their own
 * DeleteIfSelected. DuplicateSelected copies members by writing them to an archive and reading
 * them back.
 */
#include "compound/zone_compound.h"

#include <algorithm>

#include "core/camera_call.h"
#include "core/world_host.h"
#include "platform/archive.h"
#include "platform/context.h"

namespace qw {

QW_IMPLEMENT_SERIAL(CQWCompSubObj, CQWCompoundObject, 1)

namespace {

// Calls fn on every element, also when a call takes that element out of the list.
template <class Fn>
void ForEachSafely(CQWCompSubObj::List& list, Fn fn) {
  // After a removal the next element has moved into place i, so i advances only while obj still
  // stands there. If the call on b takes b out of a, b, c, then c is found at index 1 and is not
  // skipped.
  for (std::size_t i = 0; i < list.size();) {
    CQWObject* obj = list[i].get();
    fn(obj);
    // obj may be dead by now, so its address is only compared.
    if (i < list.size() && list[i].get() == obj) ++i;
  }
}

std::unique_ptr<CQWObject> TakeOut(CQWCompSubObj::List& list, const CQWObject* obj) {
  const auto it = std::find_if(list.begin(), list.end(), [obj](const auto& p) { return p.get() == obj; });
  if (it == list.end()) return nullptr;
  // Moved out before the erase, so the object outlives its place in the list; the caller decides
  // when it dies.
  std::unique_ptr<CQWObject> taken = std::move(*it);
  list.erase(it);
  return taken;
}

}  // namespace

CQWCompSubObj::CQWCompSubObj(WorldHost* worldHost) : CQWCompoundObject(worldHost) {}

CQWCompSubObj::~CQWCompSubObj() {
  tearingDown_ = true;
  // In a destructor this resolves to this class's own version, so the extra lists are emptied
  // while they still exist.
  DeleteAllChildren();
}

CQWObject* CQWCompSubObj::AddTo(List& list, std::unique_ptr<CQWObject> obj) {
  // The address is taken before the move empties obj. It must not be null, since SetParent is
  // called through it.
  CQWObject* raw = obj.get();
  list.push_back(std::move(obj));
  raw->SetParent(this);
  Register(raw);
  return raw;
}

CQWObject* CQWCompSubObj::AddInsideObject(std::unique_ptr<CQWObject> obj) {
  return AddTo(insideObjects, std::move(obj));
}
CQWObject* CQWCompSubObj::AddOutsideObject(std::unique_ptr<CQWObject> obj) {
  return AddTo(outsideObjects, std::move(obj));
}
CQWObject* CQWCompSubObj::AddZone(std::unique_ptr<CQWObject> obj) { return AddTo(zones, std::move(obj)); }

void CQWCompSubObj::Serialize(Archive& ar) {
  CQWCompoundObject::Serialize(ar);
  if (ar.IsStoring()) {
    ar.WriteWord(kVersion);
    // The reading side takes the lists in this same order, so a reordering or a further list needs
    // a higher kVersion and a branch on v.
    ar.WriteList(outsideObjects);
    ar.WriteList(zones);
    ar.WriteList(insideObjects);
    return;
  }
  const std::uint16_t v = ar.ReadWord();
  if (v > kVersion) Archive::Fail("a zone compound record of a newer version");
  ReadMembers(ar, outsideObjects);
  ReadMembers(ar, zones);
  // A version 1 record ends after the zones; reading a third list from it would eat into the data
  // that follows.
  if (v > 1) ReadMembers(ar, insideObjects);
}

void CQWCompSubObj::Interact(CQWObject* other) {
  // The members never pair with each other, and the bonds are not stepped.
  if (!other) return;
  // The choice is made once for the whole call: touching one zone of several is enough for the
  // inside objects, and without zones the partner meets the outside objects.
  const bool inZone = std::any_of(zones.begin(), zones.end(), [other](const auto& z) { return z->IsTouching(other); });
  List& meeting = inZone ? insideObjects : outsideObjects;
  for (std::size_t i = 0; i < meeting.size(); ++i) meeting[i]->Interact(other);
  CQWCompoundObject::Interact(other);
}

void CQWCompSubObj::ClearForceArrows() {
  CQWCompoundObject::ClearForceArrows();
  for (List* list : {&outsideObjects, &insideObjects, &zones}) {
    for (auto& o : *list) o->ClearForceArrows();
  }
}

void CQWCompSubObj::SetParent(CQWObject* newParent) {
  CQWCompoundObject::SetParent(newParent);
  for (List* list : ExtraLists()) {
    // Members belong to this compound whatever its own parent is, so they get this and not
    // newParent.
    for (auto& o : *list) o->SetParent(this);
  }
}

void CQWCompSubObj::DeleteAllChildren() {
  CQWCompoundObject::DeleteAllChildren();
  for (List* list : {&outsideObjects, &insideObjects, &zones}) {
    // Each dies after it has left the list.
    List doomed = std::move(*list);
    list->clear();
    for (auto& p : doomed) p.reset();
  }
}

bool CQWCompSubObj::RemoveChild(CQWObject* obj) {
  // The extra lists are searched only when obj is not among the children. False means that none of
  // them held it and nothing was destroyed.
  if (CQWCompoundObject::RemoveChild(obj)) return true;
  for (List* list : ExtraLists()) {
    if (TakeOut(*list, obj)) return true;  // it dies here, out of every list
  }
  return false;
}

// Returns false even when members were deleted; busy stays 1 until the children and all three
// lists have been passed.
bool CQWCompSubObj::DeleteIfSelected() {
  busy = 1;
  ForEachChildSafely([](CQWObject* c) { c->DeleteIfSelected(); });
  for (List* list : ExtraLists()) ForEachSafely(*list, [](CQWObject* o) { o->DeleteIfSelected(); });
  busy = 0;
  return false;
}

bool CQWCompSubObj::SetFixedIfSelected(bool fixed) {
  bool any = CQWCompoundObject::SetFixedIfSelected(fixed);
  for (List* list : ExtraLists()) {
    // The call stands left of the ||: the other way round, the first true would keep the remaining
    // members from being reached.
    for (auto& o : *list) any = o->SetFixedIfSelected(fixed) || any;
  }
  return any;
}

bool CQWCompSubObj::SelectIfInRect(float lo1, float hi1, float lo2, float hi2, const ViewParameters& view) {
  bool any = CQWCompoundObject::SelectIfInRect(lo1, hi1, lo2, hi2, view);
  for (List* list : ExtraLists()) {
    // The call comes first here too, so each member updates its selection even once any is true.
    for (auto& o : *list) any = o->SelectIfInRect(lo1, hi1, lo2, hi2, view) || any;
  }
  return any;
}

bool CQWCompSubObj::SetSelected(bool select) {
  CQWCompoundObject::SetSelected(select);
  for (List* list : ExtraLists()) {
    for (auto& o : *list) o->SetSelected(select);
  }
  return select;
}

Box3* CQWCompSubObj::GetBoundingBox(Box3* out, bool recompute) {
  if (recompute) boxValid = 0;
  // With a valid cache no member is visited. Otherwise the extra lists must go through
  // IncludeInBox before boxCache is copied out; the local box only receives the base's result and
  // is dropped.
  if (!boxValid) {
    Box3 box;
    CQWCompoundObject::GetBoundingBox(&box, recompute);
    for (List* list : {&outsideObjects, &insideObjects, &zones}) {
      for (auto& o : *list) IncludeInBox(*o, recompute);
    }
  }
  *out = boxCache;
  return out;
}

Box3* CQWCompSubObj::GetDisplayBox(Box3* out, const ViewParameters& view) {
  CQWCompoundObject::GetDisplayBox(out, view);
  for (List* list : {&outsideObjects, &insideObjects, &zones}) {
    for (auto& o : *list) IncludeDisplayBox(*out, *o, view);
  }
  return out;
}

CQWObject* CQWCompSubObj::HitTestPlane(float u, float v, const ViewParameters& view) {
  const WorldHost* worldHost = GetHost();
  // Nothing can be hit while the world plays; a compound without a host is still tested.
  if (worldHost && worldHost->IsPlaying()) return nullptr;
  if (CQWObject* hit = CQWCompoundObject::HitTestPlane(u, v, view)) return hit;
  // The first hit wins: children come before zones, zones before outside objects, and inside
  // objects last.
  for (List* list : ExtraLists()) {
    for (auto& o : *list) {
      if (CQWObject* hit = o->HitTestPlane(u, v, view)) return hit;
    }
  }
  return nullptr;
}

void CQWCompSubObj::MoveSelected(const Vec3& offset) {
  CQWCompoundObject::MoveSelected(offset);
  for (List* list : {&outsideObjects, &insideObjects, &zones}) {
    for (std::size_t i = list->size(); i-- > 0;) {
      CQWObject* o = (*list)[i].get();
      if (o->IsSelected()) o->SetPosition(o->Position() + offset);
    }
  }
}

void CQWCompSubObj::DuplicateSelected(const Vec3& offset, CQWCompoundObject* target) {
  // The base gets target as it was passed, null included; from the next line on null stands for
  // this compound.
  CQWCompoundObject::DuplicateSelected(offset, target);
  if (!target) target = this;
  using Adder = CQWObject* (CQWCompoundObject::*)(std::unique_ptr<CQWObject>);
  // Each list goes with its own adder, so the copy of a zone becomes a zone of target. The adders
  // are virtual, so target's override runs.
  const std::pair<List*, Adder> lists[] = {{&outsideObjects, &CQWCompoundObject::AddOutsideObject},
                                           {&insideObjects, &CQWCompoundObject::AddInsideObject},
                                           {&zones, &CQWCompoundObject::AddZone}};
  for (const auto& [list, add] : lists) {
    // Sources are gathered before a copy is added: with target == this the copies land selected in
    // the same list and would be met again. Walking backwards, a list a, b, c with a and c
    // selected yields the copies of c, then a.
    std::vector<CQWObject*> sources;
    for (std::size_t i = list->size(); i-- > 0;) {
      if ((*list)[i]->IsSelected()) sources.push_back((*list)[i].get());
    }
    if (sources.empty()) continue;
    std::vector<std::unique_ptr<CQWObject>> copies;
    std::vector<std::unique_ptr<CObject>> strays;
    {
      // Covers both the writing and the reading, and ends with this block, also when the catch
      // leaves it.
      const CopyingScope copying;
      // One stream for the list, so objects several records refer to are copied once.
      Archive out;
      for (CQWObject* o : sources) out.WriteObject(o);
      const std::vector<std::uint8_t> bytes = out.TakeBytes();
      try {
        Archive in(bytes);
        for (std::size_t i = 0; i < sources.size(); ++i) copies.push_back(in.ReadOwned<CQWObject>());
        strays = in.TakeUnowned();
      } catch (const ArchiveError&) {
        continue;  // a class the registry does not know: nothing of this list is copied
      }
    }
    // Reached only when every source has been read back, so copies[i] belongs to sources[i] and
    // target never gets part of a list.
    for (std::size_t i = 0; i < sources.size(); ++i) {
      // Within one compound the selection passes from the source to its copy; with another target
      // the sources stay selected.
      if (target == this) sources[i]->SetSelected(false);
      std::unique_ptr<CQWObject>& copy = copies[i];
      copy->SetParent(target);
      copy->SetSelected(true);
      copy->SetPosition(copy->Position() + offset);
      (target->*add)(std::move(copy));
    }
    // Objects read along with the copies but owned by none of them go to target; left in strays
    // they would die at the end of this pass.
    target->KeepAlongside(std::move(strays));
  }
}

void CQWCompSubObj::TransformInPlane(const Xform2& xform, int axis) {
  CQWCompoundObject::TransformInPlane(xform, axis);
  for (List* list : {&zones, &outsideObjects}) {
    for (auto& o : *list) o->TransformInPlane(xform, axis);
  }
  for (auto& o : insideObjects) {
    // An unselected compound still gets the call, so that it can pass it on to its own members.
    if (o->IsSelected() || o->IsCompound()) o->TransformInPlane(xform, axis);
  }
}

void CQWCompSubObj::DrawTransformPreview(DrawContext* dc, const Xform2* xform, int flag) {
  CQWCompoundObject::DrawTransformPreview(dc, xform, flag);
  // The same split as in TransformInPlane; the two must stay alike for the preview to show what
  // the transform will reach.
  for (List* list : {&zones, &outsideObjects}) {
    for (auto& o : *list) o->DrawTransformPreview(dc, xform, flag);
  }
  for (auto& o : insideObjects) {
    if (o->IsSelected() || o->IsCompound()) o->DrawTransformPreview(dc, xform, flag);
  }
}

void CQWCompSubObj::Draw3D(DrawContext* dc, const CameraCall& call) {
  CQWCompoundObject::Draw3D(dc, call);
  for (List* list : ExtraLists()) {
    for (std::size_t i = list->size(); i-- > 0;) {
      if (!LeftOut(*(*list)[i], call.skipsSelected)) (*list)[i]->Draw3D(dc, call);
    }
  }
}

void CQWCompSubObj::DrawShadow(DrawContext* dc, const CameraCall& call, CQWSimplePlane* floor) {
  CQWCompoundObject::DrawShadow(dc, call, floor);
  for (List* list : ExtraLists()) {
    for (std::size_t i = list->size(); i-- > 0;) {
      if (!LeftOut(*(*list)[i], call.skipsSelected)) (*list)[i]->DrawShadow(dc, call, floor);
    }
  }
}

void CQWCompSubObj::DrawVectorInPlane(DrawContext* dc, const PlaneCall& call, int kind, float scale, bool asText,
                                      bool labels) {
  CQWCompoundObject::DrawVectorInPlane(dc, call, kind, scale, asText, labels);
  for (List* list : ExtraLists()) {
    for (std::size_t i = list->size(); i-- > 0;) {
      CQWObject* o = (*list)[i].get();
      if (!LeftOut(*o, call.skipsSelected)) o->DrawVectorInPlane(dc, call, kind, scale, asText, labels);
    }
  }
}

void CQWCompSubObj::DrawPlaneView(DrawContext* dc, const PlaneCall& call, int flag) {
  CQWCompoundObject::DrawPlaneView(dc, call, flag);
  // Each member gets this call, selected or not: skipsSelected is not consulted here.
  for (List* list : ExtraLists()) {
    for (auto& o : *list) o->DrawPlaneView(dc, call, flag);
  }
}

void CQWCompSubObj::AddDrawEntries(DrawList& drawList) {
  CQWCompoundObject::AddDrawEntries(drawList);
  for (List* list : ExtraLists()) {
    for (auto& o : *list) o->AddDrawEntries(drawList);
  }
}

void CQWCompSubObj::RemoveDrawEntries(DrawList& drawList) {
  CQWCompoundObject::RemoveDrawEntries(drawList);
  for (List* list : ExtraLists()) {
    for (auto& o : *list) o->RemoveDrawEntries(drawList);
  }
}

}  // namespace qw
