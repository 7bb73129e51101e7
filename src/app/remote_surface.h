#pragma once

#include <QImage>
#include <QJsonObject>
#include <QSize>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/data_bar.h"
#include "app/embedded_view_frame.h"
#include "link/control_record.h"

namespace qw {

class ShellDocument;
class SimulationDocument;

// What a control's window shows of the program: a data bar or a hosted view, drawn off-screen
// at the window's size (or smaller, when the program cannot afford that many pixels) and sent to
// the page only when the picture changed.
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
  // The size of the control's window, and the size the picture is drawn at: at most that, and
  // the same shape.
  QSize Asked() const { return asked_; }
  QSize Size() const { return size_; }
  // New colours for a bar: the next picture is painted afresh in them.
  void SetBarColours(std::optional<COLORREF> background, std::optional<COLORREF> fill);
  // Sides of 1 to kMaxSide pixels.
  static bool SizeAllowed(QSize size);
  // The window's new size; refused (false) for a size not allowed. The picture keeps its size
  // until it is granted one.
  bool Resize(QSize asked);
  // The size the picture is drawn at from now; the page stretches it over its window.
  void Grant(QSize size);

  // A bar's display choice that its document could not take (it had none, or was reloading),
  // made when the bar next refreshes.
  void KeepSelection(const ControlRecord& r) { selection_ = r; }
  // A bar that shows no document (none was open, or it closed) takes this one.
  void Adopt(std::weak_ptr<ShellDocument> document) { document_ = std::move(document); }
  // The frame's refresh, for a bar: it follows its document, measuring only when `measure`
  // (the program's own bar is hidden and does not).
  void RefreshBar(bool measure);
  // The picture now.
  QImage Render();
  // A page's mouse or key event, given to the hosted view where the page shows it; false when
  // it is not one.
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
  QSize asked_ = kDefaultSize;
  QSize size_ = kDefaultSize;
  bool repaintBar_ = false;
  std::optional<ControlRecord> selection_;
};

}  // namespace qw
