#include "app/planet_map_files.h"

#include <QFileInfo>
#include <QStandardPaths>

#include "app/data_directory.h"
#include "core/planet_surface_store.h"

namespace qw {

void LocatePlanetMap() {
  const QString name = QStringLiteral("quarkwell/world.map");
  QString map = DataDirectory() + QStringLiteral("/world.map");
  if (!QFileInfo::exists(map)) map = QStandardPaths::locate(QStandardPaths::GenericDataLocation, name);
  // Without a map the message names the file looked for first.
  if (map.isEmpty()) map = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/" + name;
  const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/quarkwell/world.dat";
  SetPlanetSurfaceFiles(map.toStdString(), cache.toStdString());
}

}  // namespace qw
