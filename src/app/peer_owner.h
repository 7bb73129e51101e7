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
// loopback: the kernel lists every TCP socket with its owner (through its socket diagnostics, or
// else its socket table in /proc), and the peer's is the one whose local end is `peer` and whose
// remote end is `local`. None when neither can be read or holds no such socket (the peer has
// gone, or lives in another network namespace).
std::optional<unsigned> PeerOwner(const SocketEnd& peer, const SocketEnd& local);

// The same, from the kernel's socket diagnostics alone: a netlink socket needs no file system, so
// this also works where /proc is not mounted (a chroot, a container).
std::optional<unsigned> OwnerFromSocketDiagnostics(const SocketEnd& peer, const SocketEnd& local);

// The same, from the text of one table in the form of /proc/net/tcp or /proc/net/tcp6.
std::optional<unsigned> OwnerInSocketTable(const QByteArray& table, const SocketEnd& peer, const SocketEnd& local);

}  // namespace qw
