/*
 * Supplies the behaviour shared by the objects of a world: their saved record, links to parent and
 * proxy, selection, labels, sounds and remote codes. Much of the rest is neutral answers, such as
 * zero mass or an ignored call, which hold until a derived class overrides them. News goes out
 * through GetHost, which is tested for null at each use, so these methods need no host. The proxy
 * getters follow a chain of lenders, and Serialize therefore refuses links that form a ring.
 * Setters that go through TellOfEdit report only real changes, while loading writes the fields
 * directly and reports none.
 */
#include "core/qw_object.h"

#include <algorithm>
#include <array>
#include <cassert>

#include "core/label_board.h"
#include "core/plane_axis.h"
#include "core/world_host.h"
#include "platform/archive.h"
#include "platform/context.h"
#include "platform/draw_context.h"
#include "platform/scoped_selection.h"

namespace qw {

QW_IMPLEMENT_RUNTIME_CLASS(CQWObject, CObject, 0xFFFF)

namespace {

// True when following next() from start comes back round to an object already passed.
// A file can make proxy or parent links circular; the getters that follow them would
// then never return.
template <class Next>
bool ChainLoops(const CQWObject* start, Next next) {
  const CQWObject* slow = start;
  const CQWObject* fast = start;
  // fast moves two links and slow one, so inside a ring the gap closes by one each round until
  // they meet, even where start itself lies outside the ring. slow needs no null test, as it walks
  // over links fast has already passed.
  while (fast && (fast = next(fast)) && (fast = next(fast))) {
    slow = next(slow);
    if (slow == fast) return true;
  }
  return false;
}

const CQWObject* ProxyOf(const CQWObject* o) { return o->proxy(); }
const CQWObject* ParentOf(const CQWObject* o) { return o->parent; }

}  // namespace

CQWObject::~CQWObject() {
  // Virtual calls here reach the base behaviour: the derived parts are gone already.
  SetSelected(false);
  // Deselection comes first, so this destructor sends the host no selection notice about the
  // object after ObjectDying.
  if (WorldHost* host = GetHost()) host->ObjectDying(this);
  // A reserved object belongs to no compound, whatever its record said: its destruction
  // must not follow a parent link into this dying object.
  if (auto* held = dynamic_cast<CQWObject*>(reservedObject.get())) held->parent = nullptr;
  reservedObject.reset();
}

void CQWObject::Serialize(Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteWord(kVersion);
    // While objects are being copied no parent is recorded; on reading, the link is then left to a
    // compound that lists the copy.
    ar.WriteObject(GlobalContext().copyingObjects ? nullptr : parent);
    ar.WriteWord(std::uint16_t(interacts_));
    ar.WriteWord(std::uint16_t(free_));
    ar.WriteString(name);
    ar.WriteString(description);
    ar.WriteDword(colour);
    ar.WriteWord(std::uint16_t(drawStyle));
    ar.WriteWord(std::uint16_t(remoteEnabled));
    ar.WriteDword(remoteId);
    ar.WriteObject(proxy_);
    ar.WriteFloat(soundThreshold);
    ar.WriteWord(std::uint16_t(soundId));
    ar.WriteWord(std::uint16_t(soundPriority));
    ar.WriteWord(std::uint16_t(collisionCorrection_));
    ar.WriteWord(std::uint16_t(actsEverywhere_));
    ar.WriteObject(reservedObject.get());
    ar.WriteDword(surfaceId);
    ar.WriteWord(std::uint16_t(renderStyle));
    ar.WriteFloat(labelZoom);
    ar.WriteObject(reservedLink);
    return;
  }

