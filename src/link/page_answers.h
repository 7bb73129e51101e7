// What the program answers a page's control with, beside its notices and pictures, as the JSON
// of a text frame: the same over the program's socket and from an engine in the page.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace qw {

struct LinkOutcome;

// {"control", "type": "error", "message", "error", "reason", "text"}: the record of that
// message type was refused.
std::string ErrorAnswer(std::uint32_t control, int messageType, const LinkOutcome& outcome);
// {"control", "type": "cleared"}: the control's next record after a refusal was taken.
std::string ClearedAnswer(std::uint32_t control);
// {"control", "type": "value", "parameterId", "value"}: a read-back, the value null when
// nothing answers or it is no finite number.
std::string ValueAnswer(std::uint32_t control, std::int32_t parameterId, std::optional<float> value);
// The published tree of the documents changed.
inline constexpr const char* kChangedAnswer = "{\"type\":\"changed\"}";

// The controls whose last record was refused, so that the next one taken says they are well.
class RefusedControls {
 public:
  void Refused(std::uint32_t window) { windows_.insert(window); }
  // The control's record was taken: true when it had been refused before.
  bool Taken(std::uint32_t window) { return windows_.erase(window) != 0; }
  void Forget(std::uint32_t window) { windows_.erase(window); }

 private:
  std::set<std::uint32_t> windows_;
};

}  // namespace qw
