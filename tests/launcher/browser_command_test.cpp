/*
 * Checks the command line built for a kiosk browser and the choice of the program to run. No
 * process is started: the tests compare strings and argument lists.
 */
#include "launcher/browser_command.h"

#include <gtest/gtest.h>

namespace qw::launcher {
namespace {

TEST(KioskCommand, ChromiumOrFirefoxOptionsThenTheAddress) {
  struct Case {
    QString program;
    bool asRoot;
    QStringList arguments;
  };
  const QString chromiumBase[] = {"--kiosk", "--user-data-dir=/tmp/p", "--no-first-run", "--no-default-browser-check"};
  // A program not recognised as Firefox gets the Chromium options. Running as root adds
  // --no-sandbox there but changes nothing for Firefox, and the address stays last with its line
  // end intact.
  const Case cases[] = {
      {"chromium", false, QStringList(std::begin(chromiumBase), std::end(chromiumBase)) << "http://x/\n"},
      {"/opt/bin/fake-browser", true,
       QStringList(std::begin(chromiumBase), std::end(chromiumBase)) << "--no-sandbox"
                                                                     << "http://x/\n"},
      {"/usr/bin/firefox-esr", true, {"--kiosk", "--no-remote", "--profile", "/tmp/p", "http://x/\n"}},
  };
  for (const Case& c : cases) {
    const BrowserCommand command = KioskCommand(c.program, "/tmp/p", "http://x/\n", c.asRoot);
    EXPECT_EQ(command.program, c.program);
    EXPECT_EQ(command.arguments, c.arguments) << c.program.toStdString();
  }
  // Without an address the browser shows its own start page.
  EXPECT_EQ(KioskCommand("firefox", "/tmp/p", "", false).arguments.size(), 4);
}

TEST(ChooseBrowser, TheEnvironmentBeforeTheSetting) {
  // A null value means the variable was not set, so it is put back only if it existed.
  const QByteArray old = qgetenv("SKIFFER_BROWSER");
  qputenv("SKIFFER_BROWSER", "./fake-browser");
  EXPECT_EQ(ChooseBrowser("firefox"), "./fake-browser");
  qunsetenv("SKIFFER_BROWSER");
  EXPECT_EQ(ChooseBrowser("firefox"), "firefox");
  if (!old.isNull()) qputenv("SKIFFER_BROWSER", old);
}

}  // namespace
}  // namespace qw::launcher
