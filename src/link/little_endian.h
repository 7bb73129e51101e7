#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace qw {

// The 32-bit word at `at`, as the link sends it: little-endian whatever the machine.
inline std::uint32_t ReadU32(std::span<const std::uint8_t> b, std::size_t at) {
  return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
         std::uint32_t(b[at + 3]) << 24;
}

// Writes v as the 32-bit word at `at`, little-endian.
inline void WriteU32(std::span<std::uint8_t> b, std::size_t at, std::uint32_t v) {
  for (std::size_t i = 0; i < 4; ++i) b[at + i] = std::uint8_t(v >> (8 * i));
}

}  // namespace qw
