#pragma once

#include <QString>
#include <QStringList>

namespace qw::launcher {

// How a browser is started: the program and its arguments.
struct BrowserCommand {
  QString program;
  QStringList arguments;
};

// The browser to start: SKIFFER_BROWSER when set, else `setting` (the "Browser" setting) when
// set, else the first of Chromium and Firefox found on the PATH; empty when there is none.
QString ChooseBrowser(const QString& setting);

// `program` full screen in kiosk mode on a private profile in `profileDir`, opening `address`,
// or its own start page when `address` is empty. A program whose name holds "firefox" takes
// Firefox's options, any other Chromium's. Chromium refuses to run as root without its
// sandbox switched off: `asRoot` adds that switch.
BrowserCommand KioskCommand(const QString& program, const QString& profileDir, const QString& address, bool asRoot);

}  // namespace qw::launcher
