#pragma once

namespace qw {

// The bits of one value read as another type of the same size. The compiler's own operation,
// which std::bit_cast wraps, since not every standard library in use has std::bit_cast yet.
template <class To, class From>
constexpr To BitCast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From));
  return __builtin_bit_cast(To, from);
}

}  // namespace qw
