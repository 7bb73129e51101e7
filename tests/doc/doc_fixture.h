#pragma once

// Small objects for document files: a marker (an object with nothing but the base
// record), a world root that owns its children, the classes a document may name, and a
// builder for records spelled out by hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "compound/compound_object.h"
#include "core/qw_object.h"
#include "platform/archive.h"
#include "platform/class_registry.h"
#include "support/record_bytes.h"
#include "support/test_world.h"

namespace qw::test {

// A bare object under a class name of the document fixtures' own.
class DocMarker : public CTestObject {
  QW_DECLARE_SERIAL(DocMarker)
};

// Its record: the base record, WORD 1, then the list of children.
class DocWorld : public CQWCompoundObject {
  QW_DECLARE_SERIAL(DocWorld)

 public:
  DocWorld() = default;
  explicit DocWorld(CQwellDoc* doc) : CQWCompoundObject(doc) {}

  CQWObject* Add(std::unique_ptr<CQWObject> obj) {
    obj->SetParent(this);
    children.push_back(std::move(obj));
    return children.back().get();
  }
  void Serialize(Archive& ar) override;
  bool RemoveChild(CQWObject* obj) override {
    const auto it = std::find_if(children.begin(), children.end(), [obj](const auto& c) { return c.get() == obj; });
    if (it == children.end()) return false;
    std::unique_ptr<CQWObject> doomed = std::move(*it);
    children.erase(it);
    return true;
  }
  // A saved file keeps the proxies the members borrow from.
  bool IsLinkedToProxy(const CQWObject* proxyObject) const override {
    return std::any_of(children.begin(), children.end(),
                       [&](const auto& c) { return c->IsLinkedToProxy(proxyObject); });
  }
  void Interact(CQWObject*) override {}
  void Step(float) override {}
  void UpdatePosition(float) override {}
  void UpdateVelocity(float) override {}
  void DrawPlaneView(DrawContext*, const PlaneCall&, int) override {}

  std::vector<std::unique_ptr<CQWObject>> children;
};

// The document classes and the two above.
const ClassRegistry& DocRegistry();

// A version-10 object base record after its parent reference: name, default values, and
// the given reference (0: null) as reservedLink.
void BaseAfterParent(Bytes& b, std::string_view name, std::uint16_t reservedLink = 0);

}  // namespace qw::test
