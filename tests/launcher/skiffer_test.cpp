/*
 * Drives the whole launcher: Start reads the address file, starts the browser on a profile of its
 * own and shows the dialog whose closing ends both. A small fake browser stands in for the real
 * one and leaves its arguments in a log file, which the tests wait for. Start answers nullopt when
 * the program should go on running and an exit code when it should not. The fixture steers the
 * launcher through environment variables, so they must be set before Start.
 */
#include "launcher/skiffer.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "launcher/automation_service.h"
#include "launcher/skiffer_dialog.h"

namespace qw::launcher {
namespace {

// Runs Skiffer against tests/launcher/fake-browser, which writes the arguments it was given.
class SkifferTest : public ::testing::Test {
 protected:
  // The skiffer member is constructed before this runs, so these variables reach only what is
  // looked up afterwards. TMPDIR puts the profile inside dir, where it is removed along with the
  // rest.
  void SetUp() override {
    qputenv("SKIFFER_BROWSER", QW_FAKE_BROWSER);
    qputenv("SKIFFER_FAKE_LOG", log.toLocal8Bit());
    qputenv("TMPDIR", dir.path().toLocal8Bit());
  }
  // The browser has to end before dir is destroyed, since its profile and log lie in there.
  void TearDown() override {
    skiffer.Browser().Quit();
    qunsetenv("TMPDIR");
  }

  QString AddressFile(const QByteArray& address) {
    QString path = dir.filePath("page.qwu");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(address);
    return path;
  }

  // The fake browser's arguments, once it has written them.
  QStringList BrowserArguments() {
    // The wait runs the event loop and gives up after 10 s; the list is then empty, so callers
    // check for that before they use last().
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(log) && waited.elapsed() < 10000) QTest::qWait(10);
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList arguments;
    for (const QByteArray& argument : file.readAll().split('\0')) arguments << QString::fromUtf8(argument);
    // A zero byte ends every argument, so two arguments split into three pieces, the last one
    // empty.
    arguments.removeLast();  // after the last terminator
    return arguments;
  }

  // Messages are collected instead of shown, as a message box would block the test. The first list
  // entry takes the place of the program name.
  std::optional<int> Start(const QStringList& arguments) {
    skiffer.showMessage = [this](const QString& text) { messages << text; };
    return skiffer.Start(QStringList{"Skiffer"} + arguments);
  }

