/*
 * Builds surfaces from small maps of integer angles and checks each stage of the result: splitting
 * at separators, joining lines that share an end, colouring, ordering by size, and the five grid
 * lines that come last. Storing and loading are checked next, first in memory and then through the
 * files behind GetPlanetSurface, where a readable cache is used before the map. A load reverses
 * the points of each line, so their order tells whether a surface came from the cache or the map.
 * The last test checks the gravity differences that make tides.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/planet.h"
#include "core/planet_surface.h"
#include "core/planet_surface_store.h"
#include "platform/archive.h"
#include "platform/context.h"
#include "platform/notifier.h"

namespace qw {
namespace {

// Whole degrees in map units.
std::int32_t Lat(double degrees) { return std::int32_t(degrees / 90.0 * 2147483648.0); }
// Half the units per degree of Lat, because the same integer range covers 360 degrees here and 180
// there: Lat(45) and Lon(90) are both 2^30.
std::int32_t Lon(double degrees) { return std::int32_t(degrees / 180.0 * 2147483648.0); }

using Pairs = std::vector<std::pair<int, int>>;

// A map of (lat, lon) pairs in whole degrees; (0, 0) separates lines.
std::vector<std::int32_t> Map(const Pairs& pairs) {
  std::vector<std::int32_t> values;
  for (auto [lat, lon] : pairs) {
    values.push_back(Lat(lat));
    values.push_back(Lon(lon));
  }
  return values;
}

// The lines the map made, without the five grid lines at the end.
std::vector<Pairs> MapLines(const CPlanetSurface& surface) {
  std::vector<Pairs> lines;
  // Adding 5 to i, rather than subtracting it from the unsigned size, keeps the loop empty when
  // there are fewer than five lines. Rounding below undoes the fraction the casts in Lat and Lon
  // cut off, so whole degrees compare exactly.
  for (std::size_t i = 0; i + 5 < surface.lines.size(); ++i) {
    Pairs line;
    for (const SurfacePoint& p : surface.lines[i].points) {
      line.emplace_back(int(std::lround(p.LatitudeDegrees())), int(std::lround(p.LongitudeDegrees())));
    }
    lines.push_back(line);
  }
  return lines;
}

TEST(PlanetSurface, SeparatorRunsMakeNoEmptyLines) {
  const CPlanetSurface surface = BuildSurfaceFromMaps(Map({{10, 10}, {0, 0}, {0, 0}, {20, 20}}));
  EXPECT_EQ(MapLines(surface), (std::vector<Pairs>{{{10, 10}}, {{20, 20}}}));
  // Two lines of one point each, plus the five grid lines.
  EXPECT_EQ(surface.lines.size(), 7u);
}

// The four ways a line meets a later one, each tried in this order; the later line keeps its place.
TEST(PlanetSurface, JoinRules) {
  struct Case {
    const char* rule;
    Pairs map;
    std::vector<Pairs> lines;
  };
  // The shared point appears once in the joined line, and the later line keeps its direction where
  // the earlier one has to turn. In "ends meet", (3,3) (2,2) stays as it is and the earlier line
  // follows backwards, giving (3,3) (2,2) (1,1).
  const Case cases[] = {
      {"end meets start", {{1, 1}, {2, 2}, {0, 0}, {2, 2}, {3, 3}}, {{{1, 1}, {2, 2}, {3, 3}}}},
      {"start meets end", {{2, 2}, {3, 3}, {0, 0}, {1, 1}, {2, 2}}, {{{1, 1}, {2, 2}, {3, 3}}}},
      {"ends meet", {{1, 1}, {2, 2}, {0, 0}, {3, 3}, {2, 2}}, {{{3, 3}, {2, 2}, {1, 1}}}},
      {"starts meet", {{2, 2}, {1, 1}, {0, 0}, {2, 2}, {3, 3}}, {{{1, 1}, {2, 2}, {3, 3}}}},
      {"a chain joins through the line it joined",
       {{1, 1}, {2, 2}, {0, 0}, {2, 2}, {3, 3}, {0, 0}, {3, 3}, {4, 4}},
       {{{1, 1}, {2, 2}, {3, 3}, {4, 4}}}},
      {"lines apart stay apart", {{1, 1}, {2, 2}, {0, 0}, {3, 3}, {4, 4}}, {{{1, 1}, {2, 2}}, {{3, 3}, {4, 4}}}},
  };
  for (const Case& c : cases) { EXPECT_EQ(MapLines(BuildSurfaceFromMaps(Map(c.map))), c.lines) << c.rule; }
}

// The longest map line comes first, so the map must give at least one line; otherwise this would
// be the colour of a grid line.
COLORREF FillOf(const std::vector<std::int32_t>& map) { return BuildSurfaceFromMaps(map).lines.front().fillColour; }

// Steps of a hundredth of a degree keep the points distinct while the line stays short: 600 points
// run from longitude 10 to 15.99, far from the lake at 104.
std::vector<std::int32_t> PolarLine(int n, double lat) {
  std::vector<std::int32_t> values;
  for (int i = 0; i < n; ++i) {
    values.push_back(Lat(lat));
    values.push_back(Lon(10.0 + 0.01 * i));
  }
  return values;
}

TEST(PlanetSurface, PolarAndLakeColours) {
  // A COLORREF holds red in its lowest byte, so blue is 0xFF0000.
  constexpr COLORREF green = 0x00FF00, white = 0xFFFFFF, blue = 0xFF0000;
  EXPECT_EQ(FillOf(PolarLine(600, 75)), green);  // a large land mass reaching north
  EXPECT_EQ(FillOf(PolarLine(400, 75)), white);  // a small one is ice
  EXPECT_EQ(FillOf(PolarLine(600, 79)), white);
  EXPECT_EQ(FillOf(PolarLine(3, -61)), white);
  EXPECT_EQ(FillOf(PolarLine(3, 40)), green);
  // Baikal: blue, even when an icy point is visited after it (points go last to first).
  std::vector<std::int32_t> lake = Map({{52, 104}, {80, 104}, {40, 20}});
  // The lake point is stored first here and the icy one first in the next map; swapping them
  // changes the outcome from blue to white.
  EXPECT_EQ(FillOf(lake), blue);
  // The first point's verdict stands: ice visited last.
  std::vector<std::int32_t> ice = Map({{80, 104}, {52, 104}});
  EXPECT_EQ(FillOf(ice), white);
  // Strictly within a degree.
  EXPECT_EQ(FillOf(Map({{53, 104}, {40, 20}})), green);
}

TEST(PlanetSurface, LargestLinesFirstInStableOrder) {
  const CPlanetSurface surface = BuildSurfaceFromMaps(
      Map({{1, 1}, {0, 0}, {5, 5}, {6, 6}, {0, 0}, {10, 10}, {0, 0}, {20, 20}, {21, 21}, {22, 22}}));
  // The sizes are 3, 2, 1 and 1; the two single points tie and keep their map order, (1,1) before
  // (10,10).
  EXPECT_EQ(MapLines(surface),
            (std::vector<Pairs>{{{20, 20}, {21, 21}, {22, 22}}, {{5, 5}, {6, 6}}, {{1, 1}}, {{10, 10}}}));
}

TEST(PlanetSurface, GridLinesCloseRoundTheEquatorTropicsAndPolarCircles) {
  const CPlanetSurface surface = BuildSurfaceFromMaps({});
  ASSERT_EQ(surface.lines.size(), 5u);
  const double latitudes[] = {0.0, 23.5, -23.5, 66.5, -66.5};
  for (int i = 0; i < 5; ++i) {
    const SurfaceLine& line = surface.lines[std::size_t(i)];
    EXPECT_NEAR(line.points.front().LatitudeDegrees(), latitudes[i], 1e-6);
    EXPECT_EQ(line.points.size(), 65u);
    EXPECT_TRUE(line.points.front().SameAngles(line.points.back()));
    // The 64 distinct points start at step -32 and end at step 31. One more step of 2^26 - 1 units
    // would stop 64 units short of the full circle of 2^32, so an exact close means repeating the
    // first point.
    EXPECT_EQ(line.points[0].lon, -32 * ((1 << 26) - 1));
    EXPECT_EQ(line.points[63].lon, 31 * ((1 << 26) - 1));
    EXPECT_EQ(line.lineColour, 0x808080u);
    EXPECT_EQ(line.filled, 0);
    EXPECT_EQ(line.outlined, 1);
    EXPECT_EQ(line.detail, 1);
  }
}

TEST(PlanetSurface, UnitPointsPutNorthOnYAndLongitudeZeroOnX) {
  const Vec3 pole = SurfacePoint::At(Lat(90) - 1, 0).unit;
  EXPECT_NEAR(pole.y, 1.0f, 1e-6f);
  // With north and longitude zero fixed, the globe could still be mirrored; this settles that east
  // lies towards +z.
  const Vec3 east = SurfacePoint::At(0, Lon(90)).unit;
  EXPECT_NEAR(east.z, 1.0f, 1e-6f);
  EXPECT_NEAR(SurfacePoint::At(0, 0).unit.x, 1.0f, 1e-6f);
}

// The surface is not const because the same Serialize also loads: an archive made empty is written
// to, one made from bytes is read.
std::vector<std::uint8_t> Stored(CPlanetSurface& surface) {
  Archive out;
  surface.Serialize(out);
  return out.TakeBytes();
}

TEST(PlanetSurface, EveryStoreAndLoadReversesEachLine) {
  CPlanetSurface surface = BuildSurfaceFromMaps(Map({{1, 1}, {2, 2}, {3, 3}}));
  const std::vector<std::uint8_t> bytes = Stored(surface);
  Archive in(bytes);
  CPlanetSurface loaded;
  loaded.Serialize(in);
  EXPECT_EQ(in.Remaining(), 0u);
  ASSERT_EQ(loaded.lines.size(), surface.lines.size());
  EXPECT_EQ(MapLines(loaded), (std::vector<Pairs>{{{3, 3}, {2, 2}, {1, 1}}}));
  // Index 1 is the first grid line, after the single map line: the lines keep their order and only
  // the points within them are reversed.
  EXPECT_EQ(loaded.lines[1].detail, 1);
  EXPECT_EQ(loaded.lines[1].lineColour, 0x808080u);
  // A second round restores the order.
  CPlanetSurface again;
  const std::vector<std::uint8_t> second = Stored(loaded);
  Archive in2(second);
  again.Serialize(in2);
  EXPECT_EQ(MapLines(again), MapLines(surface));
}

TEST(PlanetSurface, RefusesALaterVersionAndCountsPastTheEnd) {
  CPlanetSurface surface = BuildSurfaceFromMaps(Map({{1, 1}}));
  std::vector<std::uint8_t> later = Stored(surface);
  // The version is at the front of the stored bytes. The other copy keeps its version but lacks
  // its last byte, so reading runs out at the very end.
  later[0] = 2;
  std::vector<std::uint8_t> cut = Stored(surface);
  cut.resize(cut.size() - 1);
  for (const auto& bytes : {later, cut}) {
    Archive in(bytes);
    CPlanetSurface loaded;
    EXPECT_THROW(loaded.Serialize(in), ArchiveError);
  }
}

// The store, with files in a folder of its own.
class PlanetSurfaceFiles : public ::testing::Test {
 protected:
  PlanetSurfaceFiles() {
    ResetGlobalContext();
    // The process id keeps test processes running side by side out of each other's folders; a
    // leftover folder with the same name is emptied first.
    dir = std::filesystem::temp_directory_path() / ("qw-surface-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    map = (dir / "world.map").string();
    // The cache's own folder is not created here, so the store has to make it before it can write.
    cache = (dir / "cache" / "world.dat").string();
    SetPlanetSurfaceFiles(map, cache);
  }
  ~PlanetSurfaceFiles() override {
    SetPlanetSurfaceFiles({}, {});
    std::filesystem::remove_all(dir);
    ResetGlobalContext();
  }
  // The stream is a temporary, closed at the end of the statement, so the bytes are in the file
  // before the store opens it.
  void WriteBytes(const std::string& path, const void* data, std::size_t n) {
    std::ofstream(path, std::ios::binary).write(static_cast<const char*>(data), std::streamsize(n));
  }
  void WriteMap(const std::vector<std::int32_t>& values) { WriteBytes(map, values.data(), 4 * values.size()); }
  // The cast is unchecked: it relies on ResetGlobalContext having installed a ScriptedNotifier.
  std::vector<ScriptedNotifier::Notice>& Notices() {
    return static_cast<ScriptedNotifier*>(GlobalContext().notifier)->notices;
  }

  std::filesystem::path dir;
  std::string map;
  std::string cache;
};

TEST_F(PlanetSurfaceFiles, BuildsFromTheMapOnceAndKeepsItInTheCache) {
  WriteMap(Map({{1, 1}, {2, 2}}));
  const CPlanetSurface* surface = GetPlanetSurface(CPlanet::kEarthSurface);
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->lines.size(), 6u);
  EXPECT_EQ(GetPlanetSurface(CPlanet::kEarthSurface), surface);
  EXPECT_EQ(GetPlanetSurface(3), nullptr);
  EXPECT_TRUE(std::filesystem::exists(cache));
  // The next process reads the cache, even with the map gone.
  std::filesystem::remove(map);
  // Setting the paths again makes the store forget the surface it holds; without this the next
  // call would return the old one and never open the cache.
  SetPlanetSurfaceFiles(map, cache);
  ASSERT_NE(GetPlanetSurface(CPlanet::kEarthSurface), nullptr);
  // The reversed points prove that this surface was loaded and not rebuilt.
  EXPECT_EQ(MapLines(*GetPlanetSurface(CPlanet::kEarthSurface)), (std::vector<Pairs>{{{2, 2}, {1, 1}}}));
  EXPECT_TRUE(Notices().empty());
}

TEST_F(PlanetSurfaceFiles, ADamagedOrLaterCacheIsRebuiltFromTheMap) {
  WriteMap(Map({{1, 1}, {2, 2}}));
  std::filesystem::create_directories(dir / "cache");
  const std::uint8_t later[] = {2, 0, 0, 0, 0, 0};
  // An accepted version followed by too few bytes for a surface, so the load fails after the
  // version check has passed.
  const std::uint8_t damaged[] = {1, 0, 9, 9};
  for (const auto& bytes : {std::vector<std::uint8_t>(std::begin(later), std::end(later)),
                            std::vector<std::uint8_t>(std::begin(damaged), std::end(damaged))}) {
    WriteBytes(cache, bytes.data(), bytes.size());
    SetPlanetSurfaceFiles(map, cache);
    const CPlanetSurface* surface = GetPlanetSurface(CPlanet::kEarthSurface);
    ASSERT_NE(surface, nullptr);
    // Map order, not reversed: nothing of the bad cache was used. The larger file size below shows
    // that the cache was written anew.
    EXPECT_EQ(MapLines(*surface), (std::vector<Pairs>{{{1, 1}, {2, 2}}}));
    EXPECT_GT(std::filesystem::file_size(cache), bytes.size());
  }
}

TEST_F(PlanetSurfaceFiles, AMissingOrCorruptMapIsNamedOnceAndLeavesTheGridLines) {
  // Three bytes cannot hold even one 32-bit value.
  const std::uint8_t odd[] = {1, 2, 3};
  for (bool present : {false, true}) {
    if (present) WriteBytes(map, odd, sizeof odd);
    SetPlanetSurfaceFiles(map, cache);
    Notices().clear();
    const CPlanetSurface* grid = GetPlanetSurface(CPlanet::kEarthSurface);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->lines.size(), 5u);
    // The failed result is kept too, so asking twice still gives a single notice.
    EXPECT_EQ(GetPlanetSurface(CPlanet::kEarthSurface), grid);
    ASSERT_EQ(Notices().size(), 1u);
    EXPECT_EQ(Notices()[0].text, "Error opening map file " + map);
    // A surface of grid lines alone is not cached; it would otherwise hide a good map supplied
    // later.
    EXPECT_FALSE(std::filesystem::exists(cache));
  }
}

// The tide of a body of mass m at distance d along x on a globe of radius r: stretched by
// 2Gmr/d³ along the line to the body, squeezed by Gmr/d³ across it.
TEST(PlanetTides, DifferenceOfTheFieldAtTheSurfaceAndAtTheCentre) {
  const double g = 6.67e-11, m = 7.35e22, d = 3.844e8, r = 6.378e6;
  const TideVector moon{d, 0, 0}, centre{0, 0, 0};
  // The globe as a whole falls with the field at its centre, so only the difference from that is
  // felt at the surface.
  const auto tide = [&](TideVector s) {
    const TideVector a = GravityAt(s, moon, m), c = GravityAt(centre, moon, m);
    return TideVector{a.x - c.x, a.y - c.y, a.z - c.z};
  };
  const double k = g * m * r / (d * d * d);
  EXPECT_NEAR(GravityAt(centre, moon, m).x, g * m / (d * d), 1e-12 * g * m / (d * d));
  // On the line to the body the difference is exact.
  EXPECT_NEAR(tide({r, 0, 0}).x, g * m / ((d - r) * (d - r)) - g * m / (d * d), 1e-9 * k);
  // On the far side the pull is weaker than at the centre, so the difference is negative and
  // points away from the body.
  EXPECT_NEAR(tide({-r, 0, 0}).x, g * m / ((d + r) * (d + r)) - g * m / (d * d), 1e-9 * k);
  // The factor 2 is only the first term: with r/d about 0.0166 the exact ratio is near 2.05, hence
  // the wide tolerance. Across the line the error is of second order, below 0.001.
  EXPECT_NEAR(tide({r, 0, 0}).x / k, 2.0, 0.06);
  EXPECT_NEAR(tide({0, 0, r}).z / k, -1.0, 0.01);
  EXPECT_NEAR(tide({0, r, 0}).y / k, -1.0, 0.01);
}

}  // namespace
}  // namespace qw
