#include "app/main_frame.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMdiArea>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QWhatsThis>
#include <algorithm>
#include <set>
#include <utility>

#include "app/child_layout.h"
#include "app/child_window.h"
#include "app/command_catalogue.h"
#include "app/command_ids.h"
#include "app/qt_text.h"
#include "app/tool_icons.h"
#include "doc/units.h"
#include "platform/clock.h"
#include "platform/context.h"
#include "platform/notifier.h"
#include "platform/settings_store.h"

namespace qw {

namespace {

constexpr const char* kSettingsSection = "Settings";
constexpr const char* kPlacementKey = "WindowPos";
// Whether the document windows were maximized when the program last ended.
constexpr const char* kChildMaximizedKey = "ChildMaximized";
constexpr const char* kBarsSection = "Control Bars";
constexpr const char* kBarsKey = "Bar Layout";
constexpr int kBarLayoutVersion = 1;
// How often buttons follow state that changes without a command (a run that pauses itself).
constexpr int kIdleUpdateMs = 250;

}  // namespace

MainFrame::MainFrame(DocumentProvider& documents, QWidget* parent)
    : QMainWindow(parent),
      documents_(documents),
      commands_(new CommandRegistry(this)),
      mdiArea_(new QMdiArea(this)),
      idleUpdate_(new QTimer(this)),
      leaveExhibit_(new QShortcut(QKeySequence(Qt::Key_Escape), this)) {
  setObjectName(QStringLiteral("mainFrame"));
  setWindowTitle(QString::fromLatin1(kTitle));
  setWindowIcon(ProgramIcon());
  setAcceptDrops(true);
  mdiArea_->setObjectName(QStringLiteral("mdiArea"));
  setCentralWidget(mdiArea_);
  // A comfortable size, where the screen has room for it.
  QSize size(1024, 700);
  if (const QScreen* screen = this->screen()) size = size.boundedTo(screen->availableGeometry().size());
  resize(size);
  // Wherever the keyboard is: in a sheet's field, a floating bar or a view.
  leaveExhibit_->setContext(Qt::ApplicationShortcut);
  leaveExhibit_->setEnabled(false);
  connect(leaveExhibit_, &QShortcut::activated, this, [this] { SetExhibitMode(false); });

  AddCatalogue(*commands_);
  SetToolIcons(*commands_);
  // Shortcuts work whether or not the command is in a menu.
  for (const int id : commands_->Ids()) addAction(commands_->Action(id));
  commands_->SetRouter([this] {
    std::vector<CommandTarget*> targets;
    if (ShellView* view = ActiveView()) targets.push_back(view);
    if (ShellDocument* document = ActiveDocument()) targets.push_back(document);
    return targets;
  });

  panes_ = std::make_unique<StatusPanes>(statusBar());
  statusBar()->setObjectName(QStringLiteral("statusBar"));
  AddBar(cmd::kStatusBar, statusBar());
  CreateBars();
  CreateMenus();
  RegisterFrameCommands();
  RegisterStyleCommands();

  connect(mdiArea_, &QMdiArea::subWindowActivated, this, [this] { OnSubWindowActivated(); });
  connect(commands_, &CommandRegistry::refreshed, this, [this] {
    SyncViewModeList();
    SyncTimePane();
    // Save As renames a document without telling anyone.
    Retitle();
  });
  connect(idleUpdate_, &QTimer::timeout, this, &MainFrame::RefreshCommands);
  idleUpdate_->start(kIdleUpdateMs);
  RefreshCommands();
}

MainFrame::~MainFrame() {
  // Children go while the frame is whole, and quietly: nobody wants to hear of activation now.
  blockSignals(true);
  idleUpdate_->stop();
  disconnect(mdiArea_, nullptr, this, nullptr);
  const std::vector<ChildWindow*> children = children_;
  for (ChildWindow* child : children) {
    // With its signals cut, a dying child no longer reaches OnChildDestroying, so the list is
    // emptied by hand below.
    disconnect(child, nullptr, this, nullptr);
    delete child;
  }
  children_.clear();
}

QWidget* MainFrame::Bar(int id) const {
  const auto it = bars_.find(id);
  return it == bars_.end() ? nullptr : it->second;
}

// Null for an unknown id and also for a bar of another kind: the status bar is found by Bar but is
// no QToolBar.
QToolBar* MainFrame::ToolBar(int id) const { return qobject_cast<QToolBar*>(Bar(id)); }

void MainFrame::AddBar(int id, QWidget* bar) {
  if (bars_.count(id)) return;
  bars_[id] = bar;
  if (!commands_->Contains(id)) return;
  commands_->SetHandler(
      id,
      [this, bar] {
        bar->setVisible(bar->isHidden());
        // A bar that needs more room than the window has may grow it past the screen's edge.
        QTimer::singleShot(0, this, &MainFrame::KeepOnScreen);
      },
      [bar](CommandState& state) { state.checked = !bar->isHidden(); });
}

// --- Children -------------------------------------------------------------------

ChildWindow* MainFrame::AddChild(std::shared_ptr<ShellDocument> document) {
  if (!document) return nullptr;
  QString name;
  for (const ChildWindow* child : children_) {
    if (child->Document() == document.get()) name = child->UntitledName();
  }
  if (name.isEmpty() && document->PathName().empty()) name = QStringLiteral("Qwl%1").arg(++untitledCount_);

  // A new window is maximized as the one in front is, or as the last session left them.
  const ChildWindow* front = ActiveChild();
  const bool maximize = front ? front->isMaximized() : restoreChildMaximized_;
  ShellView* view = documents_.CreateView(document);
  if (view) view->SetPictureStyle(pictureStyle_);
  auto* child = new ChildWindow(std::move(document), view, name);
  child->setWindowIcon(ProgramIcon());
  child->SetCloseGuard([this](ChildWindow* closing) { return MayCloseChild(closing); });
  children_.push_back(child);
  connect(child, &ChildWindow::destroying, this, &MainFrame::OnChildDestroying);
  connect(child, &QObject::destroyed, this, [this] { OnSubWindowActivated(); });
  mdiArea_->addSubWindow(child);
  if (view) view->installEventFilter(this);
  child->setGeometry(ChildRect(ChildArea(), int(children_.size()) - 1, CascadeStep()));
  Retitle();
  if (maximize) {
    child->showMaximized();
  } else {
    child->show();
  }
  mdiArea_->setActiveSubWindow(child);
  if (view) view->setFocus();
  OnSubWindowActivated();
  RefreshCommands();
  return child;
}

ChildWindow* MainFrame::ActiveChild() const {
  // The current window stays current while a dialog or another program is in front.
  const QMdiSubWindow* current = mdiArea_->currentSubWindow();
  for (ChildWindow* child : children_) {
    if (child == current) return child;
  }
  return nullptr;
}

ShellDocument* MainFrame::ActiveDocument() const {
  const ChildWindow* child = ActiveChild();
  return child ? child->Document() : nullptr;
}

ShellView* MainFrame::ActiveView() const {
  const ChildWindow* child = ActiveChild();
  return child ? child->View() : nullptr;
}

// Counts windows, not documents: one document may be open in several children, and titles and
// closing both depend on whether this is the last.
int MainFrame::WindowsOf(const ShellDocument* document) const {
  return int(std::count_if(children_.begin(), children_.end(),
                           [document](const ChildWindow* c) { return c->Document() == document; }));
}

QString MainFrame::ChildTitle(const ChildWindow* child) const {
  QString name = child->DocumentName();
  if (WindowsOf(child->Document()) < 2) return name;
  int index = 0;
  for (const ChildWindow* c : children_) {
    if (c->Document() == child->Document()) ++index;
    if (c == child) break;
  }
  return QStringLiteral("%1:%2").arg(name).arg(index);
}

ChildWindow* MainFrame::FrontWindowOf(const ShellDocument* document) const {
  ChildWindow* active = ActiveChild();
  if (active && active->Document() == document) return active;
  for (ChildWindow* c : children_) {
    if (c->Document() == document) return c;
  }
  return nullptr;
}

QString MainFrame::DocumentName(const ShellDocument* document) const {
  const ChildWindow* window = FrontWindowOf(document);
  return window ? window->DocumentName() : QString();
}

void MainFrame::Retitle() {
  for (ChildWindow* child : children_) {
    const QString title = ChildTitle(child);
    // Retitle runs at every refresh, several times a second, so a title is set only when it
    // differs.
    if (child->windowTitle() != title) child->setWindowTitle(title);
  }
  const ChildWindow* active = ActiveChild();
  const QString title = active ? QStringLiteral("%1 - %2").arg(QString::fromLatin1(kTitle), ChildTitle(active))
                               : QString::fromLatin1(kTitle);
  if (windowTitle() != title) setWindowTitle(title);
}

void MainFrame::OnSubWindowActivated() {
  const ChildWindow* child = ActiveChild();
  const std::shared_ptr<ShellDocument> document = child ? child->SharedDocument() : nullptr;
  const std::shared_ptr<ShellDocument> previous = activeDocument_.lock();
  // A previous document that has died counts as a change even if the address comes back.
  const bool changed = hasActiveDocument_ ? (!previous || previous != document) : document != nullptr;
  activeDocument_ = document;
  hasActiveDocument_ = document != nullptr;
  Retitle();
  if (document) FillViewModeList(document.get(), false);
  if (changed) {
    if (document) RefreshFrame(*document, false);
    emit activeDocumentChanged(document.get());
  }
  RefreshCommands();
}

void MainFrame::OnChildDestroying(ChildWindow* child) {
  children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
  if (std::none_of(children_.begin(), children_.end(),
                   [this](const ChildWindow* c) { return c->Document() == listDocument_; })) {
    listDocument_ = nullptr;
  }
  if (WindowsOf(child->Document()) == 0) emit documentClosing(child->Document());
  // What is active now is settled once the window is gone (the destroyed signal).
}

bool MainFrame::MayCloseChild(ChildWindow* child) {
  ShellDocument* document = child->Document();
  if (document == closingDocument_ || WindowsOf(document) > 1) return true;
  return AskToSave(*child);
}

bool MainFrame::AskToSave(const ChildWindow& child) {
  return child.Document()->SaveModified(ToStdString(child.DocumentName()));
}

void MainFrame::CloseActiveDocument() {
  const ChildWindow* active = ActiveChild();
  ShellDocument* document = active ? active->Document() : nullptr;
  if (!document || !AskToSave(*active)) return;
  closingDocument_ = document;
  const std::vector<ChildWindow*> children = children_;
  for (ChildWindow* child : children) {
    if (child->Document() == document) child->close();
  }
  closingDocument_ = nullptr;
}

void MainFrame::NewWindow() {
  if (const ChildWindow* child = ActiveChild()) AddChild(child->SharedDocument());
}

// --- Frame commands --------------------------------------------------------------

void MainFrame::RegisterFrameCommands() {
  CommandRegistry& c = *commands_;
  const auto whenChild = [this](CommandState& state) { state.enabled = ActiveChild() != nullptr; };

  c.SetHandler(
      cmd::kPause,
      [this] {
        if (ShellDocument* document = ActiveDocument()) document->SetPlaying(false);
        RebuildEditingBar();
      },
      [this, whenChild](CommandState& state) {
        SyncEditingBar();
        whenChild(state);
      });
  c.SetHandler(
      cmd::kPlay,
      [this] {
        if (ShellDocument* document = ActiveDocument()) document->SetPlaying(true);
        RebuildEditingBar();
      },
      [this, whenChild](CommandState& state) {
        SyncEditingBar();
        whenChild(state);
      });
  c.SetHandler(
      cmd::kPlayPause,
      [this] {
        if (ShellDocument* document = ActiveDocument()) document->SetPlaying(!document->IsPlaying());
        RebuildEditingBar();
      },
      [this, whenChild](CommandState& state) {
        SyncPlayPause();
        whenChild(state);
      });
  c.SetHandler(
      cmd::kExhibitMode, [this] { SetExhibitMode(!InExhibitMode()); },
      [this](CommandState& state) { state.checked = InExhibitMode(); });
  c.SetHandler(
      cmd::kNewWindow, [this] { NewWindow(); }, whenChild);
  c.SetHandler(
      cmd::kFileClose, [this] { CloseActiveDocument(); }, whenChild);
  c.SetHandler(
      cmd::kCascade, [this] { CascadeChildren(); }, whenChild);
  c.SetHandler(
      cmd::kTile, [this] { mdiArea_->tileSubWindows(); }, whenChild);
  c.SetHandler(cmd::kContextHelp, [] { QWhatsThis::enterWhatsThisMode(); });
  // The property sheets (32797, 32806, 32824) and the data bars register themselves when
  // they are made (PropertyFrame, DataBars); until then their commands stay disabled.
}

void MainFrame::SetExhibitMode(bool on) {
  if (on == InExhibitMode()) return;
  if (!on) {
    const WindowPlacement before = *beforeExhibit_;
    beforeExhibit_.reset();
    leaveExhibit_->setEnabled(false);
    if (ApplyPlacement(*this, before)) showMaximized();
    RefreshCommands();
    return;
  }
  const QScreen* screen = this->screen();
  if (!screen) return;
  beforeExhibit_ = CapturePlacement(*this);
  leaveExhibit_->setEnabled(true);
  // The whole screen for the working part of the window: the menu goes off the top edge,
  // like the borders.
  QRect target = screen->geometry();
  if (menuBar()) target.setTop(target.top() - menuBar()->height());
  showNormal();
  setGeometry(target);
  RefreshCommands();
  // The title and menu bars are gone: say how to come back.
  GlobalContext().notifier->TimedPopup(kLeaveExhibitNote, kLeaveExhibitNoteMs);
}

QSize MainFrame::ChildArea() const {
  if (mdiArea_->isVisible()) return mdiArea_->viewport()->size();
  // Before the window is first shown its layout has not run, and the area's viewport follows
  // only when shown; running the layout now gives the area its size.
  layout()->activate();
  return mdiArea_->contentsRect().size();
}

int MainFrame::CascadeStep() const {
  // One title bar down from the child before, so that every title shows.
  return std::max(style()->pixelMetric(QStyle::PM_TitleBarHeight), 16);
}

void MainFrame::CascadeChildren() {
  // The active child ends on top, at the end of the cascade.
  std::vector<ChildWindow*> order = children_;
  ChildWindow* active = ActiveChild();
  // The other children keep their order: with A, B, C open and A active, the cascade runs B, C, A.
  // With none active, nothing moves.
  std::stable_partition(order.begin(), order.end(), [active](const ChildWindow* c) { return c != active; });
  const QSize area = ChildArea();
  int index = 0;
  for (ChildWindow* child : order) {
    // A maximized or minimized child goes back to normal first, so that the rectangle applies to
    // it.
    child->showNormal();
    child->setGeometry(ChildRect(area, index++, CascadeStep()));
    child->raise();
  }
  if (active) mdiArea_->setActiveSubWindow(active);
}

void MainFrame::RefreshCommands() { commands_->Refresh(); }

void MainFrame::SyncTimePane() {
  // The pane has two writers, this and RefreshFrame. An enabled command without text leaves alone
  // what RefreshFrame last wrote there.
  const CommandState state = commands_->State(cmd::kTimePane);
  // A pane nobody claims is disabled, and a disabled pane shows nothing.
  if (!state.enabled) {
    panes_->SetText(1, QString());
  } else if (state.text) {
    panes_->SetText(1, ToQString(*state.text));
  }
}

// --- Refresh -----------------------------------------------------------------------

bool MainFrame::RefreshFrame(const ShellDocument& document, bool throttle) {
  const DocumentStatus status = document.Status();
  if (status.reloading) return false;
  const std::uint32_t now = GlobalContext().clock->TickCount();
  // A clock that went backwards has wrapped: refresh.
  if (throttle && now >= lastRefresh_ && now - lastRefresh_ < kRefreshIntervalMs) return false;
  lastRefresh_ = now;
  panes_->SetText(1, ToQString(TimeText(status.simTime, status.timeUnitIndex, status.timeLabel, true)));
  panes_->SetText(0, ToQString(status.statusText));
  panes_->SetText(2, ToQString(PaceText(status.pace)));
  emit refreshed(&document);
  return true;
}

// --- Placement ---------------------------------------------------------------------

void MainFrame::SaveLayout() const {
  SettingsStore& settings = *GlobalContext().settings;
  const QByteArray state = saveState(kBarLayoutVersion);
  settings.WriteBinary(kBarsSection, kBarsKey, std::vector<std::uint8_t>(state.begin(), state.end()));
  // An exhibit placement would start the next session with the menu off the screen.
  const WindowPlacement placement = beforeExhibit_ ? *beforeExhibit_ : CapturePlacement(*this);
  settings.WriteString(kSettingsSection, kPlacementKey, FormatWindowPlacement(placement));
  const ChildWindow* front = ActiveChild();
  settings.WriteInt(kSettingsSection, kChildMaximizedKey, front && front->isMaximized() ? 1 : 0);
}

void MainFrame::RestoreLayout() {
  const SettingsStore& settings = *GlobalContext().settings;
  if (const auto placement = ParseWindowPlacement(settings.GetString(kSettingsSection, kPlacementKey, ""))) {
    restoreMaximized_ = ApplyPlacement(*this, *placement);
  }
  restoreChildMaximized_ = settings.GetInt(kSettingsSection, kChildMaximizedKey, 0) != 0;
  const std::vector<std::uint8_t> state = settings.GetBinary(kBarsSection, kBarsKey);
  if (!state.empty()) {
    restoreState(QByteArray(reinterpret_cast<const char*>(state.data()), qsizetype(state.size())), kBarLayoutVersion);
  }
}

void MainFrame::ShowRestored() {
  if (restoreMaximized_) {
    showMaximized();
  } else {
    show();
    // The window manager's frame is known only once the window shows: then the whole window,
    // title bar and all, goes onto the screen.
    keepOnScreenWhenShown_ = true;
  }
}

void MainFrame::KeepOnScreen() {
  const QScreen* screen = this->screen();
  if (!screen || !isVisible() || isMaximized() || isFullScreen() || InExhibitMode()) return;
  const QRect frame = frameGeometry();
  const QRect kept = KeptOn(frame, screen->availableGeometry());
  if (kept == frame) return;
  resize(size() - (frame.size() - kept.size()));
  move(kept.topLeft());
}

// --- Window events -------------------------------------------------------------------

bool MainFrame::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate && std::exchange(keepOnScreenWhenShown_, false)) {
    QTimer::singleShot(0, this, &MainFrame::KeepOnScreen);
  }
  if (event->type() == QEvent::WindowBlocked) {
    // A view that holds the mouse (the snooker cue's) would keep every click from the dialog.
    if (QWidget* holder = QWidget::mouseGrabber()) holder->releaseMouse();
    const ChildWindow* child = ActiveChild();
    // A dialog that paused the simulation itself (New, "Choose a ball") resumes it itself.
    if (child && child->Document()->IsPlaying()) {
      child->Document()->SetPlaying(false);
      pausedForDialog_ = child->SharedDocument();
      RefreshCommands();
    }
  } else if (event->type() == QEvent::WindowUnblocked) {
    if (const std::shared_ptr<ShellDocument> paused = std::exchange(pausedForDialog_, {}).lock()) {
      paused->SetPlaying(true);
      RefreshCommands();
    }
  }
  return QMainWindow::event(event);
}