  const std::uint16_t v = ar.ReadWord();
  if (v > kVersion) Archive::Fail("an object record of a newer version");
  // Usually a back-reference; written in full when a member is stored before its compound
  // (the document's reference object comes before the world). A compound that listed this
  // object while that record was read owns it, and its link stands whatever the file says.
  CQWObject* const named = ar.Read<CQWObject>();
  if (named && !named->IsCompound()) Archive::Fail("an object whose parent is no compound");
  if (!parent) parent = named;
  if (ChainLoops(this, ParentOf)) {
    parent = nullptr;  // the failed object is still destroyed, and its destructor follows parents
    Archive::Fail("an object that contains itself");
  }
  interacts_ = ar.ReadWord();
  free_ = ar.ReadWord();
  // The tests on v follow the order of writing: a record ends where its version does, and members
  // past that point keep the values they had. Version 4, for example, holds the names and the
  // remote pair but no proxy.
  if (v > 1) {
    name = ar.ReadString();
    description = ar.ReadString();
    colour = ar.ReadDword();
    drawStyle = ar.ReadWord();
  }
  if (v > 2) {
    remoteEnabled = ar.ReadWord();
    remoteId = ar.ReadDword();
    if (v == 3) ar.ReadDword();  // a word of that version that nothing reads
  }
  if (v > 4) {
    proxy_ = ar.Read<CQWObject>();
    if (ChainLoops(this, ProxyOf)) {
      // Cleared before the failure is raised, as the getters that pass through proxy_ would call
      // each other without end on a ring.
      proxy_ = nullptr;
      Archive::Fail("a proxy chain that returns to itself");
    }
  }
  if (v > 5) {
    soundThreshold = ar.ReadFloat();
    // The cast brings back the sign: -1 is stored as 0xFFFF and must return as -1 for
    // GetCollisionSound to choose the default.
    soundId = short(ar.ReadWord());
  }
  if (v > 6) soundPriority = short(ar.ReadWord());
  if (v > 7) collisionCorrection_ = ar.ReadWord();
  if (v > 8) {
    actsEverywhere_ = ar.ReadWord();
    reservedObject = ar.ReadOwned<CObject>();
    surfaceId = ar.ReadDword();
    renderStyle = ar.ReadWord();
    labelZoom = ar.ReadFloat();
  }
  if (v > 9) reservedLink = ar.Read<CQWObject>();
}

float CQWObject::ScaleSpeed(float) { return 0.0f; }

void CQWObject::PlayCollisionSound(CQWObject* other, short defaultSound, float intensity) {
  // The object of higher priority gives the sound. The comparison is strict, so two equals do not
  // hand the call back and forth: with 2 against 5 the second takes over, finds 2 below 5 and goes
  // on.
  if (other && other->GetSoundPriority() > GetSoundPriority()) {
    other->PlayCollisionSound(this, defaultSound, intensity);
    return;
  }
  // An intensity equal to the threshold stays silent.
  if (intensity <= GetSoundThreshold()) return;
  if (WorldHost* host = GetHost()) host->PlaySound(GetCollisionSound(defaultSound), 0);
}

short CQWObject::GetCollisionSound(short defaultSound) const {
  const short id = GetSoundId();
  return id == -1 ? defaultSound : id;
}

COLORREF CQWObject::GetColour() const { return colour; }
bool CQWObject::IsLinkedToProxy(const CQWObject* proxyObject) const { return proxy_ == proxyObject; }
void CQWObject::ClearForceArrows() {}
void CQWObject::OnObjectDeleted(CQWObject* obj) {
  // Without this both pointers would dangle once obj is gone. SetProxy reports the loss as an
  // edit; reservedLink is cleared without a report.
  if (proxy_ == obj) SetProxy(nullptr);
  if (reservedLink == obj) reservedLink = nullptr;
}

CQWObject* CQWObject::FindByName(const std::string& objectName) { return name == objectName ? this : nullptr; }

bool CQWObject::ActsEverywhere() const { return actsEverywhere_ != 0; }
bool CQWObject::InteractsOnlyOnContact() const { return false; }

Box3* CQWObject::GetBoxAt(Box3* out, float, float, float, const ViewParameters&) const {
  *out = Box3{};
  return out;
}

void CQWObject::SetParent(CQWObject* newParent) {
  // The assert is gone in builds with NDEBUG. Only the link is set here: the child lists of the
  // old and new compound are left to the caller.
  assert(!newParent || newParent->IsCompound());
  parent = newParent;
}

// Hands out the member itself, not a copy, so a write through the pointer changes the box kept for
// this object.
Box3* CQWObject::GetRedrawBox() { return &lastDrawBox; }
void CQWObject::OnStepHook(int) {}
Vec3* CQWObject::GetDrawPosition(Vec3* out) const { return GetPosition(out); }
void CQWObject::SaveState() {}
bool CQWObject::RestoreState() { return false; }
void CQWObject::RequestSubsteps() {}

