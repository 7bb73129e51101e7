#pragma once

#include <QDockWidget>
#include <QImage>
#include <memory>

#include "data/display_painter.h"

namespace qw {

class CQwellDoc;

// A data bar's drawing, apart from any window: the picture of the display its document has
// current for it, kept in an image. The bar's own window shows that image; a web page that
// asks for the bar is sent the same picture at its own size and colours.
class DataBarSurface {
 public:
  explicit DataBarSurface(BarRole role) : role_(role) {}

  // Once per refresh of the bars: draws afresh after a change of document, of current display
  // or of size, then lets the display follow the world, or, unless `measure`, what the
  // document recorded of it (another picture of the display measures it).
  void Refresh(CQwellDoc& doc, QSize size, bool measure = true);
  // Afresh from what the document holds, measuring nothing; an empty picture without one.
  void Repaint(CQwellDoc* doc, QSize size);
  const QImage& Picture() const { return picture_; }

  DisplayLook look;

 private:
  // Takes up the document's current display; true when the picture must be drawn afresh.
  bool Follow(CQwellDoc& doc, QSize size);

  const BarRole role_;
  const CQwellDoc* doc_ = nullptr;
  const void* display_ = nullptr;
  std::unique_ptr<DisplayPainter> painter_;
  QImage picture_;
};

// A dockable bar that shows a surface: docked left or right, or floating.
class DataBar final : public QDockWidget {
  Q_OBJECT

 public:
  DataBar(BarRole role, const QString& title, QSize size, QWidget* parent);

  void Refresh(CQwellDoc& doc);
  // Draws in the program's picture style; a projector's bar asks for more room.
  void SetPictureStyle(const PictureStyle& style);
  // Drops the document; the bar shows nothing until it is refreshed again.
  void ForgetDocument(const CQwellDoc* doc);
  DataBarSurface& Surface() { return surface_; }

 private:
  class Canvas;
  DataBarSurface surface_;
  Canvas* canvas_;
  CQwellDoc* doc_ = nullptr;
};

}  // namespace qw
