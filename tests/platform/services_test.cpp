#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/context.h"
#include "platform/notifier.h"
#include "platform/settings_store.h"
#include "platform/sound_sink.h"

namespace qw {
namespace {

TEST(SettingsStore, IntegersAsText) {
  MemorySettingsStore s;
  EXPECT_EQ(s.GetInt("Settings", "Appl Options", 7), 7);
  s.WriteInt("Settings", "Appl Options", 6);
  EXPECT_EQ(s.GetString("Settings", "Appl Options", ""), "6");
  EXPECT_EQ(s.GetInt("Settings", "Appl Options", 7), 6);
  // Each text must be refused whole, giving the default 7 and not the 6 stored before: empty,
  // trailing letter, leading blank, no digits, and a number too large for a 32-bit int.
  for (const char* bad : {"", "6x", " 6", "x", "99999999999"}) {
    s.WriteString("Settings", "Appl Options", bad);
    EXPECT_EQ(s.GetInt("Settings", "Appl Options", 7), 7) << bad;
  }
  s.WriteBinary("Control Bars", "State", {1, 2, 3});
  EXPECT_EQ(s.GetBinary("Control Bars", "State"), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_TRUE(s.GetBinary("Control Bars", "Other").empty());
}

TEST(Notifier, ScriptedAnswersThenDefaults) {
  ScriptedNotifier n;
  n.answers = {MessageAnswer::No};
  EXPECT_EQ(n.MessageBox("Save?", MessageButtons::YesNoCancel, MessageIcon::Question), MessageAnswer::No);
  // The single scripted answer was used up by the first call, so the same question now gets the
  // default for its buttons.
  EXPECT_EQ(n.MessageBox("Save?", MessageButtons::YesNoCancel, MessageIcon::Question), MessageAnswer::Yes);
  EXPECT_EQ(n.MessageBox("Done", MessageButtons::Ok, MessageIcon::None), MessageAnswer::Ok);
  n.TimedPopup(" Simulation completed.", 5000);
  n.Tone(2000, 200);
  // Calls of every kind go into one list in call order: three message boxes, then the popup at
  // index 3 and the tone at index 4.
  ASSERT_EQ(n.notices.size(), 5u);
  EXPECT_EQ(n.notices[3].kind, ScriptedNotifier::Notice::Popup);
  EXPECT_EQ(n.notices[3].a, 5000);
  EXPECT_EQ(n.notices[4].b, 200);
}

TEST(Context, ResetRestoresStartUpState) {
  Context& c = GlobalContext();
  ASSERT_NE(c.clock, nullptr);
  ASSERT_NE(c.notifier, nullptr);
  c.newWorldIndex = 5;
  c.coordinateOverflow = true;
  c.settings->WriteInt("Settings", "x", 1);
  // The reference taken before the reset is read after it, so the reset has to restore the same
  // object in place.
  ResetGlobalContext();
  EXPECT_EQ(c.newWorldIndex, 0);
  EXPECT_FALSE(c.coordinateOverflow);
  EXPECT_EQ(c.settings->GetInt("Settings", "x", 0), 0);
}

TEST(Context, CopyingScopesNest) {
  ResetGlobalContext();
  {
    const CopyingScope outer;
    {
      const CopyingScope inner;
      EXPECT_TRUE(GlobalContext().copyingObjects);
    }
    EXPECT_TRUE(GlobalContext().copyingObjects);  // the inner scope ends only its own copying
  }
  EXPECT_FALSE(GlobalContext().copyingObjects);
}

TEST(Clock, FakeClockWraps) {
  FakeClock clock(0xFFFFFFF0u);
  clock.Advance(0x20);
  // 0xFFFFFFF0 + 0x20 is 0x100000010, of which 32 bits keep 0x10.
  EXPECT_EQ(clock.TickCount(), 0x10u);
}

}  // namespace
}  // namespace qw
