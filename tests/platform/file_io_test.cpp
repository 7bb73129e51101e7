#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/file_io.h"

namespace qw {
namespace {

namespace fs = std::filesystem;

class FileIo : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qw-file-io-XXXXXX";
    dir = mkdtemp(pattern);
  }
  void TearDown() override {
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir);
  }
  std::string At(const std::string& name) const { return (dir / name).string(); }
  std::vector<std::uint8_t> Read(const std::string& path) {
    std::string error;
    return ReadFileBytes(path, &error).value_or(std::vector<std::uint8_t>{});
  }
  std::size_t Entries() const { return std::size_t(std::distance(fs::directory_iterator(dir), {})); }
  fs::path dir;
};

TEST_F(FileIo, AtomicWriteReplacesTheTargetAndLeavesNoTemporary) {
  const std::string path = At("world.qw");
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(path, {1, 2, 3}, &error)) << error;
  ASSERT_TRUE(WriteFileAtomically(path, {4, 5}, &error)) << error;
  EXPECT_EQ(Read(path), (std::vector<std::uint8_t>{4, 5}));
  EXPECT_EQ(Entries(), 1u);
}

TEST_F(FileIo, FailuresReportAndKeepTheOldFile) {
  std::string error;
  EXPECT_FALSE(WriteFileAtomically(At("missing/x.qw"), {1}, &error));
  EXPECT_NE(error.find("missing"), std::string::npos);

  EXPECT_FALSE(ReadFileBytes(At("none.qw"), &error));
  EXPECT_NE(error.find("none.qw"), std::string::npos);

  const std::string big = At("big.qw");
  ASSERT_TRUE(WriteFileAtomically(big, std::vector<std::uint8_t>(100, 7), &error));
  EXPECT_FALSE(ReadFileBytes(big, &error, 99));
  EXPECT_EQ(error, big + ": the file is too large");
  EXPECT_EQ(ReadFileBytes(big, &error, 100)->size(), 100u);
}

// A file without write permission is refused as the system refuses a denied write, even for
// a user the system would let through: the mark is the user's.
TEST_F(FileIo, AReadOnlyFileIsNotReplaced) {
  const std::string path = At("locked.qw");
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(path, {1, 2}, &error)) << error;
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  EXPECT_FALSE(WriteFileAtomically(path, {3}, &error));
  EXPECT_EQ(error, path + ": Permission denied");
  EXPECT_EQ(Read(path), (std::vector<std::uint8_t>{1, 2}));
  EXPECT_EQ(Entries(), 1u);
}

// Links stay what they are: a save through a symbolic link writes the file it points to (also
// one that does not exist yet, or at the end of a chain), and a file with several names keeps
// them all.
TEST_F(FileIo, SavesWriteWhereLinksPoint) {
  fs::create_directory(dir / "real");
  const std::string real = At("real/world.qw");
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(real, {1}, &error)) << error;
  fs::create_symlink("real/world.qw", dir / "relative.qw");
  fs::create_symlink(real, dir / "absolute.qw");
  fs::create_symlink("relative.qw", dir / "chain.qw");
  fs::create_symlink("real/later.qw", dir / "dangling.qw");
  const struct {
    const char* link;
    const char* target;
  } cases[] = {{"relative.qw", "real/world.qw"},
               {"absolute.qw", "real/world.qw"},
               {"chain.qw", "real/world.qw"},
               {"dangling.qw", "real/later.qw"}};
  std::uint8_t next = 2;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    ASSERT_TRUE(WriteFileAtomically(At(c.link), {next}, &error)) << error;
    EXPECT_TRUE(fs::is_symlink(dir / c.link));
    EXPECT_EQ(Read(At(c.target)), (std::vector<std::uint8_t>{next}));
    ++next;
  }
  // Nothing was left beside the links or the files.
  EXPECT_EQ(Entries(), 5u);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "real"), {}), 2);

  fs::create_hard_link(real, dir / "second.qw");
  ASSERT_TRUE(WriteFileAtomically(At("second.qw"), {9, 9}, &error)) << error;
  EXPECT_EQ(fs::hard_link_count(real), 2u);
  EXPECT_EQ(Read(real), (std::vector<std::uint8_t>{9, 9}));

  fs::create_symlink("loop.qw", dir / "loop.qw");
  EXPECT_FALSE(WriteFileAtomically(At("loop.qw"), {1}, &error));
  EXPECT_NE(error.find("symbolic links"), std::string::npos) << error;
}

