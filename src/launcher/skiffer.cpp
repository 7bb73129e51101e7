/*
 * Runs the launcher from the command line to its end: it reads the address, starts a browser on a
 * fresh profile and shows the dialog. Accepting the dialog quits the browser and deletes the
 * profile, rejecting it leaves both. Either way the program ends at once, unless an automation
 * client holds it; then ReleaseAutomation ends it later. Close and Cancel rely on Start having
 * made the profile and the dialog.
 */
#include "launcher/skiffer.h"

#include <unistd.h>
#include <QDir>
#include <QMessageBox>
#include <QSettings>

#include "launcher/address_file.h"
#include "launcher/browser_command.h"
#include "launcher/skiffer_dialog.h"

namespace qw::launcher {

namespace {

struct CommandLine {
  QString fileName;  // the first argument that is not a switch
  bool automation = false;
};

// Switches start with '-' or '/' and are compared without regard to case. Paths start with '/'
// here, so an argument with '/' is a switch only when the rest is a switch word.
CommandLine ParseCommandLine(const QStringList& arguments) {
  static const QStringList kSwitchWords = {QStringLiteral("automation"), QStringLiteral("embedding")};
  CommandLine line;
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    const QString word = argument.mid(1).toLower();
    // After '-' any word is a switch and an unknown one is dropped: -x is ignored, /Automation
    // sets the flag, /home/a.qwu is a file name.
    const bool isSwitch =
        argument.startsWith(QLatin1Char('-')) || (argument.startsWith(QLatin1Char('/')) && kSwitchWords.contains(word));
    if (isSwitch) {
      if (kSwitchWords.contains(word)) line.automation = true;
    } else if (line.fileName.isEmpty()) {
      line.fileName = argument;
    }
  }
  return line;
}

QString BrowserSetting() {
  return QSettings(QStringLiteral("Quarkwell"), QStringLiteral("Skiffer"))
      .value(QStringLiteral("Settings/Browser"))
      .toString();
}

}  // namespace

Skiffer::Skiffer() {
  showMessage = [](const QString& text) { QMessageBox::warning(nullptr, QStringLiteral("Skiffer"), text); };
}

Skiffer::~Skiffer() = default;

std::optional<int> Skiffer::Start(const QStringList& arguments) {
  const CommandLine line = ParseCommandLine(arguments);
  if (line.automation) AttachAutomation();

  QByteArray address;
  if (!line.fileName.isEmpty()) {
    const std::optional<QByteArray> read = ReadAddressFile(line.fileName);
    // No value ends the program with code 0 and no message from here. An empty address goes on and
    // opens the browser's start page.
    if (!read) return 0;
    address = *read;
  }
  if (!address.isEmpty()) {
    if (const QString refusal = AddressRefusal(address); !refusal.isEmpty()) {
      showMessage(refusal);
      return 1;
    }
  }

  const QString program = ChooseBrowser(BrowserSetting());
  if (program.isEmpty()) {
    showMessage(
        QStringLiteral("No web browser found.  Install Chromium or Firefox, or name the browser in "
                       "SKIFFER_BROWSER."));
    return 1;
  }
  profile_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/skiffer-profile-XXXXXX"));
  // Taken now so that the message has a reason when the directory could not be made; the browser
  // is then not started. A failed browser start overwrites it.
  QString error = profile_->errorString();
  if (!profile_->isValid() ||
      !browser_.Start(KioskCommand(program, profile_->path(), QString::fromUtf8(address), geteuid() == 0), &error)) {
    showMessage(QStringLiteral("Unable to start the web browser \"%1\": %2.").arg(program, error));
    return 1;
  }

  dialog_ = std::make_unique<SkifferDialog>();
  connect(dialog_.get(), &QDialog::accepted, this, &Skiffer::Close);
  connect(dialog_.get(), &QDialog::rejected, this, &Skiffer::Cancel);
  dialog_->show();
  return std::nullopt;
}

void Skiffer::ReleaseAutomation() {
  automationAttached_ = false;
  // With the dialog still visible only the flag changes, and Finish ends the program when the
  // dialog closes.
  if (dialog_ && !dialog_->isVisible()) emit ended();
}

void Skiffer::Close() {
  browser_.Quit();
  // Only after Quit, since a running browser still uses this directory.
  profile_.reset();
  Finish();
}

// The browser stays, and with it the profile it still uses.
void Skiffer::Cancel() {
  profile_->setAutoRemove(false);
  Finish();
}

// The dialog has hidden itself already.
void Skiffer::Finish() {
  if (!automationAttached_) emit ended();
}

}  // namespace qw::launcher
