#include "sheets/property_frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/command_ids.h"
#include "app/main_frame.h"
#include "app/shell_document.h"
#include "sheets/property_page.h"

namespace qw {

namespace {

// Views with an index of 3 or more show a camera; a null view answers false.
bool ShowsCamera(const ShellView* view) { return view && view->ViewIndex() >= 3; }

}  // namespace

PropertyFrame::PropertyFrame(MainFrame& frame)
    : QWidget(&frame, Qt::Tool), frame_(frame), stack_(new QStackedWidget(this)) {
  setObjectName(QStringLiteral("propertyFrame"));
  setWindowTitle(QStringLiteral("Simulation and Plane View Properties"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(stack_);
  AddSheet(kCameraSheet, QStringLiteral("Camera Properties"), MakeCameraPages(frame));
  AddSheet(kSimulationSheet, QStringLiteral("Simulation and Plane View Properties"), MakeSimulationPages(frame));
  AddSheet(kGraphSheet, QStringLiteral("Parameter Graph Properties"), MakeGraphPages(frame));
  RegisterCommands();

  // The frame follows the view that takes the focus and the window that becomes active.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (const auto* view = qobject_cast<const ShellView*>(now)) FollowView(view);
  });
  connect(&frame, &MainFrame::activeDocumentChanged, this, [this] { FollowView(frame_.ActiveView()); });
  connect(&frame, &MainFrame::viewSteered, this, [this](const ShellView* view) {
    if (isVisible() && view == frame_.ActiveView()) RefreshPages();
  });
  // Whatever it showed, a frame left up after a document closed would edit what the user no
  // longer looks at.
  connect(&frame, &MainFrame::documentClosing, this, &QWidget::hide);
  // Commands change what the pages show: display switches, undo, new cameras.
  connect(&frame.Commands(), &CommandRegistry::executed, this, [this](int id) {
    if (id != cmd::kEditCamera && id != cmd::kEditSimulation && id != cmd::kEditGraphs) FollowView(frame_.ActiveView());
  });
}

void PropertyFrame::AddSheet(Sheet sheet, const QString& caption, const std::vector<PropertyPage*>& pages) {
  auto* tabs = new QTabWidget(stack_);
  for (PropertyPage* page : pages) {
    tabs->addTab(page, page->windowTitle());
    // One page's request reloads the whole sheet shown, since its neighbours may display the same
    // values.
    connect(page, &PropertyPage::reloadRequested, this, &PropertyFrame::RefreshPages);
  }
  // A page that comes to the front shows the values of the moment.
  connect(tabs, &QTabWidget::currentChanged, this, [tabs] {
    if (auto* page = qobject_cast<PropertyPage*>(tabs->currentWidget())) page->Load();
  });
  stack_->addWidget(tabs);
  sheets_[std::size_t(sheet)] = tabs;
  captions_[std::size_t(sheet)] = caption;
}

void PropertyFrame::RegisterCommands() {
  CommandRegistry& c = frame_.Commands();
  c.SetHandler(
      cmd::kEditCamera,
      [this] {
        const ShellView* view = frame_.ActiveView();
        // The command toggles: it hides a camera sheet that is already up. With a plane view
        // active, ShowCameraSheet does nothing.
        if (!view || IsShowingCamera(view)) {
          hide();
        } else {
          ShowCameraSheet(view);
        }
      },
      [this](CommandState& state) {
        state.enabled = ShowsCamera(frame_.ActiveView());
        state.checked = state.enabled && IsShowingCamera(frame_.ActiveView());
      });
  for (const bool graph : {false, true}) {
    c.SetHandler(
        graph ? cmd::kEditGraphs : cmd::kEditSimulation,
        [this, graph] {
          if (frame_.ActiveDocument() && !IsShowing(graph)) {
            ShowSheetByIndex(graph ? 1 : 0);
          } else {
            hide();
          }
        },
        [this, graph](CommandState& state) {
          state.enabled = frame_.ActiveChild() != nullptr;
          state.checked = state.enabled && IsShowing(graph);
        });
  }
}

// current_ has to be set before RefreshPages, which picks the pages to load by it.
void PropertyFrame::ShowSheet(Sheet sheet) {
  current_ = sheet;
  setWindowTitle(captions_[std::size_t(sheet)]);
  stack_->setCurrentWidget(sheets_[std::size_t(sheet)]);
  RefreshPages();
}

// Starts from the sheet shown last, or the simulation sheet before the first showing, and lets i
// override it. With −1 the graph sheet stays, while the camera sheet turns into the simulation
// sheet.
void PropertyFrame::ShowSheetByIndex(int i) {
  Sheet sheet = HasSheet() ? CurrentSheet() : kSimulationSheet;
  if (i == 0) sheet = kSimulationSheet;
  if (i == 1) sheet = kGraphSheet;
  if (i == -1 && sheet == kCameraSheet) sheet = kSimulationSheet;
  ShowSheet(sheet);
  if (!placed_) {
    // The first time, over the middle of the main window; afterwards where the user left it.
    placed_ = true;
    // The size must be settled before rect() is read. For a 300 by 200 frame rect().center() is
    // (149, 99), so a main window centred at (600, 400) puts the corner at (451, 301).
    adjustSize();
    move(frame_.geometry().center() - rect().center());
  }
  show();
}

void PropertyFrame::ShowCameraSheet(const ShellView* view) {
  if (!ShowsCamera(view)) return;
  // Any index but 0, 1 and −1 keeps the sheet shown.
  current_ = kCameraSheet;
  ShowSheetByIndex(2);
}

// current_ outlives hiding, so visibility is tested too; otherwise the command would stay checked
// after the frame is closed.
bool PropertyFrame::IsShowing(bool graph) const {
  return isVisible() && current_ == (graph ? kGraphSheet : kSimulationSheet);
}

bool PropertyFrame::IsShowingCamera(const ShellView* view) const {
  return ShowsCamera(view) && current_ == kCameraSheet && isVisible();
}

void PropertyFrame::FollowView(const ShellView* view) {
  if (!isVisible()) return;
  // With the camera sheet up, focus on a view of index 1 brings the simulation sheet. Going back
  // to a camera view then keeps that sheet, because current_ no longer names the camera.
  if (current_ == kCameraSheet && ShowsCamera(view)) {
    ShowCameraSheet(view);
  } else {
    // A camera sheet left over from a camera view gives way to the simulation sheet.
    ShowSheetByIndex(-1);
  }
}

void PropertyFrame::RefreshPages() {
  if (!HasSheet()) return;
  QTabWidget* tabs = sheets_[std::size_t(current_)];
  for (int i = 0; i < tabs->count(); ++i) {
    if (auto* page = qobject_cast<PropertyPage*>(tabs->widget(i))) page->Load();
  }
  frame_.RefreshCommands();
}

void PropertyFrame::closeEvent(QCloseEvent* event) {
  // Refusing the close keeps the widget and its pages for the next showing. Hiding comes before
  // the refresh because the checked states read isVisible().
  event->ignore();
  hide();
  frame_.RefreshCommands();
}

}  // namespace qw
