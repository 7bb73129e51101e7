#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/box3.h"
#include "core/draw_item.h"
#include "core/plane_call.h"
#include "core/remote_target.h"
#include "core/vec3.h"
#include "core/xform2.h"
#include "platform/colour.h"
#include "platform/device_types.h"
#include "platform/serializable.h"

namespace qw {

class CQWSimpleObject;
class CQWSimplePlane;
class DrawContext;
class WorldHost;
struct CameraCall;

// How an object takes part in the pair pass (its `interacts` field).
enum PairRole : int {
  // It exerts no pair forces of its own: a body asked to pair with it hands the pair back,
  // and a compound resolves it member by member.
  kHandsPairsBack = 0,
  kPairsItself = 1,
};

// What PotentialEnergy answers.
enum EnergyKind : int {
  kKineticEnergy = 0,
  // A bond's spring energy, and that of a body hanging from it in a field.
  kPotentialEnergy = 1,
  // A body's energy in a field or in another body's gravity.
  kFieldEnergy = 2,
  // Spring energy: of a contact, of a bond.
  kContactEnergy = 3,
};

// The root of everything that lives in a simulated world: bodies, bonds and compounds.
// It fixes the interface the document, the views and the compounds call without knowing
// the concrete class, the fields every object stores, and the shared conventions: parent
// and proxy links, selection, fixed or free, collision sounds, labels and remote parameters.
//
// Fields are public: the document, the views and the compounds read and write them directly.
class CQWObject : public CObject, public QWRemoteTarget {
  QW_DECLARE_RUNTIME_CLASS(CQWObject)

 public:
  static constexpr std::uint16_t kVersion = 10;

  CQWObject() = default;
  ~CQWObject() override;
  CQWObject(const CQWObject&) = delete;
  CQWObject& operator=(const CQWObject&) = delete;

  // Every remote target is an object.
  static CQWObject* FromRemote(QWRemoteTarget* target) { return static_cast<CQWObject*>(target); }
  QWRemoteTarget* Remote() { return this; }

  void Serialize(Archive& ar) override;
  // Destruction follows the parent chain, whose target may already be gone after a failed load.
  void AbandonLoad() override { parent = nullptr; }

