#include "app/planet_map_files.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/planet_surface_store.h"

namespace qw {

void LocatePlanetMap() {
  const QString name = QStringLiteral("quarkwell/world.map");
  QString map = QStandardPaths::locate(QStandardPaths::GenericDataLocation, name);
  for (const QString& candidate :
       {QCoreApplication::applicationDirPath() + "/../share/" + name, QStringLiteral(QW_BUILD_DATA_DIR "/") + name}) {
    if (map.isEmpty() && QFileInfo::exists(candidate)) map = QFileInfo(candidate).canonicalFilePath();
  }
  // Without a map the message names the file looked for first.
  if (map.isEmpty()) map = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/" + name;
  const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/quarkwell/world.dat";
  SetPlanetSurfaceFiles(map.toStdString(), cache.toStdString());
}

}  // namespace qw
