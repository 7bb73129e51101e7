// The Tree View as a user works it: the selection shared with the views both ways, renaming in
// place, Delete, a camera shown from its row, and bodies dragged into a group and out again.
#include <QComboBox>
#include <QMimeData>
#include <QTreeWidget>

#include "compound/bond.h"
#include "compound/loose_group.h"
#include "doc/camera.h"
#include "doc/edit_history.h"
#include "world_docks_fixture.h"

namespace qw {
namespace {

constexpr int kNameColumn = 1;

class WorldTreeTest : public test::WorldDocksTest {
 protected:
  void ShowTree() {
    if (tree->isHidden()) { ASSERT_TRUE(Run(cmd::kTreeView)); }
    tree->Sync();
  }
  QTreeWidgetItem* Item(const CQWObject* obj) {
    QTreeWidgetItem* item = tree->ItemOf(obj);
    EXPECT_TRUE(item) << obj->name;
    return item;
  }
  QTreeWidgetItem* Find(const QString& name) {
    const QList<QTreeWidgetItem*> found =
        tree->Tree()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive, kNameColumn);
    EXPECT_EQ(found.size(), 1) << name.toStdString();
    return found.value(0);
  }
  void ChooseRows(std::initializer_list<QTreeWidgetItem*> items) {
    tree->Tree()->clearSelection();
    for (QTreeWidgetItem* item : items) item->setSelected(true);
  }
  // Drops the selected rows on a row, as the end of a drag in the tree does.
  void DropOn(QTreeWidgetItem* target) {
    QTreeWidget* t = tree->Tree();
    QModelIndexList dragged;
    for (QTreeWidgetItem* item : t->selectedItems()) dragged << t->indexFromItem(item);
    std::unique_ptr<QMimeData> data(t->model()->mimeData(dragged));
    t->scrollToItem(target);
    const QPoint at = t->visualItemRect(target).center();
    // The drag enters the tree, which makes it the target of the drop.
    QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(t->viewport(), &enter);
    QDropEvent drop(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(t->viewport(), &drop);
  }
};

TEST_F(WorldTreeTest, SelectionIsSharedWithTheViewsBothWays) {
  CQWSimpleSphere* a = Ball("a", {100, 100});
  CQWSimpleSphere* b = Ball("b", {200, 100});
  ShowTree();
  // A click in the view selects the row.
  QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(200, 100));
  tree->Sync();
  EXPECT_EQ(Selected(), std::vector<CQWObject*>{b});
  EXPECT_TRUE(Item(b)->isSelected());
  EXPECT_FALSE(Item(a)->isSelected());
  // Rows chosen in the tree are the document's selection.
  ChooseRows({Item(a), Item(b)});
  EXPECT_EQ(Selected().size(), 2u);
  ChooseRows({Item(a)});
  EXPECT_EQ(Selected(), std::vector<CQWObject*>{a});
  // Delete deletes what the rows chose.
  ASSERT_TRUE(Run(cmd::kDelete));
  tree->Sync();
  EXPECT_EQ(doc->world->FindByName("a"), nullptr);
  EXPECT_EQ(tree->ItemOf(a), nullptr);
}

// Bonds have rows of their own: chosen there, a bond is edited and deleted like any object,
// and a click in a view lets go of it.
TEST_F(WorldTreeTest, ABondIsChosenAndDeletedFromItsRow) {
  CQWSimpleSphere* a = Ball("a", {100, 100});
  CQWSimpleSphere* b = Ball("b", {200, 100});
  CQWBond* bond = doc->world->MakeBond(a, b, 10, true);
  bond->name = "spring";
  ShowTree();
  ChooseRows({Find("spring")});
  EXPECT_EQ(Selected(), std::vector<CQWObject*>{bond});
  QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(350, 250));
  EXPECT_TRUE(Selected().empty());
  tree->Sync();
  ChooseRows({Find("spring")});
  ASSERT_TRUE(Run(cmd::kDelete));
  EXPECT_TRUE(doc->world->bonds.empty());
  EXPECT_NE(doc->world->FindByName("a"), nullptr);
}

TEST_F(WorldTreeTest, RowsRenameInPlace) {
  Ball("a", {100, 100});
  ShowTree();
  QTreeWidgetItem* item = Find("a");
  item->setText(kNameColumn, "Ball1");
  EXPECT_EQ(doc->world->children.back()->name, "Ball1");
  QTreeWidgetItem* camera = Find(QString::fromStdString(doc->cameras[0]->name));
  camera->setText(kNameColumn, "from above");
  EXPECT_EQ(doc->cameras[0]->name, "from above");
  EXPECT_EQ(Frame().ViewModeList()->findText("from above"), 3);
  ASSERT_TRUE(Run(cmd::kUndo));
  ASSERT_TRUE(Run(cmd::kUndo));
  EXPECT_EQ(doc->world->children.back()->name, "a");
  // A double-click on a camera shows it in the active view.
  tree->Sync();
  emit tree->Tree()->itemDoubleClicked(Find(QString::fromStdString(doc->cameras[1]->name)), 0);
  EXPECT_EQ(view->ViewIndex(), 4);
}

TEST_F(WorldTreeTest, BodiesAreDraggedIntoAGroupAndOutAgain) {
  CQWSimpleSphere* loose = Ball("loose", {100, 100});
  auto* group = doc->world->Add(std::make_unique<CLooseGroup>());
  group->name = "pair";
  test::AddSphere(*group, {.at = {0, 0, 0}})->name = "m1";
  test::AddSphere(*group, {.at = {100, 0, 0}})->name = "m2";
  ShowTree();
  ChooseRows({Find("loose")});
  DropOn(Find("pair"));
  tree->Sync();
  EXPECT_EQ(loose->parent, group);
  EXPECT_EQ(Item(loose)->parent(), Item(group));

  // Onto the world: out of the group, as one step for both; the group, left with one member,
  // dissolves.
  ChooseRows({Find("m1"), Find("m2")});
  DropOn(Item(doc->world.get()));
  tree->Sync();
  EXPECT_EQ(doc->world->FindByName("m1")->parent, doc->world.get());
  EXPECT_EQ(doc->world->FindByName("m2")->parent, doc->world.get());
  EXPECT_EQ(doc->world->FindByName("pair"), nullptr);
  ASSERT_TRUE(Run(cmd::kUndo));
  tree->Sync();
  EXPECT_EQ(doc->world->FindByName("m1")->parent, doc->world->FindByName("pair"));

  // A group is no body: it stays where it is.
  ChooseRows({Find("pair")});
  EXPECT_FALSE(tree->CanDropSelectionOn(Find("loose")));
}

}  // namespace
}  // namespace qw