  // The order of the members matters: log is made from dir and the spy watches skiffer.
  // Destruction runs backwards, so the directory goes last.
  QTemporaryDir dir;
  const QString log = dir.filePath("browser-arguments");
  Skiffer skiffer;
  QSignalSpy ended{&skiffer, &Skiffer::ended};
  QStringList messages;
};

TEST_F(SkifferTest, OpensTheExactAddressInAKioskOnAPrivateProfile) {
  const QByteArray address = "file:///tmp/lesson one.html\n";
  ASSERT_EQ(Start({AddressFile(address)}), std::nullopt);
  const QString profile = skiffer.ProfileDir();
  EXPECT_TRUE(profile.startsWith(dir.path() + "/skiffer-profile-")) << profile.toStdString();
  const QStringList arguments = BrowserArguments();
  EXPECT_TRUE(arguments.contains("--kiosk"));
  EXPECT_TRUE(arguments.contains("--user-data-dir=" + profile));
  // The blank and the line end must arrive unchanged and as one argument.
  EXPECT_EQ(arguments.last(), QString::fromUtf8(address));

  SkifferDialog* dialog = skiffer.Dialog();
  ASSERT_TRUE(dialog);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->windowTitle(), "Skiffer");
  EXPECT_EQ(dialog->findChild<QLabel*>()->text(), "Click to close web browser.");
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(SkifferTest, WithoutAFileTheBrowserShowsItsStartPage) {
  ASSERT_EQ(Start({}), std::nullopt);
  const QStringList arguments = BrowserArguments();
  ASSERT_FALSE(arguments.isEmpty());
  // The last place belongs to the address, so an option there shows that none was passed.
  EXPECT_TRUE(arguments.last().startsWith("--")) << arguments.last().toStdString();
}

// Clicking Close and closing the window both end the browser and the program and remove the profile.
TEST_F(SkifferTest, CloseEndsTheBrowser) {
  // Each way of closing needs a Skiffer of its own, because a closed one has already ended.
  for (const bool byButton : {true, false}) {
    Skiffer closing;
    closing.showMessage = [this](const QString& text) { messages << text; };
    QSignalSpy closingEnded(&closing, &Skiffer::ended);
    ASSERT_EQ(closing.Start({"Skiffer", AddressFile("https://example.org/")}), std::nullopt);
    const pid_t browser = closing.Browser().Id();
    const QString profile = closing.ProfileDir();
    // The id is used with kill() below, where 0 would mean the test's own process group and make
    // the check meaningless.
    ASSERT_GT(browser, 0);
    ASSERT_TRUE(QDir(profile).exists());

    if (byButton) {
      auto* close = closing.Dialog()->findChild<QPushButton*>();
      ASSERT_TRUE(close && close->isDefault());
      EXPECT_EQ(close->text(), "Close");
      QTest::mouseClick(close, Qt::LeftButton);
    } else {
      closing.Dialog()->close();
    }
    EXPECT_FALSE(closing.Browser().Running());
    // Signal 0 only asks whether the process exists. A zombie still does, so -1 shows that the
    // browser was also waited for.
    EXPECT_EQ(kill(browser, 0), -1) << "the browser was not reaped";
    EXPECT_FALSE(QDir(profile).exists());
    EXPECT_FALSE(closing.Dialog()->isVisible());
    EXPECT_EQ(closingEnded.count(), 1);
  }
}

TEST_F(SkifferTest, EscapeLeavesTheBrowserRunning) {
  ASSERT_EQ(Start({AddressFile("http://example.org/")}), std::nullopt);
  QTest::keyClick(skiffer.Dialog(), Qt::Key_Escape);
  EXPECT_FALSE(skiffer.Dialog()->isVisible());
  EXPECT_EQ(ended.count(), 1);
  EXPECT_TRUE(skiffer.Browser().Running());
  EXPECT_TRUE(QDir(skiffer.ProfileDir()).exists());  // the browser still uses it
  // Escape leaves the process and its profile behind, so the test ends the browser first and then
  // removes the directory it was using.
  skiffer.Browser().Quit();
  QDir(skiffer.ProfileDir()).removeRecursively();
}

TEST_F(SkifferTest, AFileThatCannotBeOpenedEndsTheProgramSilently) {
  // The exit code is 0 here, unlike the 1 for a refused address or a browser that fails to start.
  EXPECT_EQ(Start({dir.filePath("missing.qwu")}), 0);
  EXPECT_EQ(skiffer.Dialog(), nullptr);
  EXPECT_EQ(skiffer.Browser().Id(), 0);
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(SkifferTest, RefusesAddressesThatAreNotPagesOrFiles) {
  for (const QByteArray address : {"javascript:alert(document.cookie)", "--user-data-dir=/root"}) {
    messages.clear();
    Skiffer refusing;
    refusing.showMessage = [this](const QString& text) { messages << text; };
    EXPECT_EQ(refusing.Start({"Skiffer", AddressFile(address)}), 1);
    EXPECT_EQ(refusing.Dialog(), nullptr);
    EXPECT_EQ(refusing.Browser().Id(), 0);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Skiffer opens only http:, https: and file: addresses")) << address.constData();
  }
  // No log means that the refusal came before any browser was started.
  EXPECT_FALSE(QFile::exists(log));
}

TEST_F(SkifferTest, ABrowserThatCannotStartIsNamed) {
  // Replaces the fake browser from SetUp with a path that does not exist, so the start fails with
  // ENOENT, whose text the message must carry.
  qputenv("SKIFFER_BROWSER", QFile::encodeName(dir.filePath("no-such-browser")));
  EXPECT_EQ(Start({AddressFile("http://example.org/")}), 1);
  EXPECT_EQ(skiffer.Dialog(), nullptr);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0], "Unable to start the web browser \"" + dir.filePath("no-such-browser") +
                             "\": " + QString::fromLocal8Bit(std::strerror(ENOENT)) + ".");
}

TEST_F(SkifferTest, AboutFromTheContextMenu) {
  ASSERT_EQ(Start({}), std::nullopt);
  QString caption;
  QStringList lines;
  // trigger() does not return until the About dialog is closed. The timer is therefore queued
  // first; it fires inside the dialog's own event loop, reads the texts and accepts the dialog.
  QTimer::singleShot(0, [&] {
    auto* about = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_TRUE(about);
    caption = about->windowTitle();
    for (const QLabel* label : about->findChildren<QLabel*>()) lines << label->text();
    about->accept();
  });
  ASSERT_EQ(skiffer.Dialog()->actions().size(), 1);
  QAction* action = skiffer.Dialog()->actions()[0];
  EXPECT_EQ(action->text(), "&About Skiffer...");
  action->trigger();
  EXPECT_EQ(caption, "About Skiffer");
  EXPECT_EQ(lines, QStringList{"Skiffer Version 1.0"});
}

// Started for an automation client, Close ends the browser but only hides the dialog; the
// program ends when the client lets it go.
TEST_F(SkifferTest, AnAutomationClientKeepsTheProgram) {
  ASSERT_EQ(Start({"-Automation", AddressFile("http://example.org/")}), std::nullopt);
  EXPECT_TRUE(skiffer.AutomationAttached());
  skiffer.Dialog()->accept();
  EXPECT_FALSE(skiffer.Browser().Running());
  EXPECT_FALSE(skiffer.Dialog()->isVisible());
  // Without a client the same step would have sent ended once, as CloseEndsTheBrowser checks.
  EXPECT_EQ(ended.count(), 0);

  if (!QDBusConnection::sessionBus().isConnected()) GTEST_SKIP() << "no session bus";
  AutomationService service(skiffer);
  ASSERT_TRUE(service.Registered());
  // From a connection of its own, as another program calls; not waiting, since this thread answers.
  QDBusConnection client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "client");
  client.asyncCall(
      QDBusMessage::createMethodCall(AutomationService::kServiceName, "/", AutomationService::kServiceName, "Release"));
  // The wait runs the event loop, which is what lets the service receive Release on this thread.
  EXPECT_TRUE(ended.wait(5000));
  QDBusConnection::disconnectFromBus("client");
}

}  // namespace
}  // namespace qw::launcher
