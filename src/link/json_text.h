// JSON text written as it goes, for what the link publishes and answers pages with: objects,
// arrays, strings, numbers (the shortest digits that read back to the same value; a number
// that is not finite is null) and flags.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qw {

class JsonText {
 public:
  JsonText& BeginObject();
  JsonText& EndObject();
  JsonText& BeginArray();
  JsonText& EndArray();
  // The name of the next member of an object.
  JsonText& Key(std::string_view name);
  JsonText& String(std::string_view text);
  JsonText& Number(double v);
  JsonText& Number(float v);
  JsonText& Number(int v);
  JsonText& Bool(bool v);
  JsonText& Null();
  JsonText& NumberOrNull(std::optional<double> v) { return v ? Number(*v) : Null(); }

  const std::string& Text() const { return text_; }

 private:
  void Separate();

  std::string text_;
  // For each open object or array, whether it has a member yet.
  std::vector<bool> hasMember_;
  bool afterKey_ = false;
};

// A text as a JSON string, quotes included. Bytes that are not UTF-8 (the program's 8-bit names)
// are read as Latin-1.
std::string JsonString(std::string_view text);

}  // namespace qw
