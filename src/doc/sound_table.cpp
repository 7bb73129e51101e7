/*
 * Decides whether a numbered sound may start and hands it to the sink if so. Names are fixed at
 * compile time, while presence and length are kept per table and may be set later. Play judges the
 * sound started last by its start time and length, without asking the sink.
 */
#include "doc/sound_table.h"

#include "platform/clock.h"
#include "platform/sound_sink.h"

namespace qw {

namespace {

constexpr const char* kNames[SoundTable::kEntries] = {
    "impulseClsnSnd", "coellesceSnd",   "BallPocketSnd",  "breakPullSnd",    "breakPushSnd",    "grateSnd",
    "CueSnd",         nullptr,          nullptr,          nullptr,           nullptr,           nullptr,
    "impClsnHardSml", "impClsnHardMed", "impClsnHardLge", "impClsnSolidSml", "impClsnSolidMed", "impClsnSolidLge",
    "impClsnSoftSml", "impClsnSoftMed", "impClsnSoftLge", nullptr,           nullptr,           nullptr,
    nullptr,          nullptr,          nullptr,          nullptr,           nullptr,           nullptr,
    nullptr,          nullptr,
};

}  // namespace

const char* SoundTable::NameOf(int number) { return number >= 0 && number < kEntries ? kNames[number] : nullptr; }

SoundTable& SoundTable::Program() {
  static SoundTable table;
  return table;
}

// An entry without a name starts absent, so Play refuses it.
SoundTable::SoundTable() {
  for (int i = 0; i < kEntries; ++i) present_[i] = kNames[i] != nullptr;
}

// Giving a length does not bring back an entry that SetMissing has marked.
void SoundTable::SetLength(int number, std::uint32_t ms) {
  if (number >= 0 && number < kEntries && kNames[number]) lengths_[number] = ms;
}

void SoundTable::SetMissing(int number) {
  if (number >= 0 && number < kEntries) present_[number] = false;
}

bool SoundTable::Play(short number, bool interrupt, const Clock& clock, SoundSink& sink) {
  // The number is taken as an unsigned 16-bit index.
  const unsigned index = static_cast<std::uint16_t>(number);
  // The unsigned index turns a negative number into a large one: -1 becomes 65535 and fails the
  // bound.
  if (index >= unsigned(kEntries) || !present_[index]) return false;
  const std::uint32_t now = clock.TickCount();
  // The unsigned difference stays right when the tick count wraps past zero. A length of 0 never
  // blocks.
  if (playing_ && !interrupt && now - playingSince_ < playingFor_) return false;
  playing_ = true;
  playingSince_ = now;
  playingFor_ = lengths_[index];
  sink.Play(int(index));
  return true;
}

}  // namespace qw
