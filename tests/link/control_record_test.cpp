/*
 * Checks the conversion between a fixed-size byte frame and a ControlRecord in both directions.
 * Stored fixture files are the reference: parsing must find each tested field, and packing a
 * parsed record must give the same bytes back. Frames of the wrong size, texts without a
 * terminator and numbers that are not finite are refused.
 */
#include "link/control_record.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

namespace qw {
namespace {

// Stream buffer iterators take the bytes as they are, white space included. A missing file gives
// an empty vector, which later fails as a wrong size.
std::vector<std::uint8_t> ReadFixture(const std::string& name) {
  std::ifstream in(std::string(QW_RECORD_FIXTURES) + "/" + name + ".bin", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ControlRecord, EveryFieldAtItsOffset) {
  const std::vector<std::uint8_t> bytes = ReadFixture("new_view");
  ControlRecord r;
  ASSERT_EQ(ParseRecord(bytes, r), RecordFault::None);
  EXPECT_EQ(r.controlWindow, 4097u);
  EXPECT_EQ(r.messageType, 512);
  EXPECT_EQ(r.FileTitle, "abc.qw");
  EXPECT_EQ(r.colour, 0x00402020u);
  EXPECT_EQ(r.FillColour, 0x00F0F0F0u);
  EXPECT_EQ(r.parameterId, 3);
  EXPECT_EQ(r.ViewName, "orbit");
  EXPECT_EQ(r.ArrowMax, 100.0f);
  EXPECT_EQ(r.LogScale, 0.25f);
  EXPECT_EQ(r.bWindowHeight, 1);
  EXPECT_EQ(r.nWindowWidth, 400);
  EXPECT_EQ(r.longData, 1);

  ControlRecord look;
  ASSERT_EQ(ParseRecord(ReadFixture("first_view_look"), look), RecordFault::None);
  EXPECT_EQ(look.nWindowWidth, -300);  // sign-extended
  ControlRecord handle;
  ASSERT_EQ(ParseRecord(ReadFixture("data_handle"), handle), RecordFault::None);
  EXPECT_EQ(handle.parameterId, -1);
  EXPECT_EQ(handle.ScaleView, 2.0f);
}

TEST(ControlRecord, PackGivesBackTheFixturesBytes) {
  // A new .bin file in the folder is covered without a change here. The size is checked first, so
  // even the fixtures made to be refused have full length and fail on their content.
  for (const auto& entry : std::filesystem::directory_iterator(QW_RECORD_FIXTURES)) {
    if (entry.path().extension() != ".bin") continue;
    const std::vector<std::uint8_t> bytes = ReadFixture(entry.path().stem().string());
    ASSERT_EQ(bytes.size(), ControlRecord::kSize) << entry.path();
    ControlRecord r;
    if (ParseRecord(bytes, r) != RecordFault::None) continue;
    const RecordBytes packed = PackRecord(r);
    EXPECT_TRUE(std::equal(packed.begin(), packed.end(), bytes.begin())) << entry.path();
  }
}

TEST(ControlRecord, RefusesBadFramesAndKeepsTheOldRecord) {
  std::vector<std::uint8_t> good = ReadFixture("time_777");
  struct Case {
    std::vector<std::uint8_t> frame;
    RecordFault fault;
  };
  // One byte less and one byte more show that the size must match exactly.
  std::vector<std::uint8_t> shorter(good.begin(), good.end() - 1);
  std::vector<std::uint8_t> longer = good;
  longer.push_back(0);
  const Case cases[] = {
      {{}, RecordFault::WrongSize},
      {shorter, RecordFault::WrongSize},
      {longer, RecordFault::WrongSize},
      {ReadFixture("bad_title_without_nul"), RecordFault::TextWithoutNul},
      {ReadFixture("bad_view_name_without_nul"), RecordFault::TextWithoutNul},
      {ReadFixture("bad_nan_value"), RecordFault::NotFinite},
      {ReadFixture("bad_infinite_scale"), RecordFault::NotFinite},
  };
  for (const Case& c : cases) {
    ControlRecord r;
    // The 42 is a marker: a refused frame must leave the caller's record untouched, not half
    // filled.
    r.messageType = 42;
    EXPECT_EQ(ParseRecord(c.frame, r), c.fault);
    EXPECT_EQ(r.messageType, 42);
  }
}

TEST(ControlRecord, TextsAreCutToThirtyOneCharactersAndEndWithNul) {
  ControlRecord r;
  r.FileTitle = std::string(40, 'x');
  r.ViewName = "v";
  const RecordBytes b = PackRecord(r);
  ControlRecord back;
  ASSERT_EQ(ParseRecord(b, back), RecordFault::None);
  EXPECT_EQ(back.FileTitle, std::string(31, 'x'));
  // Of 40 characters 31 are kept, and byte 39 is the zero that ends them.
  EXPECT_EQ(b[39], 0);
  EXPECT_EQ(back.ViewName, "v");
}

}  // namespace
}  // namespace qw
