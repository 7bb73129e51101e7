#pragma once

#include <QMainWindow>
#include <QStringList>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/command_registry.h"
#include "app/shell_document.h"
#include "app/status_panes.h"
#include "app/window_placement.h"

class QComboBox;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QShortcut;
class QToolBar;
class QTimer;

namespace qw {

class ChildWindow;

// The program's main window: MDI children, menus, the four tool bars with the view-mode list,
// the status bar, the frame-level commands, and its placement and bar layout between sessions.
class MainFrame final : public QMainWindow {
  Q_OBJECT

 public:
  static constexpr const char* kTitle = "Quarkwell";
  static constexpr int kViewModeListWidth = 144;
  // Throttled refreshes closer together than this are dropped.
  static constexpr std::uint32_t kRefreshIntervalMs = 100;
  // Shown on entering exhibit mode.
  static constexpr const char* kLeaveExhibitNote = " Press Esc to leave Exhibit mode";
  static constexpr int kLeaveExhibitNoteMs = 4000;

  explicit MainFrame(DocumentProvider& documents, QWidget* parent = nullptr);
  ~MainFrame() override;

  CommandRegistry& Commands() { return *commands_; }
  QMdiArea* MdiArea() const { return mdiArea_; }
  StatusPanes& Panes() { return *panes_; }
  QComboBox* ViewModeList() const { return viewModeList_; }
  // A bar by its command id (tool bars, the status bar, bars added later); null if none.
  QWidget* Bar(int id) const;
  QToolBar* ToolBar(int id) const;

  // Opens a window on `document`: a new view from the provider. A document without a file is
  // named "Qwl<n>" the first time it is shown.
  ChildWindow* AddChild(std::shared_ptr<ShellDocument> document);
  // In the order they were opened.
  const std::vector<ChildWindow*>& Children() const { return children_; }
  ChildWindow* ActiveChild() const;
  ShellDocument* ActiveDocument() const;
  ShellView* ActiveView() const;
  // The window's title: the document's name, with ":n" when it has several windows.
  QString ChildTitle(const ChildWindow* child) const;
  // The window of document in front: the active one when it shows document, else its first;
  // null when none shows it.
  ChildWindow* FrontWindowOf(const ShellDocument* document) const;
  // The name document's windows are titled by (its file's, or "Qwl<n>"); empty when none shows it.
  QString DocumentName(const ShellDocument* document) const;

  // Makes a dockable bar known: command `id` then shows and hides it, checked while visible.
  // Only the first bar added under an id is toggled.
  void AddBar(int id, QWidget* bar);

  // Shows the time, status line and achieved pace of `document` in the status panes. With
  // `throttle`, a call within kRefreshIntervalMs of the last refresh does nothing. False when
  // nothing was refreshed (throttled, or the document is reloading); the caller goes on with
  // its traces and data bars only after true.
  bool RefreshFrame(const ShellDocument& document, bool throttle);
  // The view-mode list: the three plane views, then `document`'s cameras. Does nothing when
  // it already lists `document`, unless forced.
  void FillViewModeList(const ShellDocument* document, bool force);
  // A tool bar of commands by their numbers (0: a separator), toggled by command id; the
  // widgets stand where their places' numbers are. The bar layout is stored by id.
  QToolBar* MakeToolBar(int id, const QString& title, const std::vector<int>& layout,
                        Qt::ToolBarArea area = Qt::TopToolBarArea, const std::map<int, QWidget*>& widgets = {});
  // Lays out the editing bar again, with Pause or Play as the clock stands.
  void RebuildEditingBar();
  bool EditingBarShowsPause() const { return editingBarShowsPause_; }

  // Window placement ("Settings"/"WindowPos") and bar layout ("Control Bars").
  void SaveLayout() const;
  // Applies the stored layout to the window before it is shown; ShowRestored shows it.
  void RestoreLayout();
  void ShowRestored();
  // Moves the window, and shrinks it where it must, so that it lies wholly on its screen.
  void KeepOnScreen();

  // Evaluates every command now (also done after each command and when menus open).
  void RefreshCommands();

