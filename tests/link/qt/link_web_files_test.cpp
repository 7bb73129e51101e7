/*
 * Builds a small web folder in a temporary directory and checks how WebFiles answers requests for
 * it. The files are written first, then a table of method and target pairs goes through Serve,
 * comparing status and, for a 200, content type. HEAD and GET of one script are then compared in
 * their serialized form.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/link_web_files.h"

namespace qw {
namespace {

// The file closes when it goes out of scope, so the text is on disk before anything is served. A
// failed ASSERT here returns from this helper only; the calling test goes on.
void Write(const QString& path, const QByteArray& text) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text);
}

TEST(WebFiles, ServesOnlyItsOwnFilesOfKnownTypes) {
  QTemporaryDir outside;
  // The served root sits one level below the temporary directory, so files can lie outside the
  // root and still be removed with it.
  const QString web = outside.filePath(QStringLiteral("web"));
  ASSERT_TRUE(QDir().mkpath(web + QStringLiteral("/pages")));
  Write(web + QStringLiteral("/index.html"), "<p>index</p>");
  Write(web + QStringLiteral("/klaxo.js"), "export {};");
  Write(web + QStringLiteral("/pages/balls.html"), "<p>balls</p>");
  Write(web + QStringLiteral("/notes.txt"), "text");
  Write(web + QStringLiteral("/module.mjs"), "export {};");
  Write(web + QStringLiteral("/engine.wasm"), "\0asm");
  Write(web + QStringLiteral("/lesson.qw"), "world");
  Write(web + QStringLiteral("/old.htm"), "<p>old</p>");
  Write(web + QStringLiteral("/.hidden.js"), "hidden");
  Write(outside.filePath(QStringLiteral("secret.html")), "secret");
  // The target has a servable type, so a 404 for the link comes from where it leads, not from its
  // extension.
  ASSERT_TRUE(QFile::link(outside.filePath(QStringLiteral("secret.html")), web + QStringLiteral("/leak.html")));
  ASSERT_TRUE(QFile::link(web + QStringLiteral("/klaxo.js"), web + QStringLiteral("/alias.js")));
  const WebFiles files(web);

  struct Case {
    const char* method;
    const char* target;
    int status;
    const char* type;  // of a 200
  };
  // Escapes count as their decoded characters: "/pages/%2e%2e/%2e%2e/secret.html" means
  // "/pages/../../secret.html", which climbs out of the root to an existing file. "%5C" is a
  // backslash.
  const Case cases[] = {
      {"GET", "/", 200, "text/html; charset=utf-8"},
      {"GET", "/klaxo.js?v=2", 200, "text/javascript; charset=utf-8"},
      {"GET", "/pages/balls.html#top", 200, "text/html; charset=utf-8"},
      {"GET", "/pages/", 404, nullptr},                             // no index there
      {"GET", "/alias.js", 200, "text/javascript; charset=utf-8"},  // a link that stays inside
      {"GET", "/leak.html", 404, nullptr},                          // a link that leads out
      {"GET", "/../secret.html", 404, nullptr},
      {"GET", "/pages/%2e%2e/%2e%2e/secret.html", 404, nullptr},
      {"GET", "/%2Fetc/passwd", 404, nullptr},
      {"GET", "/notes.txt", 404, nullptr},
      // Only the types a page of the program needs: the browser's engine is a module and its
      // WebAssembly, and a lesson may run its own world in the page.
      {"GET", "/module.mjs", 200, "text/javascript; charset=utf-8"},
      {"GET", "/engine.wasm", 200, "application/wasm"},
      {"GET", "/lesson.qw", 200, "application/x-quarkwell"},
      {"GET", "/old.htm", 404, nullptr},
      {"GET", "/.hidden.js", 404, nullptr},
      {"GET", "/missing.js", 404, nullptr},
      {"GET", "relative.js", 400, nullptr},
      {"GET", "/a%5Cb.js", 400, nullptr},
      {"POST", "/", 405, nullptr},
      {"PUT", "/klaxo.js", 405, nullptr},
  };
  for (const Case& c : cases) {
    const HttpReply reply = files.Serve(c.method, c.target);
    EXPECT_EQ(reply.status, c.status) << c.method << ' ' << c.target;
    // Rows with a null type leave the content type of an error reply unchecked.
    if (c.type) { EXPECT_EQ(reply.contentType, QByteArray(c.type)) << c.target; }
  }
  const HttpReply head = files.Serve("HEAD", "/klaxo.js");
  // "export {};" is 10 bytes: HEAD announces the length GET would send, yet ends at the blank line
  // after the headers.
  EXPECT_TRUE(head.Bytes().contains("Content-Length: 10\r\n"));
  EXPECT_TRUE(head.Bytes().endsWith("\r\n\r\n"));
  EXPECT_TRUE(files.Serve("GET", "/klaxo.js").Bytes().endsWith("export {};"));
}

}  // namespace
}  // namespace qw
