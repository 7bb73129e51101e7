#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/byte_stream.h"

namespace qw {

// The largest file the programs read.
constexpr std::uint64_t kMaxFileBytes = 1ull << 30;

// A regular file opened for reading, its size known before anything is read.
class InputFile : public ByteSource {
 public:
  // Null, with the reason in *error, for a file that cannot be opened, that is not a regular
  // file, or that is larger than maxBytes; nothing of it is read then.
  static std::unique_ptr<InputFile> Open(const std::string& path, std::string* error,
                                         std::uint64_t maxBytes = kMaxFileBytes);
  ~InputFile() override;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  std::uint64_t Size() const { return size_; }
  std::size_t Read(std::uint8_t* out, std::size_t n) override;
  // The first n bytes (all of a shorter file), read without moving on.
  std::vector<std::uint8_t> Head(std::size_t n);
  // Why a read fell short because of a failure; empty when none did.
  const std::string& Failure() const { return failure_; }

 private:
  InputFile(int fd, std::string path, std::uint64_t size) : fd_(fd), path_(std::move(path)), size_(size) {}

  int fd_;
  std::string path_;
  std::uint64_t size_;
  std::string failure_;
};

// Reads a whole file as InputFile opens it. On failure returns nothing and puts the reason in
// *error.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path, std::string* error,
                                                       std::uint64_t maxBytes = kMaxFileBytes);

// Writes a file so that a failed or killed save leaves the old one as it was: write hands its
// bytes to the sink, into a temporary beside the file, which then replaces it; a write that
// answers false abandons the save, whose reason is then its caller's. A symbolic link
// is followed and stays; a file with several names keeps them (it is written over in place,
// once its bytes are complete). Refused, with the reason in *error: what is not a regular
// file, and a file without write permission. Temporaries that killed saves left in that
// folder go first.
bool WriteFileAtomically(const std::string& path, const std::function<bool(ByteSink&)>& write, std::string* error);
bool WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string* error);

}  // namespace qw
