// A document as an outline for a tree: the world's objects as they nest, then the cameras,
// traces and data displays the document holds beside its world; and the edits a tree makes
// on it (renaming a row, taking a body into or out of a group).
#pragma once

#include <string>
#include <vector>

namespace qw {

class CQWObject;
class CQwellDoc;

struct OutlineRow {
  enum class Kind { kObject, kCameras, kCamera, kTraces, kTrace, kDisplays, kDisplay };

  Kind kind = Kind::kObject;
  // 0 for the world and the three headings; each row below a row one more.
  int depth = 0;
  CQWObject* object = nullptr;
  // Of a camera or trace in its list, of a display as the runner's --display counts them.
  int index = -1;
  std::string name;
  std::string kindText;

  bool Renamable() const { return kind == Kind::kObject || kind == Kind::kCamera || kind == Kind::kTrace; }
  friend bool operator==(const OutlineRow&, const OutlineRow&) = default;
};

// The world first, each compound's members below it (children, then bonds, then decorations);
// then the headings "Cameras", "Traces" and "Displays", each with its entries.
std::vector<OutlineRow> DocumentOutline(const CQwellDoc& doc);

// Renames what the row stands for, as one step of Undo; false with a message when the row
// cannot be renamed.
bool RenameOutlineRow(CQwellDoc& doc, const OutlineRow& row, const std::string& name, std::string* message);

// A body may move between the world, its groups (rigid or loose) and its containers: the
// compounds that hold bodies alone.
bool CanMoveInto(const CQWObject& body, const CQWObject& target);
// Moves the body there, as one step of Undo. A group left with one member dissolves into its
// parent, as it does when a member is deleted. False, and nothing changed, when it cannot move.
bool MoveInto(CQwellDoc& doc, CQWObject& body, CQWObject& target);

}  // namespace qw
