#pragma once

#include <QByteArray>
#include <QImage>

namespace qw {

// A PNG of the picture, made for speed rather than size: 8-bit RGB, each row but the first
// filtered against the row above (the large even areas of a view become runs of zeros), and
// the fastest deflate. A page's pictures are encoded every refresh, and the general encoder
// spends most of its time choosing filters.
QByteArray FastPng(const QImage& image);

}  // namespace qw
