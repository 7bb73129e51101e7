// Feeds arbitrary bytes to the loader of simulated objects: compounds, groups, bonds and a
// plain body. Loading must end in ArchiveError or in objects that can be stepped and
// deleted in any order without touching freed memory.
#include <cstdint>
#include <memory>
#include <vector>

#include "compound/compound_object.h"
#include "core/core_classes.h"
#include "core/simple_object.h"
#include "doc/qwell_doc.h"
#include "platform/archive.h"
#include "platform/class_registry.h"
#include "platform/context.h"

namespace {

using namespace qw;

class FuzzBody : public CQWSimpleObject {
  QW_DECLARE_SERIAL(FuzzBody)
 public:
  Vec3* RelativeVelocity(Vec3* out, CQWObject*) override {
    out->Clear();
    return out;
  }
  Vec3* Separation(Vec3* out, CQWObject* other) override {
    *out = position - other->Position();
    return out;
  }
  void DrawPlaneView(DrawContext*, const Xform2*, int) override {}
};
QW_IMPLEMENT_SERIAL(FuzzBody, CQWSimpleObject, 1)

const ClassRegistry& Registry() {
  static ClassRegistry registry = [] {
    ClassRegistry r;
    RegisterCoreClasses(r);
    r.Register(QW_RUNTIME_CLASS(FuzzBody));
    return r;
  }();
  return registry;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CQwellDoc doc;
  GlobalContext().currentDocument = &doc;
  std::vector<std::unique_ptr<CObject>> unowned;
  std::unique_ptr<CObject> root;
  try {
    Archive ar(std::span<const std::uint8_t>(data, size), &Registry());
    root = ar.ReadOwnedObject();
    unowned = ar.TakeUnowned();
  } catch (const ArchiveError&) {
  }
  // A loaded world runs a few steps, then its objects die one by one from the head.
  if (auto* world = CQWCompoundObject::FromObject(dynamic_cast<CQWObject*>(root.get())); world && !world->parent) {
    for (int i = 0; i < 3; ++i) {
      world->ClearForceArrows();
      world->Interact(nullptr);
      doc.removalRequests.clear();
      doc.mergeRequests.clear();
      world->Step(0.01f);
    }
    while (!world->children.empty()) world->RemoveChild(world->children.front().get());
  }
  // Objects only referred to stay alive as long as the world that refers to them; then,
  // like the leftovers of a failed load, they drop their links before they die.
  root.reset();
  for (auto& o : unowned) o->AbandonLoad();
  unowned.clear();
  GlobalContext().currentDocument = nullptr;
  return 0;
}
