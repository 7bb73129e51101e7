#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "compound/compound_object.h"
#include "core/vec3.h"

namespace qw {

class CQWBond;
class CQWSimpleObject;

// The proxy bodies and proxy bonds whose properties linked objects borrow. It lives beside
// the world, never in it: its members have no parent, it is not simulated and not drawn.
// It answers the runtime class of a compound and is written by value, as a compound record
// without class tag.
class ProxyStore : public CQWCompoundObject {
 public:
  static constexpr std::uint16_t kCompoundVersion = 4;

  // Makes the proxy of obj (its own proxy when it has one) the one linking uses next: moved
  // to the tail when it is a member, else a new sphere that takes over obj's values is
  // appended. Nothing for null.
  void SelectProxyObject(const CQWSimpleObject* obj);
  // The same for bonds: a new proxy bond takes over the bond's settings.
  void SelectProxyBond(const CQWBond* bond);
  // The proxies linking uses; null when there is none.
  CQWObject* TailObject() const { return children.empty() ? nullptr : children.back().get(); }
  CQWBond* TailBond() const;
  // Takes a proxy in: a bond among the bonds, anything else among the objects.
  void AddProxy(std::unique_ptr<CQWObject> stored);
  // Every proxy hears that obj died: the store is no part of the world, which tells its own.
  void TellOfDeath(CQWObject* obj);
  // The object base record, the compound's version word and its lists.
  void Serialize(Archive& ar) override;
  // The record as a file holds it: without the proxies that nothing in world borrows from,
  // unless the stream already holds them (a camera looks at one), which would leave them
  // without an owner in the file. Those left out stay in the store.
  void StoreUsed(Archive& ar, const CQWObject* world);
  void DeleteAllChildren() override;
  bool RemoveChild(CQWObject* obj) override;
  // A code no object of the world answers is offered to the proxies, objects first: a
  // change reaches every object that borrows from the proxy.
  bool HandleRemote(std::uint32_t code, float value, float* out, bool anyId, float scale) override;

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

 private:
  // The record with the proxies (objects and bonds) keep answers true for.
  void Store(Archive& ar, const std::function<bool(const CQWObject*)>& keep);
};

}  // namespace qw
