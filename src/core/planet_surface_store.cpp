#include "core/planet_surface_store.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "core/planet.h"
#include "core/planet_surface.h"
#include "platform/archive.h"
#include "platform/context.h"
#include "platform/file_io.h"
#include "platform/notifier.h"

namespace qw {

namespace {

struct SurfaceStore {
  std::string mapFile;
  std::string cacheFile;
  // Once made, never made again: a map that could not be read leaves the grid lines alone,
  // and its message comes once.
  std::unique_ptr<CPlanetSurface> surface;
};

SurfaceStore& Store() {
  static SurfaceStore store;
  return store;
}

std::unique_ptr<CPlanetSurface> ReadCache(const std::string& path) {
  std::string error;
  std::optional<std::vector<std::uint8_t>> bytes = ReadFileBytes(path, &error);
  if (!bytes) return nullptr;
  try {
    Archive ar(*bytes);
    auto surface = std::make_unique<CPlanetSurface>();
    surface->Serialize(ar);
    if (ar.Remaining() != 0) return nullptr;
    return surface;
  } catch (const ArchiveError&) { return nullptr; }
}

// A map is whole pairs of int32; anything else is not a map.
std::unique_ptr<CPlanetSurface> ReadMap(const std::string& path) {
  std::string error;
  std::optional<std::vector<std::uint8_t>> bytes = ReadFileBytes(path, &error, 64u << 20);
  if (!bytes || bytes->empty() || bytes->size() % 8 != 0) return nullptr;
  // Whole little-endian int32 pairs, as checked above, so reading cannot run past the end.
  Archive ar(*bytes);
  std::vector<std::int32_t> values(bytes->size() / 4);
  for (std::int32_t& v : values) v = ar.ReadInt();
  return std::make_unique<CPlanetSurface>(BuildSurfaceFromMaps(values));
}

void WriteCache(CPlanetSurface& surface, const std::string& path) {
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  Archive ar;
  surface.Serialize(ar);
  std::string error;
  WriteFileAtomically(path, ar.TakeBytes(), &error);  // without a cache the map is read again next time
}

}  // namespace

void SetPlanetSurfaceFiles(std::string mapFile, std::string cacheFile) {
  SurfaceStore& store = Store();
  store = SurfaceStore{std::move(mapFile), std::move(cacheFile), nullptr};
}

const CPlanetSurface* GetPlanetSurface(std::uint32_t surfaceId) {
  SurfaceStore& store = Store();
  if (surfaceId != CPlanet::kEarthSurface) return nullptr;
  if (store.surface) return store.surface.get();
  if (!store.cacheFile.empty()) store.surface = ReadCache(store.cacheFile);
  if (store.surface) return store.surface.get();
  store.surface = ReadMap(store.mapFile);
  if (!store.surface) {
    store.surface = std::make_unique<CPlanetSurface>(BuildSurfaceFromMaps({}));
    GlobalContext().notifier->MessageBox("Error opening map file " + store.mapFile, MessageButtons::Ok,
                                         MessageIcon::Error);
    return store.surface.get();
  }
  if (!store.cacheFile.empty()) WriteCache(*store.surface, store.cacheFile);
  return store.surface.get();
}

}  // namespace qw
