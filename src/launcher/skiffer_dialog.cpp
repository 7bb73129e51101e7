#include "launcher/skiffer_dialog.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qw::launcher {

SkifferDialog::SkifferDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Skiffer"));
  // A full-screen browser would cover it otherwise.
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Click to close web browser."), this));
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* close = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::AcceptRole);
  close->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // The window menu of the desktop takes no items of ours: About is on the context menu.
  auto* about = new QAction(QStringLiteral("&About Skiffer..."), this);
  connect(about, &QAction::triggered, this, [this] { ShowAbout(this); });
  addAction(about);
  setContextMenuPolicy(Qt::ActionsContextMenu);
}

// The window's close button reaches here; it ends the browser as Close does.
void SkifferDialog::reject() { accept(); }

void SkifferDialog::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Cancel)) {
    QDialog::reject();
    return;
  }
  QDialog::keyPressEvent(event);
}

void SkifferDialog::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() != QEvent::ActivationChange || isActiveWindow() || !isVisible() || broughtBack_) return;
  broughtBack_ = true;
  raise();
  activateWindow();
}

void ShowAbout(QWidget* parent) {
  QDialog about(parent);
  about.setWindowTitle(QStringLiteral("About Skiffer"));
  auto* layout = new QVBoxLayout(&about);
  layout->addWidget(new QLabel(QStringLiteral("Skiffer Version 1.0"), &about));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &about);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &about, &QDialog::accept);
  layout->addWidget(buttons);
  about.exec();
}

}  // namespace qw::launcher
