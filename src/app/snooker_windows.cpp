#include "app/snooker_windows.h"

#include <QButtonGroup>
#include <QCursor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "app/child_window.h"
#include "app/main_frame.h"
#include "app/simulation_document.h"
#include "app/simulation_view.h"
#include "doc/qwell_doc.h"
#include "snooker/snooker_ball.h"

namespace qw {

namespace {

// A view of the document whose world host is host; asked of the view itself, which may be
// going (a game hears of it as the view lets the table go).
bool IsViewOf(const QWidget* view, const WorldHost& host) {
  const auto* shown = qobject_cast<const SimulationView*>(view);
  return shown && shown->Shows(host);
}

// The shown view of doc that passes its mouse to the game's table: the one holding the mouse
// already, else the one under the pointer, else the first; null for none.
QWidget* ControllingViewOf(const CQwellDoc& doc, const QWidget* holding) {
  QWRemoteTarget* table = doc.world ? doc.world->GetMouseController() : nullptr;
  if (!table) return nullptr;
  std::vector<SimulationView*> controlling;
  for (DocumentView* v : doc.Views()) {
    auto* view = dynamic_cast<SimulationView*>(v);
    if (view && view->isVisible() && view->MouseController() == table) controlling.push_back(view);
  }
  if (controlling.empty()) return nullptr;
  for (SimulationView* view : controlling) {
    // Staying with the present holder keeps a repeated request from moving the grab to another
    // view.
    if (view == holding) return view;
  }
  for (SimulationView* view : controlling) {
    if (view->rect().contains(view->mapFromGlobal(QCursor::pos()))) return view;
  }
  return controlling.front();
}

}  // namespace

int ChooseBall(QWidget* parent, int preselected) {
  QDialog dialog(parent);
  dialog.setWindowTitle(QStringLiteral("Choose a ball"));
  auto* layout = new QVBoxLayout(&dialog);
  auto* group = new QButtonGroup(&dialog);
  for (int value = 1; value <= 7; ++value) {
    auto* button = new QRadioButton(QString::fromLatin1(CQWSnookerBall::NameOf(value)), &dialog);
    group->addButton(button, value);
    layout->addWidget(button);
    // After a red only a colour may be named.
    button->setEnabled(value != 1);
    if (value == preselected) button->setChecked(true);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
  layout->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  dialog.exec();
  const int chosen = group->checkedId();
  return chosen > 0 ? chosen : preselected;
}

SnookerWindows::SnookerWindows(MainFrame& frame) : frame_(frame) { SetSnookerUi(this); }

SnookerWindows::~SnookerWindows() {
  // A later object may have registered itself in the meantime, and its registration must stay.
  if (GetSnookerUi() == this) SetSnookerUi(nullptr);
}

const CQwellDoc* SnookerWindows::DocumentOf(const WorldHost& host) const {
  for (const ChildWindow* child : frame_.Children()) {
    const auto* document = dynamic_cast<const SimulationDocument*>(child->Document());
    if (document && static_cast<const WorldHost*>(&document->Doc()) == &host) return &document->Doc();
  }
  return nullptr;
}

QWidget* SnookerWindows::ActiveViewOf(const WorldHost& host) const {
  auto* document = dynamic_cast<SimulationDocument*>(frame_.ActiveDocument());
  return document && static_cast<const WorldHost*>(&document->Doc()) == &host ? frame_.ActiveView() : nullptr;
}

int SnookerWindows::ChooseBall(WorldHost& host, int preselected) {
  HoldMouse(host, false);
  const QPoint cursor = QCursor::pos();
  const int chosen = qw::ChooseBall(&frame_, preselected);
  QCursor::setPos(cursor);
  return chosen;
}

int SnookerWindows::ActiveViewIndex(const WorldHost& host) {
  auto* view = dynamic_cast<ShellView*>(ActiveViewOf(host));
  return view ? view->ViewIndex() : -1;
}

void SnookerWindows::HoldMouse(WorldHost& host, bool hold) {
  // Letting go concerns only a view of the document: another document's game may be aiming.
  if (!hold && holding_ && !IsViewOf(holding_, host)) return;
  const CQwellDoc* doc = hold ? DocumentOf(host) : nullptr;
  QWidget* view = doc ? ControllingViewOf(*doc, holding_) : nullptr;
  // A modal dialog may have taken the mouse from the view meanwhile.
  if (view == holding_ && (!view || QWidget::mouseGrabber() == view)) return;
  if (holding_) {
    holding_->releaseMouse();
    holding_->unsetCursor();
  }
  holding_ = view;
  if (holding_) {
    holding_->setCursor(Qt::BlankCursor);
    holding_->grabMouse();
  }
}

}  // namespace qw