  // The virtual interface, in its fixed order.
  virtual float ScaleSpeed(float factor);
  virtual void PlayCollisionSound(CQWObject* other, short defaultSound, float intensity);
  virtual short GetCollisionSound(short defaultSound) const;
  virtual COLORREF GetColour() const;
  virtual bool IsLinkedToProxy(const CQWObject* proxyObject) const;
  virtual void ClearForceArrows();
  virtual void OnObjectDeleted(CQWObject* obj);
  virtual CQWObject* FindByName(const std::string& objectName);
  virtual bool ActsEverywhere() const;
  // The box the object is painted in when its drawing position is (x, y, z).
  virtual Box3* GetBoxAt(Box3* out, float x, float y, float z, const ViewParameters& view) const;
  virtual void SetParent(CQWObject* newParent);
  virtual Box3* GetRedrawBox();
  virtual void OnStepHook(int index);
  virtual Vec3* GetDrawPosition(Vec3* out) const;
  virtual void SaveState();
  virtual bool RestoreState();
  virtual void RequestSubsteps();
  virtual bool DeleteIfSelected();
  virtual void GroupSelected(bool group, int kind);
  virtual void SetHollowIfSelected(bool hollow);
  virtual bool IsHollow(bool want) const;
  virtual bool SetColourIfSelected(COLORREF newColour);
  virtual void SetOutlineIfSelected(bool outline);
  virtual bool HasOutline(bool want) const;
  virtual void SetShowCentreOfMassIfSelected(bool show);
  virtual bool GetShowCentreOfMass(bool want) const;
  virtual int CountObjects() const;
  virtual bool SetFixedIfSelected(bool fixed);
  virtual bool SelectIfInRect(float lo1, float hi1, float lo2, float hi2, const ViewParameters& view);
  virtual void UpdateRedrawExtents();
  virtual bool TakesPartInGravitation() const;
  virtual float GravitationalPE(CQWObject* other);
  // The box physics tests pairs with: the physical size, whatever a view shows.
  virtual Box3* GetBoundingBox(Box3* out, bool recompute);
  // The box the object is painted in: the size the view shows. Picking and redraw use it.
  virtual Box3* GetDisplayBox(Box3* out, const ViewParameters& view);
  virtual bool IsTouching(CQWObject* other);
  virtual void Interact(CQWObject* other) = 0;
  virtual void Step(float dt) = 0;
  virtual void UpdatePosition(float dt) = 0;
  virtual void UpdateVelocity(float dt) = 0;
  // A move, rotation or resize of the selection, in the plane of a view along axis.
  virtual void TransformInPlane(const Xform2& xform, int axis);
  virtual void DrawTransformPreview(DrawContext* dc, const Xform2* xform, int flag);
  virtual void Draw3D(DrawContext* dc, const CameraCall& call);
  virtual void DrawShadow(DrawContext* dc, const CameraCall& call, CQWSimplePlane* floor);
  virtual void DrawVectorInPlane(DrawContext* dc, const PlaneCall& call, int kind, float scale, bool asText,
                                 bool labels);
  virtual void DrawForceArrows(DrawContext* dc, const PlaneCall& call, int flag, float scale, bool asText, bool labels);
  virtual float PotentialEnergy(int kind, CQWObject* other, float option);
  virtual void DrawPlaneView(DrawContext* dc, const PlaneCall& call, int flag) = 0;
  virtual void DrawLabel(DrawContext* dc, const ViewParameters& view, const Rect* screenBox, float zoom, bool always);
  virtual void DrawCross(DrawContext* dc, const Point* point);
  virtual void DrawName(DrawContext* dc, const ViewParameters& view, const Rect* rect, float zoom);
  virtual short GetSoundPriority() const;
  virtual short GetSoundId() const;
  virtual float GetSoundThreshold() const;
  virtual float GetMass() const;
  virtual float GetElasticity() const;
  virtual float GetFriction() const;
  virtual bool HasSurfaceForces() const;
  virtual float GetDamping() const;
  virtual float GetStiffness() const;
  virtual float GetRadius() const;
  // The radius the view paints the object with.
  virtual float GetDisplayRadius(const ViewParameters& view) const;
  virtual float GetLength() const;
  virtual float GetTension() const;
  virtual float GetRestLength() const;
  virtual float GetPressure() const;
  virtual bool GetPushes() const;
  virtual bool GetImpulseDamped() const;
  virtual bool GetBreaksInCompression() const;
  virtual bool GetBreaksInTension() const;
  virtual float GetCompressionBreakRatio() const;
  virtual float GetTensionBreakRatio() const;
  virtual bool GetYieldsInCompression() const;
  virtual bool GetYieldsInTension() const;
  virtual float GetCompressionYieldRatio() const;
  virtual float GetTensionYieldRatio() const;
  virtual void ForgetOldLengths();
  virtual Vec3* GetPosition(Vec3* out) const;
  virtual void SetPosition(const Vec3& p);
  virtual void SetVelocity(const Vec3& v);
  // True when the object had motion of its own to reset.
  virtual bool ResetMotion();
  virtual CQWObject* HitTestPlane(float u, float v, const ViewParameters& view);
  // The tip of the velocity arrow as the view draws it: (x, y) and the arrow limit in the
  // units mapping maps to.
  virtual CQWObject* HitTestVelocityTip(int x, int y, const Xform2* mapping, float scale, const ViewParameters& view);
  // Sets the velocity to what the tip of its arrow says after a drag by (dx, dy) from where
  // pressVelocity put it; the component along the view's axis stays.
  virtual void DragVelocity(int dx, int dy, const Xform2* mapping, float scale, const ViewParameters& view,
                            const Vec3& pressVelocity);
  virtual bool IsSelected() const;
  // Returns the new state.
  virtual bool SetSelected(bool select);
  virtual void AddDrawEntries(DrawList& list);
  virtual void RemoveDrawEntries(DrawList& list);
  virtual float SurfaceCoordinate(int axis, bool positiveSide) const;
  virtual float DistanceFromSurface(const Vec3& p, const ViewParameters& view) const;
  virtual int SideOf(const Vec3& p) const;
  // The rectangles to repaint go to the view.
  virtual void InvalidateInPlaneView(DrawContext* dc, const Xform2* mapping, ViewParameters* view, bool erase);
  virtual void InvalidateInCameraView(DrawContext* dc, const CameraCall& call, ViewParameters* view, bool erase,
                                      CQWSimplePlane* floor);