bool CQWObject::DeleteIfSelected() {
  if (!selected || !parent) return false;
  // The parent deletes this object: nothing of it may be touched afterwards.
  return parent->RemoveChild(this);
}

void CQWObject::GroupSelected(bool, int) {}
void CQWObject::SetHollowIfSelected(bool) {}
bool CQWObject::IsHollow(bool) const { return false; }

bool CQWObject::SetColourIfSelected(COLORREF newColour) {
  if (selected) colour = newColour;
  return selected != 0;
}

void CQWObject::SetOutlineIfSelected(bool) {}
bool CQWObject::HasOutline(bool) const { return false; }
void CQWObject::SetShowCentreOfMassIfSelected(bool) {}
bool CQWObject::GetShowCentreOfMass(bool) const { return false; }
int CQWObject::CountObjects() const { return 1; }

bool CQWObject::SetFixedIfSelected(bool fixed) {
  if (!selected) return false;
  SetFree(fixed ? 0 : 1);
  // The result is that of ResetMotion, which is false in this class, and does not tell whether the
  // object was selected.
  return ResetMotion();
}

bool CQWObject::SelectIfInRect(float lo1, float hi1, float lo2, float hi2, const ViewParameters& view) {
  Box3 box;
  GetDisplayBox(&box, view);
  // Overlap is enough; the box need not lie inside. An object that misses the rectangle keeps its
  // selection, so a caller starting afresh has to clear it first.
  if (!box.OverlapsRect(Rect2{lo1, hi1, lo2, hi2}, view.axis)) return false;
  return SetSelected(true);
}

void CQWObject::UpdateRedrawExtents() {}
bool CQWObject::TakesPartInGravitation() const { return false; }
float CQWObject::GravitationalPE(CQWObject*) { return 0.0f; }

Box3* CQWObject::GetBoundingBox(Box3* out, bool) {
  *out = Box3{};
  return out;
}

Box3* CQWObject::GetDisplayBox(Box3* out, const ViewParameters&) { return GetBoundingBox(out, false); }

bool CQWObject::IsTouching(CQWObject*) { return false; }
void CQWObject::TransformInPlane(const Xform2&, int) {}
void CQWObject::DrawTransformPreview(DrawContext*, const Xform2*, int) {}
void CQWObject::Draw3D(DrawContext*, const CameraCall&) {}
void CQWObject::DrawShadow(DrawContext*, const CameraCall&, CQWSimplePlane*) {}
void CQWObject::DrawVectorInPlane(DrawContext*, const PlaneCall&, int, float, bool, bool) {}
void CQWObject::DrawForceArrows(DrawContext*, const PlaneCall&, int, float, bool, bool) {}
float CQWObject::PotentialEnergy(int, CQWObject*, float) { return 0.0f; }

void CQWObject::DrawLabel(DrawContext* dc, const ViewParameters& v, const Rect* screenBox, float zoom, bool always) {
  // The always flag overrides only the view's label switch; the zoom limit, an empty name and
  // trailsOnly still suppress the label.
  if (!always && !v.showLabels) return;
  if (zoom < labelZoom || name.empty() || v.trailsOnly) return;

  // A picture that places its labels apart takes them now and writes them at its end; names
  // shown always (labels of their own) give way to the bodies'.
  if (v.labels && dc->IsTextMapping()) {
    v.labels->Add({{screenBox->right, screenBox->bottom},
                   {screenBox->left, screenBox->top},
                   name,
                   always ? -1.0f : GetMass(),
                   v.textFont,
                   v.TextColour(),
                   ~v.backgroundColour & 0xFFFFFFu});
    return;
  }
  std::array<Point, 3> triangle;
  Point textAt;
  if (dc->IsTextMapping()) {
    const int x = screenBox->right, y = screenBox->bottom;
    // The mark points at the corner: for a right edge of 100 and a bottom of 50 its tip is (101,
    // 51), and the name starts at (106, 51).
    triangle = {Point{x + 1, y + 1}, Point{x + 6, y + 4}, Point{x + 4, y + 6}};
    textAt = {x + 6, y + 1};
  } else {
    // y grows upwards in the other mappings: the label hangs below the top right corner.
    const int x = screenBox->right, y = screenBox->top;
    triangle = {Point{x + 1, y - 1}, Point{x + 9, y - 5}, Point{x + 5, y - 9}};
    textAt = {x + 9, y - 1};
  }

  {
    // The null pen keeps the triangle free of an outline, and the block ends the pen and brush
    // before the text style is selected.
    const ScopedPen pen(*dc, {PenStyle::Null, 1, 0});
    // Flipping the 24 colour bits turns a white background, 0xFFFFFF, into black, 0. The mask
    // clears the top byte, which is no part of an RGB colour.
    const ScopedBrush brush(*dc, {BrushStyle::Solid, ~v.backgroundColour & 0xFFFFFFu});
    dc->Polygon(triangle);
  }
  const ScopedTextStyle text(*dc, v.textFont, v.TextColour());
  dc->TextOut(textAt, name);
}

