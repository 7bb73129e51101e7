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

// Plays WAV files (Qt resources such as ":/sounds/x.wav", or plain file paths) by table
// index. Each file is loaded once, at construction. Unknown indices and files that fail to
// load are silent; so is everything when there is no audio device.
//
// Whether a sound may cut into another is the sound table's rule; the sink plays what it is
// given, stopping the sound it played before.
class QtSoundSink final : public SoundSink {
 public:
  using Table = std::map<int, QString>;

  explicit QtSoundSink(const Table& table);
  ~QtSoundSink() override;

  void Play(int soundIndex) override;

  // Length in milliseconds taken from the WAV header; 0 for an unknown index or an unreadable file.
  std::uint32_t DurationMs(int soundIndex) const;
  // Whether every recording has been read (or failed to be): Qt reads them on a thread of its
  // own, which must not be left reading when the application ends.
  bool Settled() const;

 private:
  struct Entry {
    std::unique_ptr<QSoundEffect> effect;
    std::uint32_t durationMs = 0;
  };
  const Entry* Find(int soundIndex) const;

  std::map<int, Entry> entries_;
  int lastPlayed_ = -1;
};

// The length of a RIFF/WAVE recording in milliseconds, from its format and data chunks;
// 0 when the bytes are not such a recording.
std::uint32_t WaveDurationMs(const QByteArray& bytes);

}  // namespace qw
