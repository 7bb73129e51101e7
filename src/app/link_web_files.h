#pragma once

#include <QByteArray>
#include <QString>

namespace qw {

// The answer to a plain HTTP request on the link's port.
struct HttpReply {
  int status = 200;
  QByteArray contentType;
  QByteArray body;
  // HEAD: the headers of GET without the body.
  bool headOnly = false;
  // Header lines of this reply alone, each ending in CR LF.
  QByteArray extraHeaders;

  QByteArray Bytes() const;
};

// Serves the web control's files from one directory: GET and HEAD only, paths inside the
// directory only (no "..", no symbolic link that leads out), and only the file types a page
// needs: .html, .js, .css, .png, .svg and .json.
class WebFiles {
 public:
  // The web/ folder of the program's data folder, unless QW_WEB_DIR names another.
  static QString DefaultDirectory();

  explicit WebFiles(QString directory) : directory_(std::move(directory)) {}
  const QString& Directory() const { return directory_; }

  HttpReply Serve(const QByteArray& method, const QByteArray& target) const;

 private:
  QString directory_;
};

// A short plain-text answer (errors, refusals).
HttpReply TextReply(int status, const QByteArray& text);

}  // namespace qw
