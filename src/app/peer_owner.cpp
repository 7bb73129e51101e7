#include "app/peer_owner.h"

#include <QFile>
#include <QList>
#include <cstdint>
#include <cstring>

#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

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

// The address in the byte order the kernel keeps it, four words as inet_diag wants them.
void CopyAddress(const QHostAddress& address, __be32 (&words)[4]) {
  if (address.protocol() == QAbstractSocket::IPv4Protocol) {
    words[0] = htonl(address.toIPv4Address());
  } else {
    const Q_IPV6ADDR v6 = address.toIPv6Address();
    std::memcpy(words, v6.c, 16);
  }
}

}  // namespace

std::optional<unsigned> OwnerFromSocketDiagnostics(const SocketEnd& peer, const SocketEnd& local) {
  const int fd = socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
  if (fd < 0) return std::nullopt;
  struct {
    nlmsghdr header;
    inet_diag_req_v2 request;
  } message{};
  message.header.nlmsg_len = sizeof message;
  message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
  message.header.nlmsg_flags = NLM_F_REQUEST;
  message.request.sdiag_family = peer.address.protocol() == QAbstractSocket::IPv4Protocol ? AF_INET : AF_INET6;
  message.request.sdiag_protocol = IPPROTO_TCP;
  message.request.idiag_states = ~0u;
  message.request.id.idiag_sport = htons(peer.port);
  message.request.id.idiag_dport = htons(local.port);
  CopyAddress(peer.address, message.request.id.idiag_src);
  CopyAddress(local.address, message.request.id.idiag_dst);
  message.request.id.idiag_cookie[0] = message.request.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
  sockaddr_nl kernel{};
  kernel.nl_family = AF_NETLINK;
  std::optional<unsigned> owner;
  if (sendto(fd, &message, sizeof message, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof kernel) ==
      ssize_t(sizeof message)) {
    alignas(nlmsghdr) char reply[8192];
    const ssize_t length = recv(fd, reply, sizeof reply, 0);
    const auto* header = reinterpret_cast<const nlmsghdr*>(reply);
    if (length >= ssize_t(NLMSG_LENGTH(sizeof(inet_diag_msg))) && header->nlmsg_type == SOCK_DIAG_BY_FAMILY &&
        header->nlmsg_len >= NLMSG_LENGTH(sizeof(inet_diag_msg))) {
      owner = static_cast<const inet_diag_msg*>(NLMSG_DATA(header))->idiag_uid;
    }
  }
  close(fd);
  return owner;
}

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
  if (const std::optional<unsigned> owner = OwnerFromSocketDiagnostics(peer, local)) return owner;
  const bool v4 = peer.address.protocol() == QAbstractSocket::IPv4Protocol;
  QFile table(v4 ? QStringLiteral("/proc/net/tcp") : QStringLiteral("/proc/net/tcp6"));
  // A sequential file: its size reads 0, so it is read to its end.
  if (!table.open(QIODevice::ReadOnly)) return std::nullopt;
  return OwnerInSocketTable(table.readAll(), peer, local);
}

}  // namespace qw
