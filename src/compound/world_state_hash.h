#pragma once

#include <cmath>
#include <cstdint>

#include "compound/compound_object.h"
#include "core/simple_object.h"
#include "platform/bit_cast.h"

namespace qw {

// FNV-1a over the bits of every body's position and velocity, depth first in list order:
// two worlds hash alike only when they hold the same bodies in exactly the same state. The
// runner prints it, in either build, so that two builds can be compared bit for bit. Every
// NaN counts as one value: the browser's machine leaves a NaN's sign open, and a world that
// holds one has stopped as unstable.
class WorldStateHash {
 public:
  explicit WorldStateHash(const CQWObject* root = nullptr) {
    if (root) Add(*root);
  }
  void Add(const CQWObject& obj) {
    if (const CQWSimpleObject* body = obj.AsBody()) {
      for (const Vec3& v : {body->position(), body->velocity()}) {
        for (float f : {v.x, v.y, v.z}) Mix(std::isnan(f) ? kNaN : BitCast<std::uint32_t>(f));
      }
    }
    if (const CQWCompoundObject* compound = CQWCompoundObject::FromObject(&obj)) {
      for (const auto& child : compound->children) Add(*child);
    }
  }
  std::uint64_t Value() const { return hash_; }

 private:
  void Mix(std::uint32_t word) {
    for (int i = 0; i < 4; ++i) {
      hash_ ^= (word >> (8 * i)) & 0xFFu;
      hash_ *= 0x100000001B3ull;
    }
  }
  static constexpr std::uint32_t kNaN = 0x7FC00000u;
  std::uint64_t hash_ = 0xCBF29CE484222325ull;  // the FNV-1a offset basis
};

}  // namespace qw
