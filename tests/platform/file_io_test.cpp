/*
 * Exercises whole-file reading and atomic writing on real files. Each test gets its own new
 * directory under /tmp, removed with its contents afterwards, so a test can count the entries it
 * left and rely on other names being absent.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/file_io.h"

namespace qw {
namespace {

namespace fs = std::filesystem;

class FileIo : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the generated name over the six X's, so the pattern has to be a writable
    // array and not a pointer to a literal.
    char pattern[] = "/tmp/qw-file-io-XXXXXX";
    dir = mkdtemp(pattern);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(FileIo, AtomicWriteReplacesTheTargetAndLeavesNoTemporary) {
  const std::string path = (dir / "world.qw").string();
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(path, {1, 2, 3}, &error)) << error;
  ASSERT_TRUE(WriteFileAtomically(path, {4, 5}, &error)) << error;
  EXPECT_EQ(ReadFileBytes(path, &error), (std::vector<std::uint8_t>{4, 5}));
  // A temporary left beside the target by either write would make this count 2 or more.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(FileIo, FailuresReportAndKeepTheOldFile) {
  std::string error;
  EXPECT_FALSE(WriteFileAtomically((dir / "missing" / "x.qw").string(), {1}, &error));
  EXPECT_NE(error.find("missing"), std::string::npos);

  EXPECT_FALSE(ReadFileBytes((dir / "none.qw").string(), &error));
  EXPECT_NE(error.find("none.qw"), std::string::npos);

  const std::string big = (dir / "big.qw").string();
  ASSERT_TRUE(WriteFileAtomically(big, std::vector<std::uint8_t>(100, 7), &error));
  // The size limit is inclusive: 100 bytes are refused at 99 and read at 100.
  EXPECT_FALSE(ReadFileBytes(big, &error, 99));
  EXPECT_EQ(ReadFileBytes(big, &error, 100)->size(), 100u);
}

}  // namespace
}  // namespace qw