// What is not a regular file is never replaced by one, nor read as a document. The device is
// reached through a link only: a broken save run as root would replace the machine's own.
TEST_F(FileIo, OnlyRegularFilesAreWrittenOrRead) {
  const std::string fifo = At("pipe.qw");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  fs::create_directory(dir / "folder.qw");
  fs::create_symlink("/dev/null", dir / "null.qw");
  std::string error;
  for (const std::string& path : {fifo, At("null.qw"), At("folder.qw")}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(WriteFileAtomically(path, {1}, &error));
    EXPECT_EQ(error, path + ": Not a regular file");
    // Opening a pipe for reading would wait for a writer.
    EXPECT_FALSE(ReadFileBytes(path, &error));
    EXPECT_EQ(error, path + ": Not a regular file");
  }
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_EQ(Entries(), 3u);
}

// A save that was killed leaves its temporary behind; the next save into that folder removes
// it, but not the temporary of a save still running, nor anything else.
TEST_F(FileIo, StaleTemporariesGoWithTheNextSave) {
  const auto temporaries = [this] {
    return std::count_if(fs::directory_iterator(dir), {}, [](const fs::directory_entry& e) {
      return e.path().filename().string().starts_with(".qwell-save-");
    });
  };
  for (const char* other : {".qwell-save-AbC123.keep", ".qwell-save-", ".world.qw.AbC123", "notes.txt"}) {
    std::ofstream(At(other)) << "someone's";
  }
  int inside[2];
  ASSERT_EQ(::pipe(inside), 0);
  const pid_t saver = ::fork();
  if (saver == 0) {
    WriteFileAtomically(
        At("killed.qw"),
        [&](ByteSink& sink) {
          const std::uint8_t half[] = {1, 2};
          sink.Write(half, sizeof half);
          if (::write(inside[1], "x", 1) == 1) ::pause();
          return true;
        },
        nullptr);
    ::_exit(1);
  }
  // Whatever fails below, the saver does not outlive the test.
  struct Reaper {
    pid_t pid;
    void Kill() {
      if (pid <= 0) return;
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
      pid = 0;
    }
    ~Reaper() { Kill(); }
  } reaper{saver};
  char x;
  ASSERT_EQ(::read(inside[0], &x, 1), 1);
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(At("world.qw"), {1}, &error)) << error;
  EXPECT_EQ(temporaries(), 3);  // the running save's, and two that look like one but are not

  reaper.Kill();
  ASSERT_TRUE(WriteFileAtomically(At("world.qw"), {2}, &error)) << error;
  EXPECT_EQ(temporaries(), 2);
  EXPECT_FALSE(fs::exists(dir / "killed.qw"));
  EXPECT_EQ(Entries(), 5u);
  ::close(inside[0]);
  ::close(inside[1]);
}

// The temporary's name is short whatever the target's, so the longest name the folder takes
// can be saved.
TEST_F(FileIo, TheLongestLegalNameSaves) {
  std::string error;
  for (std::size_t length : {250u, 255u}) {
    const std::string path = At(std::string(length - 3, 'n') + ".qw");
    ASSERT_TRUE(WriteFileAtomically(path, {1}, &error)) << length << ": " << error;
    ASSERT_TRUE(WriteFileAtomically(path, {2}, &error)) << length << ": " << error;
    EXPECT_EQ(Read(path), (std::vector<std::uint8_t>{2}));
  }
}

}  // namespace
}  // namespace qw
