#include "app/simulation_view.h"

#include <QPainter>

#include "app/command_ids.h"
#include "app/qpainter_draw_context.h"
#include "app/selection_frame.h"
#include "app/simulation_document.h"
#include "compound/selection_set.h"
#include "doc/editing_commands.h"
#include "doc/qwell_doc.h"
#include "view/plane_view_painter.h"

namespace qw {

SimulationView::SimulationView(std::shared_ptr<SimulationDocument> document)
    : document_(std::move(document)), framing_(document_->Doc()) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  // The cursor tells what a press would pick.
  setMouseTracking(true);
  setMinimumSize(120, 80);
  model_.InitFromDocument(document_->Doc());
  CQwellDoc& doc = document_->Doc();
  const bool first = !doc.HasViews();
  doc.AddView(this);
  doc.AddDeathListener(this);
  if (first && doc.mouseControlToView) ToggleMouseControl();
}

SimulationView::~SimulationView() {
  // A drag the closing window leaves behind moves nothing.
  if (gesture_ != Gesture::None) EndGesture(true);
  if (mouseController_) mouseController_->SetTouched(0);
  document_->Doc().RemoveDeathListener(this);
  document_->Doc().RemoveView(this);
}

bool SimulationView::Shows(const WorldHost& host) const {
  return static_cast<const WorldHost*>(&document_->Doc()) == &host;
}

bool SimulationView::UpdateCommand(int id, CommandState& state) {
  switch (id) {
    case cmd::kLookFrom:
    case cmd::kLookAt: return UpdateCameraCommand(id, state);
    case cmd::kViewModeList: state.enabled = true; return true;
    case cmd::kShowTracks:
      state.enabled = true;
      state.checked = !model_.eraseMoving;
      return true;
    case cmd::kArrowTracks:
      state.enabled = true;
      state.checked = arrowTracks_;
      return true;
    case cmd::kShowOrbits:
      state.enabled = true;
      state.checked = model_.showOrbits != 0;
      return true;
    case cmd::kTakeMouseControl:
      state.enabled = true;
      state.checked = mouseController_ != nullptr;
      return true;
    case cmd::kFitWorld: state.enabled = document_->Doc().world != nullptr; return true;
    default: return false;
  }
}

void SimulationView::RunCommand(int id) {
  if (id == cmd::kLookFrom || id == cmd::kLookAt) {
    RunCameraCommand(id);
    return;
  }
  if (id == cmd::kTakeMouseControl) {
    ToggleMouseControl();
    return;
  }
  if (id == cmd::kFitWorld) {
    FitWorld();
    return;
  }
  if (id == cmd::kShowTracks) {
    model_.eraseMoving = !model_.eraseMoving;
  } else if (id == cmd::kArrowTracks) {
    arrowTracks_ = !arrowTracks_;
  } else if (id == cmd::kShowOrbits) {
    model_.showOrbits = !model_.showOrbits;
    document_->Doc().viewShowOrbits = model_.showOrbits;
  } else {
    return;
  }
  setFocus();
  OnUpdate(Hint::Everything, nullptr);
}

void SimulationView::FitWorld() {
  if (!framing_.Fit(document_->Doc(), model_, {width(), height()})) return;
  ReframedOthers();
  OnUpdate(Hint::Everything, nullptr);
}

void SimulationView::ReframedOthers() {
  // Views of the same plane share its scale and place, and views of a camera its zoom.
  for (DocumentView* view : document_->Doc().Views()) {
    if (view != this) view->OnUpdate(Hint::Everything, nullptr);
  }
  erasePending_ = true;
}

void SimulationView::SetPictureStyle(const PictureStyle& style) {
  if (model_.style == style) return;
  model_.SetStyle(style);
  OnUpdate(Hint::Everything, nullptr);
}

void SimulationView::SetViewIndex(int index) {
  model_.viewIndex = index;
  model_.UpdateAxis();
  // This hint is not one that keeps trails, so tracks drawn from the old viewpoint are erased.
  OnUpdate(Hint::Everything, nullptr);
}

void SimulationView::OnCameraDeleted(int deleted) {
  SetViewIndex(EditingCommands::ViewIndexAfterCameraDeletion(model_.viewIndex, deleted));
}

