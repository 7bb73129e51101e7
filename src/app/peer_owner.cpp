#include "app/peer_owner.h"

#include <QFile>
#include <QList>
#include <cstdint>
#include <cstring>

namespace qw {

namespace {

// An end as the table writes it: the address as the kernel holds it, 32 bits at a time in the
// machine's byte order, in hexadecimal, then the port.
QByteArray TableText(const SocketEnd& end) {
  QByteArray bytes;
  if (end.address.protocol() == QAbstractSocket::IPv4Protocol) {
    const quint32 v4 = end.address.toIPv4Address();
    const std::uint8_t network[4] = {std::uint8_t(v4 >> 24), std::uint8_t(v4 >> 16), std::uint8_t(v4 >> 8),
                                     std::uint8_t(v4)};
    bytes = QByteArray(reinterpret_cast<const char*>(network), 4);
  } else {
    const Q_IPV6ADDR v6 = end.address.toIPv6Address();
    bytes = QByteArray(reinterpret_cast<const char*>(v6.c), 16);
  }
  QByteArray text;
  for (qsizetype i = 0; i < bytes.size(); i += 4) {
    std::uint32_t word = 0;
    std::memcpy(&word, bytes.constData() + i, 4);
    text += QByteArray::number(word, 16).rightJustified(8, '0').toUpper();
  }
  return text + ':' + QByteArray::number(end.port, 16).rightJustified(4, '0').toUpper();
}

}  // namespace

std::optional<unsigned> OwnerInSocketTable(const QByteArray& table, const SocketEnd& peer, const SocketEnd& local) {
  const QByteArray peerText = TableText(peer);
  const QByteArray localText = TableText(local);
  // "sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid ..."
  for (const QByteArray& line : table.split('\n')) {
    const QList<QByteArray> fields = line.simplified().split(' ');
    if (fields.size() < 8 || fields[1] != peerText || fields[2] != localText) continue;
    bool ok = false;
    const unsigned uid = fields[7].toUInt(&ok);
    if (ok) return uid;
  }
  return std::nullopt;
}

std::optional<unsigned> PeerOwner(const SocketEnd& peer, const SocketEnd& local) {
  const bool v4 = peer.address.protocol() == QAbstractSocket::IPv4Protocol;
  QFile table(v4 ? QStringLiteral("/proc/net/tcp") : QStringLiteral("/proc/net/tcp6"));
  // A sequential file: its size reads 0, so it is read to its end.
  if (!table.open(QIODevice::ReadOnly)) return std::nullopt;
  return OwnerInSocketTable(table.readAll(), peer, local);
}

}  // namespace qw
