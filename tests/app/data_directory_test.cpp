/*
 * Builds a temporary tree to check the lookup by folder, then checks how QW_WEB_DIR overrides the
 * default web directory.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "app/data_directory.h"
#include "app/link_web_files.h"

namespace qw {
namespace {

// Wherever the installed tree is put, its programs find share/quarkwell beside their folder.
TEST(DataDirectory, IsShareQuarkwellBesideTheProgramsFolder) {
  QTemporaryDir top;
  ASSERT_TRUE(QDir().mkpath(top.filePath("opt/q/bin")));
  ASSERT_TRUE(QDir().mkpath(top.filePath("opt/q/share/quarkwell")));
  ASSERT_TRUE(QDir().mkpath(top.filePath("elsewhere/bin")));
  EXPECT_EQ(DataDirectoryBeside(top.filePath("opt/q/bin")), top.filePath("opt/q/share/quarkwell"));
  // This tree has no share folder, so the lookup must give an empty string.
  EXPECT_EQ(DataDirectoryBeside(top.filePath("elsewhere/bin")), QString());
}

TEST(DataDirectory, HoldsTheWebFilesUnlessQwWebDirNamesOthers) {
  const QByteArray old = qgetenv("QW_WEB_DIR");
  qunsetenv("QW_WEB_DIR");
  // May be empty where no data is installed; the expectation below covers both cases.
  const QString data = DataDirectory();
  EXPECT_EQ(WebFiles::DefaultDirectory(), data.isEmpty() ? QString() : data + "/web");
  qputenv("QW_WEB_DIR", "/srv/lessons");
  EXPECT_EQ(WebFiles::DefaultDirectory(), "/srv/lessons");
  // A null array means the variable was unset; putting it back would define it as empty for later
  // tests.
  if (old.isNull()) {
    qunsetenv("QW_WEB_DIR");
  } else {
    qputenv("QW_WEB_DIR", old);
  }
}

}  // namespace
}  // namespace qw
