#pragma once

namespace qw {

// A rectangle in a plane view (view convention): low and high u, then low and high v.
struct Rect2 {
  float lowU = 0.0f;
  float highU = 0.0f;
  float lowV = 0.0f;
  float highV = 0.0f;
  friend bool operator==(const Rect2&, const Rect2&) = default;
};

}  // namespace qw
