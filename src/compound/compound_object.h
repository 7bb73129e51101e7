#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "compound/child_list.h"
#include "compound/member_kinds.h"
#include "core/object_death_listener.h"
#include "core/qw_object.h"

namespace qw {

class CQWBond;
class CQWCentreMarker;
class ContactGrid;
class CQWSimpleObject;
struct StepSettings;

// An object that owns other objects: the world root of every document, groups, bricks,
// ropes, containers and the gas of a gas box. It owns three lists (simulated children,
// decorations that only paint, and bonds), passes the per-object operations on to what it
// holds, and runs the pairwise interaction of its children followed by its bonds.
//
// Every member's parent is the compound that lists it, and each object is in exactly one
// list of one compound. A bond may join objects of different compounds, so bond searches
// start at the world root.
class CQWCompoundObject : public CQWObject {
  QW_DECLARE_SERIAL(CQWCompoundObject)

 public:
  static constexpr std::uint16_t kVersion = 4;

  // Dynamic creation, and compounds below the root.
  CQWCompoundObject();
  // Makes the body SetPopulation adds for each new molecule; null for none.
  using MoleculeFactory = std::unique_ptr<CQWSimpleObject> (*)();
  // The world root held by host. Its gases grow by impulse spheres, or by what makeMolecule
  // makes when it is given.
  explicit CQWCompoundObject(WorldHost* host, MoleculeFactory makeMolecule = nullptr);
  ~CQWCompoundObject() override;

  // Makes this compound the world root of host: its members reach the host through it, and
  // its decorations hear of every object that dies in it. A world read from a file is
  // attached this way once the document takes it over. The host must outlive its root.
  void AttachHost(WorldHost* host);

  void Serialize(Archive& ar) override;
  bool HandleRemote(std::uint32_t code, float value, float* out, bool anyId, float scale) override;
  QWRemoteTarget* GetMouseController() override;

  // Overrides of the object interface.
  float ScaleSpeed(float factor) override;
  bool IsLinkedToProxy(const CQWObject* proxyObject) const override;
  void ClearForceArrows() override;
  CQWObject* FindByName(const std::string& objectName) override;
  void SetParent(CQWObject* newParent) override;
  void OnStepHook(int index) override;
  void SaveState() override;
  bool RestoreState() override;
  bool DeleteIfSelected() override;
  void GroupSelected(bool group, int kind) override;
  void SetHollowIfSelected(bool hollow) override;
  bool SetColourIfSelected(COLORREF newColour) override;
  void SetOutlineIfSelected(bool outline) override;
  void SetShowCentreOfMassIfSelected(bool show) override;
  bool GetShowCentreOfMass(bool want) const override;
  int CountObjects() const override;
  bool SetFixedIfSelected(bool fixed) override;
  bool SelectIfInRect(float lo1, float hi1, float lo2, float hi2, const ViewParameters& view) override;
  void UpdateRedrawExtents() override;
  float GravitationalPE(CQWObject* other) override;
  Box3* GetBoundingBox(Box3* out, bool recompute) override;
  // The union of the children's display boxes, computed afresh.
  Box3* GetDisplayBox(Box3* out, const ViewParameters& view) override;
  void Interact(CQWObject* other) override;
  void Step(float dt) override;
  void UpdatePosition(float dt) override;
  void UpdateVelocity(float dt) override;
  void TransformInPlane(const Xform2& xform, int axis) override;
  void DrawTransformPreview(DrawContext* dc, const Xform2* xform, int flag) override;
  void Draw3D(DrawContext* dc, const CameraCall& call) override;
  void DrawShadow(DrawContext* dc, const CameraCall& call, CQWSimplePlane* floor) override;
  void DrawVectorInPlane(DrawContext* dc, const PlaneCall& call, int kind, float scale, bool asText,
                         bool labels) override;
  float PotentialEnergy(int kind, CQWObject* other, float option) override;
  void DrawPlaneView(DrawContext* dc, const PlaneCall& call, int flag) override;
  void ForgetOldLengths() override;
  Vec3* GetPosition(Vec3* out) const override;
  CQWObject* HitTestPlane(float u, float v, const ViewParameters& view) override;
  CQWObject* HitTestVelocityTip(int x, int y, const Xform2* mapping, float scale, const ViewParameters& view) override;
  bool SetSelected(bool select) override;
  void AddDrawEntries(DrawList& list) override;
  void RemoveDrawEntries(DrawList& list) override;
  void InvalidateInPlaneView(DrawContext* dc, const Xform2* mapping, ViewParameters* view, bool erase) override;
  void InvalidateInCameraView(DrawContext* dc, const CameraCall& call, ViewParameters* view, bool erase,
                              CQWSimplePlane* floor) override;
  bool IsCompound() const override { return true; }
  // A group may dissolve itself on the way: the caller must not touch this compound
  // afterwards unless it knows it survives.
  bool RemoveChild(CQWObject* obj) override;
  void ForgetBondsOf(const CQWObject* dying) override;
  WorldHost* OwnHost() const override { return host; }

