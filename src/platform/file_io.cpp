#include "platform/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>

namespace qw {

namespace {

// Temporaries are named by this and six letters or digits, never after their target, so the
// longest name a folder takes can still be saved, and so stale ones can be told apart.
constexpr char kTemporaryPrefix[] = ".qwell-save-";
constexpr std::size_t kTemporaryNameLength = sizeof kTemporaryPrefix - 1 + 6;
// As many links as the system follows in a path.
constexpr int kMaxLinks = 40;

std::string Describe(const std::string& path, int err) { return path + ": " + std::strerror(err); }

std::string NotRegular(const std::string& path) { return path + ": Not a regular file"; }

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The file path names once its symbolic links are followed (a file that need not exist yet);
// 0, or the errno of the failure.
int FollowLinks(const std::string& path, std::string* target) {
  std::filesystem::path p = path;
  for (int hops = 0;; ++hops) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) {
      if (errno == ENOENT) break;
      return errno;
    }
    if (!S_ISLNK(st.st_mode)) break;
    if (hops == kMaxLinks) return ELOOP;
    char link[PATH_MAX];
    const ssize_t n = ::readlink(p.c_str(), link, sizeof link);
    if (n < 0) return errno;
    if (std::size_t(n) == sizeof link) return ENAMETOOLONG;
    const std::filesystem::path next(std::string(link, std::size_t(n)));
    p = next.is_absolute() ? next : p.parent_path() / next;
  }
  *target = p.string();
  return 0;
}

std::string FolderOf(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? "." : folder;
}

bool IsTemporaryName(const char* name) {
  if (std::strlen(name) != kTemporaryNameLength) return false;
  if (std::strncmp(name, kTemporaryPrefix, sizeof kTemporaryPrefix - 1) != 0) return false;
  for (const char* c = name + sizeof kTemporaryPrefix - 1; *c; ++c) {
    if (!std::isalnum(static_cast<unsigned char>(*c))) return false;
  }
  return true;
}

// A save holds a lock on its temporary until it has renamed or removed it, so one whose lock
// can be taken was left by a save that died.
void RemoveStaleTemporaries(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  std::vector<std::string> names;
  while (const dirent* e = ::readdir(dir)) {
    if (IsTemporaryName(e->d_name)) names.emplace_back(e->d_name);
  }
  const int dirFd = ::dirfd(dir);
  for (const std::string& name : names) {
    const int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat held {
    }, named{};
    // The name must still be the file locked: it may have been renamed into place meanwhile.
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(dirFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(held, named)) {
      ::unlinkat(dirFd, name.c_str(), 0);
    }
    ::close(fd);
  }
  ::closedir(dir);
}

struct Temporary {
  int fd = -1;
  std::string path;
};

// 0, or the errno of the failure.
int CreateTemporary(const std::string& folder, Temporary* temp) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    std::string path = folder + "/" + kTemporaryPrefix + "XXXXXX";
    const int fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0) return errno;
    // Where the system has no locks the temporary is never taken for stale.
    ::flock(fd, LOCK_EX);
    struct stat held {
    }, named{};
    if (::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && SameFile(held, named)) {
      *temp = {fd, std::move(path)};
      return 0;
    }
    // Another save took it for stale in the instant before the lock.
    ::close(fd);
  }
  return EEXIST;
}

class FileSink : public ByteSink {
 public:
  explicit FileSink(int fd) : fd_(fd) {}
  void Write(const std::uint8_t* data, std::size_t n) override {
    while (n > 0 && !error_) {
      const ssize_t k = ::write(fd_, data, n);
      if (k < 0) {
        if (errno != EINTR) error_ = errno;
        continue;
      }
      data += k;
      n -= std::size_t(k);
      written_ += std::uint64_t(k);
    }
  }
  int Error() const { return error_; }
  std::uint64_t Written() const { return written_; }

 private:
  int fd_;
  int error_ = 0;
  std::uint64_t written_ = 0;
};

// Writes the complete temporary over the target in place, for a file that has other names.
// 0, or the errno of the failure.
int CopyOver(int from, const std::string& target, std::uint64_t oldSize, std::uint64_t size) {
  const int to = ::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (to < 0) return errno;
  // A disk too full for the new bytes stops the save before it writes any: a file that grows
  // gets its room first, and its old size back when there is none.
  int err = 0;
  if (size > oldSize && ::posix_fallocate(to, 0, off_t(size)) == ENOSPC)
    err = ::ftruncate(to, off_t(oldSize)) == 0 ? ENOSPC : errno;
  std::vector<std::uint8_t> chunk(1 << 20);
  for (std::uint64_t done = 0; !err && done < size;) {
    const ssize_t n = ::pread(from, chunk.data(), chunk.size(), off_t(done));
    if (n <= 0) {
      err = n < 0 ? errno : EIO;
      break;
    }
    for (ssize_t put = 0; !err && put < n;) {
      const ssize_t k = ::pwrite(to, chunk.data() + put, std::size_t(n - put), off_t(done) + put);
      if (k < 0 && errno != EINTR) err = errno;
      if (k > 0) put += k;
    }
    done += std::uint64_t(n);
  }
  if (!err && ::ftruncate(to, off_t(size)) != 0) err = errno;
  if (!err && ::fsync(to) != 0) err = errno;
  if (::close(to) != 0 && !err) err = errno;
  return err;
}

