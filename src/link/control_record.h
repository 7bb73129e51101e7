#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace qw {

// The fixed record a web control sends the program, field by field; little-endian on the wire.
struct ControlRecord {
  static constexpr std::size_t kSize = 168;
  static constexpr std::size_t kTextSize = 32;

  std::uint32_t controlWindow = 0;
  std::int32_t messageType = 0;
  std::string FileTitle;
  std::uint32_t colour = 0;
  std::int32_t bUseBGColour = 0;
  float value = 0.0f;
  std::int32_t parameterId = 0;
  std::uint32_t FillColour = 0;
  std::int32_t bUseFillColour = 0;
  float ScaleView = 0.0f;
  std::string ViewName;
  std::int32_t bLogRadius = 0;
  float propRadius = 0.0f;
  float propRadius2 = 0.0f;
  float ArrowMax = 0.0f;
  float LogScale = 0.0f;
  std::int32_t bDrawOrbits = 0;
  std::int32_t bRedraw = 0;
  std::int32_t bReadArrowLog = 0;
  std::int32_t bShowPlanetDetail = 0;
  std::int32_t bShowPlanetAxis = 0;
  std::int32_t bShowPlanetShadow = 0;
  std::int32_t bShowPlanetLatLong = 0;
  std::int32_t bDrawLabels = 0;
  std::int32_t bWindowHeight = 0;
  std::int16_t nWindowWidth = 0;
  float floatData = 0.0f;
  std::int32_t longData = 0;
};

using RecordBytes = std::array<std::uint8_t, ControlRecord::kSize>;

// Why a frame is not a record; None when it is one.
enum class RecordFault { None, WrongSize, TextWithoutNul, NotFinite };

// What the log says of a fault.
const char* RecordFaultText(RecordFault fault);

// Reads a record from a frame. A frame of any other length than 168 bytes, a text field that
// fills its 32 bytes without a NUL, or a float field that is not a finite number is refused and
// leaves `record` as it was.
RecordFault ParseRecord(std::span<const std::uint8_t> frame, ControlRecord& record);

// The record's 168 bytes; texts are cut to 31 characters, the two bytes after nWindowWidth are 0.
RecordBytes PackRecord(const ControlRecord& record);

}  // namespace qw