  // Operations every compound adds, in their fixed order.
  virtual void DeleteAllChildren();
  virtual void OnGameEvent(CQWObject* obj, int event);
  virtual void MoveSelected(const Vec3& offset);
  // Copies the selection into target (this compound when null), bonds between copied
  // objects joining the copies.
  virtual void DuplicateSelected(const Vec3& offset, CQWCompoundObject* target);
  // The extra lists of a zone compound; a compound without them deletes the object.
  virtual CQWObject* AddInsideObject(std::unique_ptr<CQWObject> obj);
  virtual CQWObject* AddOutsideObject(std::unique_ptr<CQWObject> obj);
  virtual CQWObject* AddZone(std::unique_ptr<CQWObject> obj);
  // Takes ownership; the object's parent becomes this compound and the document, when
  // there is one, registers it for drawing. Returns the object.
  virtual CQWObject* AddChild(std::unique_ptr<CQWObject> obj);
  virtual CQWObject* AddDecoration(std::unique_ptr<CQWObject> obj);
  virtual void DrawMarkerPlaneView(CQWCentreMarker* marker, DrawContext* dc, const PlaneCall& call, int flag);
  virtual void DrawMarker3D(CQWCentreMarker* marker, DrawContext* dc, const CameraCall& call);
  // Hands children and bonds to the parent, which then deletes this compound.
  virtual void Dissolve();
  virtual Vec3* GetCentreOfMass(Vec3* out, bool freeOnly) const;
  virtual Vec3* GetCentreOfMassVelocity(Vec3* out) const;

  // The object as a compound, or null when it is none.
  static CQWCompoundObject* FromObject(CQWObject* obj) {
    return obj && obj->IsCompound() ? static_cast<CQWCompoundObject*>(obj) : nullptr;
  }
  static const CQWCompoundObject* FromObject(const CQWObject* obj) {
    return obj && obj->IsCompound() ? static_cast<const CQWCompoundObject*>(obj) : nullptr;
  }

  // The typed form of AddChild.
  template <class T>
  T* Add(std::unique_ptr<T> obj) {
    return static_cast<T*>(AddChild(std::unique_ptr<CQWObject>(std::move(obj))));
  }
  CQWBond* AddBond(std::unique_ptr<CQWBond> bond);
  // A bond from a to b at their present separation, its spring constant stiffness.
  CQWBond* MakeBond(CQWSimpleObject* a, CQWObject* b, float stiffness, bool pushes);
  // A bond from a to a fixed point at their present distance.
  CQWBond* MakeAnchorBond(CQWSimpleObject* a, const Vec3& point, float stiffness, bool pushes);
  // Takes a bond out of this compound's list and deletes it; false when it is not listed here.
  bool RemoveBond(CQWBond* bond);
  // Objects a copy brought along that no list adopted must live as long as the world the
  // copies joined, wherever in it they move.
  void KeepAlongside(std::vector<std::unique_ptr<CObject>> strays);
  // Hands what KeepAlongside kept to the caller, which must see that no copy keeps a
  // reference to what it lets die.
  std::vector<std::unique_ptr<CObject>> TakeStrays() { return std::exchange(strays_, {}); }
  // Every member of the subtree (decorations, bonds and what the reserved slots hold too)
  // hears that obj died.
  void TellOfDeath(CQWObject* obj);
  // The same for one member: the subtree of a compound, else the member and its reserved slot.
  static void TellMemberOfDeath(CQWObject& member, CQWObject* obj);
  // Takes a member out without deleting it; null when obj is not a child.
  std::unique_ptr<CQWObject> TakeChild(CQWObject* obj);

  // Bond searches through this compound and every compound below it.
  CQWBond* FindBond(const CQWObject* a, const CQWObject* b) const;
  void RemoveBondsOf(const CQWObject* obj);
  void ReplaceInBonds(CQWObject* old, CQWObject* survivor);

  // Σ m·|v|² over the children, per unit of the world's container volume and per axis
  // along which the children spread.
  float GetKineticPressure() const;
  // Makes the compound hold n molecules: removes those beyond the n-th after the step,
  // or adds copies of the first ones.
  void SetPopulation(int n);
  // The first constant acceleration field below this compound, depth first.
  CQWObject* FindConstantAccn() const;

