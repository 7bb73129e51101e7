#include "link/link_notice.h"

#include "link/little_endian.h"

namespace qw {

std::array<std::uint8_t, LinkNotice::kSize> PackNotice(const LinkNotice& n) {
  std::array<std::uint8_t, LinkNotice::kSize> b{};
  const std::uint32_t words[3] = {n.window, std::uint32_t(n.wParam), std::uint32_t(n.lParam)};
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = std::uint8_t(words[i / 4] >> (8 * (i % 4)));
  return b;
}

std::optional<LinkNotice> ParseNotice(std::span<const std::uint8_t> frame) {
  if (frame.size() != LinkNotice::kSize) return std::nullopt;
  return LinkNotice{ReadU32(frame, 0), std::int32_t(ReadU32(frame, 4)), std::int32_t(ReadU32(frame, 8))};
}

}  // namespace qw
