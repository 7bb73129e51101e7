#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/vec3.h"
#include "platform/colour.h"

namespace qw {

class CQwellDoc;

// The commands that edit a document's world and switch its display options, by their numbers
// (doc/command_ids.h), each with the rule that enables and checks it. Every command that edits
// is one step of the document's undo history; display switches and the selection are not.
namespace EditingCommands {

constexpr int kNoView = -1;

// What a command may need besides the document; the program and the runner fill it.
struct Context {
  // The view the command is given in: 0 to 2 the plane views, 3 + k camera k; kNoView without one.
  int viewIndex = kNoView;
  // The object stream Copy and Cut write and Paste reads; null: no clipboard. Paste is enabled
  // while it holds anything.
  std::vector<std::uint8_t>* clipboard = nullptr;
  // The colour "Set object color" applies (the program asks the user first); none: cancelled.
  std::optional<COLORREF> colour;
  // The plane views' rotate-and-resize frame, a setting of the program.
  bool* rotateResize = nullptr;
  // How far from where they were copied Paste puts the copies; the program steps them across
  // the active view so that a copy never hides what it was copied from.
  Vec3 pasteOffset;
};

struct State {
  bool enabled = false;
  bool checked = false;
};

// Whether the document serves the command.
bool Serves(int id);
State StateOf(const CQwellDoc& doc, int id, const Context& context);
// Runs the command when it is enabled now; false (and nothing changed) when it is not.
bool Run(CQwellDoc& doc, int id, Context& context);

// The selection as an object stream, as Copy puts it on the clipboard: the selected objects
// and the bonds between them, with whatever they borrow from.
std::vector<std::uint8_t> CopySelection(CQwellDoc& doc);
// Adds copies of the selected objects to the world, displaced by offset; the copies end
// selected, the originals not.
void DuplicateSelection(CQwellDoc& doc, const Vec3& offset);
// Adds copies of the objects of a stream to the world, displaced by offset from their old
// places; the copies end selected, nothing else. False (and nothing changed) for a stream
// this program cannot read.
bool PasteObjects(CQwellDoc& doc, std::span<const std::uint8_t> stream, const Vec3& offset = {});

// "Delete Current Camera" of camera view deleted: where a view that showed viewIndex looks
// now. The views of the deleted camera show the first camera; the later ones keep theirs.
int ViewIndexAfterCameraDeletion(int viewIndex, int deleted);

}  // namespace EditingCommands

}  // namespace qw
