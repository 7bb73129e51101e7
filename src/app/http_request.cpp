/*
 * Turns the raw bytes of a request into a RequestHead and answers questions about its headers.
 * ReadRequestHead checks the line ends first, then the request line, then each header line, and
 * fills a local head that reaches the caller only when all of it holds. Header names are lowered
 * there, and the lookups compare them exactly, so callers must ask in lower case.
 */
#include "app/http_request.h"

#include <QList>
#include <algorithm>

namespace qw {

namespace {

bool IsTokenChar(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return QByteArray("!#$%&'*+-.^_`|~").contains(c);
}

bool IsToken(const QByteArray& text) { return !text.isEmpty() && std::all_of(text.begin(), text.end(), IsTokenChar); }

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

// Field text: visible characters, spaces and tabs, and bytes above ASCII; no other control.
bool IsFieldText(const QByteArray& text) {
  // The cast matters where char is signed: a byte above 0x7F would be negative there and fail the
  // comparison.
  return std::all_of(text.begin(), text.end(), [](char c) { return IsSpace(c) || std::uint8_t(c) >= 0x20; }) &&
         !text.contains('\x7f');
}

QByteArray WithoutSpaces(const QByteArray& value) {
  qsizetype begin = 0;
  qsizetype end = value.size();
  while (begin < end && IsSpace(value[begin])) ++begin;
  while (end > begin && IsSpace(value[end - 1])) --end;
  return value.mid(begin, end - begin);
}

bool ReadRequestLine(const QByteArray& line, RequestHead& head) {
  // split keeps empty parts, so two spaces in a row give a fourth part and the line is refused.
  const QList<QByteArray> parts = line.split(' ');
  if (parts.size() != 3 || !IsToken(parts[0]) || parts[1].isEmpty()) return false;
  if (parts[2] != "HTTP/1.1" && parts[2] != "HTTP/1.0") return false;
  if (!IsFieldText(parts[1]) || parts[1].contains('\t')) return false;
  head.method = parts[0];
  head.target = parts[1];
  head.version = parts[2];
  return true;
}

}  // namespace

int RequestHead::Count(const QByteArray& name) const {
  return int(std::count_if(headers.begin(), headers.end(), [&name](const auto& h) { return h.first == name; }));
}

std::optional<QByteArray> RequestHead::Single(const QByteArray& name) const {
  if (Count(name) != 1) return std::nullopt;
  const auto it = std::find_if(headers.begin(), headers.end(), [&name](const auto& h) { return h.first == name; });
  return WithoutSpaces(it->second);
}

bool RequestHead::Plain(const QByteArray& name) const {
  const std::optional<QByteArray> value = Single(name);
  if (!value || value->isEmpty() || value->contains(' ') || value->contains('\t')) return false;
  const auto it = std::find_if(headers.begin(), headers.end(), [&name](const auto& h) { return h.first == name; });
  // Compares with the value as sent: " x" passes, while two spaces, a tab before it or a space
  // after it match neither form.
  return it->second == *value || it->second == ' ' + *value;
}

bool RequestHead::HasToken(const QByteArray& name, const QByteArray& token) const {
  for (const auto& [header, value] : headers) {
    if (header != name) continue;
    // Repeated headers are all searched. "keep-alive, Upgrade" gives "keep-alive" and " Upgrade",
    // and the second matches "upgrade" once trimmed and lowered.
    for (const QByteArray& part : value.split(',')) {
      if (WithoutSpaces(part).toLower() == token.toLower()) return true;
    }
  }
  return false;
}

HeadStatus ReadRequestHead(const QByteArray& bytes, RequestHead& head, qsizetype& length) {
  // A line end other than CR LF is refused at once, before the head is complete: a reader that
  // waits for CR LF CR LF would otherwise hold the connection until it times out.
  const qsizetype end = bytes.indexOf("\r\n\r\n");
  // Bytes after the blank line are not part of the head and may hold a bare CR or LF.
  const qsizetype scanned = end < 0 ? bytes.size() : end + 4;
  for (qsizetype i = 0; i < scanned; ++i) {
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) return HeadStatus::Bad;
    // A CR that is the last byte so far is let through, since its LF may still come.
    if (bytes[i] == '\r' && i + 1 < scanned && bytes[i + 1] != '\n') return HeadStatus::Bad;
  }
  if (end < 0) return HeadStatus::Incomplete;
  RequestHead read;
  // The cut at `end` leaves the last line without its CR, while the lines before it keep theirs.
  const QList<QByteArray> lines = bytes.left(end).split('\n');
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QByteArray line = lines[i].endsWith('\r') ? lines[i].chopped(1) : lines[i];
    if (i == 0) {
      if (!ReadRequestLine(line, read)) return HeadStatus::Bad;
      continue;
    }
    const qsizetype colon = line.indexOf(':');
    // No folded lines, and no space between a name and its colon.
    if (colon <= 0 || !IsToken(line.left(colon))) return HeadStatus::Bad;
    const QByteArray value = line.mid(colon + 1);
    if (!IsFieldText(value)) return HeadStatus::Bad;
    read.headers.emplace_back(line.left(colon).toLower(), value);
  }
  // Set only here, so `head` and `length` stay untouched on Incomplete and Bad.
  head = std::move(read);
  length = end + 4;
  return HeadStatus::Complete;
}

}  // namespace qw
