/*
 * Flattens a document into rows for a tree and carries out the edits made on those rows.
 * DocumentOutline walks the world depth first and then appends three headings with their entries,
 * so row order and depth together give the nesting. A row refers back to the document by a raw
 * object pointer or a list index, so it has to be used before the objects or lists it refers to
 * change. Edits made here directly run between Begin and Commit of the document's edit history and
 * then refresh the views.
 */
#include "doc/world_outline.h"

#include <algorithm>

#include "compound/bond.h"
#include "compound/compound_object.h"
#include "compound/container_object.h"
#include "compound/rigid_group.h"
#include "doc/camera.h"
#include "doc/document_view.h"
#include "doc/edit_history.h"
#include "doc/object_properties.h"
#include "doc/param_trace.h"
#include "doc/qwell_doc.h"

namespace qw {

namespace {

// A compound's row goes in before its members' rows, which is what lets a reader rebuild the tree
// from depth alone. A world holding a group of two bodies gives depths 0, 1, 2, 2.
void AddObject(std::vector<OutlineRow>& rows, CQWObject& obj, int depth) {
  rows.push_back({.kind = OutlineRow::Kind::kObject,
                  .depth = depth,
                  .object = &obj,
                  .index = -1,
                  .name = obj.name,
                  .kindText = ObjectKindText(obj)});
  CQWCompoundObject* compound = CQWCompoundObject::FromObject(&obj);
  if (!compound) return;
  for (const auto& c : compound->children) AddObject(rows, *c, depth + 1);
  for (const auto& b : compound->bonds) AddObject(rows, *b, depth + 1);
  for (const auto& d : compound->decorations) AddObject(rows, *d, depth + 1);
}

void AddHeading(std::vector<OutlineRow>& rows, OutlineRow::Kind kind, const char* title) {
  rows.push_back({.kind = kind, .depth = 0, .object = nullptr, .index = -1, .name = title, .kindText = ""});
}

void AddEntry(std::vector<OutlineRow>& rows, OutlineRow::Kind kind, int index, std::string name, const char* what) {
  rows.push_back(
      {.kind = kind, .depth = 1, .object = nullptr, .index = index, .name = std::move(name), .kindText = what});
}

// The number in the name restarts at 1 for each list while index runs on across lists. With two
// energy displays and one distribution display, "Energy 2" has index 1 and "Distribution 1" has
// index 2.
template <class List>
void AddDisplays(std::vector<OutlineRow>& rows, const List& list, const char* title, int& index) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    AddEntry(rows, OutlineRow::Kind::kDisplay, index++, std::string(title) + " " + std::to_string(i + 1),
             "data display");
  }
}

bool HoldsBodies(const CQWObject& c) {
  if (!c.IsCompound()) return false;
  // The world, a group or a container.
  return !c.parent || dynamic_cast<const CBrick2DMonolith*>(&c) || dynamic_cast<const CQWContainerObject*>(&c);
}

// Looks among the children alone, so a bond or decoration of the compound does not count as its
// child.
bool IsChildOf(const CQWObject& obj, const CQWCompoundObject& compound) {
  return std::any_of(compound.children.begin(), compound.children.end(),
                     [&](const auto& c) { return c.get() == &obj; });
}

}  // namespace

std::vector<OutlineRow> DocumentOutline(const CQwellDoc& doc) {
  std::vector<OutlineRow> rows;
  if (doc.world) AddObject(rows, *doc.world, 0);
  AddHeading(rows, OutlineRow::Kind::kCameras, "Cameras");
  for (std::size_t i = 0; i < doc.cameras.size(); ++i) {
    AddEntry(rows, OutlineRow::Kind::kCamera, int(i), doc.cameras[i]->name, "camera");
  }
  AddHeading(rows, OutlineRow::Kind::kTraces, "Traces");
  for (std::size_t i = 0; i < doc.traces.size(); ++i) {
    AddEntry(rows, OutlineRow::Kind::kTrace, int(i), doc.traces[i]->name, "trace");
  }
  AddHeading(rows, OutlineRow::Kind::kDisplays, "Displays");
  // One counter serves all four calls, so their order decides each display's index.
  int display = 0;
  AddDisplays(rows, doc.energyDisplays, "Energy", display);
  AddDisplays(rows, doc.distributionDisplays, "Distribution", display);
  AddDisplays(rows, doc.graphDisplays, "Graph", display);
  AddDisplays(rows, doc.attractorDisplays, "Attractor", display);
  return rows;
}

bool RenameOutlineRow(CQwellDoc& doc, const OutlineRow& row, const std::string& name, std::string* message) {
  switch (row.kind) {
    case OutlineRow::Kind::kObject: {
      CQWObject* obj = row.object;
      return SetObjectProperty(doc, std::span(&obj, 1), "name", name, message);
    }
    case OutlineRow::Kind::kCamera:
    case OutlineRow::Kind::kTrace: {
      std::string* target = nullptr;
      // The cast turns an index of -1 into a huge number, so this one comparison rejects negative
      // indexes as well as those past the end.
      if (row.kind == OutlineRow::Kind::kCamera && std::size_t(row.index) < doc.cameras.size()) {
        target = &doc.cameras[std::size_t(row.index)]->name;
      }
      if (row.kind == OutlineRow::Kind::kTrace && std::size_t(row.index) < doc.traces.size()) {
        target = &doc.traces[std::size_t(row.index)]->name;
      }
      if (!target) break;
      doc.edits->Begin();
      *target = name;
      doc.edits->Commit();
      doc.UpdateAllViews(Hint::Everything);
      if (doc.host) doc.host->RefreshFrame(&doc, true);
      return true;
    }
    // Headings and displays end here, and a camera or trace index outside its list leaves the
    // switch for the same message.
    default: break;
  }
  *message = "\"" + row.name + "\" cannot be renamed.";
  return false;
}

// The null test on from comes before it is dereferenced. The parent the body already has is
// refused as a target, and the roots must match so that a body stays within its own tree.
bool CanMoveInto(const CQWObject& body, const CQWObject& target) {
  const CQWCompoundObject* from = CQWCompoundObject::FromObject(body.parent);
  return body.AsBody() && from && &target != from && HoldsBodies(*from) && HoldsBodies(target) &&
         IsChildOf(body, *from) && body.Root() == target.Root();
}

bool MoveInto(CQwellDoc& doc, CQWObject& body, CQWObject& target) {
  if (!CanMoveInto(body, target)) return false;
  auto* from = CQWCompoundObject::FromObject(body.parent);
  auto* to = CQWCompoundObject::FromObject(&target);
  doc.edits->Begin();
  // The body passes straight from one compound to the other, so it is never left without an owner
  // between two statements.
  to->AddChild(from->TakeChild(&body));
  // Both compounds have changed members, so both boxes are marked as no longer valid.
  from->boxValid = 0;
  to->boxValid = 0;
  // The parent test spares the world and the cast spares containers, which may stay with one
  // member or none. This comes before Commit, so the dissolving belongs to the same step as the
  // move, and from is not used afterwards.
  if (from->parent && from->children.size() < 2 && dynamic_cast<CBrick2DMonolith*>(from)) from->Dissolve();
  doc.edits->Commit();
  doc.UpdateAllViews(Hint::Everything);
  if (doc.host) doc.host->RefreshFrame(&doc, true);
  return true;
}

}  // namespace qw
