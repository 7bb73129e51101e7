/*
 * Links sound numbers to the resource files of their recordings and passes the lengths the sink
 * reports on to the SoundTable; numbers without a name are skipped in both directions.
 */
#include "app/built_in_sounds.h"

#include "doc/sound_table.h"

namespace qw {

QtSoundSink::Table BuiltInSoundFiles() {
  QtSoundSink::Table table;
  for (int i = 0; i < SoundTable::kEntries; ++i) {
    if (const char* name = SoundTable::NameOf(i)) table[i] = QStringLiteral(":/sounds/%1.wav").arg(QLatin1String(name));
  }
  return table;
}

void LearnSoundLengths(const QtSoundSink& sink, SoundTable& table) {
  for (int i = 0; i < SoundTable::kEntries; ++i) {
    if (!SoundTable::NameOf(i)) continue;
    const std::uint32_t ms = sink.DurationMs(i);
    // A length of zero is taken as a recording that could not be loaded.
    if (ms == 0) {
      table.SetMissing(i);
    } else {
      table.SetLength(i, ms);
    }
  }
}

}  // namespace qw
