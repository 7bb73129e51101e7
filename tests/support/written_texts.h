#pragma once

#include <string>
#include <vector>

#include "platform/device_types.h"

namespace qw {

class RecordingDrawContext;

namespace test {

// A number a picture writes (the whole of one text), with the middle of the place it takes.
struct WrittenNumber {
  double value;
  Point middle;
};
std::vector<WrittenNumber> NumbersOf(const RecordingDrawContext& dc);
// Every text a picture writes at a point, in order.
std::vector<std::string> TextsOf(const RecordingDrawContext& dc);

}  // namespace test
}  // namespace qw
