/*
 * Keeps a two-column tree in step with the outline of the active document and turns what the user
 * does in the tree into changes of that document. Sync reads the outline, rebuilds the rows only
 * when it differs, and then copies the document's selection into them. Selecting, renaming and
 * dropping act on the document first, and the rows follow at a later Sync, which SyncSoon puts off
 * to the event loop. rows_ and items_ run in parallel, and updating_ marks the tree's own changes
 * so that they are not taken for the user's.
 */
#include "sheets/world_tree.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <set>

#include "app/command_ids.h"
#include "app/main_frame.h"
#include "app/qt_text.h"
#include "app/simulation_document.h"
#include "compound/compound_object.h"
#include "doc/document_mouse.h"
#include "doc/document_view.h"
#include "doc/edit_history.h"
#include "doc/qwell_doc.h"
#include "platform/context.h"
#include "platform/notifier.h"

namespace qw {

namespace {

// Holds the index of an item's row in rows_ and items_; RowOf reads it back.
constexpr int kRowRole = Qt::UserRole;
// The tree's shape goes down the kinds, which every row has; names are the user's.
constexpr int kKindColumn = 0;
constexpr int kNameColumn = 1;
// Marks a drag that started in this tree of this program: a drop moves the tree's selection.
constexpr const char* kOwnDragType = "application/x-quarkwell-tree-rows";

// The process id and the address of the tree in hexadecimal, such as "4242:7f10". The address
// alone could occur in another process as well, and the id alone would match another tree of this
// one.
QByteArray OwnDragMark(const QObject* tree) {
  return QByteArray::number(QCoreApplication::applicationPid()) + ':' + QByteArray::number(quintptr(tree), 16);
}

// Hands drags over to the owner, and makes the protected state() of the view available through
// Busy().
class OutlineTree final : public QTreeWidget {
 public:
  OutlineTree(WorldTree& owner, QWidget* parent) : QTreeWidget(parent), owner_(owner) {}

  // A name being typed, or rows being dragged: the rows must stay as they are.
  bool Busy() const { return state() == EditingState || state() == DraggingState; }

 protected:
  // A name is edited in its column, whichever column was clicked.
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override {
    // The editable flag belongs to a whole item, so without the change of column a click on the
    // kind would open that text for editing.
    return QTreeWidget::edit(index.siblingAtColumn(kNameColumn), trigger, event);
  }
  QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override {
    QMimeData* dragged = QTreeWidget::mimeData(items);
    // The mark is added beside the data of the base class, which gives null when there is nothing
    // to drag.
    if (dragged) dragged->setData(QString::fromLatin1(kOwnDragType), OwnDragMark(this));
    return dragged;
  }
  void dragMoveEvent(QDragMoveEvent* event) override {
    // The base goes first for its scrolling and its drop indicator. Its own verdict on the event
    // is then replaced by the answer of the owner.
    QTreeWidget::dragMoveEvent(event);
    if (IsOwnDrag(event->mimeData()) && owner_.CanDropSelectionOn(itemAt(event->position().toPoint()))) {
      event->acceptProposedAction();
    } else {
      event->ignore();
    }
  }
  // The world changes and the rows follow it: the tree moves no row itself, and ends the drag
  // as the base would.
  void dropEvent(QDropEvent* event) override {
    if (IsOwnDrag(event->mimeData()) && owner_.DropSelectionOn(itemAt(event->position().toPoint()))) {
      event->acceptProposedAction();
    } else {
      event->ignore();
    }
    // The base handler is not called, so its closing steps are done here. While the state is still
    // DraggingState, Busy() is true and Sync leaves the rows alone.
    stopAutoScroll();
    setState(NoState);
    viewport()->update();
  }

 private:
  bool IsOwnDrag(const QMimeData* dragged) const {
    return dragged && dragged->data(QString::fromLatin1(kOwnDragType)) == OwnDragMark(this);
  }

  WorldTree& owner_;
};

bool IsHeading(OutlineRow::Kind kind) {
  return kind == OutlineRow::Kind::kCameras || kind == OutlineRow::Kind::kTraces || kind == OutlineRow::Kind::kDisplays;
}

}  // namespace

// The tree gets a reference to this object while it is still being built; its constructor only
// stores it.
WorldTree::WorldTree(MainFrame& frame)
    : QDockWidget(QStringLiteral("Tree View"), &frame), frame_(frame), tree_(new OutlineTree(*this, this)) {
  // The bar layout is stored by object name.
  setObjectName(QStringLiteral("bar%1").arg(cmd::kTreeView));
  tree_->setObjectName(QStringLiteral("worldTree"));
  tree_->setColumnCount(2);
  tree_->setHeaderLabels({QStringLiteral("Object"), QStringLiteral("Name")});
  tree_->header()->setSectionResizeMode(kKindColumn, QHeaderView::ResizeToContents);
  tree_->header()->setStretchLastSection(true);
  tree_->setMinimumWidth(240);
  tree_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  tree_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  tree_->setDragDropMode(QAbstractItemView::DragDrop);
  tree_->setDefaultDropAction(Qt::MoveAction);
  tree_->setDropIndicatorShown(true);
  setWidget(tree_);
  frame.addDockWidget(Qt::LeftDockWidgetArea, this);
  // The bar starts hidden, and Sync and SyncSoon do nothing while it is. The visibilityChanged
  // handler below catches up when it is shown.
  hide();
  frame.AddBar(cmd::kTreeView, this);

  connect(tree_, &QTreeWidget::itemSelectionChanged, this, [this] {
    if (!updating_) TakeSelection();
  });
  connect(tree_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
    if (!updating_ && column == kNameColumn) Rename(item);
  });
  connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { Activate(item); });
  connect(this, &QDockWidget::visibilityChanged, this, [this](bool visible) {
    if (visible) Sync();
  });
  // Edits, undo and the selection in the views show up at the next refresh of the commands.
  connect(&frame.Commands(), &CommandRegistry::refreshed, this, &WorldTree::SyncSoon);
  connect(&frame, &MainFrame::activeDocumentChanged, this, &WorldTree::SyncSoon);
}

