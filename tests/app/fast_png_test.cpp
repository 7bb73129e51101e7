/*
 * Sends random pictures through FastPng and Qt's own PNG decoder, and compares the pixels.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QRandomGenerator>

#include "app/fast_png.h"

namespace qw {
namespace {

// Any decoder reads back the very pixels, whatever the size and the format the picture came in.
TEST(FastPng, DecodesToThePicture) {
  // The fixed seed repeats the same pixels on each run.
  QRandomGenerator random(7);
  // Odd widths exercise row padding: 37 RGB888 pixels take 111 bytes in a 112-byte scan line.
  for (const QSize size : {QSize(1, 1), QSize(3, 2), QSize(37, 5), QSize(300, 200)}) {
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
      for (int x = 0; x < size.width(); ++x) picture.setPixel(x, y, 0xFF000000u | random.generate());
    }
    for (const QImage::Format format :
         {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB888, QImage::Format_RGB16}) {
      const QImage given = picture.convertToFormat(format);
      const QImage read = QImage::fromData(FastPng(given), "PNG");
      ASSERT_FALSE(read.isNull()) << size.width() << "x" << size.height() << " format " << format;
      // Compared with the converted picture, not the source, because RGB16 has already dropped low
      // colour bits.
      EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), given.convertToFormat(QImage::Format_RGB32))
          << size.width() << "x" << size.height() << " format " << format;
    }
  }
}

}  // namespace
}  // namespace qw
