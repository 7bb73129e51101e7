/*
 * Builds JSON in one growing string, placing the commas and colons itself. Values, opening
 * brackets and keys go through Separate first, which consults a stack holding one flag for each
 * open object or array. Begin pushes a flag and End pops it, so the caller must balance the calls
 * and give each member of an object its Key before its value.
 */
#include "link/json_text.h"

#include <cmath>
#include <cstdio>

#include "platform/number_text.h"

namespace qw {

namespace {

// The length of the UTF-8 sequence that starts text at i; 0 when there is none.
std::size_t Utf8Length(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char c = byte(i);
  std::size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
  if (c >= 0xF5 || i + n > text.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  }
  return n;
}

}  // namespace

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += char(c);
    } else if (c < 0x20 || c == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else if (c < 0x80) {
      out += char(c);
    } else if (const std::size_t n = Utf8Length(text, i)) {
      out.append(text.substr(i, n));
      i += n - 1;
    } else {
      // A stray byte becomes the two-byte form of the same code point: 0xE9 gives 0xC3 0xA9.
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out + '"';
}

void JsonText::Separate() {
  // The value after a key takes no comma, as Key has already placed one if needed. In
  // {"a":1,"b":2} the comma comes from Key("b").
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (!hasMember_.empty()) {
    if (hasMember_.back()) text_ += ',';
    hasMember_.back() = true;
  }
}

JsonText& JsonText::BeginObject() {
  Separate();
  text_ += '{';
  hasMember_.push_back(false);
  return *this;
}

JsonText& JsonText::EndObject() {
  text_ += '}';
  hasMember_.pop_back();
  return *this;
}

JsonText& JsonText::BeginArray() {
  Separate();
  text_ += '[';
  hasMember_.push_back(false);
  return *this;
}

JsonText& JsonText::EndArray() {
  text_ += ']';
  hasMember_.pop_back();
  return *this;
}

JsonText& JsonText::Key(std::string_view name) {
  Separate();
  text_ += JsonString(name);
  text_ += ':';
  afterKey_ = true;
  return *this;
}

JsonText& JsonText::String(std::string_view text) {
  Separate();
  text_ += JsonString(text);
  return *this;
}

JsonText& JsonText::Number(double v) {
  // Tested before Separate because Null separates for itself; after it, a second comma could be
  // written.
  if (!std::isfinite(v)) return Null();
  Separate();
  text_ += ShortestNumberText(v);
  return *this;
}

JsonText& JsonText::Number(float v) {
  if (!std::isfinite(v)) return Null();
  Separate();
  text_ += ShortestNumberText(v);
  return *this;
}

JsonText& JsonText::Number(int v) {
  Separate();
  text_ += std::to_string(v);
  return *this;
}

JsonText& JsonText::Bool(bool v) {
  Separate();
  text_ += v ? "true" : "false";
  return *this;
}

JsonText& JsonText::Null() {
  Separate();
  text_ += "null";
  return *this;
}

}  // namespace qw
