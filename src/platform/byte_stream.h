#pragma once

#include <cstddef>
#include <cstdint>

namespace qw {

// Where a stream of bytes goes, in order, a piece at a time: a file being written, or a
// comparison with bytes kept from before. A sink that fails keeps its failure and takes no more.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void Write(const std::uint8_t* data, std::size_t n) = 0;
};

// Where a stream of bytes comes from, a piece at a time.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to n bytes into out, at least one unless the stream has ended or failed.
  virtual std::size_t Read(std::uint8_t* out, std::size_t n) = 0;
};

}  // namespace qw
