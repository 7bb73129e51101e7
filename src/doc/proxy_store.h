#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "compound/compound_object.h"
#include "core/vec3.h"

namespace qw {

// The proxy bodies and proxy bonds whose properties linked objects borrow. It lives beside
// the world, never in it: its members have no parent, it is not simulated and not drawn.
// It answers the runtime class of a compound and is written by value, as a compound record
// without class tag.
class ProxyStore : public CQWCompoundObject {
 public:
  static constexpr std::uint16_t kCompoundVersion = 4;


  // The object base record, the compound's version word and its lists.
  void Serialize(Archive& ar) override;
  void DeleteAllChildren();
  bool RemoveChild(CQWObject* obj) override;

  void Interact(CQWObject*) override {}
  void Step(float) override {}
  void UpdatePosition(float) override {}
  void UpdateVelocity(float) override {}
  void DrawPlaneView(DrawContext*, const PlaneCall&, int) override {}

  std::vector<std::unique_ptr<CQWObject>> decorations;
  int showCentreOfMass = 0;
  Vec3 torque;
  std::vector<std::unique_ptr<CQWObject>> children;
  std::vector<std::unique_ptr<CQWObject>> bonds;
};

}  // namespace qw
