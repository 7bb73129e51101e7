#pragma once

#include <vector>

namespace qw {

// Plays the built-in sounds by index. Playing never fails: without a device it is silent.
class SoundSink {
 public:
  virtual ~SoundSink() = default;
  virtual void Play(int soundIndex) = 0;
};

class SilentSoundSink final : public SoundSink {
 public:
  void Play(int) override {}
};

// Remembers what was played, for tests.
class RecordingSoundSink final : public SoundSink {
 public:
  void Play(int soundIndex) override { played.push_back(soundIndex); }
  std::vector<int> played;
};

}  // namespace qw