  // Set on a world root only; members reach it through GetHost.
  WorldHost* host = nullptr;
  std::unique_ptr<CQWCentreMarker> centreMarker;
  std::vector<std::unique_ptr<CQWObject>> decorations;
  ChildList children;
  std::vector<std::unique_ptr<CQWBond>> bonds;
  int showCentreOfMass = 0;
  Vec3 torque;
  Vec3 unscaledTorque;
  int boxValid = 0;
  Box3 boxCache;

 protected:
  // Members a call leaves out of the drawing: the selected ones while the selection is
  // drawn apart.
  static bool LeftOut(const CQWObject& obj, bool skipsSelected) { return skipsSelected && obj.IsSelected(); }
  // Grows the cached bounding box by an object's box; an improper box stands for nothing.
  void IncludeInBox(CQWObject& obj, bool recompute);
  // Grows box by an object's display box, in the same way.
  static void IncludeDisplayBox(Box3& box, CQWObject& obj, const ViewParameters& view);
  // Calls fn on every child, also when a call removes that child or appends others
  // (dissolving groups do both); children appended meanwhile are visited too.
  template <class Fn>
  void ForEachChildSafely(Fn fn);
  // Reads a list of members, each adopted by this compound.
  template <class List>
  void ReadMembers(Archive& ar, List& list);
  void Register(CQWObject* obj);
  // What MoveMembers asks of each child in turn: its Step, its UpdateVelocity or its
  // UpdatePosition alone, or the two one after the other.
  enum Motion { kStepEach, kVelocities, kPositions, kVelocitiesThenPositions };
  // Bodies that move as plain bodies do (a body's Step is its UpdateVelocity and its
  // UpdatePosition) do so from their rows.
  void MoveMembers(float dt, Motion motion);
  // For a compound that calls its children's Interact in loops of its own: during a pass,
  // the broad phase follows only the calls of this class's loops.
  void DistrustContactGrid();
  // Set from the start of the destructor: the whole subtree is going.
  bool tearingDown_ = false;

 private:
  // Tells the decorations of the world root about every object that dies.
  class DecorationNotifier final : public ObjectDeathListener {
   public:
    explicit DecorationNotifier(CQWCompoundObject& root) : root_(root) {}
    void OnObjectDying(CQWObject* obj) override;

   private:
    CQWCompoundObject& root_;
  };

  // Every unordered pair of children once, the later child receiving the earlier as its
  // partner; pairs that cannot interact are skipped unless the settings ask for them all.
  void PairPass();
  // The grid of the children for this step, built at the first call in it; indexesPairs
  // tells whether it skips any pair.
  ContactGrid& StepGrid(bool* indexesPairs);
  // The same calls without skipping, from partner k of child i (c, whose own call is done)
  // on; from child i in full when c is null.
  void PairAllFrom(std::size_t i, CQWObject* c, std::size_t k);
  // Every pair, those of plain spheres inline: for children of which the grid skips nothing.
  void PairEveryInline(StepSettings& settings);
  // children[k]->Interact(children[i]) made inline, when both are plain spheres whose kinds
  // pair so; false when the call must be made. moved tells whether a body moved.
  bool PairInline(std::size_t i, std::size_t k, StepSettings& settings, bool* moved);
  // What child i is to PairInline, in the pass under way.
  PlainSphereKind PlainKindOf(std::size_t i) const;
  void RemoveOwnBondsOf(const CQWObject* obj);
  static void TellHeldOfDeath(CQWObject& holder, CQWObject* obj);
  void ReadBonds(Archive& ar);
  // A loaded member's parent is the compound that owns it, whatever the file says.
  void AdoptLoaded(CQWObject* member);
  DecorationNotifier notifier_{*this};
  WorldHost* listenedHost_ = nullptr;
  // Objects a copy brought along that no list adopted (the proxies of copied bodies, say);
  // they live as long as the compound so that the copies' references stay valid.
  std::vector<std::unique_ptr<CObject>> strays_;
  std::unique_ptr<ContactGrid> grid_;
  // What the pass and the motion decided about the children, kept from step to step.
  MemberKinds kinds_;
  MoleculeFactory makeMolecule_ = nullptr;
};

template <class Fn>
void CQWCompoundObject::ForEachChildSafely(Fn fn) {
  for (std::size_t i = 0; i < children.size();) {
    CQWObject* child = children[i].get();
    fn(child);
    if (i < children.size() && children[i].get() == child) ++i;
  }
}

}  // namespace qw
