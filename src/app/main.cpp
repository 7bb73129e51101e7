#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

#include "app/qt_services.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setOrganizationName("Quarkwell");
  QApplication::setApplicationName("Quarkwell");
  qw::QtServices services;

  QMainWindow frame;
  frame.setWindowTitle("Quarkwell");
  frame.setCentralWidget(new QMdiArea(&frame));
  frame.resize(1024, 700);
  frame.show();
  return app.exec();
}
