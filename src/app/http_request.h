#pragma once

#include <QByteArray>
#include <optional>
#include <utility>
#include <vector>

namespace qw {

// The head of a request on the link's port, read strictly: only browsers and the program's own
// tools talk to it, and a head that two readers could take two ways is refused.
struct RequestHead {
  QByteArray method, target, version;
  // Names in lower case, values as sent after the colon, in the order sent.
  std::vector<std::pair<QByteArray, QByteArray>> headers;

  // How often the header was sent.
  int Count(const QByteArray& name) const;
  // The value of a header sent exactly once, without the spaces around it; none when it is
  // missing or sent more than once.
  std::optional<QByteArray> Single(const QByteArray& name) const;
  // The header was sent once, with one space after the colon at most and none after the value,
  // and the value holds no space.
  bool Plain(const QByteArray& name) const;
  // A comma-separated header holds the token, in any case.
  bool HasToken(const QByteArray& name, const QByteArray& token) const;
};

enum class HeadStatus {
  // More bytes may complete it.
  Incomplete,
  Complete,
  // No more bytes can mend it: lines that do not end in CR LF, a folded or nameless header
  // line, a request line of another form.
  Bad,
};

// Reads the head at the start of `bytes`. Complete: `head` holds it and `length` is its size
// with the blank line that ends it. Bad is told as soon as the bytes show it.
HeadStatus ReadRequestHead(const QByteArray& bytes, RequestHead& head, qsizetype& length);

}  // namespace qw