void CQWObject::DrawCross(DrawContext* dc, const Point* point) {
  const int reach = dc->IsTextMapping() ? 6 : 8;
  const ScopedPen pen(*dc, {PenStyle::Solid, 1, Rgb(255, 0, 0)});
  dc->MoveTo({point->x, point->y - reach});
  dc->LineTo({point->x, point->y + reach});
  dc->MoveTo({point->x - reach, point->y});
  dc->LineTo({point->x + reach, point->y});
}

void CQWObject::DrawName(DrawContext* dc, const ViewParameters& v, const Rect* rect, float zoom) {
  if (zoom < labelZoom) return;
  const ScopedTextStyle text(*dc, v.textFont, v.TextColour());
  dc->DrawText(name, *rect, TextFormat::Centre | TextFormat::WordBreak);
}

// The call passes from lender to lender, and the one without a proxy answers from its own field.
// While a proxy is set, the object's own value has no effect here but is still saved.
short CQWObject::GetSoundPriority() const { return proxy_ ? proxy_->GetSoundPriority() : soundPriority; }
short CQWObject::GetSoundId() const { return proxy_ ? proxy_->GetSoundId() : soundId; }
float CQWObject::GetSoundThreshold() const { return proxy_ ? proxy_->GetSoundThreshold() : soundThreshold; }
float CQWObject::GetMass() const { return 0.0f; }
float CQWObject::GetElasticity() const { return 1.0f; }
float CQWObject::GetFriction() const { return 0.0f; }
bool CQWObject::HasSurfaceForces() const { return false; }
float CQWObject::GetDamping() const { return 0.0f; }
float CQWObject::GetStiffness() const { return 1.0f; }
float CQWObject::GetRadius() const { return 1.0f; }
float CQWObject::GetDisplayRadius(const ViewParameters&) const { return GetRadius(); }
float CQWObject::GetLength() const { return 2.0f * GetRadius(); }
float CQWObject::GetTension() const { return 0.0f; }
float CQWObject::GetRestLength() const { return 1.0f; }
float CQWObject::GetPressure() const { return 0.0f; }
bool CQWObject::GetPushes() const { return true; }
bool CQWObject::GetImpulseDamped() const { return false; }
bool CQWObject::GetBreaksInCompression() const { return false; }
bool CQWObject::GetBreaksInTension() const { return false; }
float CQWObject::GetCompressionBreakRatio() const { return 0.5f; }
float CQWObject::GetTensionBreakRatio() const { return 2.0f; }
bool CQWObject::GetYieldsInCompression() const { return false; }
bool CQWObject::GetYieldsInTension() const { return false; }
float CQWObject::GetCompressionYieldRatio() const { return 0.75f; }
float CQWObject::GetTensionYieldRatio() const { return 1.5f; }
void CQWObject::ForgetOldLengths() {}

Vec3* CQWObject::GetPosition(Vec3* out) const {
  *out = Vec3{};
  return out;
}

void CQWObject::SetPosition(const Vec3&) {}
void CQWObject::SetVelocity(const Vec3&) {}
bool CQWObject::ResetMotion() { return false; }
CQWObject* CQWObject::HitTestPlane(float, float, const ViewParameters&) { return nullptr; }
CQWObject* CQWObject::HitTestVelocityTip(int, int, const Xform2*, float, const ViewParameters&) { return nullptr; }
void CQWObject::DragVelocity(int, int, const Xform2*, float, const ViewParameters&, const Vec3&) {}
bool CQWObject::IsSelected() const { return selected != 0; }

