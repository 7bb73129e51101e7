#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace qw::launcher {

// A .qwu file holds the address to open as its bytes, with nothing stripped: a line end at
// the end is part of the address. Only the first kMaxAddressBytes count.
inline constexpr qint64 kMaxAddressBytes = 1024;

// The address in the file at `path`; nothing when the file cannot be opened.
std::optional<QByteArray> ReadAddressFile(const QString& path);

// Empty when the browser may be sent to `address`, else the message that refuses it. A
// browser's command line reads options and, for some schemes, scripts: only web pages and
// local files are opened.
QString AddressRefusal(const QByteArray& address);

}  // namespace qw::launcher
