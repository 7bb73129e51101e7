/*
 * Checks the two steps an address file goes through before a browser sees it. ReadAddressFile
 * returns the raw bytes or nothing, and AddressRefusal turns those bytes into a message, empty
 * when the address may be opened. The files are written into a temporary directory that disappears
 * with the test.
 */
#include "launcher/address_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace qw::launcher {
namespace {

// The QFile closes on return, which flushes its buffer, so the bytes are on disk before the caller
// reads the path.
QString WriteFile(const QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
  QString path = dir.filePath(QString::fromLatin1(name));
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  return path;
}

TEST(AddressFile, KeepsEveryByteUpToTheLimit) {
  QTemporaryDir dir;
  const QByteArray withLineEnd = "  https://example.org/a b\r\n";
  EXPECT_EQ(ReadAddressFile(WriteFile(dir, "line.qwu", withLineEnd)), withLineEnd);
  EXPECT_EQ(ReadAddressFile(WriteFile(dir, "empty.qwu", "")), QByteArray());

  QByteArray longAddress = "http://example.org/" + QByteArray(1500, 'x');
  // The address has 19 + 1500 = 1519 bytes. Index 1023 holds the last byte that is kept, so the
  // odd letter there shows a cut made one byte early.
  longAddress[1023] = 'E';
  const std::optional<QByteArray> cut = ReadAddressFile(WriteFile(dir, "long.qwu", longAddress));
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->size(), 1024);
  EXPECT_EQ(*cut, longAddress.left(1024));
}

TEST(AddressFile, NothingFromWhatCannotBeOpened) {
  QTemporaryDir dir;
  EXPECT_EQ(ReadAddressFile(dir.filePath("missing.qwu")), std::nullopt);
  EXPECT_EQ(ReadAddressFile(dir.path()), std::nullopt);
  const QString locked = WriteFile(dir, "locked.qwu", "http://example.org/");
  QFile::setPermissions(locked, QFile::Permissions());
  // Root reads it whatever its permissions say.
  if (!QFile(locked).open(QIODevice::ReadOnly)) { EXPECT_EQ(ReadAddressFile(locked), std::nullopt); }
}

TEST(AddressRefusal, OpensOnlyWebPagesAndLocalFiles) {
  for (const QByteArray address : {"http://example.org/", "https://example.org/x?y=1", "file:///tmp/page.html",
                                   "HTTPS://EXAMPLE.ORG/", "http://example.org/\n"}) {
    EXPECT_EQ(AddressRefusal(address), QString()) << address.constData();
  }
  // The leading blank and the near misses of a scheme must fail too; the message quotes the
  // address trimmed.
  for (const QByteArray address : {"javascript:alert(1)", "--renderer-cmd-prefix=xterm", "-kiosk",
                                   " http://example.org/", "data:text/html,x", "chrome://settings", "about:blank",
                                   "ftp://example.org/", "/etc/passwd", "httpx://example.org/", "http//example.org/"}) {
    EXPECT_EQ(AddressRefusal(address),
              QStringLiteral("Skiffer opens only http:, https: and file: addresses, not \"%1\".")
                  .arg(QString::fromUtf8(address).trimmed()));
  }
  // The length is given because a plain literal would end at the zero byte: 19 + 1 + 7 = 27.
  EXPECT_EQ(AddressRefusal(QByteArray("http://example.org/\0--kiosk", 27)), "The address holds a zero byte.");
}

}  // namespace
}  // namespace qw::launcher
