#pragma once

#include "core/simple_object.h"

namespace qw {

// The ball of the simulated worlds and the base of the gravity, attracting and impact
// spheres and of the planets. A hollow sphere holds its contents inside its shell. Two
// snapshots of position and velocity let the document take a step back and redo it in
// sub-steps.
class CQWSimpleSphere : public CQWSimpleObject {
  QW_DECLARE_SERIAL(CQWSimpleSphere)

 public:
  static constexpr std::uint16_t kVersion = 2;

  CQWSimpleSphere();

  void Serialize(Archive& ar) override;

  Box3* GetBoxAt(Box3* out, float x, float y, float z, const ViewParameters& view) const override;
  void SaveState() override;
  bool RestoreState() override;
  // The snapshot slot the latest SaveState wrote: the document flips the slot after every save.
  int LatestSaveSlot() const;
  void RequestSubsteps() override;
  void SetHollowIfSelected(bool h) override;
  bool IsHollow(bool want) const override;
  // A solid ordinary sphere that pairs itself and does not gravitate; a shell holds what is inside it.
  bool InteractsOnlyOnContact() const override;
  Box3* GetBoundingBox(Box3* out, bool recompute) override;
  Box3* GetDisplayBox(Box3* out, const ViewParameters& view) override;
  CQWSimpleSphere* AsSphere() override { return this; }
  const CQWSimpleSphere* AsSphere() const override { return this; }
  float PotentialEnergy(int kind, CQWObject* other, float option) override;
  Vec3* RelativeVelocity(Vec3* out, CQWObject* other) override;
  Vec3* Separation(Vec3* out, CQWObject* other) override;
  void DrawPlaneView(DrawContext* dc, const PlaneCall& call, int flag) override;
  void Draw3D(DrawContext* dc, const CameraCall& call) override;
  // Picking and the selection's move, rotation and resize in a plane view
  // (src/core/sphere_manipulation.cpp).
  CQWObject* HitTestPlane(float u, float v, const ViewParameters& view) override;
  void TransformInPlane(const Xform2& xform, int axis) override;
  CQWObject* HitTestVelocityTip(int x, int y, const Xform2* mapping, float scale, const ViewParameters& view) override;
  void DragVelocity(int dx, int dy, const Xform2* mapping, float scale, const ViewParameters& view,
                    const Vec3& pressVelocity) override;
  void DrawShadow(DrawContext* dc, const CameraCall& call, CQWSimplePlane* floor) override;

  // The vector arrows of a camera view: those pointing away from the eye before the disc is
  // painted (beforeDisc), the others after it.
  void DrawVectors3D(DrawContext* dc, const CameraCall& call, bool beforeDisc);
  void DrawVector3D(DrawContext* dc, const CameraCall& call, float scale, const Vec3& vector, bool filledHead,
                    COLORREF penColour, bool dotted, bool beforeDisc);
  // The rectangle (device units) the disc fills in a camera view; false when nothing is painted.
  bool DiscRect(const CameraCall& call, Rect* out, float* k) const;
  // A globe of the sky (a body that gravitates) smaller than a few pixels across is drawn at a
  // size that can be read, its disc grown about its centre; true when it was grown, and the
  // view counts it among the bodies not to scale.
  bool GrowToReadable(Rect* box, const ViewParameters& view) const;
  // The dotted ring that marks a grown disc.
  void DrawNotToScaleRing(DrawContext* dc, const ViewParameters& view, const Rect& box) const;
  // The rectangle of the shadow on the floor; false when nothing is painted.
  bool ShadowRect(const CameraCall& call, const CQWSimplePlane& floor, Rect* out) const;

  // Called on a shell with the body inside it: the separation that makes the contact push
  // the body back from the shell towards the centre.
  virtual Vec3* InnerSeparation(Vec3* out, CQWObject* inner);

  // The pair pass keeps what it decided from it: changed through SetHollow, which tells the world.
  int hollow() const { return hollow_; }
  void SetHollow(int on);

  Vec3 savedVelocity[2];
  Vec3 savedPosition[2];

 private:
  int hollow_ = 0;
};

}  // namespace qw
