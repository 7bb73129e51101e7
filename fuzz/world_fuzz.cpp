// Feeds arbitrary bytes to the loader of simulated objects: compounds, groups, bonds and a
// plain body. Loading must end in ArchiveError or in objects that can be stepped and
// deleted in any order without touching freed memory, and the steps must find what the pair
// pass kept about the members as it is.
#include <cstdint>
#include <memory>
#include <vector>

#include "compound/bond.h"
#include "compound/compound_classes.h"
#include "compound/compound_object.h"
#include "compound/member_kinds.h"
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
    *out = position() - other->Position();
    return out;
  }
  void DrawPlaneView(DrawContext*, const PlaneCall&, int) override {}
};
QW_IMPLEMENT_SERIAL(FuzzBody, CQWSimpleObject, 1)

const ClassRegistry& Registry() {
  static ClassRegistry& registry = []() -> ClassRegistry& {
    // Every use of what the pair pass keeps about the members asks afresh and compares: an
    // edit that changes a member without telling its world ends the run as a finding.
    MemberKinds::verify = true;
    // Copies go through the global registry.
    ClassRegistry& r = ClassRegistry::Global();
    RegisterCoreClasses(r);
    RegisterCompoundClasses(r);
    r.Register(QW_RUNTIME_CLASS(FuzzBody));
    return r;
  }();
  return registry;
}

// Plain references between objects (proxies, reserved links, track references) are not
// cleared when their target dies, so a file could aim them at a body that the editing below
// deletes. They are not the subject here and are cut before editing.
void CutPlainReferences(CQWObject& o) {
  o.SetProxy(nullptr);
  o.reservedLink = nullptr;
  if (auto* body = dynamic_cast<CQWSimpleObject*>(&o)) {
    body->trackReference = nullptr;
    if (body->track) body->track->SetReference(nullptr);
  }
  if (auto* held = dynamic_cast<CQWObject*>(o.reservedObject.get())) CutPlainReferences(*held);
  if (auto* c = CQWCompoundObject::FromObject(&o)) {
    for (auto& d : c->decorations) CutPlainReferences(*d);
    for (auto& b : c->bonds) CutPlainReferences(*b);
    for (auto& ch : c->children) CutPlainReferences(*ch);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CQwellDoc doc;
  std::vector<std::unique_ptr<CObject>> unowned;
  std::unique_ptr<CObject> root;
  try {
    Archive ar(std::span<const std::uint8_t>(data, size), &Registry());
    root = ar.ReadOwnedObject();
    unowned = ar.TakeUnowned();
  } catch (const ArchiveError&) {}
  // A loaded world runs a few steps and goes through the editing commands; then its
  // objects die one by one from the head.
  if (auto* world = CQWCompoundObject::FromObject(dynamic_cast<CQWObject*>(root.get())); world && !world->parent) {
    CutPlainReferences(*world);
    for (auto& o : unowned) {
      if (auto* obj = dynamic_cast<CQWObject*>(o.get())) CutPlainReferences(*obj);
    }
    world->AttachHost(&doc);
    doc.ObjectAdded(world);
    const auto step = [&] {
      world->ClearForceArrows();
      world->Interact(nullptr);
      doc.removalRequests.clear();
      doc.mergeRequests.clear();
      world->Step(0.01f);
    };
    step();
    const std::uint8_t choice = size ? data[size - 1] : 0;
    world->SetSelected(true);
    if (choice & 1) world->DuplicateSelected({1, 0, 0}, nullptr);
    if (choice & 2) world->GroupSelected(true, (choice >> 4) & 1);
    step();
    if (choice & 4) world->GroupSelected(false, 0);
    if (choice & 8) {
      CQWCompoundObject clipboard;
      world->DuplicateSelected({}, &clipboard);
      clipboard.SetSelected(true);
      clipboard.DuplicateSelected({}, world);
    }
    world->MoveSelected({0, 1, 0});
    step();
    if (choice & 32) world->DeleteIfSelected();
    step();
    while (!world->children.empty()) world->RemoveChild(world->children.front().get());
  }
  // Objects only referred to stay alive as long as the world that refers to them; then,
  // like the leftovers of a failed load, they drop their links before they die.
  root.reset();
  for (auto& o : unowned) o->AbandonLoad();
  unowned.clear();
  return 0;
}
