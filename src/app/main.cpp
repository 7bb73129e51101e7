#include <QApplication>

#include "app/placeholder_document.h"
#include "app/qt_services.h"
#include "app/qwell_app.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setOrganizationName("Quarkwell");
  QApplication::setApplicationName("Quarkwell");
  qw::QtServices services;

  // Documents are placeholders until the simulation document is connected here.
  qw::PlaceholderDocuments documents;
  qw::QwellApp qwell(documents);
  if (const std::optional<int> exitCode = qwell.Start(QApplication::arguments())) return *exitCode;
  return app.exec();
}
