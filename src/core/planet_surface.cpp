/*
 * Turns a flat run of map coordinates into coloured, ordered lines on the unit sphere, and stores
 * or loads the result. BuildSurfaceFromMaps cuts the run at its separators, joins pieces end to
 * end, colours each line and moves it into place by size. Joining has to come first, because
 * colour and place both depend on the point count of the finished line. Only the angles are
 * stored; SurfacePoint::At works out the sphere point again on loading.
 */
#include "core/planet_surface.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/archive.h"
#include "platform/portable_math.h"

namespace qw {

QW_IMPLEMENT_SERIAL(CPlanetSurface, CObject, 1)

namespace {

constexpr COLORREF kWhite = 0x00FFFFFF;
constexpr COLORREF kBlue = 0x00FF0000;
constexpr COLORREF kGrey = 0x00808080;

// Lakes and inland seas, whole degrees of latitude and longitude: an outline passing within a
// degree of one of them is water.
constexpr int kWater[24][2] = {{66, -122}, {62, -112}, {59, -109}, {42, -112}, {48, -88},  {44, -87},
                               {53, -97},  {45, -82},  {44, -76},  {13, -85},  {-15, -68}, {8, 0},
                               {13, 14},   {4, 36},    {2, 31},    {-1, 34},   {-4, 29},   {-12, 35},
                               {-17, 29},  {42, 53},   {46, 60},   {46, 77},   {61, 32},   {52, 104}};

// Joins H to a later line P whose end meets one of H's ends; false when none does.
bool JoinIntoLater(std::vector<SurfaceLine>& lines, std::size_t h) {
  std::vector<SurfacePoint>& hp = lines[h].points;
  for (std::size_t p = h + 1; p < lines.size(); ++p) {
    std::vector<SurfacePoint>& pp = lines[p].points;
    std::vector<SurfacePoint> joined;
    // The shared point is left out of one side so that it occurs once: A-B-C and C-D give A-B-C-D.
    // Where two like ends meet, H is walked backwards.
    if (hp.back().SameAngles(pp.front())) {
      joined.assign(hp.begin(), hp.end() - 1);
      joined.insert(joined.end(), pp.begin(), pp.end());
    } else if (pp.back().SameAngles(hp.front())) {
      joined.assign(pp.begin(), pp.end() - 1);
      joined.insert(joined.end(), hp.begin(), hp.end());
    } else if (hp.back().SameAngles(pp.back())) {
      joined = pp;
      joined.insert(joined.end(), hp.rbegin() + 1, hp.rend());
    } else if (hp.front().SameAngles(pp.front())) {
      joined.assign(hp.rbegin(), hp.rend() - 1);
      joined.insert(joined.end(), pp.begin(), pp.end());
    } else {
      continue;
    }
    pp = std::move(joined);
    lines.erase(lines.begin() + std::ptrdiff_t(h));
    return true;
  }
  return false;
}

// Visited from the last point to the first: the first point's verdict is the one that stays.
void Colour(SurfaceLine& line) {
  const std::size_t n = line.points.size();
  for (auto it = line.points.rbegin(); it != line.points.rend(); ++it) {
    const float lat = it->LatitudeDegrees();
    const float lon = it->LongitudeDegrees();
    // In the north a line of fewer than 500 points turns white above 70 degrees, a longer one only
    // above 78. A lake match at the same point replaces white with blue, and a point that meets no
    // test leaves the colour alone.
    if ((lat > 70.0f && n < 500) || lat > 78.0f || lat < -60.0f) line.fillColour = kWhite;
    for (const auto& water : kWater) {
      const float wl = float(water[0]), wo = float(water[1]);
      if (wl - 1.0f < lat && lat < wl + 1.0f && wo - 1.0f < lon && lon < wo + 1.0f) line.fillColour = kBlue;
    }
  }
}

// A count as a plain DWORD, refused when the rest of the stream cannot hold that many records.
std::uint32_t ReadBoundedDword(Archive& ar, std::size_t recordBytes) {
  const std::uint32_t n = ar.ReadDword();
  if (n > ar.Remaining() / recordBytes) throw ArchiveError("a count is larger than the stream");
  return n;
}

SurfaceLine GridLine(std::int32_t lat) {
  SurfaceLine line;
  line.lineColour = kGrey;
  line.filled = 0;
  line.outlined = 1;
  line.detail = 1;
  // The step is just under 2^26, or 5.625 degrees, giving 64 points from about -180 to 174.4; the
  // first is repeated to close the ring.
  for (int k = -32; k < 32; ++k) line.points.push_back(SurfacePoint::At(lat, k * ((1 << 26) - 1)));
  line.points.push_back(line.points.front());
  return line;
}

}  // namespace

SurfacePoint SurfacePoint::At(std::int32_t lat, std::int32_t lon) {
  const float latRad = float(double(lat) * (std::numbers::pi / 2.0) / 2147483648.0);
  const float lonRad = float(double(lon) * std::numbers::pi / 2147483648.0);
  const double cl = math::Cos(double(latRad));
  return {
      lat,
      lon,
      {float(cl * math::Cos(double(lonRad))), float(math::Sin(double(latRad))), float(cl * math::Sin(double(lonRad)))}};
}

void CPlanetSurface::Serialize(Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteWord(kVersion);
    ar.WriteDword(std::uint32_t(lines.size()));
    for (const SurfaceLine& line : lines) {
      ar.WriteWord(std::uint16_t(line.detail));
      ar.WriteWord(std::uint16_t(line.outlined));
      ar.WriteWord(std::uint16_t(line.filled));
      ar.WriteDword(line.lineColour);
      ar.WriteDword(line.fillColour);
      ar.WriteDword(std::uint32_t(line.points.size()));
      for (auto it = line.points.rbegin(); it != line.points.rend(); ++it) {
        ar.WriteDword(std::uint32_t(it->lat));
        ar.WriteDword(std::uint32_t(it->lon));
      }
    }
    return;
  }
  if (ar.ReadWord() > kVersion) throw ArchiveError("a surface of a later version");
  // The smallest line record is 18 bytes: three words, two colours and a point count. Loading into
  // a local vector leaves lines untouched when a read throws.
  std::vector<SurfaceLine> loaded(ReadBoundedDword(ar, 18));
  for (SurfaceLine& line : loaded) {
    line.detail = ar.ReadWord();
    line.outlined = ar.ReadWord();
    line.filled = ar.ReadWord();
    line.lineColour = ar.ReadDword();
    line.fillColour = ar.ReadDword();
    const std::uint32_t n = ReadBoundedDword(ar, 8);
    line.points.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) {
      // lat is read in its own statement because C++ leaves the order in which arguments are
      // evaluated open.
      const std::int32_t lat = ar.ReadInt();
      line.points.push_back(SurfacePoint::At(lat, ar.ReadInt()));
    }
  }
  lines = std::move(loaded);
}

