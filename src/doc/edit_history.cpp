/*
 * Keeps undo and redo as two lists of whole-document snapshots, not as reversible operations. An
 * edit takes a snapshot at its outermost Begin; the closing commit writes the document's record
 * again and compares, and only a difference puts that snapshot on the undo list and empties the
 * redo list. Undo and Redo move the document to the newest snapshot of one list and push where it
 * was onto the other. bytes_ tracks both lists, so whatever adds or removes a snapshot must adjust
 * it.
 */
#include "doc/edit_history.h"

#include <cassert>
#include <cstring>
#include <string>
#include <unordered_map>

#include "compound/bond.h"
#include "compound/compound_object.h"
#include "compound/selection_set.h"
#include "doc/document_file.h"
#include "doc/qwell_doc.h"
#include "platform/archive.h"

namespace qw {

namespace {

// Every object of the world that can be selected, in a fixed order: a world read back from
// its record walks the same way.
void Walk(CQWObject* obj, std::vector<CQWObject*>& out) {
  // The object comes first, then its children, then its bonds: a world with one body and one bond
  // gives places 0, 1 and 2. Snapshots store these places, so another order would select the wrong
  // objects.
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

constexpr DocumentSaveOptions kSnapshotRecord{.keepUnusedProxies = true};

// Compares what is written with bytes kept from before.
class SameBytes : public ByteSink {
 public:
  explicit SameBytes(const std::vector<std::uint8_t>& expected) : expected_(expected) {}
  void Write(const std::uint8_t* data, std::size_t n) override {
    // at_ never passes the expected size, so the subtraction cannot wrap; after the first mismatch
    // nothing more is compared.
    same_ = same_ && n <= expected_.size() - at_ && std::memcmp(expected_.data() + at_, data, n) == 0;
    if (same_) at_ += n;
  }
  // The length test catches a record that matches but stops early, such as 10 bytes against 12.
  bool Same() const { return same_ && at_ == expected_.size(); }

 private:
  const std::vector<std::uint8_t>& expected_;
  std::size_t at_ = 0;
  bool same_ = true;
};

std::size_t SizeOf(const DocumentSnapshot& s) {
  return s.record.size() + s.selected.size() * sizeof(std::size_t) + sizeof(DocumentSnapshot);
}

}  // namespace

DocumentSnapshot TakeSnapshot(CQwellDoc& doc) {
  DocumentSnapshot s;
  s.record = SaveDocumentBytes(doc, kSnapshotRecord);
  s.simTime = doc.simTime;
  const std::vector<CQWObject*> objects = WorldObjects(doc);
  std::unordered_map<const CQWObject*, std::size_t> places;
  for (std::size_t i = 0; i < objects.size(); ++i) places.emplace(objects[i], i);
  for (CQWObject* member : doc.selection->Members()) {
    // A selected member outside the world's tree has no place and is left out.
    if (const auto it = places.find(member); it != places.end()) s.selected.push_back(it->second);
  }
  s.followsSelection = doc.referenceObject == doc.selection.get();
  return s;
}

bool StandsAsSnapshot(CQwellDoc& doc, const DocumentSnapshot& snapshot) {
  if (doc.simTime != snapshot.simTime || (doc.referenceObject == doc.selection.get()) != snapshot.followsSelection)
    return false;
  SameBytes sink(snapshot.record);
  Archive ar(sink);
  StoreDocument(doc, ar, kSnapshotRecord);
  // The verdict waits for the flush, as bytes still held back would make the record look short.
  ar.Flush();
  return sink.Same();
}

bool RestoreSnapshot(CQwellDoc& doc, const DocumentSnapshot& snapshot) {
  const std::string title = doc.title;
  std::string error;
  if (!LoadDocumentBytes(doc, snapshot.record, &error, nullptr, NumbersRead::AsSaved)) return false;
  doc.title = title;
  doc.simTime = snapshot.simTime;
  // The next pause counts from the restored time: 12 with an interval of 5 gives 17.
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
  // An edit that changed nothing leaves joinable_ alone, so a running gesture can still join its
  // step.
  if (Record(std::move(before))) joinable_ = nullptr;
}

void EditHistory::CommitJoined(const void* gesture) {
  assert(depth_ > 0 && gesture);
  if (--depth_ > 0) return;
  DocumentSnapshot before = std::move(*before_);
  before_.reset();
  // No redo steps can be left here: the step that set joinable_ cleared them, and Swap resets it.
  if (joinable_ == gesture && !undo_.empty()) {
    // The step keeps the document as the gesture found it first.
    if (!StandsAsSnapshot(doc_, before)) {
      doc_.modified = 1;
      if (afterEachStep) afterEachStep(doc_);
    }
    return;
  }
  if (Record(std::move(before))) joinable_ = gesture;
}

bool EditHistory::Record(DocumentSnapshot before) {
  // Tested before the redo list is cleared, so an edit without effect keeps the redo steps.
  if (StandsAsSnapshot(doc_, before)) return false;
  for (const DocumentSnapshot& s : redo_) bytes_ -= SizeOf(s);
  redo_.clear();
  Push(undo_, std::move(before));
  doc_.modified = 1;
  if (afterEachStep) afterEachStep(doc_);
  return true;
}

void EditHistory::Abandon() {
  assert(depth_ > 0);
  if (--depth_ == 0) before_.reset();
}

bool EditHistory::Undo() { return CanUndo() && Swap(undo_, redo_); }
bool EditHistory::Redo() { return CanRedo() && Swap(redo_, undo_); }

bool EditHistory::Swap(std::vector<DocumentSnapshot>& from, std::vector<DocumentSnapshot>& to) {
  joinable_ = nullptr;
  // Taken before the restore overwrites the document, but pushed only once that succeeds; on
  // failure both lists stay as they were.
  DocumentSnapshot now = TakeSnapshot(doc_);
  if (!RestoreSnapshot(doc_, from.back())) return false;
  bytes_ -= SizeOf(from.back());
  from.pop_back();
  Push(to, std::move(now));
  if (afterEachStep) afterEachStep(doc_);
  return true;
}

void EditHistory::Push(std::vector<DocumentSnapshot>& list, DocumentSnapshot snapshot) {
  // Counted before the move, which would leave the record empty.
  bytes_ += SizeOf(snapshot);
  list.push_back(std::move(snapshot));
  while (undo_.size() > kMaxSteps) DropOldest(undo_);
  // The farthest step goes first: the oldest of the longer list, or of two as long, of the
  // one that did not just grow.
  while (bytes_ > maxBytes_ && undo_.size() + redo_.size() > 1) {
    std::vector<DocumentSnapshot>& other = &list == &undo_ ? redo_ : undo_;
    // After an undo leaves 3 steps in each list, undo_ loses its oldest; with 2 in undo_ and 3 in
    // redo_, redo_ does.
    DropOldest(!other.empty() && other.size() >= list.size() ? other : list);
  }
}

void EditHistory::DropOldest(std::vector<DocumentSnapshot>& list) {
  bytes_ -= SizeOf(list.front());
  list.erase(list.begin());
}

void EditHistory::Clear() {
  // An open edit keeps its depth and starting snapshot.
  joinable_ = nullptr;
  undo_.clear();
  redo_.clear();
  bytes_ = 0;
}

}  // namespace qw
