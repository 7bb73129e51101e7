#pragma once

#include <cstdint>

namespace qw {

class Clock;
class SoundSink;

// The program's built-in sounds by number, and the rule that a sound without `interrupt`
// is dropped while another one is still playing. Whether a sound is still playing is judged
// from its length and the clock, since audio back ends cannot be trusted to say.
class SoundTable {
 public:
  static constexpr int kEntries = 32;

  // The resource name of a number, or null for an empty entry.
  static const char* NameOf(int number);
  // The program's table; empty (silent) until the program gives it the lengths of its recordings.
  static SoundTable& Program();

  // Every named entry starts present with an unknown length (0: it never blocks another).
  SoundTable();
  // The length of a recording in milliseconds; a recording that could not be loaded is missing.
  void SetLength(int number, std::uint32_t ms);
  void SetMissing(int number);
  // Plays through the sink unless the entry is empty or, without interrupt, another sound
  // is still playing. Returns whether it played.
  bool Play(short number, bool interrupt, const Clock& clock, SoundSink& sink);

 private:
  std::uint32_t lengths_[kEntries] = {};
  bool present_[kEntries] = {};
  bool playing_ = false;
  std::uint32_t playingSince_ = 0;
  std::uint32_t playingFor_ = 0;
};

}  // namespace qw
