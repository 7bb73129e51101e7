/*
 * Converts between 8-bit document text and QString, trying UTF-8 before Latin-1.
 */
#include "app/qt_text.h"

#include <QByteArrayView>
#include <QStringDecoder>

namespace qw {

QString ToQString(std::string_view text) {
  const QByteArrayView bytes(text.data(), qsizetype(text.size()));
  // Stateless makes a sequence cut off at the end count as an error too.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString decoded = utf8(bytes);
  if (!utf8.hasError()) return decoded;
  return QString::fromLatin1(bytes);
}

std::string ToStdString(const QString& text) { return text.toUtf8().toStdString(); }

}  // namespace qw