CPlanetSurface BuildSurfaceFromMaps(std::span<const std::int32_t> values) {
  CPlanetSurface surface;
  std::vector<SurfaceLine>& lines = surface.lines;
  bool newLine = true;
  for (std::size_t i = 0; i + 1 < values.size(); i += 2) {
    // Separators in a row only set the flag again, so no line is empty and front() and back() are
    // valid during the joining.
    if (values[i] == 0 && values[i + 1] == 0) {
      newLine = true;
      continue;
    }
    if (newLine) lines.emplace_back();
    newLine = false;
    lines.back().points.push_back(SurfacePoint::At(values[i], values[i + 1]));
  }

  for (std::size_t h = 0; h < lines.size();) {
    // After a join the following line has moved into slot h, so h stays. The joined line lies at h
    // or beyond and gets its own turn.
    if (!JoinIntoLater(lines, h)) ++h;
  }

  for (std::size_t h = 0; h < lines.size(); ++h) {
    Colour(lines[h]);
    const std::size_t n = lines[h].points.size();
    // Lines before h are already sorted. The first strictly smaller one marks the place, so equals
    // keep their order: counts 5, 9, 5 become 9, 5, 5.
    const auto fewer = std::find_if(lines.begin(), lines.begin() + std::ptrdiff_t(h),
                                    [n](const SurfaceLine& j) { return j.points.size() < n; });
    std::rotate(fewer, lines.begin() + std::ptrdiff_t(h), lines.begin() + std::ptrdiff_t(h) + 1);
  }

  // Added after the sort, so they stay last and are drawn after the land.
  for (std::int32_t lat : {0, 560731840, -560731840, 1586751744, -1586751744}) lines.push_back(GridLine(lat));
  return surface;
}

}  // namespace qw
