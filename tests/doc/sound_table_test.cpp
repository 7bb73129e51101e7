#include <gtest/gtest.h>

#include "doc/sound_table.h"
#include "platform/clock.h"
#include "platform/sound_sink.h"

namespace qw {
namespace {

TEST(SoundTable, InterruptRulesAndEmptyEntries) {
  SoundTable table;
  for (int i = 0; i < SoundTable::kEntries; ++i) table.SetLength(i, 300);
  FakeClock clock;
  RecordingSoundSink sink;

  EXPECT_TRUE(table.Play(0, false, clock, sink));  // a collision
  clock.Advance(100);
  EXPECT_FALSE(table.Play(16, false, clock, sink));  // dropped: the first still plays
  EXPECT_TRUE(table.Play(1, true, clock, sink));     // a merge cuts in
  clock.Advance(300);
  EXPECT_TRUE(table.Play(16, false, clock, sink));  // the merge sound has ended
  EXPECT_FALSE(table.Play(7, true, clock, sink));   // an empty entry
  EXPECT_FALSE(table.Play(-1, true, clock, sink));  // 0xFFFF is past the table
  EXPECT_EQ(sink.played, (std::vector<int>{0, 1, 16}));
  EXPECT_STREQ(SoundTable::NameOf(16), "impClsnSolidMed");
  EXPECT_EQ(SoundTable::NameOf(7), nullptr);
}

TEST(SoundTable, MissingRecordingsAreSilentAndUnknownLengthsNeverBlock) {
  SoundTable table;
  FakeClock clock;
  RecordingSoundSink sink;
  table.SetMissing(0);
  EXPECT_FALSE(table.Play(0, true, clock, sink));
  EXPECT_TRUE(table.Play(16, false, clock, sink));
  EXPECT_TRUE(table.Play(17, false, clock, sink));
  EXPECT_EQ(sink.played, (std::vector<int>{16, 17}));
}

}  // namespace
}  // namespace qw