  // How views and data bars draw, a setting of the program ("Settings"/"ProjectorMode",
  // "ProjectorBackground", "SmoothLines"): every window follows it, and a projector's tool bars
  // take larger pictures.
  const PictureStyle& CurrentPictureStyle() const { return pictureStyle_; }
  void SetPictureStyle(const PictureStyle& style);

  // "Exhibit mode" spreads the window's working part over the whole screen; the command or
  // Escape brings back the placement from before, which is also what SaveLayout keeps.
  bool InExhibitMode() const { return beforeExhibit_.has_value(); }
  void SetExhibitMode(bool on);

 signals:
  // The document of the active child changed (null: no child is left).
  void activeDocumentChanged(qw::ShellDocument* document);
  void filesDropped(const QStringList& paths);
  // The status panes showed the document afresh: the web pages that follow it come next.
  void refreshed(const qw::ShellDocument* document);
  // The document was rewound (its pages' controls go back to their start).
  void documentRewound(const qw::ShellDocument* document);
  // A view asks for the properties of what was double-clicked (now selected) to be shown.
  void objectPropertiesRequested();
  // The program's picture style changed: the data bars follow it.
  void pictureStyleChanged(const qw::PictureStyle& style);
  // The mouse changed a view's zoom or pan, or its camera: pages that show them load again.
  void viewSteered(const qw::ShellView* view);
  // The last window of the document is closing: the document goes with it.
  void documentClosing(const qw::ShellDocument* document);

 protected:
  // A modal dialog in front stands the active simulation still until it closes.
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Space plays or pauses, Home rewinds and the period key steps, in a simulation view; Space
  // held down over a view is the view's while a drag pans it.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void CreateBars();
  void CreateMenus();
  void RegisterFrameCommands();
  // Projector mode and smooth lines (src/app/main_frame_style.cpp).
  void RegisterStyleCommands();
  void FillToolBar(QToolBar* bar, const std::vector<int>& layout, const std::map<int, QWidget*>& widgets = {});
  void SyncEditingBar();
  // The one Play/Pause button shows what a press does now.
  void SyncPlayPause();
  // The play state the editing bar shows: the active document's; playing when there is none.
  bool ActiveDocumentPlays() const;
  void SyncViewModeList();
  void SyncTimePane();
  void FillWindowMenu();
  void OnSubWindowActivated();
  void OnChildDestroying(ChildWindow* child);
  void Retitle();
  bool MayCloseChild(ChildWindow* child);
  // The document's question before it closes, naming it as the window's title does.
  bool AskToSave(const ChildWindow& child);
  void CloseActiveDocument();
  void NewWindow();
  int WindowsOf(const ShellDocument* document) const;
  // Window > Cascade: every child in a cascade inside the MDI area, at a usable size.
  void CascadeChildren();
  // The size children are laid out in, also before the window is first shown.
  QSize ChildArea() const;
  int CascadeStep() const;

  DocumentProvider& documents_;
  CommandRegistry* commands_;
  QMdiArea* mdiArea_;
  std::unique_ptr<StatusPanes> panes_;
  QComboBox* viewModeList_ = nullptr;
  QMenu* windowMenu_ = nullptr;
  std::map<int, QWidget*> bars_;
  std::vector<QAction*> editingSeparators_;
  bool editingBarShowsPause_ = true;
  bool playPauseShowsPause_ = true;
  // Space went down in this view; its release plays or pauses unless the view used it.
  QObject* spaceDownIn_ = nullptr;
  QTimer* idleUpdate_;

  std::vector<ChildWindow*> children_;
  int untitledCount_ = 0;
  std::weak_ptr<ShellDocument> activeDocument_;
  bool hasActiveDocument_ = false;
  const ShellDocument* listDocument_ = nullptr;
  const ShellDocument* closingDocument_ = nullptr;
  std::uint32_t lastRefresh_ = 0;
  bool restoreMaximized_ = false;
  bool restoreChildMaximized_ = false;
  bool keepOnScreenWhenShown_ = false;
  std::optional<WindowPlacement> beforeExhibit_;
  // The document a modal dialog paused, to play again when the dialog closes.
  std::weak_ptr<ShellDocument> pausedForDialog_;
  QShortcut* leaveExhibit_;
  PictureStyle pictureStyle_;
};

}  // namespace qw
