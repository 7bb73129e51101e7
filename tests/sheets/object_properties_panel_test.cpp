// The Object Properties panel as a user works it: each kind of field typed, clicked or chosen,
// several objects at once, a refused value, undo and redo, the holder of a group's member,
// live values while the world runs, and a double-click in a view that opens it.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

#include "compound/loose_group.h"
#include "core/simple_plane.h"
#include "doc/edit_history.h"
#include "sheets/property_section.h"
#include "world_docks_fixture.h"

namespace qw {
namespace {

class ObjectPropertiesPanelTest : public test::WorldDocksTest {
 protected:
  void ShowPanel() {
    if (panel->isHidden()) { ASSERT_TRUE(Run(cmd::kObjectProperties)); }
    panel->Sync();
  }
  template <class T = QLineEdit>
  T* Field(const char* name, PropertySection* section = nullptr) {
    auto* editor = qobject_cast<T*>((section ? section : &panel->Selection())->Editor(name));
    EXPECT_TRUE(editor) << name;
    return editor;
  }
  // Types into a field and presses Enter, as a user does.
  void Type(const char* name, const QString& text, PropertySection* section = nullptr) {
    QLineEdit* edit = Field(name, section);
    if (!edit) return;
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
  }
  QString Title() { return panel->findChild<QLabel*>(QStringLiteral("title"))->text(); }
};

TEST_F(ObjectPropertiesPanelTest, EachKindOfFieldWritesThroughAsOneStepOfUndo) {
  CQWSimpleSphere* ball = Ball("ball", {100, 100});
  auto* floor = doc->world->Add(std::make_unique<CQWSimplePlane>(1, 1));
  Select({ball});
  ShowPanel();
  EXPECT_EQ(Title(), "ball (sphere)");
  EXPECT_EQ(panel->Selection().Label("mass"), "Mass (kg)");
  EXPECT_EQ(panel->Selection().Label("velocity"), "Velocity (m/s)");
  EXPECT_EQ(Field("mass")->text(), "2");

  const std::vector<std::uint8_t> before = Saved();
  Type("mass", "5");
  Type("velocity", "3, 0, -1");
  Type("colour", "#ff0000");
  Type("name", "Ball1");
  Field<QCheckBox>("hollow")->click();
  EXPECT_EQ(ball->mass(), 5.0f);
  EXPECT_EQ(ball->velocity(), (Vec3{3, 0, -1}));
  EXPECT_EQ(ball->colour, Rgb(255, 0, 0));
  EXPECT_EQ(ball->name, "Ball1");
  EXPECT_EQ(ball->hollow(), 1);
  panel->Sync();
  EXPECT_EQ(Title(), "Ball1 (sphere)");

  // A list: the floor's axis.
  Select({floor});
  panel->Sync();
  auto* axis = Field<QComboBox>("axis");
  ASSERT_TRUE(axis);
  EXPECT_EQ(axis->currentText(), "y");
  axis->setCurrentIndex(2);
  emit axis->activated(2);
  EXPECT_EQ(floor->axis, 2);

  // Six changes, six steps; Redo brings them back.
  const std::vector<std::uint8_t> after = Saved();
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(Run(cmd::kUndo)) << i;
  EXPECT_EQ(Saved(), before);
  EXPECT_FALSE(Frame().Commands().State(cmd::kUndo).enabled);
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(Run(cmd::kRedo)) << i;
  EXPECT_EQ(Saved(), after);
}

TEST_F(ObjectPropertiesPanelTest, SeveralObjectsShowWhatTheyShareAndTakeOneValue) {
  CQWSimpleSphere* a = Ball("a", {100, 100}, 1);
  CQWSimpleSphere* b = Ball("b", {200, 100}, 3);
  b->SetHollow(1);
  Select({a, b});
  ShowPanel();
  EXPECT_EQ(Title(), "2 objects");
  // Blank where they differ, the shared value where they agree.
  EXPECT_EQ(Field("mass")->text(), "");
  EXPECT_EQ(Field("radius")->text(), QString::number(double(a->radius()), 'g', 8));
  EXPECT_EQ(Field<QCheckBox>("hollow")->checkState(), Qt::PartiallyChecked);

  Type("mass", "4");
  EXPECT_EQ(a->mass(), 4.0f);
  EXPECT_EQ(b->mass(), 4.0f);
  Field<QCheckBox>("hollow")->click();
  EXPECT_EQ(a->hollow(), b->hollow());
  EXPECT_EQ(Field<QCheckBox>("hollow")->checkState(), a->hollow() ? Qt::Checked : Qt::Unchecked);
  ASSERT_TRUE(Run(cmd::kUndo));
  ASSERT_TRUE(Run(cmd::kUndo));
  EXPECT_EQ(doc->world->FindByName("a")->GetMass(), 1.0f);
  EXPECT_EQ(doc->world->FindByName("b")->GetMass(), 3.0f);
}

TEST_F(ObjectPropertiesPanelTest, ARefusedValueIsToldAndChangesNothing) {
  CQWSimpleSphere* ball = Ball("ball", {100, 100});
  Select({ball});
  ShowPanel();
  const std::vector<std::uint8_t> before = Saved();
  Notices().notices.clear();
  Type("mass", "-1");
  ASSERT_EQ(Notices().notices.size(), 1u);
  EXPECT_EQ(Notices().notices[0].text, "Mass needs a number above 0 and at most 1e+38; \"-1\" was not taken.");
  // The field shows the mass the ball kept.
  EXPECT_EQ(Field("mass")->text(), "2");
  EXPECT_EQ(Saved(), before);
  EXPECT_FALSE(doc->edits->CanUndo());
}

// A ball linked to a proxy refuses its borrowed fields with the way out, and the menu path the
// message names is there and does it.
TEST_F(ObjectPropertiesPanelTest, ABorrowedFieldNamesTheMenuThatGivesItBack) {
  CQWSimpleSphere* lender = Ball("lender", {100, 100}, 3);
  CQWSimpleSphere* ball = Ball("ball", {200, 100});
  Select({lender});
  ASSERT_TRUE(Run(cmd::kSelectProxy));
  Select({ball});
  ASSERT_TRUE(Run(cmd::kLinkObjectsToProxy));
  ASSERT_NE(ball->proxy(), nullptr);
  ShowPanel();
  Notices().notices.clear();
  Type("mass", "5");
  ASSERT_EQ(Notices().notices.size(), 1u);
  const std::string text = Notices().notices[0].text;
  EXPECT_EQ(text,
            "Mass of \"ball\" comes from its proxy; unlink the object with Edit > Proxy > Unlink object(s) "
            "from proxy.");
  EXPECT_EQ(ball->GetMass(), 3.0f);

  // Edit > Proxy > Unlink object(s) from proxy, by the menus' own texts.
  const auto plain = [](const QAction* a) { return a->text().remove(QLatin1Char('&')).toStdString(); };
  const auto entry = [&](const QList<QAction*>& actions, const std::string& wanted) -> QAction* {
    for (QAction* a : actions) {
      if (plain(a) == wanted) return a;
    }
    ADD_FAILURE() << "no menu entry " << wanted;
    return nullptr;
  };
  const std::size_t path = text.find("Edit > ");
  ASSERT_NE(path, std::string::npos);
  QStringList steps = QString::fromStdString(text.substr(path, text.size() - path - 1)).split(QStringLiteral(" > "));
  ASSERT_EQ(steps.size(), 3);
  QAction* edit = entry(Frame().menuBar()->actions(), steps[0].toStdString());
  ASSERT_TRUE(edit && edit->menu());
  QAction* proxy = entry(edit->menu()->actions(), steps[1].toStdString());
  ASSERT_TRUE(proxy && proxy->menu());
  emit proxy->menu()->aboutToShow();
  QAction* unlink = entry(proxy->menu()->actions(), steps[2].toStdString());
  ASSERT_TRUE(unlink && unlink->isEnabled());
  unlink->trigger();
  EXPECT_EQ(ball->proxy(), nullptr);
  panel->Sync();
  Type("mass", "5");
  EXPECT_EQ(ball->mass(), 5.0f);
}

TEST_F(ObjectPropertiesPanelTest, AMemberShowsItsGroupBelowIt) {
  auto* group = doc->world->Add(std::make_unique<CLooseGroup>());
  CQWSimpleSphere* a = test::AddSphere(*group, {.at = {0, 0, 0}});
  test::AddSphere(*group, {.at = {100, 0, 0}});
  Select({a});
  ShowPanel();
  ASSERT_TRUE(panel->Holder().isVisibleTo(panel));
  EXPECT_EQ(panel->Holder().title(), "In loose group");
  EXPECT_EQ(Field("holds", &panel->Holder())->text(), "2 objects");
  // The group's velocity is that of its centre; typed, both members take it.
  Type("velocity", "0, 7, 0", &panel->Holder());
  EXPECT_EQ(a->velocity().y, 7.0f);
  EXPECT_EQ(group->children[1]->AsBody()->velocity().y, 7.0f);
}

TEST_F(ObjectPropertiesPanelTest, ItFollowsTheSelectionAndTheRunningWorld) {
  CQWSimpleSphere* a = Ball("a", {100, 100});
  CQWSimpleSphere* b = Ball("b", {200, 100});
  a->velocity() = {10, 0, 0};
  Select({a});
  ShowPanel();
  const QString start = Field("position")->text();
  // Values follow the steps, except in a field being typed into.
  QTest::keyClicks(Field("velocity"), "1");
  doc->MainStep();
  panel->Sync();
  EXPECT_NE(Field("position")->text(), start);
  EXPECT_TRUE(Field("velocity")->text().endsWith("1"));
  // Another selection: the fields are its own.
  Select({b});
  panel->Sync();
  EXPECT_EQ(Title(), "b (sphere)");
  EXPECT_EQ(Field("velocity")->text(), "0, 0, 0");
  Select({});
  panel->Sync();
  EXPECT_EQ(Title(), "Nothing is selected.");
  EXPECT_FALSE(panel->Selection().isVisibleTo(panel));
}

TEST_F(ObjectPropertiesPanelTest, ADoubleClickOnABallOpensItsProperties) {
  Ball("ball", {150, 120});
  ASSERT_TRUE(panel->isHidden());
  QTest::mouseDClick(view, Qt::LeftButton, {}, QPoint(150, 120));
  EXPECT_FALSE(panel->isHidden());
  QApplication::processEvents();
  EXPECT_EQ(Title(), "ball (sphere)");
  EXPECT_EQ(Selected(), std::vector<CQWObject*>{doc->world->FindByName("ball")});
  // The menu's command, Alt+Enter, hides it again.
  EXPECT_TRUE(Frame().Commands().Action(cmd::kObjectProperties)->shortcuts().contains(QKeySequence("Alt+Return")));
  EXPECT_TRUE(Frame().Commands().State(cmd::kObjectProperties).checked);
  ASSERT_TRUE(Run(cmd::kObjectProperties));
  EXPECT_TRUE(panel->isHidden());
}

}  // namespace
}  // namespace qw
