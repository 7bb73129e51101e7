#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace qw {

// The small message that goes both ways between the program and a control: {control id,
// wParam, lParam}, 12 bytes little-endian on the wire.
struct LinkNotice {
  static constexpr std::size_t kSize = 12;
  // The program's own id, the answer to a discovery.
  static constexpr std::uint32_t kProgramWindow = 1;
  // The named document is not open; the control goes back to discovery.
  static constexpr std::int32_t kNotOpen = 0xFFFF;
  static constexpr std::int32_t kRewound = -1;
  static constexpr std::int32_t kPosition = -2;
  static constexpr std::int32_t kParamFlags = -3;

  std::uint32_t window = 0;
  std::int32_t wParam = 0;
  std::int32_t lParam = 0;

  bool operator==(const LinkNotice&) const = default;
};

std::array<std::uint8_t, LinkNotice::kSize> PackNotice(const LinkNotice& notice);
// None unless the frame is exactly 12 bytes.
std::optional<LinkNotice> ParseNotice(std::span<const std::uint8_t> frame);

}  // namespace qw