// Null both when no document is active and when the active one is not a SimulationDocument.
CQwellDoc* WorldTree::Doc() const {
  auto* document = dynamic_cast<SimulationDocument*>(frame_.ActiveDocument());
  return document ? &document->Doc() : nullptr;
}

// The comparison with items_ is needed because an item without the role reads as 0, the index of a
// real row. The item itself must still exist, as its data is read first. The result points into
// rows_ and holds until the next Rebuild.
const OutlineRow* WorldTree::RowOf(const QTreeWidgetItem* item) const {
  if (!item) return nullptr;
  const int i = item->data(0, kRowRole).toInt();
  return i >= 0 && std::size_t(i) < rows_.size() && items_[std::size_t(i)] == item ? &rows_[std::size_t(i)] : nullptr;
}

// obj must not be null: rows without an object hold null too, and the first of them would match.
QTreeWidgetItem* WorldTree::ItemOf(const CQWObject* obj) const {
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].object == obj) return items_[i];
  }
  return nullptr;
}

void WorldTree::SyncSoon() {
  // Several signals in one turn of the event loop lead to a single Sync.
  if (syncPending_ || isHidden()) return;
  syncPending_ = true;
  QTimer::singleShot(0, this, [this] {
    syncPending_ = false;
    Sync();
  });
}

void WorldTree::Sync() {
  if (isHidden()) return;
  // Nothing is queued for later here; the next refresh of the commands or change of document asks
  // again.
  if (static_cast<const OutlineTree*>(tree_)->Busy()) return;
  CQwellDoc* doc = Doc();
  std::vector<OutlineRow> rows = doc ? DocumentOutline(*doc) : std::vector<OutlineRow>();
  // The document is compared as well as the rows, since TakeSelection relies on shownDoc_ being
  // the one that the rows came from.
  if (doc != shownDoc_ || rows != rows_) {
    shownDoc_ = doc;
    Rebuild(rows);
  }
  ShowSelection();
}

void WorldTree::Rebuild(const std::vector<OutlineRow>& rows) {
  // Open compounds stay open, where they are still there.
  std::set<const CQWObject*> open;
  // Open rows are remembered by object, because indexes shift when rows come or go. The old
  // pointers are only compared and never followed, so objects deleted in the meantime do no harm.
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].object && items_[i]->isExpanded()) open.insert(rows_[i].object);
  }
  // Clearing and filling the tree sends the same signals as the user's edits, which would
  // otherwise reach TakeSelection and Rename.
  updating_ = true;
  tree_->clear();
  rows_ = rows;
  items_.clear();
  std::vector<QTreeWidgetItem*> parents;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const OutlineRow& row = rows_[i];
    // parents holds the path to the present row. With depths 0, 1, 2, 1 it is cut from three items
    // to one at the fourth row, which so becomes a child of the first. A depth may exceed the one
    // before it by at most 1, or the path would be filled up with nulls.
    parents.resize(std::size_t(row.depth));
    auto* item = parents.empty() ? new QTreeWidgetItem(tree_) : new QTreeWidgetItem(parents.back());
    // A heading is its name.
    item->setText(kKindColumn, ToQString(IsHeading(row.kind) ? row.name : row.kindText));
    if (!IsHeading(row.kind)) item->setText(kNameColumn, ToQString(row.name));
    item->setData(0, kRowRole, int(i));
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (row.Renamable()) flags |= Qt::ItemIsEditable;
    if (row.object) flags |= Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    item->setFlags(flags);
    if (IsHeading(row.kind)) {
      QFont bold = item->font(kKindColumn);
      bold.setBold(true);
      item->setFont(kKindColumn, bold);
    }
    item->setExpanded(row.depth == 0 || open.count(row.object) != 0);
    items_.push_back(item);
    parents.push_back(item);
  }
  updating_ = false;
}

