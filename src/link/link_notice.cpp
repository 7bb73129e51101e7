/*
 * Converts a notice to its wire frame and back; the signed fields travel as unsigned words, so -1
 * is sent as FF FF FF FF.
 */
#include "link/link_notice.h"

#include "link/little_endian.h"

namespace qw {

std::array<std::uint8_t, LinkNotice::kSize> PackNotice(const LinkNotice& n) {
  std::array<std::uint8_t, LinkNotice::kSize> b{};
  WriteU32(b, 0, n.window);
  WriteU32(b, 4, std::uint32_t(n.wParam));
  WriteU32(b, 8, std::uint32_t(n.lParam));
  return b;
}

std::optional<LinkNotice> ParseNotice(std::span<const std::uint8_t> frame) {
  // Checked first, since ReadU32 does no bounds check.
  if (frame.size() != LinkNotice::kSize) return std::nullopt;
  return LinkNotice{ReadU32(frame, 0), std::int32_t(ReadU32(frame, 4)), std::int32_t(ReadU32(frame, 8))};
}

}  // namespace qw
