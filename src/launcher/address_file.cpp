/*
 * Reads an address from a file as raw bytes, up to a fixed limit, and decides by its scheme and
 * content whether it may be opened.
 */
#include "launcher/address_file.h"

#include <QFile>
#include <algorithm>
#include <iterator>

namespace qw::launcher {

std::optional<QByteArray> ReadAddressFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return file.read(kMaxAddressBytes);
}

QString AddressRefusal(const QByteArray& address) {
  static const QByteArray kSchemes[] = {"http:", "https:", "file:"};
  // The scheme must start at the very first byte, in upper or lower case: HTTP: passes, but a
  // space before it is refused.
  const bool known = std::any_of(std::begin(kSchemes), std::end(kSchemes), [&](const QByteArray& scheme) {
    return address.left(scheme.size()).compare(scheme, Qt::CaseInsensitive) == 0;
  });
  if (!known) {
    return QStringLiteral("Skiffer opens only http:, https: and file: addresses, not \"%1\".")
        .arg(QString::fromUtf8(address.left(80)).trimmed());
  }
  // A process argument ends at its first zero byte: the browser would be sent elsewhere.
  if (address.contains('\0')) return QStringLiteral("The address holds a zero byte.");
  return {};
}

}  // namespace qw::launcher