void SimulationView::OnUpdate(int hint, CQWObject*) {
  CQwellDoc& doc = document_->Doc();
  if (doc.reloading) return;
  // What is under a still pointer moves, and a game's state changes with its balls.
  ShowMouseHint();
  // Ticks and single-object updates keep the old picture under the new one with "Leave tracks".
  const bool keepsTrails = hint == Hint::Incremental || hint == Hint::Buffered || hint == Hint::Direct ||
                           hint == Hint::EraseObject || hint == Hint::ObjectRange;
  if (hint == Hint::Incremental && model_.IsPlaneView() && !stale_ && picture_.size() == size() && !picture_.isNull() &&
      !PathsOnlyLeaveTracks()) {
    QPainterDrawContext dc(picture_);
    const Rect r = PlaneViewPainter::PaintMoved(doc, model_, dc, width(), height(), model_.eraseMoving != 0);
    if (!r.IsEmpty()) update(QRect(r.left, r.top, r.Width(), r.Height()));
    return;
  }
  if (!keepsTrails || model_.eraseMoving) erasePending_ = true;
  stale_ = true;
  update();
}

void SimulationView::Repaint() {
  const QSize size = this->size();
  if (picture_.size() != size) {
    picture_ = QImage(size, QImage::Format_RGB32);
    erasePending_ = true;
  }
  if (size.isEmpty()) return;
  CQwellDoc& doc = document_->Doc();
  if (framing_.Update(doc, model_, {size.width(), size.height()})) ReframedOthers();
  if (PathsOnlyLeaveTracks()) {
    if (trails_.size() != size) {
      trails_ = QImage(size, QImage::Format_RGB32);
      erasePending_ = true;
    }
    {
      QPainterDrawContext dc(trails_);
      model_.trailsOnly = 1;
      PlaneViewPainter::Paint(doc, model_, dc, size.width(), size.height(), erasePending_);
      model_.trailsOnly = 0;
    }
    picture_ = trails_.copy();
  } else {
    trails_ = QImage();
  }
  {
    QPainterDrawContext dc(picture_);
    PlaneViewPainter::Paint(doc, model_, dc, size.width(), size.height(), erasePending_ && !PathsOnlyLeaveTracks());
  }
  erasePending_ = false;
  stale_ = false;
}

namespace {

// The printing mapping (tenths of a millimetre) at this resolution gives each pixel of the
// screen about one unit (254 / 120 × 2231 / 4724 = 1.0003): the printed picture is the
// screen's, in units the page's transform scales to fit.
constexpr int kPrintDotsPerInch = 120;

// The selected objects drawn as if nothing were selected, while it lives: the selection is the
// editing's, not part of what a printed or exported picture shows.
class HiddenSelection {
 public:
  explicit HiddenSelection(const CQwellDoc& doc) : members_(doc.selection->Members()) {
    for (CQWObject* m : members_) m->selected = 0;
  }
  ~HiddenSelection() {
    for (CQWObject* m : members_) m->selected = 1;
  }
  HiddenSelection(const HiddenSelection&) = delete;
  HiddenSelection& operator=(const HiddenSelection&) = delete;

 private:
  const std::vector<CQWObject*> members_;
};

}  // namespace

void SimulationView::PaintPrinted(QPaintDevice& page, const QTransform& toPage, double hairline) {
  CQwellDoc& doc = document_->Doc();
  const HiddenSelection hidden(doc);
  QPainterDrawContext dc(page, {width(), height()}, toPage, hairline);
  PlaneViewPainter::PaintForPrint(doc, model_, dc, width(), height(), kPrintDotsPerInch);
}

QImage SimulationView::ExportedPicture() {
  // With "Leave tracks" the trails the view has gathered stay in the picture.
  QImage picture = CurrentPicture().copy();
  CQwellDoc& doc = document_->Doc();
  const HiddenSelection hidden(doc);
  {
    QPainterDrawContext dc(picture);
    PlaneViewPainter::Paint(doc, model_, dc, width(), height(), model_.eraseMoving != 0);
  }
  return picture;
}

void SimulationView::focusInEvent(QFocusEvent* event) {
  ShellView::focusInEvent(event);
  document_->BindTimer(&document_->Doc());
}

// The reference is to the view's own buffer, which later updates draw into; copy it to keep a
// fixed picture.
const QImage& SimulationView::CurrentPicture() {
  if (stale_ || picture_.size() != size()) Repaint();
  return picture_;
}

void SimulationView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, CurrentPicture());
  // The frame is drawn on the widget, not into picture_, so it leaves no tracks and can move
  // without a repaint of the simulation. During a frame drag the dragged rectangle replaces the
  // one around the selection.
  if (gesture_ == Gesture::Frame) {
    SelectionFrame::Paint(painter, frameNow_);
  } else if (const std::optional<QRectF> frame = SelectionFrameRect()) {
    SelectionFrame::Paint(painter, *frame);
  }
}

}  // namespace qw
