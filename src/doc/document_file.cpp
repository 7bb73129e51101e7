#include "doc/document_file.h"

#include <memory>

#include "compound/bond.h"
#include "compound/compound_object.h"
#include "core/simple_object.h"
#include "doc/attractor_display.h"
#include "doc/camera.h"
#include "doc/distrib_display.h"
#include "doc/graph_vs_time_display.h"
#include "doc/kepe_display.h"
#include "doc/param_trace.h"
#include "doc/proxy_store.h"
#include "doc/qwell_doc.h"
#include "platform/archive.h"
#include "platform/context.h"
#include "platform/file_io.h"
#include "platform/notifier.h"

namespace qw {

namespace {

// The first format with a proxy store; objects of older files that borrow from a proxy
// bring it along as an object nobody else holds.
constexpr std::uint16_t kFirstFormatWithProxyStore = 16;

// A fresh document to read into: the target's settings, including the ones a reload keeps.
void PrepareStaging(CQwellDoc& staging, const CQwellDoc& target) {
  static_cast<DocumentSettings&>(staging) = static_cast<const DocumentSettings&>(target);
  staging.worldIndex = target.worldIndex;
  staging.reloading = target.reloading;
  staging.currentEnergy = target.currentEnergy;
  staging.currentDistribution = target.currentDistribution;
  staging.currentDistribution2 = target.currentDistribution2;
  staging.currentGraph = target.currentGraph;
  staging.currentAttractor = target.currentAttractor;
  staging.title.clear();
}

// Objects the archive made but no record took: in an older file the proxies, which go to
// the store; anything else means a malformed file.
void AdoptLooseObjects(CQwellDoc& staging, std::vector<std::unique_ptr<CObject>>& unowned) {
  if (unowned.empty()) return;
  if (staging.fileVersion >= kFirstFormatWithProxyStore || staging.isPlaceholder) {
    Archive::Fail("an object that nothing holds");
  }
  for (const auto& o : unowned) {
    const auto* obj = o->IsKindOf(CQWObject::StaticClass()) ? static_cast<const CQWObject*>(o.get()) : nullptr;
    if (!obj || obj->parent) Archive::Fail("an object that nothing holds");
  }
  for (auto& o : unowned) { staging.proxyStore->children.emplace_back(static_cast<CQWObject*>(o.release())); }
  unowned.clear();
}

// An object's parent is the compound that holds it. A file could name another one, and
// the object's death would then follow a parent that may already be gone.
void CheckParentsHoldTheirMembers(const Archive& ar) {
  for (const auto& [obj, owner] : ar.LoadedObjects()) {
    if (!obj->IsKindOf(CQWObject::StaticClass())) continue;
    const CQWObject* parent = static_cast<const CQWObject*>(obj)->parent;
    if (parent && static_cast<const CObject*>(parent) != owner)
      Archive::Fail("an object whose parent does not hold it");
  }
}

// Calls fn with every bond of a compound and of the compounds within it.
template <class Fn>
void ForEachBond(const CQWCompoundObject& compound, const Fn& fn) {
  for (const auto& b : compound.bonds) fn(*b);
  for (const auto& c : compound.children) {
    if (const CQWCompoundObject* inner = CQWCompoundObject::FromObject(c.get())) ForEachBond(*inner, fn);
  }
}

const CQWObject* RootOf(const CQWObject* obj) {
  while (obj->parent) obj = obj->parent;
  return obj;
}

// A bond of a proxy joins members of that proxy (a proxy bond joins nothing): nothing takes
// such a bond away when an end of it elsewhere dies, and the next save would write through it.
// The world's bonds hear of their ends' deaths wherever the ends are.
void CheckProxyBondEnds(const ProxyStore& store) {
  const auto check = [](const CQWBond& b) {
    const CQWObject* root = RootOf(&b);
    if ((b.endA && RootOf(b.endA) != root) || (b.endB && RootOf(b.endB) != root))
      Archive::Fail("a bond of a proxy to an object outside it");
  };
  for (const auto& p : store.bonds) {
    if (p->IsKindOf(CQWBond::StaticClass())) check(static_cast<const CQWBond&>(*p));
  }
  for (const auto& p : store.children) {
    if (const CQWCompoundObject* c = CQWCompoundObject::FromObject(p.get())) ForEachBond(*c, check);
  }
}

// Moves what was read into the target, which lets go of its old contents first.
void Commit(CQwellDoc& target, CQwellDoc& staging) {
  static_cast<DocumentSettings&>(target) = static_cast<const DocumentSettings&>(staging);
  target.ResetContents();
  target.world.reset();
  target.ClearContents();
  target.gasSample = nullptr;

  target.currentEnergy = staging.currentEnergy;
  target.currentDistribution = staging.currentDistribution;
  target.currentDistribution2 = staging.currentDistribution2;
  target.currentGraph = staging.currentGraph;
  target.currentAttractor = staging.currentAttractor;
  target.cameras = std::move(staging.cameras);
  target.traces = std::move(staging.traces);
  target.energyDisplays = std::move(staging.energyDisplays);
  target.distributionDisplays = std::move(staging.distributionDisplays);
  target.graphDisplays = std::move(staging.graphDisplays);
  target.attractorDisplays = std::move(staging.attractorDisplays);
  target.proxyStore.swap(staging.proxyStore);
  target.gasWalls = staging.gasWalls;
  staging.gasWalls.fill(nullptr);
  target.title = staging.title;
  target.worldIndex = staging.worldIndex;

  target.referenceObject = staging.referenceObject;
  target.lightSource = staging.lightSource;
  staging.referenceObject = staging.lightSource = nullptr;
  target.world = std::move(staging.world);
  if (target.world) {
    target.world->AttachHost(&target);
    target.ObjectAdded(target.world.get());
  }
  target.modified = 0;
}

// Reads the stream into a fresh document first and moves it into doc only when the stream
// was read without fault.
bool LoadStaged(CQwellDoc& doc, Archive& ar, std::string* error) {
  // Declared first, so it dies last: the staging document may refer to these objects.
  std::vector<std::unique_ptr<CObject>> unowned;
  auto staging = std::make_unique<CQwellDoc>();
  PrepareStaging(*staging, doc);
  try {
    try {
      LoadDocument(*staging, ar);
      unowned = ar.TakeUnowned();
      AdoptLooseObjects(*staging, unowned);
      CheckParentsHoldTheirMembers(ar);
      CheckProxyBondEnds(*staging->proxyStore);
    } catch (...) {
      // The archive has abandoned what it made; the store is the document's own.
      staging->proxyStore->AbandonLoad();
      throw;
    }
  } catch (const NotADocumentError& e) {
    if (error) *error = e.what();
    return false;
  } catch (const ArchiveError& e) {
    if (error) *error = e.what();
    return false;
  }
  Commit(doc, *staging);
  return true;
}

// Why a document is not saved: no file may hold a number that is not finite.
std::string NonFiniteReason(const CQwellDoc& doc) {
  return doc.unstableSince ? doc.UnstableMessage() : "The document holds numbers that are not finite.";
}

}  // namespace

std::vector<std::uint8_t> SaveDocumentBytes(CQwellDoc& doc, const DocumentSaveOptions& options) {
  Archive ar;
  StoreDocument(doc, ar, options);
  return ar.TakeBytes();
}

bool LoadDocumentBytes(CQwellDoc& doc, std::span<const std::uint8_t> bytes, std::string* error,
                       const ClassRegistry* registry, NumbersRead numbers) {
  Archive ar(bytes, registry);
  if (numbers == NumbersRead::FiniteOnly) ar.RequireFiniteNumbers();
  return LoadStaged(doc, ar, error);
}

std::optional<std::vector<std::uint8_t>> DocumentFileBytes(CQwellDoc& doc, const DocumentSaveOptions& options,
                                                           std::string* error) {
  Archive ar;
  StoreDocument(doc, ar, options);
  if (!ar.WroteNonFinite()) return ar.TakeBytes();
  if (error) *error = NonFiniteReason(doc);
  return std::nullopt;
}

bool SaveDocumentFile(CQwellDoc& doc, const std::string& path, std::string* error, const DocumentSaveOptions& options) {
  std::string reason;
  // Written as it is stored: a document is never held twice over in memory to be saved. A
  // number that is not finite, found on the way, abandons the save.
  bool finite = true;
  const auto write = [&](ByteSink& sink) {
    Archive ar(sink);
    StoreDocument(doc, ar, options);
    ar.Flush();
    finite = !ar.WroteNonFinite();
    return finite;
  };
  if (!WriteFileAtomically(path, write, &reason)) {
    if (!finite) reason = NonFiniteReason(doc);
    if (error) *error = "Failed to save document.\n" + reason;
    return false;
  }
  doc.pathName = path;
  doc.modified = 0;
  return true;
}

bool LoadDocumentFile(CQwellDoc& doc, const std::string& path, std::string* error, const ClassRegistry* registry) {
  std::string reason;
  // Read as it is loaded, a window at a time; a file too large is refused before any of it is read.
  const std::unique_ptr<InputFile> file = InputFile::Open(path, &reason, kMaxDocumentBytes);
  if (!file) {
    if (error) *error = "Failed to open document.\n" + reason;
    return false;
  }
  Archive ar(*file, file->Size(), registry);
  ar.RequireFiniteNumbers();
  if (!LoadStaged(doc, ar, error)) {
    // A read that failed is no fault of the file's format.
    if (error && !file->Failure().empty()) *error = "Failed to open document.\n" + file->Failure();
    return false;
  }
  // A placeholder must never be saved over the newer file it stands for.
  doc.pathName = doc.isPlaceholder ? std::string() : path;
  return true;
}

bool ReloadDocumentFile(CQwellDoc& doc, const ClassRegistry* registry) {
  if (doc.pathName.empty()) return false;
  std::string error;
  if (!LoadDocumentFile(doc, doc.pathName, &error, registry)) {
    GlobalContext().notifier->MessageBox(error, MessageButtons::Ok, MessageIcon::Warning);
  }
  return true;
}

}  // namespace qw
