#pragma once

// Records spelled out by hand, little-endian, as the file tables give them.

#include <bit>
#include <cstdint>
#include <string_view>
#include <vector>

namespace qw::test {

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
  // A further object of the class entered at index.
  Bytes& ClassRef(std::uint16_t index) { return W(std::uint16_t(0x8000 | index)); }
  Bytes& SameClass(std::uint16_t classIndex) { return ClassRef(classIndex); }
  Bytes& Ref(std::uint16_t index) { return W(index); }
  Bytes& Null() { return W(0); }

  // A version-10 object base record whose references are null, except the parent
  // (written as a back-reference to parentIndex, or null for 0).
  Bytes& Base(std::string_view name, std::uint16_t parentIndex = 0, std::uint16_t interacts = 1) {
    W(10).W(parentIndex).W(interacts).W(1).Str(name).Str("").D(0xFFFFFF).W(0).W(0).D(0).Null();
    return F(0).W(0xFFFF).W(0).W(1).W(0).Null().D(0).W(1).F(0).Null();
  }
  // A version-6 body record with default values except mass and position.
  Bytes& Body(float mass, float x, float y, float z) {
    W(6).F(mass).F(0.3f).F(1).F(0).F(200).F(20).W(0).W(0).W(0).W(0);
    W(0).D(64).Dbl(0.2);
    return W(1).W(0).W(0).F3(0, 1, 0).F(0).F(0).Null().W(0).F3(0, 0, 0).F3(x, y, z);
  }
};

}  // namespace qw::test
