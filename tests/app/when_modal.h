#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

namespace qw::test {

// Runs `act` on the first modal dialog that opens (exec() does not return until it is closed).
inline void WhenModal(const std::function<void(QDialog*)>& act) {
  auto* timer = new QTimer(qApp);
  auto* tries = new int(0);
  QObject::connect(timer, &QTimer::timeout, [timer, tries, act] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog && ++*tries < 500) return;
    timer->stop();
    timer->deleteLater();
    delete tries;
    if (dialog) act(dialog);
  });
  timer->start(10);
}

}  // namespace qw::test