bool CQWObject::SetSelected(bool select) {
  selected = select ? 1 : 0;
  // The host is told on each call, even when the state stays the same. The return value is the new
  // state, so false after a deselection is no sign of failure.
  if (WorldHost* host = GetHost()) host->SelectionChanged(this, select);
  return select;
}

void CQWObject::AddDrawEntries(DrawList& list) {
  if (!list.Lists(this)) list.push_back(std::make_unique<DrawItem>(this));
}

void CQWObject::RemoveDrawEntries(DrawList& list) { list.Remove(this); }

float CQWObject::SurfaceCoordinate(int, bool) const { return 0.0f; }
float CQWObject::DistanceFromSurface(const Vec3&, const ViewParameters&) const { return 0.0f; }
int CQWObject::SideOf(const Vec3&) const { return 0; }
void CQWObject::InvalidateInPlaneView(DrawContext*, const Xform2*, ViewParameters*, bool) {}
void CQWObject::InvalidateInCameraView(DrawContext*, const CameraCall&, ViewParameters*, bool, CQWSimplePlane*) {}

bool CQWObject::IsCompound() const { return false; }
bool CQWObject::IsRigid() const { return false; }
bool CQWObject::RemoveChild(CQWObject*) { return false; }
void CQWObject::ForgetBondsOf(const CQWObject*) {}
WorldHost* CQWObject::OwnHost() const { return nullptr; }
CQWSimpleObject* CQWObject::AsBody() { return nullptr; }
const CQWSimpleObject* CQWObject::AsBody() const { return nullptr; }

bool CQWObject::HandleRemote(std::uint32_t code, float, float*, bool, float) {
  // Only the identifier part of the code is compared here; the kind is looked at afterwards, so a
  // removal also needs the object's own identifier.
  const bool matches = RemoteMatches(code);
  if (matches && RemoteKindOf(code) == kRemoteDelete) {
    // Every object carrying the identifier must be queued, so none of them claims the code.
    if (WorldHost* host = GetHost()) host->RequestRemoval(this);
    return false;
  }
  return matches;
}

bool CQWObject::GetCollisionCorrection() const {
  return proxy_ ? proxy_->GetCollisionCorrection() : collisionCorrection_ != 0;
}

bool CQWObject::IsFreeNow() const {
  if (!free_) return false;
  // Without a host the free_ flag alone decides; a host can hold still even an object whose flag
  // is set.
  const WorldHost* host = GetHost();
  return !(host && host->HoldsStill(this));
}

void CQWObject::TellOfEdit() const {
  if (WorldHost* host = GetHost()) host->NoteEdit();
}

void CQWObject::SetProxy(CQWObject* lender) {
  // Setting the same lender again is no edit. Rings are tested for when a record is loaded, not
  // here, so a caller must not pass a lender whose chain leads back to this object.
  if (proxy_ == lender) return;
  proxy_ = lender;
  TellOfEdit();
}

void CQWObject::SetFree(int on) {
  if (free_ == on) return;
  free_ = on;
  TellOfEdit();
}

void CQWObject::SetInteracts(int role) {
  if (interacts_ == role) return;
  interacts_ = role;
  TellOfEdit();
}

void CQWObject::SetActsEverywhere(int on) {
  // Compared as whole numbers: 2 over 1 counts as an edit, though ActsEverywhere answers true for
  // both.
  if (actsEverywhere_ == on) return;
  actsEverywhere_ = on;
  TellOfEdit();
}

void CQWObject::SetCollisionCorrection(int on) {
  if (collisionCorrection_ == on) return;
  collisionCorrection_ = on;
  TellOfEdit();
}

bool CQWObject::RemoteMatches(std::uint32_t code) const {
  // Both values go through RemoteIdOf, so the kind carried in the code does not stand in the way
  // of a match. With remoteEnabled at 0 nothing matches.
  return remoteEnabled && RemoteIdOf(remoteId) == RemoteIdOf(code);
}

}  // namespace qw
