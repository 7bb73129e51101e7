#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "compound/compound_object.h"

namespace qw {

// A compound with zones: a partner that touches one of its zones meets the inside objects,
// any other partner the outside objects (a ball over a pocket meets the pocket's edges, a
// ball anywhere else the cushions). The objects of the three extra lists belong to this
// compound like its children, but never pair with each other or with the children.
class CQWCompSubObj : public CQWCompoundObject {
  QW_DECLARE_SERIAL(CQWCompSubObj)

 public:
  static constexpr std::uint16_t kVersion = 2;

  CQWCompSubObj() = default;
  // The world root held by host.
  explicit CQWCompSubObj(WorldHost* host);
  ~CQWCompSubObj() override;

  void Serialize(Archive& ar) override;
  void Interact(CQWObject* other) override;
  void ClearForceArrows() override;
  void SetParent(CQWObject* newParent) override;
  void DeleteAllChildren() override;
  bool RemoveChild(CQWObject* obj) override;
  bool DeleteIfSelected() override;
  bool SetFixedIfSelected(bool fixed) override;
  bool SelectIfInRect(float lo1, float hi1, float lo2, float hi2, const ViewParameters& view) override;
  bool SetSelected(bool select) override;
  Box3* GetBoundingBox(Box3* out, bool recompute) override;
  Box3* GetDisplayBox(Box3* out, const ViewParameters& view) override;
  CQWObject* HitTestPlane(float u, float v, const ViewParameters& view) override;
  void MoveSelected(const Vec3& offset) override;
  void DuplicateSelected(const Vec3& offset, CQWCompoundObject* target) override;
  void TransformInPlane(const Xform2& xform, int axis) override;
  void DrawTransformPreview(DrawContext* dc, const Xform2* xform, int flag) override;
  void Draw3D(DrawContext* dc, const CameraCall& call) override;
  void DrawShadow(DrawContext* dc, const CameraCall& call, CQWSimplePlane* floor) override;
  void DrawVectorInPlane(DrawContext* dc, const PlaneCall& call, int kind, float scale, bool asText,
                         bool labels) override;
  void DrawPlaneView(DrawContext* dc, const PlaneCall& call, int flag) override;
  void AddDrawEntries(DrawList& list) override;
  void RemoveDrawEntries(DrawList& list) override;
  CQWObject* AddInsideObject(std::unique_ptr<CQWObject> obj) override;
  CQWObject* AddOutsideObject(std::unique_ptr<CQWObject> obj) override;
  CQWObject* AddZone(std::unique_ptr<CQWObject> obj) override;

  using List = std::vector<std::unique_ptr<CQWObject>>;
  List zones;
  List outsideObjects;
  List insideObjects;

 private:
  CQWObject* AddTo(List& list, std::unique_ptr<CQWObject> obj);
  // The three extra lists in the order most operations visit them.
  std::vector<List*> ExtraLists() { return {&zones, &outsideObjects, &insideObjects}; }
};

}  // namespace qw
