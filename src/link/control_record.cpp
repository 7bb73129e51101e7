/*
 * Converts between the 168 bytes of a wire record and a ControlRecord, one field at a time, so the
 * layout of the struct in memory does not matter. ParseRecord and PackRecord share one offset
 * table, and a field added to one must be added to the other. Parsing checks the size, then the
 * texts, then the floats, and hands over the record only when all pass. Packing refuses nothing
 * and cuts long texts.
 */
#include "link/control_record.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "link/little_endian.h"
#include "platform/bit_cast.h"

namespace qw {

namespace {

// Field offsets in the record.
enum Offset : std::size_t {
  // Each offset is the one before plus that field's size: 4 bytes, or 32 for a text (8 to 40, 68
  // to 100). The last field ends at 164 + 4 = 168, the record size.
  kControlWindow = 0,
  kMessageType = 4,
  kFileTitle = 8,
  kColour = 40,
  kUseBGColour = 44,
  kValue = 48,
  kParameterId = 52,
  kFillColour = 56,
  kUseFillColour = 60,
  kScaleView = 64,
  kViewName = 68,
  kLogRadius = 100,
  kPropRadius = 104,
  kPropRadius2 = 108,
  kArrowMax = 112,
  kLogScale = 116,
  kDrawOrbits = 120,
  kRedraw = 124,
  kReadArrowLog = 128,
  kShowPlanetDetail = 132,
  kShowPlanetAxis = 136,
  kShowPlanetShadow = 140,
  kShowPlanetLatLong = 144,
  kDrawLabels = 148,
  kWindowHeight = 152,
  // Two bytes of value, then two unused ones up to the next field at 160.
  kWindowWidth = 156,
  kFloatData = 160,
  kLongData = 164,
};

// The cast keeps the bits: 0xFFFFFFFF reads as -1.
std::int32_t I32(std::span<const std::uint8_t> b, std::size_t at) { return std::int32_t(ReadU32(b, at)); }
float F32(std::span<const std::uint8_t> b, std::size_t at) { return BitCast<float>(ReadU32(b, at)); }

// The text up to its NUL; false when the field has none.
bool Text(std::span<const std::uint8_t> b, std::size_t at, std::string& out) {
  // The 32 bytes from `at` are searched without a bounds check, so ParseRecord tests the frame
  // size before it calls this.
  const auto* begin = b.data() + at;
  const void* nul = std::memchr(begin, 0, ControlRecord::kTextSize);
  if (!nul) return false;
  // Bytes after the NUL are ignored, so a record that is parsed and packed again can differ there.
  out.assign(reinterpret_cast<const char*>(begin), static_cast<const std::uint8_t*>(nul) - begin);
  return true;
}

void PutF32(RecordBytes& b, std::size_t at, float v) { WriteU32(b, at, BitCast<std::uint32_t>(v)); }
void PutText(RecordBytes& b, std::size_t at, const std::string& text) {
  // At most 31 bytes are copied and no NUL is written: the field must already be zero. A text of
  // 40 bytes loses its last 9.
  std::memcpy(b.data() + at, text.data(), std::min(text.size(), ControlRecord::kTextSize - 1));
}

}  // namespace

const char* RecordFaultText(RecordFault fault) {
  // Without a default label the compiler can warn when a new fault has no text; the return at the
  // end serves values outside the enum.
  switch (fault) {
    case RecordFault::None: return "";
    case RecordFault::WrongSize: return "a record is 168 bytes";
    case RecordFault::TextWithoutNul: return "a text field has no NUL within its 32 bytes";
    case RecordFault::NotFinite: return "a number field is not a finite number";
  }
  return "";
}

RecordFault ParseRecord(std::span<const std::uint8_t> b, ControlRecord& record) {
  if (b.size() != ControlRecord::kSize) return RecordFault::WrongSize;
  // Filled apart from the caller's record, because the float check comes last and may still refuse
  // the frame.
  ControlRecord r;
  if (!Text(b, kFileTitle, r.FileTitle) || !Text(b, kViewName, r.ViewName)) return RecordFault::TextWithoutNul;
  r.controlWindow = ReadU32(b, kControlWindow);
  r.messageType = I32(b, kMessageType);
  r.colour = ReadU32(b, kColour);
  r.bUseBGColour = I32(b, kUseBGColour);
  r.value = F32(b, kValue);
  r.parameterId = I32(b, kParameterId);
  r.FillColour = ReadU32(b, kFillColour);
  r.bUseFillColour = I32(b, kUseFillColour);
  r.ScaleView = F32(b, kScaleView);
  r.bLogRadius = I32(b, kLogRadius);
  r.propRadius = F32(b, kPropRadius);
  r.propRadius2 = F32(b, kPropRadius2);
  r.ArrowMax = F32(b, kArrowMax);
  r.LogScale = F32(b, kLogScale);
  r.bDrawOrbits = I32(b, kDrawOrbits);
  r.bRedraw = I32(b, kRedraw);
  r.bReadArrowLog = I32(b, kReadArrowLog);
  r.bShowPlanetDetail = I32(b, kShowPlanetDetail);
  r.bShowPlanetAxis = I32(b, kShowPlanetAxis);
  r.bShowPlanetShadow = I32(b, kShowPlanetShadow);
  r.bShowPlanetLatLong = I32(b, kShowPlanetLatLong);
  r.bDrawLabels = I32(b, kDrawLabels);
  r.bWindowHeight = I32(b, kWindowHeight);
  // Low byte first: 0x34 0x12 gives 0x1234, and 0xFF 0xFF gives -1. The bytes at 158 and 159 are
  // not looked at.
  r.nWindowWidth = std::int16_t(std::uint16_t(b[kWindowWidth] | b[kWindowWidth + 1] << 8));
  r.floatData = F32(b, kFloatData);
  r.longData = I32(b, kLongData);
  // Holds every float field of the record; a new one must be added here, or a NaN or an infinity
  // gets through.
  for (float f : {r.value, r.ScaleView, r.propRadius, r.propRadius2, r.ArrowMax, r.LogScale, r.floatData}) {
    if (!std::isfinite(f)) return RecordFault::NotFinite;
  }
  record = std::move(r);
  return RecordFault::None;
}

RecordBytes PackRecord(const ControlRecord& r) {
  // Starts as zeros: the NUL and the rest of each text field come from this, as do the two unused
  // bytes after the width.
  RecordBytes b{};
  WriteU32(b, kControlWindow, r.controlWindow);
  WriteU32(b, kMessageType, std::uint32_t(r.messageType));
  PutText(b, kFileTitle, r.FileTitle);
  WriteU32(b, kColour, r.colour);
  WriteU32(b, kUseBGColour, std::uint32_t(r.bUseBGColour));
  PutF32(b, kValue, r.value);
  WriteU32(b, kParameterId, std::uint32_t(r.parameterId));
  WriteU32(b, kFillColour, r.FillColour);
  WriteU32(b, kUseFillColour, std::uint32_t(r.bUseFillColour));
  PutF32(b, kScaleView, r.ScaleView);
  PutText(b, kViewName, r.ViewName);
  WriteU32(b, kLogRadius, std::uint32_t(r.bLogRadius));
  PutF32(b, kPropRadius, r.propRadius);
  PutF32(b, kPropRadius2, r.propRadius2);
  PutF32(b, kArrowMax, r.ArrowMax);
  PutF32(b, kLogScale, r.LogScale);
  WriteU32(b, kDrawOrbits, std::uint32_t(r.bDrawOrbits));
  WriteU32(b, kRedraw, std::uint32_t(r.bRedraw));
  WriteU32(b, kReadArrowLog, std::uint32_t(r.bReadArrowLog));
  WriteU32(b, kShowPlanetDetail, std::uint32_t(r.bShowPlanetDetail));
  WriteU32(b, kShowPlanetAxis, std::uint32_t(r.bShowPlanetAxis));
  WriteU32(b, kShowPlanetShadow, std::uint32_t(r.bShowPlanetShadow));
  WriteU32(b, kShowPlanetLatLong, std::uint32_t(r.bShowPlanetLatLong));
  WriteU32(b, kDrawLabels, std::uint32_t(r.bDrawLabels));
  WriteU32(b, kWindowHeight, std::uint32_t(r.bWindowHeight));
  // Goes through uint16 so that a negative width keeps its bits: -2 is 0xFFFE, stored as FE FF.
  b[kWindowWidth] = std::uint8_t(std::uint16_t(r.nWindowWidth));
  b[kWindowWidth + 1] = std::uint8_t(std::uint16_t(r.nWindowWidth) >> 8);
  PutF32(b, kFloatData, r.floatData);
  WriteU32(b, kLongData, std::uint32_t(r.longData));
  return b;
}

}  // namespace qw
