/*
 * Answers web requests with files from one directory, as complete HTTP/1.1 replies. Serve narrows
 * the target step by step: it cuts off query and fragment, decodes the rest, turns away malformed
 * and hidden paths, then resolves symbolic links and checks that the result still lies under the
 * directory. Refusals are built by TextReply, and Bytes turns any reply into what goes over the
 * wire. Nothing is cached: a served file is read from disk anew for each request.
 */
#include "app/link_web_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "app/data_directory.h"

namespace qw {

namespace {

const char* ReasonPhrase(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 426: return "Upgrade Required";
    case 431: return "Request Header Fields Too Large";
    case 503: return "Service Unavailable";
    default: return "Error";
  }
}

// Expects the suffix in lower case. An empty result makes Serve answer 404, so a new kind of file
// must be added here before it can be served.
QByteArray ContentType(const QString& suffix) {
  // Modules of the browser's engine are JavaScript too.
  if (suffix == u"js" || suffix == u"mjs") return "text/javascript; charset=utf-8";
  if (suffix == u"html") return "text/html; charset=utf-8";
  if (suffix == u"css") return "text/css; charset=utf-8";
  if (suffix == u"png") return "image/png";
  if (suffix == u"svg") return "image/svg+xml";
  if (suffix == u"json") return "application/json";
  // The browser's engine and the worlds a lesson runs in the page.
  if (suffix == u"wasm") return "application/wasm";
  if (suffix == u"qw") return "application/x-quarkwell";
  return {};
}

// Files larger than this are not served: the control's files are small.
constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

}  // namespace

QByteArray HttpReply::Bytes() const {
  QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + ReasonPhrase(status) + "\r\n";
  if (status == 405) out += "Allow: GET, HEAD\r\n";
  out += extraHeaders;
  out += "Content-Type: " + contentType + "\r\nContent-Length: " + QByteArray::number(body.size()) +
         "\r\nX-Content-Type-Options: nosniff\r\nConnection: close\r\n\r\n";
  // Content-Length above still counts the body left out here, so HEAD reports the size GET would
  // send.
  if (!headOnly) out += body;
  return out;
}

HttpReply TextReply(int status, const QByteArray& text) {
  HttpReply reply;
  reply.status = status;
  reply.contentType = "text/plain; charset=utf-8";
  reply.body = text + '\n';
  return reply;
}

QString WebFiles::DefaultDirectory() {
  const QByteArray fromEnvironment = qgetenv("QW_WEB_DIR");
  if (!fromEnvironment.isEmpty()) return QString::fromLocal8Bit(fromEnvironment);
  const QString data = DataDirectory();
  return data.isEmpty() ? QString() : data + QStringLiteral("/web");
}

HttpReply WebFiles::Serve(const QByteArray& method, const QByteArray& target) const {
  if (method != "GET" && method != "HEAD") return TextReply(405, "Only GET and HEAD are served.");
  const bool head = method == "HEAD";
  QByteArray rawPath = target;
  // Cut before decoding, so that an escaped %3F stays part of the file name: "/a.js?v=2" becomes
  // "/a.js".
  for (char end : {'?', '#'}) {
    if (const qsizetype at = rawPath.indexOf(end); at >= 0) rawPath.truncate(at);
  }
  // Decoded once; a path that still holds escapes or control characters is refused whole.
  const QString path = QUrl::fromPercentEncoding(rawPath);
  if (!path.startsWith(u'/') || path.contains(u'\\') || path.contains(QChar(0))) {
    HttpReply reply = TextReply(400, "Bad path.");
    reply.headOnly = head;
    return reply;
  }
  QString relative = path.mid(1);
  // "/" becomes "index.html" and "/docs/" becomes "docs/index.html"; "/docs" stays as it is and,
  // being a directory, fails isFile below.
  if (relative.isEmpty() || relative.endsWith(u'/')) relative += QStringLiteral("index.html");
  const QStringList parts = relative.split(u'/');
  for (const QString& part : parts) {
    // An empty part comes from a doubled slash, as in "/a//b".
    if (part.isEmpty() || part == u"." || part == u".." || part.startsWith(u'.')) {
      HttpReply reply = TextReply(404, "No such file.");
      reply.headOnly = head;
      return reply;
    }
  }
  const QString root = QFileInfo(directory_).canonicalFilePath();
  const QFileInfo file(QDir(directory_).filePath(relative));
  const QString canonical = file.canonicalFilePath();
  const QByteArray type = ContentType(file.suffix().toLower());
  QFile in(canonical);
  HttpReply reply = TextReply(404, "No such file.");
  // Canonical paths are empty for what doesn't exist. The added slash keeps a sibling apart: with
  // root "/srv/web", "/srv/web2/a.js" must not match. Any failed test leaves the 404 as it stands.
  if (!root.isEmpty() && !canonical.isEmpty() && canonical.startsWith(root + u'/') && file.isFile() &&
      !type.isEmpty() && file.size() <= kMaxFileSize && in.open(QIODevice::ReadOnly)) {
    reply.status = 200;
    reply.contentType = type;
    reply.body = in.readAll();
  }
  reply.headOnly = head;
  return reply;
}

}  // namespace qw
