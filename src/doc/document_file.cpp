#include "doc/document_file.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <utility>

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

// How much of a file's start tells what kind of file it is.
constexpr std::size_t kHeadBytes = 512;

bool StartsWith(std::span<const std::uint8_t> bytes, std::string_view magic) {
  return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin(),
                                                    [](char m, std::uint8_t b) { return std::uint8_t(m) == b; });
}

// Printable text and line ends only, as far as the first bytes tell.
bool LooksLikeText(std::span<const std::uint8_t> bytes) {
  const std::span<const std::uint8_t> head = bytes.first(std::min<std::size_t>(bytes.size(), kHeadBytes));
  return std::all_of(head.begin(), head.end(),
                     [](std::uint8_t b) { return b >= 0x20 || b == '\n' || b == '\r' || b == '\t'; });
}

// What a file that is not a document is instead, as far as its first bytes tell.
std::string WhatTheFileIs(std::span<const std::uint8_t> bytes) {
  static constexpr std::pair<std::string_view, const char*> kKinds[] = {
      {"\x89PNG", "it is a PNG picture"},
      {"\xFF\xD8\xFF", "it is a JPEG picture"},
      {"GIF8", "it is a GIF picture"},
      {"BM", "it is a BMP picture"},
      {"%PDF", "it is a PDF document"},
      {"PK\x03\x04", "it is a ZIP archive or an office document"},
      {"\x1F\x8B", "it is a compressed file"},
      {"\x7F"
       "ELF",
       "it is a program"},
  };
  for (const auto& [magic, kind] : kKinds) {
    if (StartsWith(bytes, magic)) return kind;
  }
  if (LooksLikeText(bytes)) return "it is a text file";
  return "it does not start as every Quarkwell document does";
}

std::string WhatWentWrong(std::uint64_t size, const ArchiveError& e) {
  if (e.endedEarly())
    return "the file ends after " + std::to_string(size) + " of its bytes, in the middle of the document";
  return "its contents make no sense after " + std::to_string(e.offset()) + " of its bytes (" + e.detail() + ")";
}

// Reads the stream into a fresh document first and moves it into doc only when the stream
// was read without fault. A refused stream is told in plain words in *reason, from its first
// bytes (head) when it is no document, else from its size and where the read failed.
bool LoadStaged(CQwellDoc& doc, Archive& ar, std::string* error, std::string* reason,
                std::span<const std::uint8_t> head, std::uint64_t size) {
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
    if (reason) *reason = size == 0 ? "it is empty" : WhatTheFileIs(head);
    return false;
  } catch (const ArchiveError& e) {
    if (error) *error = e.what();
    if (reason) *reason = size == 0 ? "it is empty" : WhatWentWrong(size, e);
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

std::string RefusedFileNotice(const std::string& path, const std::string& error, const std::string& reason) {
  if (reason.empty()) return error;
  const std::size_t slash = path.find_last_of('/');
  return error + "\n\n" + (slash == std::string::npos ? path : path.substr(slash + 1)) + ": " + reason + ".";
}

std::vector<std::uint8_t> SaveDocumentBytes(CQwellDoc& doc, const DocumentSaveOptions& options) {
  Archive ar;
  StoreDocument(doc, ar, options);
  return ar.TakeBytes();
}

bool LoadDocumentBytes(CQwellDoc& doc, std::span<const std::uint8_t> bytes, std::string* error,
                       const ClassRegistry* registry, NumbersRead numbers, std::string* reason) {
  Archive ar(bytes, registry);
  if (numbers == NumbersRead::FiniteOnly) ar.RequireFiniteNumbers();
  return LoadStaged(doc, ar, error, reason, bytes, bytes.size());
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

bool LoadDocumentFile(CQwellDoc& doc, const std::string& path, std::string* error, const ClassRegistry* registry,
                      std::string* reason) {
  if (reason) reason->clear();
  std::string unreadable;
  // Read as it is loaded, a window at a time; a file too large is refused before any of it is read.
  const std::unique_ptr<InputFile> file = InputFile::Open(path, &unreadable, kMaxDocumentBytes);
  if (!file) {
    if (error) *error = "Failed to open document.\n" + unreadable;
    return false;
  }
  const std::vector<std::uint8_t> head = file->Head(kHeadBytes);
  Archive ar(*file, file->Size(), registry);
  ar.RequireFiniteNumbers();
  if (!LoadStaged(doc, ar, error, reason, head, file->Size())) {
    // A read that failed is no fault of the file's format.
    if (!file->Failure().empty()) {
      if (error) *error = "Failed to open document.\n" + file->Failure();
      if (reason) reason->clear();
    }
    return false;
  }
  // A placeholder must never be saved over the newer file it stands for.
  doc.pathName = doc.isPlaceholder ? std::string() : path;
  // A file opens as it was saved.
  doc.framesNewViews = 0;
  return true;
}

bool ReloadDocumentFile(CQwellDoc& doc, const ClassRegistry* registry) {
  if (doc.pathName.empty()) return false;
  std::string error, reason;
  if (!LoadDocumentFile(doc, doc.pathName, &error, registry, &reason)) {
    GlobalContext().notifier->MessageBox(RefusedFileNotice(doc.pathName, error, reason), MessageButtons::Ok,
                                         MessageIcon::Warning);
  }
  return true;
}

}  // namespace qw
