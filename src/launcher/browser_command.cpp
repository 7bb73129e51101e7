/*
 * Picks the browser and builds its kiosk command line; nothing is started here. ChooseBrowser's
 * result is meant for KioskCommand, and the caller must catch an empty one in between.
 */
#include "launcher/browser_command.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace qw::launcher {

QString ChooseBrowser(const QString& setting) {
  // A name from the environment or the setting is returned without a look at whether it exists.
  QString chosen = qEnvironmentVariable("SKIFFER_BROWSER");
  if (!chosen.isEmpty()) return chosen;
  if (!setting.isEmpty()) return setting;
  for (const char* name : {"chromium", "chromium-browser", "firefox-esr", "firefox"}) {
    QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (!found.isEmpty()) return found;
  }
  return {};
}

BrowserCommand KioskCommand(const QString& program, const QString& profileDir, const QString& address, bool asRoot) {
  BrowserCommand command{program, {}};
  // Only the file name counts: /opt/firefox/run gets Chromium's options, /usr/bin/Firefox-esr gets
  // Firefox's.
  if (QFileInfo(program).fileName().contains(QStringLiteral("firefox"), Qt::CaseInsensitive)) {
    // Its own instance on its own profile, so that a running Firefox does not take the page.
    command.arguments = {QStringLiteral("--kiosk"), QStringLiteral("--no-remote"), QStringLiteral("--profile"),
                         profileDir};
  } else {
    command.arguments = {QStringLiteral("--kiosk"), QStringLiteral("--user-data-dir=") + profileDir,
                         QStringLiteral("--no-first-run"), QStringLiteral("--no-default-browser-check")};
    if (asRoot) command.arguments << QStringLiteral("--no-sandbox");
  }
  if (!address.isEmpty()) command.arguments << address;
  return command;
}

}  // namespace qw::launcher
