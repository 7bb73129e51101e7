/*
 * Loads a table of WAV files into sound effects and plays them one at a time by index. The
 * constructor reads each file itself to compute its length, and keeps an entry only when that
 * length is above zero; Qt then loads the sound from a URL separately. Lookups go through Find, so
 * an index without an entry plays nothing and lasts 0 ms.
 */
#include "app/qt_sound_sink.h"

#include <QFile>
#include <QSoundEffect>
#include <QUrl>
#include <QtEndian>
#include <algorithm>

namespace qw {

namespace {

// QFile opens a resource as ":/sounds/x.wav", but a URL needs the scheme, giving
// "qrc:/sounds/x.wav".
QUrl SourceUrl(const QString& path) {
  if (path.startsWith(QLatin1Char(':'))) return QUrl(QStringLiteral("qrc") + path);
  return QUrl::fromLocalFile(path);
}

std::uint32_t Le32(const char* p) { return qFromLittleEndian<quint32>(p); }

}  // namespace

std::uint32_t WaveDurationMs(const QByteArray& bytes) {
  const qsizetype size = bytes.size();
  if (size < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") return 0;
  std::uint32_t byteRate = 0;
  qsizetype pos = 12;
  // Steps from chunk to chunk, each an id of 4 bytes and a length of 4, and skips unknown ones.
  // The format chunk must come before the data, because its byte rate is the divisor.
  while (pos + 8 <= size) {
    const QByteArray id = bytes.mid(pos, 4);
    const std::uint32_t length = Le32(bytes.constData() + pos + 4);
    const qsizetype body = pos + 8;
    if (id == "fmt " && length >= 16 && body + 16 <= size) {
      byteRate = Le32(bytes.constData() + body + 8);
    } else if (id == "data") {
      if (byteRate == 0) return 0;
      // A truncated file plays what it holds.
      const std::uint64_t available = std::min<std::uint64_t>(length, std::uint64_t(size - body));
      // For example, 22050 bytes at 44100 bytes per second give 500 ms. The product is taken in 64
      // bits because it passes 32 bits beyond about 4 MB of data.
      return std::uint32_t(available * 1000 / byteRate);
    }
    // Chunks are padded to an even length.
    pos = body + qsizetype(length) + qsizetype(length & 1);
  }
  return 0;
}

QtSoundSink::QtSoundSink(const Table& table) {
  for (const auto& [index, path] : table) {
    if (path.isEmpty()) continue;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) continue;
    Entry entry;
    entry.durationMs = WaveDurationMs(file.readAll());
    if (entry.durationMs == 0) continue;
    entry.effect = std::make_unique<QSoundEffect>();
    entry.effect->setSource(SourceUrl(path));
    entries_.emplace(index, std::move(entry));
  }
}

QtSoundSink::~QtSoundSink() = default;

const QtSoundSink::Entry* QtSoundSink::Find(int soundIndex) const {
  const auto it = entries_.find(soundIndex);
  return it == entries_.end() ? nullptr : &it->second;
}

std::uint32_t QtSoundSink::DurationMs(int soundIndex) const {
  const Entry* entry = Find(soundIndex);
  return entry ? entry->durationMs : 0;
}

bool QtSoundSink::Settled() const {
  // Ready, failed and sourceless effects all count as settled, and so does an empty table.
  return std::none_of(entries_.begin(), entries_.end(),
                      [](const auto& e) { return e.second.effect->status() == QSoundEffect::Loading; });
}

void QtSoundSink::Play(int soundIndex) {
  const Entry* entry = Find(soundIndex);
  // An unknown index returns before anything is stopped, so the sound now playing goes on.
  if (!entry) return;
  if (const Entry* last = Find(lastPlayed_)) last->effect->stop();
  // A sound restarted from its beginning, never queued behind itself.
  entry->effect->stop();
  entry->effect->play();
  lastPlayed_ = soundIndex;
}

}  // namespace qw
