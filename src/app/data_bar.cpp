#include "app/data_bar.h"

#include <QPainter>
#include <QResizeEvent>

#include "app/qpainter_draw_context.h"
#include "app/qt_colour.h"
#include "doc/qwell_doc.h"

namespace qw {

namespace {

Size ToSize(QSize size) { return {size.width(), size.height()}; }

}  // namespace

bool DataBarSurface::Follow(CQwellDoc& doc, QSize size) {
  const DisplayRef ref = CurrentDisplay(role_, doc);
  const void* display = DisplayEntry(doc, ref);
  // Undo reads the document again, so a display is known by its address as well as its index.
  const bool changed = &doc != doc_ || display != display_ || !painter_ || picture_.size() != size;
  if (changed) {
    doc_ = &doc;
    display_ = display;
    painter_ = display ? MakeDisplayPainter(ref) : nullptr;
  }
  // A page may give the bar new colours at any time.
  if (painter_) painter_->look = look;
  return changed;
}

void DataBarSurface::Repaint(CQwellDoc* doc, QSize size) {
  if (picture_.size() != size) picture_ = QImage(size, QImage::Format_RGB32);
  if (size.isEmpty()) return;
  picture_.fill(ToQColor(look.background));
  if (!doc) {
    doc_ = nullptr;
    display_ = nullptr;
    painter_.reset();
    return;
  }
  Follow(*doc, size);
  if (!painter_) return;
  QPainterDrawContext dc(picture_);
  dc.SetDrawStyle(look.drawing);
  painter_->Paint(*doc, dc, ToSize(size));
}

void DataBarSurface::Refresh(CQwellDoc& doc, QSize size, bool measure) {
  if (size.isEmpty()) return;
  if (Follow(doc, size)) Repaint(&doc, size);
  if (!painter_) return;
  QPainterDrawContext dc(picture_);
  dc.SetDrawStyle(look.drawing);
  if (measure) {
    painter_->Refresh(doc, dc, ToSize(size));
  } else {
    painter_->FollowRecorded(doc, dc, ToSize(size));
  }
}

// The bar's window: the surface's picture, drawn afresh when the window changes size. It asks
// for its form's height but takes less, so that four bars in a column fit on a small screen.
class DataBar::Canvas final : public QWidget {
 public:
  static constexpr int kLeastHeight = 48;

  Canvas(DataBar& bar, QSize size) : QWidget(&bar), bar_(bar), form_(size) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(size.width(), kLeastHeight);
    resize(size);
  }
  QSize sizeHint() const override { return form_ * scale_; }
  void SetScale(double scale) {
    scale_ = scale;
    setMinimumSize(int(form_.width() * scale), kLeastHeight);
    updateGeometry();
  }

 protected:
  void resizeEvent(QResizeEvent*) override { bar_.surface_.Repaint(bar_.doc_, size()); }
  void paintEvent(QPaintEvent*) override {
    if (bar_.surface_.Picture().size() != size()) bar_.surface_.Repaint(bar_.doc_, size());
    QPainter(this).drawImage(0, 0, bar_.surface_.Picture());
  }

 private:
  DataBar& bar_;
  const QSize form_;
  double scale_ = 1.0;
};

DataBar::DataBar(BarRole role, const QString& title, QSize size, QWidget* parent)
    : QDockWidget(title, parent), surface_(role), canvas_(new Canvas(*this, size)) {
  setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
  setWidget(canvas_);
}

void DataBar::Refresh(CQwellDoc& doc) {
  doc_ = &doc;
  surface_.Refresh(doc, canvas_->size());
  canvas_->update();
}

void DataBar::SetPictureStyle(const PictureStyle& style) {
  surface_.look = BarLook(style);
  // Its larger text needs more room.
  canvas_->SetScale(style.projector ? 1.3 : 1.0);
  surface_.Repaint(doc_, canvas_->size());
  canvas_->update();
}

void DataBar::ForgetDocument(const CQwellDoc* doc) {
  if (doc != doc_) return;
  doc_ = nullptr;
  surface_.Repaint(nullptr, canvas_->size());
  canvas_->update();
}

}  // namespace qw
