#include "app/fast_png.h"

#include <QtEndian>
#include <array>
#include <cstdint>

namespace qw {

namespace {

std::uint32_t Crc32(const QByteArray& bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (const char b : bytes) c = table[(c ^ std::uint8_t(b)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

QByteArray BigEndian(std::uint32_t v) {
  QByteArray out(4, '\0');
  qToBigEndian(v, out.data());
  return out;
}

void AppendChunk(QByteArray& png, const char* type, const QByteArray& data) {
  const QByteArray typed = QByteArray(type, 4) + data;
  png += BigEndian(std::uint32_t(data.size())) + typed + BigEndian(Crc32(typed));
}

}  // namespace

QByteArray FastPng(const QImage& source) {
  // The pictures are opaque: premultiplied or not, their colours are the same.
  const QImage::Format format = source.format();
  const QImage image =
      format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 || format == QImage::Format_ARGB32_Premultiplied
          ? source
          : source.convertToFormat(QImage::Format_RGB32);
  const int width = image.width();
  const int height = image.height();
  QByteArray rows(qsizetype(height) * (qsizetype(width) * 3 + 1), '\0');
  auto* out = reinterpret_cast<std::uint8_t*>(rows.data());
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    // Filter 2 ("up") after the first row, which has 0 ("none") and so a row of black above.
    const auto* above = y > 0 ? reinterpret_cast<const QRgb*>(image.constScanLine(y - 1)) : nullptr;
    *out++ = above ? 2 : 0;
    for (int x = 0; x < width; ++x) {
      const QRgb p = row[x];
      const QRgb q = above ? above[x] : 0;
      *out++ = std::uint8_t(qRed(p) - qRed(q));
      *out++ = std::uint8_t(qGreen(p) - qGreen(q));
      *out++ = std::uint8_t(qBlue(p) - qBlue(q));
    }
  }
  QByteArray header;
  header += BigEndian(std::uint32_t(width));
  header += BigEndian(std::uint32_t(height));
  header += QByteArray::fromHex("0802000000");  // 8 bits, RGB, deflate, filters of type 0, no interlace
  QByteArray png = QByteArray::fromHex("89504e470d0a1a0a");
  AppendChunk(png, "IHDR", header);
  // qCompress gives a zlib stream after its own four bytes of length.
  AppendChunk(png, "IDAT", qCompress(rows, 1).mid(4));
  AppendChunk(png, "IEND", {});
  return png;
}

}  // namespace qw
