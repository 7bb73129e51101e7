#include <QAbstractItemView>
#include <QComboBox>
#include <QStatusBar>
#include <QToolBar>

#include "app/bar_layouts.h"
#include "app/command_ids.h"
#include "app/main_frame.h"
#include "app/qt_text.h"
#include "app/tool_icons.h"

namespace qw {

namespace {

// Rows 0 to 2 of the list. The number 3 in FillViewModeList and SyncViewModeList is the length of
// this table and must change with it.
const char* const kPlaneViews[] = {"Front view", "Side view", "Top view"};

std::vector<int> AsVector(std::span<const int> layout) { return {layout.begin(), layout.end()}; }

}  // namespace

void MainFrame::CreateBars() {
  viewModeList_ = new QComboBox(this);
  viewModeList_->setObjectName(QStringLiteral("viewModeList"));
  viewModeList_->setFixedWidth(kViewModeListWidth);
  viewModeList_->setMaxVisibleItems(8);
  viewModeList_->setToolTip(QStringLiteral("Select view mode"));
  QFont listFont = viewModeList_->font();
  listFont.setBold(true);
  viewModeList_->setFont(listFont);
  for (const char* name : kPlaneViews) viewModeList_->addItem(QString::fromLatin1(name));
  for (int k = 1; k <= 4; ++k) viewModeList_->addItem(QStringLiteral("Camera%1").arg(k));
  connect(viewModeList_, &QComboBox::activated, this, [this](int index) {
    if (ShellView* view = ActiveView()) {
      view->SetViewIndex(index);
      view->setFocus();
    }
    RefreshCommands();
  });

  MakeToolBar(cmd::kStandardBar, QStringLiteral("Standard"), AsVector(StandardBarLayout()));
  addToolBarBreak();
  MakeToolBar(cmd::kEditingBar, QStringLiteral("Editing Tools"), EditingBarLayout(ActiveDocumentPlays()));
  editingBarShowsPause_ = ActiveDocumentPlays();
  MakeToolBar(cmd::kProxyBar, QStringLiteral("Proxy"), AsVector(ProxyBarLayout()));
  MakeToolBar(cmd::kBondsBar, QStringLiteral("Bonds and 3D vectors"), AsVector(BondsBarLayout()));
  // A palette down the side of the window, as drawing programs keep theirs.
  MakeToolBar(cmd::kInsertBar, QStringLiteral("Insert"), AsVector(InsertBarLayout()), Qt::LeftToolBarArea);
}

QToolBar* MainFrame::MakeToolBar(int id, const QString& title, const std::vector<int>& layout, Qt::ToolBarArea area,
                                 const std::map<int, QWidget*>& widgets) {
  auto* bar = new QToolBar(title, this);
  // The bar layout is stored by object name.
  bar->setObjectName(QStringLiteral("bar%1").arg(id));
  bar->setIconSize(QSize(kToolIconSize, kToolIconSize));
  addToolBar(area, bar);
  AddBar(id, bar);
  FillToolBar(bar, layout, widgets);
  return bar;
}

void MainFrame::FillToolBar(QToolBar* bar, const std::vector<int>& layout, const std::map<int, QWidget*>& widgets) {
  for (const int id : layout) {
    if (id == 0) {
      QAction* separator = bar->addSeparator();
      if (bar == ToolBar(cmd::kEditingBar)) editingSeparators_.push_back(separator);
    } else if (id == cmd::kViewModeList) {
      bar->addWidget(viewModeList_);
    } else if (const auto widget = widgets.find(id); widget != widgets.end()) {
      bar->addWidget(widget->second);
    } else if (QAction* action = commands_->Action(id)) {
      bar->addAction(action);
    }
  }
}

void MainFrame::RebuildEditingBar() {
  QToolBar* bar = ToolBar(cmd::kEditingBar);
  if (!bar) return;
  // Read once, so that the layout and the flag stored below agree.
  const bool playing = ActiveDocumentPlays();
  bar->clear();
  // clear() takes the separators out but leaves them alive.
  qDeleteAll(editingSeparators_);
  // The pointers are dead now; left in the vector, they would be deleted a second time at the next
  // rebuild.
  editingSeparators_.clear();
  FillToolBar(bar, EditingBarLayout(playing));
  editingBarShowsPause_ = playing;
}

void MainFrame::SyncEditingBar() {
  // The clock may have stopped by itself (end of a run), or another document become active;
  // the button follows.
  if (editingBarShowsPause_ != ActiveDocumentPlays()) RebuildEditingBar();
}

void MainFrame::SyncPlayPause() {
  const bool playing = ActiveDocumentPlays();
  if (playPauseShowsPause_ == playing) return;
  playPauseShowsPause_ = playing;
  QAction* action = commands_->Action(cmd::kPlayPause);
  const int shown = playing ? cmd::kPause : cmd::kPlay;
  action->setIcon(ToolIcon(shown));
  const QString tip = commands_->Action(shown)->toolTip() + QStringLiteral(" (Space)");
  // The pointer may rest on the button: its prompt in the status bar follows too.
  if (statusBar()->currentMessage() == action->statusTip()) statusBar()->showMessage(tip);
  action->setToolTip(tip);
  action->setStatusTip(tip);
}

bool MainFrame::ActiveDocumentPlays() const {
  const ShellDocument* document = ActiveDocument();
  return !document || document->IsPlaying();
}

void MainFrame::FillViewModeList(const ShellDocument* document, bool force) {
  // A changed camera list of the same document goes unnoticed here, so the caller has to force the
  // refill.
  if (document == listDocument_ && !force) return;
  listDocument_ = document;
  while (viewModeList_->count() > 3) viewModeList_->removeItem(viewModeList_->count() - 1);
  if (!document) return;
  for (const std::string& name : document->CameraNames()) viewModeList_->addItem(ToQString(name));
}

void MainFrame::SyncViewModeList() {
  const ShellView* view = ActiveView();
  viewModeList_->setEnabled(view != nullptr);
  if (!view) return;
  FillViewModeList(ActiveDocument(), false);
  // Leave the list alone while the user is choosing in it.
  if (viewModeList_->hasFocus() || viewModeList_->view()->isVisible()) return;
  // The view keeps its own index; only the row shown is adjusted. With two cameras the list has
  // five rows: index 4 shows row 4, while index 7 shows row 3. Without cameras, index 7 shows row
  // 0.
  const int index = view->ViewIndex();
  // An index past the cameras shows the first camera.
  const int shown = index < viewModeList_->count() ? index : (viewModeList_->count() > 3 ? 3 : 0);
  if (viewModeList_->currentIndex() != shown) viewModeList_->setCurrentIndex(shown);
}

}  // namespace qw
