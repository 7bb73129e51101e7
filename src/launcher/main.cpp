/*
 * Sets up the application, lets Skiffer start the browser and its dialog, and runs the event loop
 * until Skiffer emits ended.
 */
#include <QApplication>

#include "launcher/automation_service.h"
#include "launcher/skiffer.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("Quarkwell"));
  QApplication::setApplicationName(QStringLiteral("Skiffer"));
  // The dialog hides while an automation client holds the program.
  QApplication::setQuitOnLastWindowClosed(false);

  qw::launcher::Skiffer skiffer;
  QObject::connect(&skiffer, &qw::launcher::Skiffer::ended, &app, &QCoreApplication::quit, Qt::QueuedConnection);
  if (const std::optional<int> exitCode = skiffer.Start(QApplication::arguments())) return *exitCode;
  // Built after Start, which reads the automation switch from the arguments, and destroyed before
  // skiffer, to which it holds a reference.
  qw::launcher::AutomationService service(skiffer);
  return app.exec();
}
