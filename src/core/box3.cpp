/*
 * Builds, grows and tests axis-aligned boxes. Growing never checks whether a box is proper, so a
 * box of one point can be widened by Include, while both overlap tests refuse improper boxes
 * first.
 */
#include "core/box3.h"

#include <algorithm>

#include "core/plane_axis.h"

namespace qw {

Box3 Box3::FromCorners(const Vec3& p, const Vec3& q, bool sort) {
  if (!sort) return {q, p};
  return {{std::max(p.x, q.x), std::max(p.y, q.y), std::max(p.z, q.z)},
          {std::min(p.x, q.x), std::min(p.y, q.y), std::min(p.z, q.z)}};
}

Box3 Box3::CubeAround(const Vec3& c, float r) { return {{c.x + r, c.y + r, c.z + r}, {c.x - r, c.y - r, c.z - r}}; }

void Box3::Translate(const Vec3& v) {
  max += v;
  min += v;
}

// An all-zero box is not skipped here: joining it to a box spanning 5 to 8 gives 0 to 8.
void Box3::Union(const Box3& o) {
  max = {std::max(max.x, o.max.x), std::max(max.y, o.max.y), std::max(max.z, o.max.z)};
  min = {std::min(min.x, o.min.x), std::min(min.y, o.min.y), std::min(min.z, o.min.z)};
}

void Box3::Include(const Vec3& p) {
  max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
  min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
}

// Negating the whole test, instead of testing max <= min, makes a box with a NaN coordinate
// improper too.
bool Box3::IsImproper() const { return !(max.x > min.x && max.y > min.y && max.z > min.z); }

bool Box3::Overlaps(const Box3& o) const {
  if (IsImproper() || o.IsImproper()) return false;
  return max.x > o.min.x && min.x < o.max.x && max.y > o.min.y && min.y < o.max.y && max.z > o.min.z && min.z < o.max.z;
}

bool Box3::OverlapsRect(const Rect2& rect, int axis) const {
  if (IsImproper() || !(rect.highU > rect.lowU && rect.highV > rect.lowV)) return false;
  const Rect2 own = BoxToRect(*this, axis);
  return own.highU > rect.lowU && own.lowU < rect.highU && own.highV > rect.lowV && own.lowV < rect.highV;
}

}  // namespace qw
