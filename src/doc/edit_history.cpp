#include "doc/edit_history.h"

#include <cassert>
#include <string>
#include <unordered_map>

#include "compound/bond.h"
#include "compound/compound_object.h"
#include "compound/selection_set.h"
#include "doc/document_file.h"
#include "doc/qwell_doc.h"

namespace qw {

namespace {

// Every object of the world that can be selected, in a fixed order: a world read back from
// its record walks the same way.
void Walk(CQWObject* obj, std::vector<CQWObject*>& out) {
  out.push_back(obj);
  CQWCompoundObject* compound = CQWCompoundObject::FromObject(obj);
  if (!compound) return;
  for (const auto& c : compound->children) Walk(c.get(), out);
  for (const auto& b : compound->bonds) out.push_back(static_cast<CQWObject*>(b.get()));
}

std::vector<CQWObject*> WorldObjects(CQwellDoc& doc) {
  std::vector<CQWObject*> objects;
  if (doc.world) Walk(doc.world.get(), objects);
  return objects;
}

}  // namespace

DocumentSnapshot TakeSnapshot(CQwellDoc& doc) {
  DocumentSnapshot s;
  s.record = SaveDocumentBytes(doc, {.keepUnusedProxies = true});
  s.simTime = doc.simTime;
  const std::vector<CQWObject*> objects = WorldObjects(doc);
  std::unordered_map<const CQWObject*, std::size_t> places;
  for (std::size_t i = 0; i < objects.size(); ++i) places.emplace(objects[i], i);
  for (CQWObject* member : doc.selection->Members()) {
    if (const auto it = places.find(member); it != places.end()) s.selected.push_back(it->second);
  }
  s.followsSelection = doc.referenceObject == doc.selection.get();
  return s;
}

bool RestoreSnapshot(CQwellDoc& doc, const DocumentSnapshot& snapshot) {
  const std::string title = doc.title;
  std::string error;
  if (!LoadDocumentBytes(doc, snapshot.record, &error, nullptr, NumbersRead::AsSaved)) return false;
  doc.title = title;
  doc.simTime = snapshot.simTime;
  doc.nextPauseTime = doc.simTime + doc.pauseInterval;
  const std::vector<CQWObject*> objects = WorldObjects(doc);
  for (std::size_t i : snapshot.selected) {
    if (i < objects.size()) objects[i]->SetSelected(true);
  }
  if (snapshot.followsSelection) doc.referenceObject = doc.selection.get();
  doc.modified = 1;
  doc.UpdateAllViews(Hint::Everything);
  // The bars show the document again; the traces take no sample, which would move their baselines.
  if (doc.host) doc.host->RefreshFrame(&doc, true);
  return true;
}

void EditHistory::Begin() {
  if (depth_++ == 0) before_ = TakeSnapshot(doc_);
}

void EditHistory::Commit() {
  assert(depth_ > 0);
  if (--depth_ > 0) return;
  DocumentSnapshot before = std::move(*before_);
  before_.reset();
  const DocumentSnapshot after = TakeSnapshot(doc_);
  if (after.record == before.record && after.simTime == before.simTime &&
      after.followsSelection == before.followsSelection) {
    return;
  }
  undo_.push_back(std::move(before));
  if (undo_.size() > kMaxSteps) undo_.erase(undo_.begin());
  redo_.clear();
  doc_.modified = 1;
  if (afterEachStep) afterEachStep(doc_);
}

void EditHistory::Abandon() {
  assert(depth_ > 0);
  if (--depth_ == 0) before_.reset();
}

bool EditHistory::Undo() { return CanUndo() && Swap(undo_, redo_); }
bool EditHistory::Redo() { return CanRedo() && Swap(redo_, undo_); }

bool EditHistory::Swap(std::vector<DocumentSnapshot>& from, std::vector<DocumentSnapshot>& to) {
  DocumentSnapshot now = TakeSnapshot(doc_);
  if (!RestoreSnapshot(doc_, from.back())) return false;
  from.pop_back();
  to.push_back(std::move(now));
  if (afterEachStep) afterEachStep(doc_);
  return true;
}

void EditHistory::Clear() {
  undo_.clear();
  redo_.clear();
}

}  // namespace qw
