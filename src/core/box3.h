#pragma once

#include "core/rect2.h"
#include "core/vec3.h"

namespace qw {

// An axis-aligned box, maximum corner first. A box is proper only when max > min on
// every axis; an improper box (the all-zero box among them) stands for nothing.
struct Box3 {
  Vec3 max;
  Vec3 min;

  // sort = false takes the corners as given (q the maximum, p the minimum).
  static Box3 FromCorners(const Vec3& p, const Vec3& q, bool sort);
  static Box3 CubeAround(const Vec3& centre, float r);
  void Translate(const Vec3& v);
  // No check for improper boxes.
  void Union(const Box3& other);
  void Include(const Vec3& p);
  bool IsImproper() const;
  // Strict on every axis: boxes that only touch do not overlap.
  bool Overlaps(const Box3& other) const;
  bool Equals(const Box3& other) const { return max == other.max && min == other.min; }
  // The box projected on a plane view (view convention) against a rectangle, strictly.
  bool OverlapsRect(const Rect2& rect, int axis) const;
  friend bool operator==(const Box3&, const Box3&) = default;
};

}  // namespace qw
