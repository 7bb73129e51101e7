#pragma once

#include <QEvent>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class QLabel;
class QToolBar;

namespace qw {

class CommandRegistry;
class SimulationDocument;
class SimulationView;

// The frame that hosts a view shown in a web page: never on the screen, it keeps the view at the
// size of the control's window, with the name the control gave it, under the tool bar the
// control asked for. Its buttons run the program's commands on this view and its document.
class EmbeddedViewFrame final : public QWidget {
  Q_OBJECT

 public:
  EmbeddedViewFrame(SimulationView* view, std::string name, std::weak_ptr<SimulationDocument> document);
  ~EmbeddedViewFrame() override;

  SimulationView& View() const { return *view_; }
  const std::string& Name() const { return name_; }
  QToolBar* ToolBar() const { return bar_; }
  // The tool-bar layout a control asked for (bit 0 play controls, 1 tracks, 2 vectors, 3 time,
  // 4 activity, 5 score); 0 until one asks, and no bar.
  std::uint16_t LayoutBits() const { return layoutBits_; }
  bool ToolBarShown() const { return layoutBits_ != 0; }
  // Shows the tool bar with the buttons the bits choose; 0 leaves it as it is.
  void SetToolBarLayout(std::uint16_t bits);
  // The frame, tool bar above the view, at `size`.
  void SetSize(QSize size);
  // The picture a page shows: the tool bar, brought up to date, above the view.
  QImage Picture();
  // A page's mouse event at `at` in the picture goes to what is there, or to what the press
  // began on until the button comes up.
  void SendMouse(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons,
                 Qt::KeyboardModifiers modifiers);

 private:
  void Rebuild();
  // Play or Pause as the document now is, the indicator, the panes' texts and check marks.
  void Sync();
  void Place();

  SimulationView* view_;
  std::string name_;
  std::weak_ptr<SimulationDocument> document_;
  std::unique_ptr<CommandRegistry> commands_;
  QToolBar* bar_;
  std::uint16_t layoutBits_ = 0;
  bool barShowsPause_ = false;
  QLabel* indicator_ = nullptr;
  // What the indicator shows; none before it is first drawn.
  std::optional<bool> indicatorLit_;
  QLabel* timePane_ = nullptr;
  QLabel* scorePane_ = nullptr;
  QPointer<QWidget> pressed_;
};

}  // namespace qw