  // What compounds add to every object, so that members can ask their parent.
  virtual bool IsCompound() const;
  // The members of a rigid group move as one body.
  virtual bool IsRigid() const;
  // Takes obj out of this compound's lists and deletes it; false when obj is not listed here.
  virtual bool RemoveChild(CQWObject* obj);
  // A body below this compound is dying: no bond of the world may keep pointing at it.
  virtual void ForgetBondsOf(const CQWObject* dying);
  // The host of a world root; null for everything else.
  virtual WorldHost* OwnHost() const;
  // The object as a single body, or null when it is none.
  virtual CQWSimpleObject* AsBody();
  virtual const CQWSimpleObject* AsBody() const;
  // True when a pair with another such object does nothing at all (no force, impulse, merge,
  // sound or change of state) unless their physical boxes touch: the pair pass may then skip
  // pairs that are far apart. False for anything that acts at a distance or pairs as a whole.
  virtual bool InteractsOnlyOnContact() const;

  // The remote interface.
  bool HandleRemote(std::uint32_t code, float value, float* out, bool anyId, float scale) override;
  bool IsTouched() const override { return remoteTouched != 0; }
  void SetTouched(int touched) override { remoteTouched = touched; }
  QWRemoteTarget* GetMouseController() override { return nullptr; }
  bool OnLButtonDown(unsigned, int, int) override { return true; }
  bool OnLButtonUp(unsigned, int, int) override { return true; }
  bool OnMouseMove(unsigned, int, int) override { return true; }
  bool OnRButtonDown(unsigned, int, int) override { return true; }
  bool OnRButtonUp(unsigned, int, int) override { return true; }
  bool OnKeyDown(unsigned, unsigned, unsigned) override { return true; }
  bool OnKeyUp(unsigned, unsigned, unsigned) override { return true; }

  // ---- Settings the pair pass keeps what it decided from, from one step to the next: each is
  // changed through its setter, which tells the world (TellOfEdit).
  // The object whose properties this one uses ("Link object(s) to proxy"); not owned.
  CQWObject* proxy() const { return proxy_; }
  void SetProxy(CQWObject* lender);
  // 0 = fixed ("Fix object(s)"), 1 = free.
  int free() const { return free_; }
  void SetFree(int on);
  // Its PairRole.
  int interacts() const { return interacts_; }
  void SetInteracts(int role);
  // 1: interacts with everything whatever the boxes (planes, fields, planets).
  int actsEverywhere() const { return actsEverywhere_; }
  void SetActsEverywhere(int on);
  // Allows impact spheres to move this object back to the contact point.
  int collisionCorrection() const { return collisionCorrection_; }
  void SetCollisionCorrection(int on);
  // A change that may alter what the pair pass decided about a body of the world.
  void TellOfEdit() const;

  // Helpers that are not part of the virtual interface.
  Vec3 Position() const {
    Vec3 p;
    GetPosition(&p);
    return p;
  }
  CQWObject* GetParent() const { return parent; }
  // The top of the parent chain: the world root, or the object itself outside any world.
  CQWObject* Root() {
    CQWObject* root = this;
    while (root->parent) root = root->parent;
    return root;
  }
  const CQWObject* Root() const { return const_cast<CQWObject*>(this)->Root(); }
  // The host of the world this object belongs to, found through the parent chain; null
  // outside a world. Inline: every pair asks it several times.
  WorldHost* GetHost() const { return Root()->OwnHost(); }
  // Whether impact spheres may move this object back to the contact point; read through the proxy.
  bool GetCollisionCorrection() const;
  // Free, and not held still by the mouse in its world.
  bool IsFreeNow() const;
  // The identifier matches and remote commands are enabled.
  bool RemoteMatches(std::uint32_t code) const;

  int remoteTouched = 0;
  float unscaledMass = 0.0f;
  int remoteEnabled = 0;
  std::uint32_t remoteId = 0;
  int massRecorded = 0;
  float soundThreshold = 0.0f;
  short soundId = -1;
  short soundPriority = 0;
  Vec3 lastDrawPosition;
  Vec3 drawPosition;
  Box3 lastDrawBox;
  Box3 drawBox;
  std::unique_ptr<CObject> reservedObject;
  std::uint32_t surfaceId = 0;
  CQWObject* parent = nullptr;
  CQWObject* reservedLink = nullptr;
  std::string name;
  std::string description;
  COLORREF colour = 0xFFFFFF;
  int busy = 0;
  int drawStyle = 0;
  int renderStyle = 1;
  float labelZoom = 0.0f;
  int marked = 0;
  int selected = 0;
  short tag = 0;

 private:
  CQWObject* proxy_ = nullptr;
  int collisionCorrection_ = 1;
  int interacts_ = kPairsItself;
  int free_ = 1;
  int actsEverywhere_ = 0;
};

}  // namespace qw