void WorldTree::ShowSelection() {
  CQwellDoc* doc = Doc();
  if (!doc) return;
  const std::vector<CQWObject*>& members = doc->SelectedObjects();
  const std::set<const CQWObject*> selected(members.begin(), members.end());
  updating_ = true;
  QTreeWidgetItem* newlySelected = nullptr;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    // Rows without an object, such as headings and cameras, have no counterpart in the document's
    // selection and keep the state the user gave them.
    if (!rows_[i].object) continue;
    const bool want = selected.count(rows_[i].object) != 0;
    if (items_[i]->isSelected() == want) continue;
    items_[i]->setSelected(want);
    if (want && !newlySelected) newlySelected = items_[i];
  }
  updating_ = false;
  // An object picked in a view is shown in its place in the tree.
  if (newlySelected) {
    // A row inside a closed parent cannot be seen, so each ancestor is opened before the scroll.
    // After a selection made in the tree itself no row differs, and the tree does not jump.
    for (QTreeWidgetItem* p = newlySelected->parent(); p; p = p->parent()) p->setExpanded(true);
    tree_->scrollToItem(newlySelected);
  }
}

void WorldTree::TakeSelection() {
  CQwellDoc* doc = Doc();
  // Until the next Sync the rows may still belong to the document that was active before, and
  // their objects must not be selected in this one.
  if (!doc || doc != shownDoc_) return;
  std::vector<CQWObject*> chosen;
  // Rows without an object are passed over, so selecting only a camera leaves the document with
  // nothing selected.
  for (const QTreeWidgetItem* item : tree_->selectedItems()) {
    if (const OutlineRow* row = RowOf(item); row && row->object) chosen.push_back(row->object);
  }
  DocumentMouse::ClearSelection(*doc);
  for (CQWObject* obj : chosen) obj->SetSelected(true);
  doc->UpdateAllViews(Hint::Everything);
  frame_.RefreshCommands();
}

void WorldTree::Rename(QTreeWidgetItem* item) {
  CQwellDoc* doc = Doc();
  const OutlineRow* row = RowOf(item);
  if (!doc || !row) return;
  const std::string name = ToStdString(item->text(kNameColumn));
  if (name == row->name) return;
  std::string message;
  if (!RenameOutlineRow(*doc, *row, name, &message)) {
    GlobalContext().notifier->MessageBox(message, MessageButtons::Ok, MessageIcon::Warning);
    // Putting the old name back is a change of the item too, and without the flag it would call
    // Rename again.
    updating_ = true;
    item->setText(kNameColumn, ToQString(row->name));
    updating_ = false;
  }
  // The view-mode list names the cameras.
  if (row->kind == OutlineRow::Kind::kCamera) frame_.FillViewModeList(frame_.ActiveDocument(), true);
  frame_.RefreshCommands();
}

void WorldTree::Activate(QTreeWidgetItem* item) {
  const OutlineRow* row = RowOf(item);
  if (!row) return;
  if (row->object) {
    emit frame_.objectPropertiesRequested();
  } else if (row->kind == OutlineRow::Kind::kCamera) {
    // Camera views start at view index 3, so the camera with index 2 is shown as view 5.
    if (ShellView* view = frame_.ActiveView()) view->SetViewIndex(3 + row->index);
    frame_.RefreshCommands();
  }
}

CQWObject* WorldTree::DropTarget(const QTreeWidgetItem* item) const {
  const OutlineRow* row = RowOf(item);
  if (!row || !row->object) return nullptr;
  // On a body: beside it, into whatever holds it.
  return row->object->IsCompound() ? row->object : row->object->parent;
}

std::vector<CQWObject*> WorldTree::SelectedBodies() const {
  std::vector<CQWObject*> bodies;
  for (const QTreeWidgetItem* item : tree_->selectedItems()) {
    if (const OutlineRow* row = RowOf(item); row && row->object && row->object->AsBody()) {
      bodies.push_back(row->object);
    }
  }
  return bodies;
}

// One body that can move is enough. The others are passed over by DropSelectionOn, which tests
// each again.
bool WorldTree::CanDropSelectionOn(const QTreeWidgetItem* target) const {
  const CQWObject* into = DropTarget(target);
  const std::vector<CQWObject*> bodies = SelectedBodies();
  return into && std::any_of(bodies.begin(), bodies.end(), [&](const CQWObject* b) { return CanMoveInto(*b, *into); });
}

bool WorldTree::DropSelectionOn(const QTreeWidgetItem* target) {
  CQwellDoc* doc = Doc();
  CQWObject* into = DropTarget(target);
  // A refused drop returns before Begin, so it opens no step in the edit history.
  if (!doc || !into || !CanDropSelectionOn(target)) return false;
  const std::vector<CQWObject*> bodies = SelectedBodies();
  // All the bodies dropped are one step.
  doc->edits->Begin();
  for (CQWObject* body : bodies) {
    if (CanMoveInto(*body, *into)) MoveInto(*doc, *body, *into);
  }
  doc->edits->Commit();
  frame_.RefreshCommands();
  return true;
}

}  // namespace qw
