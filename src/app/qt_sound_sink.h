#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/sound_sink.h"

class QSoundEffect;

namespace qw {

class Clock;

// Plays WAV files (Qt resources such as ":/sounds/x.wav", or plain file paths) by table
// index. Each file is loaded once, at construction. Unknown indices and files that fail to
// load are silent; so is everything when there is no audio device.
//
// Whether a sound is still playing is judged from the file's own length on the clock,
// never asked of the audio back end: without a device it reports "playing" for ever.
class QtSoundSink final : public SoundSink {
 public:
  using Table = std::map<int, QString>;

  // The clock must outlive the sink.
  QtSoundSink(const Table& table, const Clock& clock);
  ~QtSoundSink() override;

  // Interrupts whatever is playing.
  void Play(int soundIndex) override { Play(soundIndex, true); }
  // Without interrupt, the call does nothing while another sound is still playing.
  void Play(int soundIndex, bool interrupt);

  // The index of the sound still playing by the clock, or -1.
  int Playing() const;
  // Length in milliseconds taken from the WAV header; 0 for an unknown index or an unreadable file.
  std::uint32_t DurationMs(int soundIndex) const;

 private:
  struct Entry {
    std::unique_ptr<QSoundEffect> effect;
    std::uint32_t durationMs = 0;
  };
  const Entry* Find(int soundIndex) const;

  const Clock& clock_;
  std::map<int, Entry> entries_;
  int playing_ = -1;
  std::uint32_t startedAt_ = 0;
};

// The length of a RIFF/WAVE recording in milliseconds, from its format and data chunks;
// 0 when the bytes are not such a recording.
std::uint32_t WaveDurationMs(const QByteArray& bytes);

}  // namespace qw
