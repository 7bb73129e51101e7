// Feeds arbitrary bytes to the document loader. Any crash, leak or undefined behaviour is a
// finding; a malformed file must end in one of the two messages and leave the open
// document as it was.
//
// With QW_DOCUMENT_SEED=FILE in the environment the target first writes a small saved
// document there, the seed of fuzz/corpus/document.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "compound/compound_object.h"
#include "core/simple_object.h"
#include "doc/camera.h"
#include "doc/default_contents.h"
#include "doc/document_classes.h"
#include "doc/document_file.h"
#include "doc/param_trace.h"
#include "doc/proxy_store.h"
#include "doc/qwell_doc.h"
#include "platform/archive.h"
#include "platform/class_registry.h"
#include "platform/context.h"
#include "platform/file_io.h"

namespace {

using namespace qw;

// An object with nothing but the base record.
class DocMarker : public CQWObject {
  QW_DECLARE_SERIAL(DocMarker)
 public:
  void Interact(CQWObject*) override {}
  void Step(float) override {}
  void UpdatePosition(float) override {}
  void UpdateVelocity(float) override {}
  void DrawPlaneView(DrawContext*, const PlaneCall&, int) override {}
};
QW_IMPLEMENT_SERIAL(DocMarker, CQWObject, 1)

// A body: the base record, the body record and its track.
class DocBody : public CQWSimpleObject {
  QW_DECLARE_SERIAL(DocBody)
 public:
  Vec3* RelativeVelocity(Vec3* out, CQWObject*) override { return GetVelocity(out); }
  Vec3* Separation(Vec3* out, CQWObject* other) override {
    *out = position() - other->Position();
    return out;
  }
  void DrawPlaneView(DrawContext*, const PlaneCall&, int) override {}
};
QW_IMPLEMENT_SERIAL(DocBody, CQWSimpleObject, 1)

// A world root: the base record, WORD 1 and the list of its children.
class DocWorld : public CQWCompoundObject {
  QW_DECLARE_SERIAL(DocWorld)
 public:
  void Serialize(Archive& ar) override {
    CQWObject::Serialize(ar);
    if (ar.IsStoring()) {
      ar.WriteWord(1);
      ar.WriteCount(std::uint32_t(children.size()));
      for (const auto& c : children) ar.WriteObject(c.get());
      return;
    }
    ar.ReadWord();
    children = ar.ReadOwnedList<CQWObject>();
    for (const auto& c : children) {
      if (!c) Archive::Fail("a null child");
    }
  }
  bool RemoveChild(CQWObject*) override { return false; }
  void Interact(CQWObject*) override {}
  void Step(float) override {}
  void UpdatePosition(float) override {}
  void UpdateVelocity(float) override {}
  void DrawPlaneView(DrawContext*, const PlaneCall&, int) override {}

  std::vector<std::unique_ptr<CQWObject>> children;
};
QW_IMPLEMENT_SERIAL(DocWorld, CQWCompoundObject, 1)

const ClassRegistry& Registry() {
  static const ClassRegistry registry = [] {
    ClassRegistry r;
    RegisterDocumentClasses(r);
    for (const RuntimeClass* cls :
         {QW_RUNTIME_CLASS(DocMarker), QW_RUNTIME_CLASS(DocBody), QW_RUNTIME_CLASS(DocWorld)}) {
      r.Register(cls);
    }
    return r;
  }();
  return registry;
}

// A small document with something in every list and references across it.
void WriteSeed(const char* path) {
  CQwellDoc doc;
  auto world = std::make_unique<DocWorld>();
  world->host = &doc;
  auto body = std::make_unique<DocBody>();
  body->SetParent(world.get());
  body->SetTrackOn(1);
  auto proxy = std::make_unique<DocMarker>();
  body->SetProxy(proxy.get());
  doc.proxyStore->children.push_back(std::move(proxy));
  auto marker = std::make_unique<DocMarker>();
  marker->SetParent(world.get());
  CQWObject* b = body.get();
  world->children.push_back(std::move(body));
  world->children.push_back(std::move(marker));
  doc.world = std::move(world);
  doc.referenceObject = b;
  doc.lightSource = b;
  AddDefaultCameras(doc);
  AddDefaultTracesAndDisplays(doc);
  doc.cameras[0]->lookAtObject = b;
  doc.cameras[1]->lookFromCamera = doc.cameras[0].get();
  doc.traces[0]->SetObject(b);
  std::string error;
  if (!WriteFileAtomically(path, SaveDocumentBytes(doc), &error)) std::fprintf(stderr, "%s\n", error.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* seed = std::getenv("QW_DOCUMENT_SEED")) WriteSeed(seed);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ResetGlobalContext();
  CQwellDoc doc;
  std::string error;
  if (!LoadDocumentBytes(doc, std::span<const std::uint8_t>(data, size), &error, &Registry())) {
    if (error != "Unexpected file format." && error != "This is not a Quarkwell document!") std::abort();
    if (doc.world || !doc.cameras.empty()) std::abort();
    return 0;
  }
  // What loaded saves and loads again.
  const std::vector<std::uint8_t> saved = SaveDocumentBytes(doc);
  CQwellDoc again;
  if (!LoadDocumentBytes(again, saved, &error, &Registry())) std::abort();
  if (SaveDocumentBytes(again) != saved) std::abort();
  return 0;
}
