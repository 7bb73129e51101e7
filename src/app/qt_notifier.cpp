/*
 * Turns notices into Qt widgets: a modal message box whose pressed button is mapped back to a
 * MessageAnswer, the application's beep, and a small popup that closes itself. MessageBox blocks
 * inside exec() until the user answers, whereas TimedPopup returns at once and leaves the closing
 * to a timer, so the popup only goes away while the event loop runs. Both take their place from
 * the active window, if there is one. The code needs a living QApplication.
 */
#include "app/qt_notifier.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <algorithm>

#include "app/qt_text.h"

namespace qw {

namespace {

QMessageBox::StandardButtons ButtonsOf(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::Ok: return QMessageBox::Ok;
    case MessageButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  }
  // Reached by a value that no case names. The switch has no default label, so the compiler can
  // warn when an enumerator is added but not handled.
  return QMessageBox::Ok;
}

QMessageBox::Icon IconOf(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::None: return QMessageBox::NoIcon;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

// A box closed without a button (Escape, the close box) counts as its way out:
// Cancel when it has one, otherwise No, otherwise Ok.
MessageAnswer WayOut(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::OkCancel:
    case MessageButtons::YesNoCancel: return MessageAnswer::Cancel;
    case MessageButtons::YesNo: return MessageAnswer::No;
    case MessageButtons::Ok: break;
  }
  return MessageAnswer::Ok;
}

// The screen the user is working on, or the primary one when no window of the program is active,
// as during the start. The result can still be null when there is no screen, so the caller checks
// it.
QScreen* PopupScreen() {
  if (const QWidget* active = QApplication::activeWindow()) {
    if (QScreen* screen = active->screen()) return screen;
  }
  return QGuiApplication::primaryScreen();
}

}  // namespace

MessageAnswer QtNotifier::MessageBox(const std::string& text, MessageButtons buttons, MessageIcon icon) {
  const QString title =
      QApplication::applicationName().isEmpty() ? QStringLiteral("Quarkwell") : QApplication::applicationName();
  QMessageBox box(IconOf(icon), title, ToQString(text), ButtonsOf(buttons), QApplication::activeWindow());
  switch (box.exec()) {
    case QMessageBox::Ok: return MessageAnswer::Ok;
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    default: return WayOut(buttons);
  }
}

void QtNotifier::Beep() { QApplication::beep(); }

void QtNotifier::Tone(int, int) { QApplication::beep(); }

void QtNotifier::TimedPopup(const std::string& text, int durationMs) { ShowPopup(ToQString(text), durationMs); }

// The label has no parent and deletes itself on closing, so the returned pointer is good only
// until then; a caller that keeps it longer needs a guarded pointer such as QPointer.
QLabel* QtNotifier::ShowPopup(const QString& text, int durationMs) {
  // A tool window that never takes the focus: the simulation clock follows the focused view.
  auto* label = new QLabel(
      text, nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
  label->setObjectName(QString::fromLatin1(kPopupName));
  label->setAttribute(Qt::WA_DeleteOnClose);
  label->setAttribute(Qt::WA_ShowWithoutActivating);
  // Closing the main window ends the program even while a popup is still up.
  label->setAttribute(Qt::WA_QuitOnClose, false);
  label->setStyleSheet(QStringLiteral("QLabel { background-color: %1; color: black; border: 1px solid black; "
                                      "padding: 6px 10px; }")
                           .arg(kPopupBackground.name()));
  // Without this QLabel guesses the format, and a text containing tags would be shown as rich
  // text.
  label->setTextFormat(Qt::PlainText);
  // The size must be settled before the frame is centred, since the top left corner is worked out
  // from it.
  label->adjustSize();
  if (const QScreen* screen = PopupScreen()) {
    QRect frame = label->frameGeometry();
    frame.moveCenter(screen->geometry().center());
    label->move(frame.topLeft());
  }
  label->show();
  // The label is the timer's context object, so a popup destroyed early cancels the call. A
  // negative duration counts as 0 and closes the popup on the next pass of the event loop.
  QTimer::singleShot(std::max(0, durationMs), label, &QLabel::close);
  return label;
}

}  // namespace qw
