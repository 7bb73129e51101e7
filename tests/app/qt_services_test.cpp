/*
 * Checks the Qt-backed settings store, clock, sound sink and notifier with real files, widgets and
 * an event loop. The settings tests share one INI file under the run's private configuration
 * directory. Wave images built in memory feed both the duration checks and the files the sink
 * fixture writes. Modal boxes are answered by a timer armed before the blocking call, while the
 * timed popup is searched for and watched until it is deleted. The last tests install the services
 * into the global context and measure the built-in recordings.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>
#include <cstdlib>

#include "app/built_in_sounds.h"
#include "app/qt_services.h"
#include "doc/sound_table.h"
#include "platform/context.h"
#include "qt_test_environment.h"

namespace qw {
namespace {

// --- Settings -----------------------------------------------------------------

TEST(QtSettingsStore, RoundTripsThroughTheIniFile) {
  const QString iniPath = QDir(test::configPath).filePath("Quarkwell/Quarkwell.ini");
  // Zero bytes at both ends catch a store that treats the value as a C string; the newline, '='
  // and '[' would break the INI syntax if written unescaped.
  const std::vector<std::uint8_t> layout{0, 1, 0x7F, 0x80, 0xFF, '\n', '=', '[', 0};
  {
    // The block destroys the writing store before the file is opened, so pending writes are on
    // disk when the text is read.
    QtSettingsStore store;
    EXPECT_EQ(store.FileName(), iniPath);
    store.WriteInt("Settings", "Appl Options", 6);
    store.WriteString("Settings", "WindowPos", "0,1,-1,-1,-1,-1,22,29,1046,729");
    store.WriteString("Settings", "Empty", "");
    store.WriteBinary("Control Bars", "Bar Layout", layout);
  }
  QFile file(iniPath);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  EXPECT_TRUE(text.contains("[Settings]")) << text.constData();
  EXPECT_TRUE(text.contains("[Control%20Bars]")) << text.constData();

  const QtSettingsStore store;
  EXPECT_EQ(store.GetInt("Settings", "Appl Options", 1), 6);
  EXPECT_EQ(store.GetString("Settings", "WindowPos", "?"), "0,1,-1,-1,-1,-1,22,29,1046,729");
  EXPECT_EQ(store.GetString("Settings", "Empty", "?"), "");
  EXPECT_EQ(store.GetString("Settings", "Missing", "fallback"), "fallback");
  EXPECT_EQ(store.GetBinary("Control Bars", "Bar Layout"), layout);
  EXPECT_TRUE(store.GetBinary("Control Bars", "Missing").empty());
}

TEST(QtSettingsStore, ReadsHandEditedValues) {
  const QString iniPath = QDir(test::configPath).filePath("Quarkwell/Quarkwell.ini");
  // The directory may not exist yet when this test runs alone, and Truncate drops whatever an
  // earlier test stored in the same file.
  ASSERT_TRUE(QDir().mkpath(QFileInfo(iniPath).path()));
  QFile file(iniPath);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  // QSettings reads unquoted commas as separators of a string list, so the store has to join the
  // parts again.
  file.write("[Settings]\nWindowPos=2,3,-1,-1\nAppl%20Options=abc\n");
  file.close();

  const QtSettingsStore store;
  // Unquoted commas: still the one text the program wrote.
  EXPECT_EQ(store.GetString("Settings", "WindowPos", ""), "2,3,-1,-1");
  EXPECT_EQ(store.GetInt("Settings", "Appl Options", 1), 1);
}

// --- Clock --------------------------------------------------------------------

TEST(QtClock, CountsMillisecondsOfTheMonotonicClock) {
  const QtClock clock;
  const SteadyClock steady;
  const std::uint32_t a = clock.TickCount();
  const std::uint32_t b = steady.TickCount();
  const std::uint32_t c = clock.TickCount();
  // Unsigned subtraction stays right when the 32-bit count wraps: from 0xFFFFFFF0 to 0x10 it gives
  // 32.
  EXPECT_LT(std::uint32_t(c - a), 1000u);
  // Same units and origin: a unit slip (seconds, microseconds) would be far off.
  EXPECT_LT(std::abs(std::int32_t(b - a)), 1000);
}

// --- Sound --------------------------------------------------------------------

QByteArray Chunk(const char* id, const QByteArray& body) {
  // Takes exactly four characters of id. The size field counts the body without its pad byte:
  // "LIST" with "abc" stores 3 but takes 8 + 3 + 1 = 12 bytes.
  QByteArray chunk(id, 4);
  char size[4];
  qToLittleEndian<quint32>(quint32(body.size()), size);
  chunk.append(size, 4).append(body);
  if (body.size() & 1) chunk.append('\0');
  return chunk;
}

// 16-bit mono PCM.
QByteArray Wave(int sampleRate, int samples, const QByteArray& extraChunk = {}) {
  // The sixteen bytes are format tag 1 for PCM, one channel, sample rate, bytes per second, bytes
  // per sample frame and bits per sample. At 8000 Hz the byte rate is 16000, so 2000 samples, or
  // 4000 bytes, last 250 ms.
  QByteArray fmt(16, '\0');
  qToLittleEndian<quint16>(1, fmt.data());
  qToLittleEndian<quint16>(1, fmt.data() + 2);
  qToLittleEndian<quint32>(quint32(sampleRate), fmt.data() + 4);
  qToLittleEndian<quint32>(quint32(sampleRate * 2), fmt.data() + 8);
  qToLittleEndian<quint16>(2, fmt.data() + 12);
  qToLittleEndian<quint16>(16, fmt.data() + 14);
  QByteArray data(samples * 2, '\0');
  // Sets the high byte of each little-endian sample; the mask keeps it between 0 and 63, so no
  // sample is negative. For i = 10, 70 & 0x3F gives 6, a sample of 1536.
  for (int i = 0; i < samples; ++i) data[2 * i + 1] = char((i * 7) & 0x3F);
  const QByteArray body = "WAVE" + extraChunk + Chunk("fmt ", fmt) + Chunk("data", data);
  return Chunk("RIFF", body);
}

// In the cut-off case 44 bytes precede the samples: 12 for RIFF and WAVE, 24 for the format chunk,
// 8 for the data header. The 800 bytes kept last 50 ms at 16000 per second, although the header
// still claims 4000.
TEST(WaveDuration, ReadsLengthFromTheChunks) {
  EXPECT_EQ(WaveDurationMs(Wave(8000, 2000)), 250u);
  // Unknown chunks, odd ones padded, come before the format.
  EXPECT_EQ(WaveDurationMs(Wave(8000, 800, Chunk("LIST", "abc"))), 100u);
  // A cut-off file plays what it holds.
  EXPECT_EQ(WaveDurationMs(Wave(8000, 2000).left(44 + 800)), 50u);
  // The explicit length of 24 keeps the embedded zero bytes; without it the array would stop at
  // the first one.
  EXPECT_EQ(WaveDurationMs(QByteArray("RIFF\x10\0\0\0WAVEdata\x04\0\0\0abcd", 24)), 0u);  // no format
  EXPECT_EQ(WaveDurationMs(QByteArray("not a wave file at all")), 0u);
  EXPECT_EQ(WaveDurationMs(Wave(8000, 2000).replace(8, 4, "AVI ")), 0u);
  EXPECT_EQ(WaveDurationMs(QByteArray()), 0u);
}

// Gives the sink two playable recordings and three bad entries: a malformed file, a missing file
// and a missing resource. Index 7 stays empty. The files last as long as dir_, so a sink has to be
// done with them before the fixture ends.
class QtSoundSinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    table_[3] = Write("long.wav", Wave(8000, 2000));  // 250 ms
    table_[4] = Write("short.wav", Wave(8000, 800));  // 100 ms
    table_[9] = Write("broken.wav", "RIFF....WAVE");
    table_[10] = dir_.filePath("missing.wav");
    table_[11] = ":/no/such/resource.wav";
  }
  QString Write(const char* name, const QByteArray& bytes) {
    QFile file(dir_.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
  }

  QTemporaryDir dir_;
  QtSoundSink::Table table_;
};

// Whether a sound may cut in is the sound table's rule; the sink plays what it is given
// and only knows each recording's length, which the table learns at start-up.
TEST_F(QtSoundSinkTest, KnowsEachRecordingsLengthAndPlaysWhatItIsGiven) {
  QtSoundSink sink(table_);
  EXPECT_EQ(sink.DurationMs(3), 250u);
  EXPECT_EQ(sink.DurationMs(4), 100u);
  // Index 7 is empty and -2 lies before the table; like the bad entries they give 0 rather than an
  // error.
  for (const int silent : {9, 10, 11, 7, -2}) EXPECT_EQ(sink.DurationMs(silent), 0u) << silent;
  // Silent entries are skipped without stopping anything, whatever the device says.
  for (const int index : {3, 4, 4, 7, 9, 10, 11, -2, 3}) sink.Play(index);
  // The test's process ends soon after: Qt's reading thread must have finished by then.
  EXPECT_TRUE(QTest::qWaitFor([&] { return sink.Settled(); }, 5000));
}

// --- Notices ------------------------------------------------------------------

// Answers the next message box by pressing one of its buttons (or closing it when
// `press` is NoButton), after noting what the box showed.
struct BoxAnswer {
  explicit BoxAnswer(QMessageBox::StandardButton p) : press(p) {}
  QMessageBox::StandardButton press;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  // Needed because the icon's default equals the NoIcon that some cases expect, so an unanswered
  // box could look like a match.
  bool seen = false;
};

// Call it before the blocking message box: the zero timer fires inside the box's own event loop
// and re-arms until a modal box is active. It keeps a reference, so answer must outlive the box.
void AnswerNextBox(BoxAnswer& answer) {
  QTimer::singleShot(0, [&answer] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) {
      AnswerNextBox(answer);  // not shown yet
      return;
    }
    answer.seen = true;
    answer.icon = box->icon();
    answer.buttons = box->standardButtons();
    if (answer.press == QMessageBox::NoButton)
      box->close();
    else
      box->button(answer.press)->click();
  });
}

TEST(QtNotifier, MessageBoxesMapButtonsIconsAndAnswers) {
  struct Case {
    MessageButtons buttons;
    MessageIcon icon;
    QMessageBox::StandardButton press;
    QMessageBox::StandardButtons expectButtons;
    QMessageBox::Icon expectIcon;
    MessageAnswer expectAnswer;
  };
  // A button to press must be one the row's box offers, because box->button gives null for
  // another. The last two rows close the box instead: with Cancel offered that counts as Cancel,
  // with Ok alone as Ok.
  const Case cases[] = {
      {MessageButtons::Ok, MessageIcon::Error, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Critical,
       MessageAnswer::Ok},
      {MessageButtons::OkCancel, MessageIcon::Warning, QMessageBox::Cancel, QMessageBox::Ok | QMessageBox::Cancel,
       QMessageBox::Warning, MessageAnswer::Cancel},
      {MessageButtons::YesNo, MessageIcon::Question, QMessageBox::No, QMessageBox::Yes | QMessageBox::No,
       QMessageBox::Question, MessageAnswer::No},
      {MessageButtons::YesNoCancel, MessageIcon::Information, QMessageBox::Yes,
       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Information, MessageAnswer::Yes},
      {MessageButtons::YesNoCancel, MessageIcon::None, QMessageBox::NoButton,
       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::NoIcon, MessageAnswer::Cancel},
      {MessageButtons::Ok, MessageIcon::None, QMessageBox::NoButton, QMessageBox::Ok, QMessageBox::NoIcon,
       MessageAnswer::Ok},
  };
  QtNotifier notifier;
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.buttons) * 10 + int(c.icon));
    BoxAnswer answer{c.press};
    AnswerNextBox(answer);
    EXPECT_EQ(notifier.MessageBox("Unexpected file format.", c.buttons, c.icon), c.expectAnswer);
    ASSERT_TRUE(answer.seen);
    EXPECT_EQ(answer.buttons, c.expectButtons);
    EXPECT_EQ(answer.icon, c.expectIcon);
  }
}

QLabel* FindPopup() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QtNotifier::kPopupName && w->isVisible()) return qobject_cast<QLabel*>(w);
  return nullptr;
}

TEST(QtNotifier, TimedPopupIsCentredFitsItsTextAndClosesItself) {
  QtNotifier notifier;
  const std::string text = " Simulation completed. The time limit you set has been reached.";
  // No event loop runs between this call and the wait at the end, so the popup's short timer
  // cannot fire during the checks.
  notifier.TimedPopup(text, 30);
  QPointer<QLabel> popup = FindPopup();
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->text().toStdString(), text);
  const Qt::WindowFlags flags = popup->windowFlags();
  EXPECT_TRUE(flags & Qt::FramelessWindowHint);
  EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
  EXPECT_GT(popup->width(), popup->fontMetrics().horizontalAdvance(popup->text()));
  const QPoint screenCentre = popup->screen()->geometry().center();
  EXPECT_LE((popup->frameGeometry().center() - screenCentre).manhattanLength(), 2);

  const QImage look = popup->grab().toImage();
  EXPECT_EQ(look.pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(look.pixel(look.width() - 1, look.height() / 2), qRgb(0, 0, 0));
  // Pixel 2,2 already shows the pale fill, so the black frame at that corner is at most two pixels
  // wide.
  EXPECT_EQ(look.pixel(2, 2), qRgb(255, 255, 230));

  // The popup deletes itself when its timer runs out.
  QElapsedTimer waited;
  waited.start();
  while (popup && waited.elapsed() < 5000) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    // processEvents alone does not deliver deferred deletions here, so they are sent explicitly;
    // otherwise popup would stay set until the 5 second limit.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_FALSE(popup);
}

// --- Installing ---------------------------------------------------------------

TEST(QtServices, InstallIntoTheContextAndPutBackTheOldOnes) {
  Context& context = GlobalContext();
  // Remembered for the checks after the block: constructing QtServices installs its own members,
  // and destroying it puts these back.
  Clock* const headlessClock = context.clock;
  SettingsStore* const headlessSettings = context.settings;
  {
    QtServices services;
    EXPECT_EQ(context.clock, &services.clock);
    EXPECT_EQ(context.settings, &services.settings);
    EXPECT_EQ(context.sound, &services.sound);
    EXPECT_EQ(context.notifier, &services.notifier);
    context.sound->Play(0);  // an empty table plays nothing and does not fail
  }
  EXPECT_EQ(context.clock, headlessClock);
  EXPECT_EQ(context.settings, headlessSettings);
  EXPECT_NE(dynamic_cast<ScriptedNotifier*>(context.notifier), nullptr);
}

}  // namespace
}  // namespace qw

namespace qw {
namespace {

// Every named sound is compiled into the program and has a length.
TEST(BuiltInSounds, EveryRecordingIsFoundWithItsLength) {
  QtSoundSink sink(BuiltInSoundFiles());
  int found = 0;
  for (int i = 0; i < SoundTable::kEntries; ++i) {
    if (!SoundTable::NameOf(i)) continue;
    EXPECT_GT(sink.DurationMs(i), 20u) << SoundTable::NameOf(i);
    ++found;
  }
  // Guards the loop itself: if no entry had a name, no length would be checked and the test would
  // still pass.
  EXPECT_EQ(found, 16);
  EXPECT_TRUE(QTest::qWaitFor([&] { return sink.Settled(); }, 5000));
}

}  // namespace
}  // namespace qw
