#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace qw {

class CQwellDoc;

// A document as it stood: its record in the file form, and what the record leaves out (the
// simulated time of a run that does not count absolute time, the selection and whether the
// views follow it).
struct DocumentSnapshot {
  std::vector<std::uint8_t> record;
  double simTime = 0.0;
  // Places of the selected objects in a walk of the world, in selection order.
  std::vector<std::size_t> selected;
  bool followsSelection = false;
};

DocumentSnapshot TakeSnapshot(CQwellDoc& doc);
// Whether the document still stands as the snapshot has it (its selection aside), found while
// its record is written, without keeping it.
bool StandsAsSnapshot(CQwellDoc& doc, const DocumentSnapshot& snapshot);
// Puts the document back as it stood; its file, title and play state stay. Answers false,
// leaving the document as it is, only for a snapshot this program cannot read.
bool RestoreSnapshot(CQwellDoc& doc, const DocumentSnapshot& snapshot);

// Undo and redo of a document's edits. Each edit is one step, however many changes it makes:
// Begin keeps the document as it is, Commit makes a step of it when the document has changed
// since (a command that changed nothing, a selection alone, makes none). Edits may nest; the
// outermost pair counts. A mouse drag or a property sheet brackets its changes the same way.
// Simulation steps are no edits: undoing goes back to the document as the edit found it.
// The history keeps at most kMaxSteps steps and, undo and redo together, maxBytes of
// snapshots; the farthest steps go first, and the nearest one stays whatever its size.
class EditHistory {
 public:
  static constexpr std::size_t kMaxSteps = 100;
  static constexpr std::size_t kMaxBytes = std::size_t(256) << 20;

  explicit EditHistory(CQwellDoc& doc, std::size_t maxBytes = kMaxBytes) : doc_(doc), maxBytes_(maxBytes) {}

  void Begin();
  void Commit();
  // Ends an edit like Commit; when the newest step was made by the same gesture and no other
  // step has been made, undone or redone since, the edit joins that step instead of making one
  // of its own: a run of wheel notches, or an insertion and the click that places it, is one
  // step. gesture names the gesture (its view, the object it placed); it is never read.
  void CommitJoined(const void* gesture);
  // Ends an edit like Commit but makes no step of it, whatever it changed: for an edit that
  // put back what it changed itself.
  void Abandon();
  bool InEdit() const { return depth_ > 0; }
  bool CanUndo() const { return !InEdit() && !undo_.empty(); }
  bool CanRedo() const { return !InEdit() && !redo_.empty(); }
  // False when there is nothing to undo (or redo).
  bool Undo();
  bool Redo();
  void Clear();
  std::size_t UndoSteps() const { return undo_.size(); }
  std::size_t RedoSteps() const { return redo_.size(); }
  // What the snapshots of both lists hold.
  std::size_t Bytes() const { return bytes_; }

  // Hears of the document as each step made, undone or redone leaves it: one listener for the
  // whole process, so that a checker sees every edit of every document.
  static inline void (*afterEachStep)(CQwellDoc&) = nullptr;

 private:
  // Moves the document to the newest snapshot of from, keeping where it was in to.
  bool Swap(std::vector<DocumentSnapshot>& from, std::vector<DocumentSnapshot>& to);
  void Push(std::vector<DocumentSnapshot>& list, DocumentSnapshot snapshot);
  void DropOldest(std::vector<DocumentSnapshot>& list);
  // Makes a step of an edit that began at before, when the document changed since.
  bool Record(DocumentSnapshot before);

  CQwellDoc& doc_;
  std::size_t maxBytes_;
  std::size_t bytes_ = 0;
  int depth_ = 0;
  std::optional<DocumentSnapshot> before_;
  // The gesture that made the newest step, while it may join it.
  const void* joinable_ = nullptr;
  std::vector<DocumentSnapshot> undo_;
  std::vector<DocumentSnapshot> redo_;
};

}  // namespace qw
