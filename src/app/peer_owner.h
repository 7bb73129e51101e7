#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <optional>

namespace qw {

// One end of a TCP connection on this machine.
struct SocketEnd {
  QHostAddress address;
  quint16 port = 0;
};

// The user id of the process that holds the peer's end of a connection to this program on the
// loopback: the kernel's socket table lists every TCP socket with its owner, and the peer's is
// the one whose local end is `peer` and whose remote end is `local`. None when the table cannot
// be read or holds no such socket (the peer has gone, or lives in another network namespace).
std::optional<unsigned> PeerOwner(const SocketEnd& peer, const SocketEnd& local);

// The same, from the text of one table in the form of /proc/net/tcp or /proc/net/tcp6.
std::optional<unsigned> OwnerInSocketTable(const QByteArray& table, const SocketEnd& peer, const SocketEnd& local);

}  // namespace qw