void MainFrame::closeEvent(QCloseEvent* event) {
  std::set<ShellDocument*> asked;
  for (ChildWindow* child : children_) {
    ShellDocument* document = child->Document();
    if (!asked.insert(document).second) continue;
    if (!AskToSave(*child)) {
      event->ignore();
      return;
    }
  }
  SaveLayout();
  event->accept();
}

bool MainFrame::eventFilter(QObject* watched, QEvent* event) {
  const bool press = event->type() == QEvent::KeyPress;
  if (!press && event->type() != QEvent::KeyRelease) return QMainWindow::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  auto* view = qobject_cast<ShellView*>(watched);
  if (key->key() == Qt::Key_Space && !key->isAutoRepeat()) {
    // Space plays or pauses as it comes up, unless it was held down to pan the view meanwhile.
    if (press && key->modifiers() == Qt::NoModifier) {
      spaceDownIn_ = watched;
      if (view) view->HoldSpace(true);
      return true;
    }
    if (!press && std::exchange(spaceDownIn_, nullptr) == watched) {
      const bool used = view && view->SpaceWasUsed();
      if (view) view->HoldSpace(false);
      if (!used) commands_->Execute(ActiveDocumentPlays() ? cmd::kPause : cmd::kPlay);
      return true;
    }
    return false;
  }
  if (key->modifiers() != Qt::NoModifier) return false;
  // Held down, Space repeats: the first press counts.
  if (key->key() == Qt::Key_Space) return true;
  if (!press) return false;
  if (key->key() == Qt::Key_Home) {
    commands_->Execute(cmd::kRewind);
    return true;
  }
  if (key->key() == Qt::Key_Period) {
    commands_->Execute(cmd::kStep);
    return true;
  }
  return false;
}

void MainFrame::dragEnterEvent(QDragEnterEvent* event) {
  // Without acceptance here Qt would not deliver the drop; which of the URLs are files is sorted
  // out in dropEvent.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainFrame::dropEvent(QDropEvent* event) {
  QStringList paths;
  for (const QUrl& url : event->mimeData()->urls()) {
    if (url.isLocalFile()) paths << url.toLocalFile();
  }
  // A mixed drop passes on its local files and leaves out the rest; one with no local file is not
  // accepted and emits nothing.
  if (paths.isEmpty()) return;
  event->acceptProposedAction();
  emit filesDropped(paths);
}

}  // namespace qw
