#include "app/data_directory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace qw {

QString DataDirectoryBeside(const QString& programDirectory) {
  // The installed layout first; then the build tree's, whose programs are one folder below its
  // top and its data in share/ there.
  for (const char* relative : {QW_DATA_FROM_BIN "/quarkwell", "../share/quarkwell"}) {
    QString candidate = QDir::cleanPath(programDirectory + u'/' + QLatin1String(relative));
    if (QFileInfo(candidate).isDir()) return candidate;
  }
  return {};
}

QString DataDirectory() { return DataDirectoryBeside(QCoreApplication::applicationDirPath()); }

}  // namespace qw
