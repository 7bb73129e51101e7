#pragma once

#include <QWidget>
#include <array>
#include <vector>

class QStackedWidget;
class QTabWidget;

namespace qw {

class MainFrame;
class PropertyPage;
class ShellView;

// The one small window that holds the three property sheets (camera; simulation and plane
// view; parameter graphs) and shows one at a time beside the views. Its pages edit what the
// active window shows and write through at once. Closing it only hides it. It serves "Edit
// Current Camera", "Edit Simulation / Plane View" and "Edit Parameter Graphs".
class PropertyFrame final : public QWidget {
  Q_OBJECT

 public:
  enum Sheet { kCameraSheet = 0, kSimulationSheet = 1, kGraphSheet = 2 };

  explicit PropertyFrame(MainFrame& frame);

  // Shows the sheet and loads its pages.
  void ShowSheet(Sheet sheet);
  // 0 the simulation sheet, 1 the graph sheet, −1 the one shown when it is one of those two
  // (else the simulation sheet); any other the sheet shown. The frame comes up.
  void ShowSheetByIndex(int i);
  // Only for a view that shows a camera.
  void ShowCameraSheet(const ShellView* view);
  bool IsShowing(bool graph) const;
  bool IsShowingCamera(const ShellView* view) const;
  // A view took the focus: a visible frame follows it.
  void FollowView(const ShellView* view);
  // Loads the pages of the sheet shown again.
  void RefreshPages();

  bool HasSheet() const { return current_ >= 0; }
  Sheet CurrentSheet() const { return Sheet(current_); }
  QTabWidget* SheetWidget(Sheet sheet) const { return sheets_[std::size_t(sheet)]; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void RegisterCommands();
  void AddSheet(Sheet sheet, const QString& caption, const std::vector<PropertyPage*>& pages);

  MainFrame& frame_;
  QStackedWidget* stack_;
  std::array<QTabWidget*, 3> sheets_{};
  std::array<QString, 3> captions_;
  int current_ = -1;
  bool placed_ = false;
};

// The pages of each sheet, in tab order.
std::vector<PropertyPage*> MakeCameraPages(MainFrame& frame);
std::vector<PropertyPage*> MakeSimulationPages(MainFrame& frame);
std::vector<PropertyPage*> MakeGraphPages(MainFrame& frame);

}  // namespace qw
