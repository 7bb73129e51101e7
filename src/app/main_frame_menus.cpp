#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>
#include <initializer_list>

#include "app/bar_layouts.h"
#include "app/child_window.h"
#include "app/command_ids.h"
#include "app/main_frame.h"

namespace qw {

namespace {

using namespace cmd;

// A menu entry: a command, 0 for a separator, or a text that no command serves yet (shown
// disabled, as every command without a handler is).
struct Item {
  Item(int commandId) : id(commandId) {}                // NOLINT: tables read better without the braces
  Item(const char* placeholder) : text(placeholder) {}  // NOLINT
  int id = 0;
  const char* text = nullptr;
};

void Fill(QMenu* menu, CommandRegistry& commands, std::initializer_list<Item> items) {
  for (const Item& item : items) {
    // Text is tested first, because a text entry also has the id 0 and would otherwise become a
    // separator.
    if (item.text) {
      menu->addAction(QString::fromUtf8(item.text))->setEnabled(false);
    } else if (item.id == 0) {
      menu->addSeparator();
    } else if (QAction* action = commands.Action(item.id)) {
      menu->addAction(action);
    }
  }
}

}  // namespace

void MainFrame::CreateMenus() {
  CommandRegistry& c = *commands_;
  QMenuBar* bar = menuBar();
  const auto addMenu = [this, bar](const QString& title) {
    QMenu* menu = bar->addMenu(title);
    // Menus show the state of the moment they open.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { commands_->RefreshActions(menu->actions()); });
    return menu;
  };

  // Menu tables read as rows of items, with 0 for a separator.
  // clang-format off
  Fill(addMenu(QStringLiteral("&File")), c,
       {kNewWithChoice, kFileOpen, kFileClose, kFileSave, kFileSaveAs, 0, kFilePrint, kFilePrintPreview,
        kFilePrintSetup, kExportView, 0, kRecentFile1, kRecentFile1 + 1, kRecentFile1 + 2, kRecentFile1 + 3, 0, kExit});

  QMenu* edit = addMenu(QStringLiteral("&Edit"));
  Fill(edit, c,
       {kUndo, kRedo, 0, kCut, kCopy, kPaste, kPasteSpecial, 0, kSelectAll, kDelete, 0, kFix, kRelease, 0, kGroupRigidly,
        kGroupLoosely, kUngroup, 0, kBond, kUnbond, 0, kHollowSphere, kSolidSphere, kSetObjectColour, kShowOutlines,
        kSelectCentresOfMass, 0});
  QMenu* proxy = edit->addMenu(QStringLiteral("Pro&xy"));
  connect(proxy, &QMenu::aboutToShow, this, [this, proxy] { commands_->RefreshActions(proxy->actions()); });
  Fill(proxy, c,
       {kSelectProxy, kLinkObjectsToProxy, kUnlinkObjectsFromProxy, 0, kSelectProxyBond, kLinkBondsToProxy,
        kUnlinkBondsFromProxy});
  Fill(edit, c, {0, kTreeView, kObjectProperties});

  QMenu* insert = addMenu(QStringLiteral("&Insert"));
  for (const int id : InsertBarLayout()) {
    if (id == 0) {
      insert->addSeparator();
    } else {
      insert->addAction(c.Action(id));
    }
  }

  Fill(addMenu(QStringLiteral("&View")), c,
       {kStandardBar, kEditingBar, kProxyBar, kBondsBar, kInsertBar, kRunBar, kStatusBar, kLargeClock, 0, kEnergyBar, kDistributionBar, kGraphBar,
        kAttractorBar, 0, kFitWorld, kRelativeView, kCenter, kRotateResize, 0, kShowTracks, kArrowTracks, kShowOrbits, kShowCentresOfMass, 0,
        kShowVelocity, kShowForces, kShowAcceleration, kVectors3D, kReverseVectorsDotted, 0, kColourBondStress,
        kColourBondDeformation, kBondsRememberLength, 0, kExhibitMode, kProjectorMode, kProjectorBlack, kSmoothLines});

  Fill(addMenu(QStringLiteral("&Camera")), c,
       {kCreateCamera, kDeleteCamera, kEditCamera, 0, kLookFrom, kLookAt, 0, kTakeMouseControl});

  Fill(addMenu(QStringLiteral("&Simulation")), c,
       {kPlay, kPause, kStep, kRewind, 0, kEditSimulation, kEditGraphs, 0, "Create New &Data View",
        "Delete Current Data View", "Edit Current Data View", 0, kHearSounds, kAskPlayersNames});

  // clang-format on

  windowMenu_ = addMenu(QStringLiteral("&Window"));
  connect(windowMenu_, &QMenu::aboutToShow, this, [this] { FillWindowMenu(); });
  FillWindowMenu();

  Fill(addMenu(QStringLiteral("&Help")), c, {kHelp, kContextHelp, 0, kAbout});
}

void MainFrame::FillWindowMenu() {
  // Entries the menu owns, such as those for the children, are deleted here together with their
  // connections.
  windowMenu_->clear();
  Fill(windowMenu_, *commands_, {kNewWindow, kCascade, kTile});
  commands_->RefreshActions(windowMenu_->actions());
  if (children_.empty()) return;
  windowMenu_->addSeparator();
  const ChildWindow* active = ActiveChild();
  int number = 0;
  for (ChildWindow* child : children_) {
    // Numbers follow the opening order from 1, so a first child titled Qwl1 reads "1 Qwl1" with 1
    // as its access key. The title is inserted last, so a "%1" inside it is not replaced.
    QAction* action = windowMenu_->addAction(QStringLiteral("&%1 %2").arg(++number).arg(ChildTitle(child)));
    action->setCheckable(true);
    action->setChecked(child == active);
    connect(action, &QAction::triggered, this, [this, child] {
      // The child may be gone by the time the entry is triggered. Its pointer is only compared
      // with the list, not followed, until it is found there.
      if (std::find(children_.begin(), children_.end(), child) != children_.end()) {
        mdiArea_->setActiveSubWindow(child);
      }
    });
  }
}

}  // namespace qw
