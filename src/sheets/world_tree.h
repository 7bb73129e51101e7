#pragma once

#include <QDockWidget>
#include <vector>

#include "doc/world_outline.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace qw {

class CQWObject;
class CQwellDoc;
class MainFrame;

// "Tree View": a dockable outline of the active document's world, then its cameras, traces and
// displays. Selecting rows selects their objects in the views, and the other way round; a row
// renames in place (F2, or a click on a selected row), Delete deletes, and bodies dragged onto
// a group, a container or the world move there. A double-click opens an object's properties,
// and shows a camera in the active view.
class WorldTree final : public QDockWidget {
  Q_OBJECT

 public:
  explicit WorldTree(MainFrame& frame);

  // Takes in the document as it stands: the rows again when its outline changed, and the
  // selection.
  void Sync();
  QTreeWidget* Tree() const { return tree_; }
  // The row of an object; null when the tree does not show it.
  QTreeWidgetItem* ItemOf(const CQWObject* obj) const;
  // Whether the bodies of the selected rows can go where a drop on the row would put them:
  // into the row's group, container or world, or beside the row's body.
  bool CanDropSelectionOn(const QTreeWidgetItem* target) const;
  // Moves them there as one step of Undo; false, and nothing moved, when none can go.
  bool DropSelectionOn(const QTreeWidgetItem* target);

 private:
  CQwellDoc* Doc() const;
  // Runs Sync once control is back in the event loop: rows must outlive the signals of their
  // own edits and drops.
  void SyncSoon();
  void Rebuild(const std::vector<OutlineRow>& rows);
  // The document's selection shown in the rows.
  void ShowSelection();
  // The rows' selection given to the document.
  void TakeSelection();
  void Rename(QTreeWidgetItem* item);
  void Activate(QTreeWidgetItem* item);
  const OutlineRow* RowOf(const QTreeWidgetItem* item) const;
  // The compound a drop on the row puts bodies into; null for a row that takes none.
  CQWObject* DropTarget(const QTreeWidgetItem* item) const;
  std::vector<CQWObject*> SelectedBodies() const;

  MainFrame& frame_;
  QTreeWidget* tree_;
  CQwellDoc* shownDoc_ = nullptr;
  std::vector<OutlineRow> rows_;
  std::vector<QTreeWidgetItem*> items_;
  bool updating_ = false;
  bool syncPending_ = false;
};

}  // namespace qw
