#pragma once

#include <QImage>
#include <QJsonObject>
#include <QSize>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/data_bar.h"

namespace qw {

class ShellDocument;
class SimulationDocument;
class SimulationView;

// The frame that hosts a view shown in a web page: never on the screen, it keeps the view at the
// size of the control's window, with the name the control gave it.
class EmbeddedViewFrame final : public QWidget {
  Q_OBJECT

 public:
  EmbeddedViewFrame(SimulationView* view, std::string name);
  SimulationView& View() const { return *view_; }
  const std::string& Name() const { return name_; }
  // The tool-bar layout a control asked for (bit 0 play controls, 1 tracks, 2 vectors, 3 time,
  // 4 activity, 5 score); 0 keeps none.
  std::uint16_t layoutBits = 0;

 private:
  SimulationView* view_;
  std::string name_;
};

// What a control's window shows of the program: a data bar or a hosted view, drawn off-screen
// at the window's size and sent to the page only when the picture changed.
class RemoteSurface {
 public:
  static constexpr QSize kDefaultSize{320, 240};
  static constexpr int kMaxSide = 2048;

  RemoteSurface(std::uint32_t window, std::weak_ptr<ShellDocument> document, BarRole role);
  RemoteSurface(std::uint32_t window, std::weak_ptr<ShellDocument> document, std::unique_ptr<EmbeddedViewFrame> frame);
  ~RemoteSurface();

  std::uint32_t Window() const { return window_; }
  SimulationDocument* Document() const;
  bool IsBar() const { return !frame_; }
  BarRole Role() const { return role_; }
  DataBarSurface* Bar() const { return bar_.get(); }
  EmbeddedViewFrame* Frame() const { return frame_.get(); }
  QSize Size() const { return size_; }
  // New colours for a bar: the next picture is painted afresh in them.
  void SetBarColours(std::optional<COLORREF> background, std::optional<COLORREF> fill);
  // Sides of 1 to kMaxSide pixels.
  static bool SizeAllowed(QSize size);
  // Refused (false) for a size not allowed.
  bool Resize(QSize size);

  // The picture now. A bar measures only when `measure` (the program's own bar is hidden and
  // does not).
  QImage Render(bool measure);
  // A page's mouse or key event, given to the hosted view; false when it is not one.
  bool Forward(const QJsonObject& event);

  // The picture last sent; a new one goes out only when it differs.
  QImage sent;
  // A picture is due before the next tick.
  bool pending = false;

 private:
  std::uint32_t window_;
  std::weak_ptr<ShellDocument> document_;
  BarRole role_ = BarRole::Energy;
  std::unique_ptr<DataBarSurface> bar_;
  std::unique_ptr<EmbeddedViewFrame> frame_;
  QSize size_ = kDefaultSize;
  bool repaintBar_ = false;
};

}  // namespace qw
