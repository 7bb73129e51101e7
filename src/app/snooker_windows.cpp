#include "app/snooker_windows.h"

#include <QButtonGroup>
#include <QCursor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/main_frame.h"
#include "app/simulation_document.h"
#include "doc/qwell_doc.h"

namespace qw {

int ChooseBall(QWidget* parent, int preselected) {
  QDialog dialog(parent);
  dialog.setWindowTitle(QStringLiteral("Choose a ball"));
  auto* layout = new QVBoxLayout(&dialog);
  auto* group = new QButtonGroup(&dialog);
  const char* names[] = {"Red", "Yellow", "Green", "Brown", "Blue", "Pink", "Black"};
  for (int value = 1; value <= 7; ++value) {
    auto* button = new QRadioButton(QString::fromLatin1(names[value - 1]), &dialog);
    group->addButton(button, value);
    layout->addWidget(button);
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
  if (GetSnookerUi() == this) SetSnookerUi(nullptr);
}

QWidget* SnookerWindows::ActiveViewOf(const CQwellDoc& doc) const {
  auto* document = dynamic_cast<SimulationDocument*>(frame_.ActiveDocument());
  return document && &document->Doc() == &doc ? frame_.ActiveView() : nullptr;
}

int SnookerWindows::ChooseBall(CQwellDoc& doc, int preselected) {
  HoldMouse(doc, false);
  const QPoint cursor = QCursor::pos();
  const int chosen = qw::ChooseBall(&frame_, preselected);
  QCursor::setPos(cursor);
  return chosen;
}

int SnookerWindows::ActiveViewIndex(const CQwellDoc& doc) {
  auto* view = dynamic_cast<ShellView*>(ActiveViewOf(doc));
  return view ? view->ViewIndex() : -1;
}

void SnookerWindows::HoldMouse(CQwellDoc& doc, bool hold) {
  QWidget* view = hold ? ActiveViewOf(doc) : nullptr;
  if (view == holding_) return;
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
