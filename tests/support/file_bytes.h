#pragma once

#include <bit>
#include <cstdint>
#include <string_view>
#include <vector>

namespace qw::test {

// Records spelled out by hand, little-endian, as the file tables give them.
struct Bytes {
  std::vector<std::uint8_t> b;
  Bytes& W(std::uint16_t v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
    return *this;
  }
  Bytes& D(std::uint32_t v) { return W(std::uint16_t(v)).W(std::uint16_t(v >> 16)); }
  Bytes& F(float v) { return D(std::bit_cast<std::uint32_t>(v)); }
  Bytes& F3(float x, float y, float z) { return F(x).F(y).F(z); }
  Bytes& Dbl(double v) {
    const auto u = std::bit_cast<std::uint64_t>(v);
    return D(std::uint32_t(u)).D(std::uint32_t(u >> 32));
  }
  // A string shorter than 255 bytes: one length byte.
  Bytes& Str(std::string_view s) {
    b.push_back(std::uint8_t(s.size()));
    return Raw(s);
  }
  Bytes& Raw(std::string_view s) {
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  // The first object of a class: new-class tag, schema, name.
  Bytes& NewClass(std::string_view name, std::uint16_t schema = 1) {
    W(0xFFFF).W(schema).W(std::uint16_t(name.size()));
    return Raw(name);
  }
  // An object of a class seen before, by the class's index.
  Bytes& SameClass(std::uint16_t classIndex) { return W(std::uint16_t(0x8000 | classIndex)); }
  Bytes& Ref(std::uint16_t index) { return W(index); }
  Bytes& Null() { return W(0); }
};

}  // namespace qw::test