// The rename lasts only once the folder is on the disk too.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::unique_ptr<InputFile> InputFile::Open(const std::string& path, std::string* error, std::uint64_t maxBytes) {
  // Without O_NONBLOCK a pipe would wait here for a writer; a regular file ignores it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = Describe(path, errno);
    return nullptr;
  }
  struct stat st {};
  std::string failure;
  if (::fstat(fd, &st) != 0) {
    failure = Describe(path, errno);
  } else if (!S_ISREG(st.st_mode)) {
    failure = NotRegular(path);
  } else if (std::uint64_t(st.st_size) > maxBytes) {
    failure = path + ": the file is too large";
  }
  if (!failure.empty()) {
    ::close(fd);
    if (error) *error = failure;
    return nullptr;
  }
  return std::unique_ptr<InputFile>(new InputFile(fd, path, std::uint64_t(st.st_size)));
}

InputFile::~InputFile() { ::close(fd_); }

std::size_t InputFile::Read(std::uint8_t* out, std::size_t n) {
  std::size_t done = 0;
  while (done < n && failure_.empty()) {
    const ssize_t k = ::read(fd_, out + done, n - done);
    if (k < 0) {
      if (errno != EINTR) failure_ = Describe(path_, errno);
      continue;
    }
    if (k == 0) break;
    done += std::size_t(k);
  }
  return done;
}

std::vector<std::uint8_t> InputFile::Head(std::size_t n) {
  std::vector<std::uint8_t> head(std::size_t(std::min<std::uint64_t>(n, size_)));
  std::size_t done = 0;
  while (done < head.size()) {
    const ssize_t k = ::pread(fd_, head.data() + done, head.size() - done, off_t(done));
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) break;
    done += std::size_t(k);
  }
  head.resize(done);
  return head;
}

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path, std::string* error,
                                                       std::uint64_t maxBytes) {
  const std::unique_ptr<InputFile> file = InputFile::Open(path, error, maxBytes);
  if (!file) return std::nullopt;
  std::vector<std::uint8_t> bytes(file->Size());
  bytes.resize(file->Read(bytes.data(), bytes.size()));
  if (!file->Failure().empty()) {
    if (error) *error = file->Failure();
    return std::nullopt;
  }
  return bytes;
}

bool WriteFileAtomically(const std::string& path, const std::function<bool(ByteSink&)>& write, std::string* error) {
  const auto fail = [&](std::string reason) {
    if (error) *error = std::move(reason);
    return false;
  };
  std::string target;
  if (const int err = FollowLinks(path, &target)) return fail(Describe(path, err));
  struct stat st {};
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists) {
    if (!S_ISREG(st.st_mode)) return fail(NotRegular(path));
    if (::access(target.c_str(), W_OK) != 0) return fail(Describe(path, errno));
    // Marked read-only by its owner, though the system would let this user write it.
    if ((st.st_mode & 0222) == 0) return fail(Describe(path, EACCES));
  }
  const std::string folder = FolderOf(target);
  RemoveStaleTemporaries(folder);
  Temporary temp;
  if (const int err = CreateTemporary(folder, &temp)) return fail(Describe(path, err));

  // The new file keeps the old one's owner (where this user may give it) and permissions.
  if (exists) {
    if (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) {
      [[maybe_unused]] const int owned = ::fchown(temp.fd, st.st_uid, st.st_gid);
    }
    ::fchmod(temp.fd, st.st_mode & 07777);
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(temp.fd, 0666 & ~mask);
  }
  FileSink sink(temp.fd);
  // A write that abandons the save leaves the reason to its caller.
  const bool complete = write(sink);
  int err = sink.Error();
  if (complete && !err && ::fsync(temp.fd) != 0) err = errno;
  const bool inPlace = exists && st.st_nlink > 1;
  if (complete && !err) {
    if (inPlace)
      err = CopyOver(temp.fd, target, std::uint64_t(st.st_size), sink.Written());
    else if (::rename(temp.path.c_str(), target.c_str()) == 0)
      SyncFolder(folder);
    else
      err = errno;
  }
  if (!complete || err || inPlace) ::unlink(temp.path.c_str());
  // Closing lets go of the lock, only now that the temporary has gone.
  ::close(temp.fd);
  if (err) return fail(Describe(path, err));
  return complete;
}

bool WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string* error) {
  const auto write = [&bytes](ByteSink& sink) {
    sink.Write(bytes.data(), bytes.size());
    return true;
  };
  return WriteFileAtomically(path, write, error);
}

}  // namespace qw
