#pragma once

#include <QApplication>

namespace qw {

// The application the benchmarks that run Qt's event loop share, widgets included: one a
// process, made by the first that asks, off screen unless told otherwise.
inline QApplication& BenchApplication() {
  static int argc = 1;
  static char name[] = "qwbench";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
  return app;
}

}  // namespace qw
