#pragma once

#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>

#include "launcher/browser_process.h"

namespace qw::launcher {

class SkifferDialog;

// The launcher: opens the address of a .qwu file in a full-screen browser and keeps the dialog
// that closes the browser again.
class Skiffer : public QObject {
  Q_OBJECT

 public:
  Skiffer();
  ~Skiffer() override;

  // Shows a message and returns when the user has read it; a message box unless replaced.
  std::function<void(const QString&)> showMessage;

  // `arguments` as the program got them, its own name first. The exit code when the program is
  // to end at once; otherwise the browser runs and the dialog shows.
  std::optional<int> Start(const QStringList& arguments);

  SkifferDialog* Dialog() const { return dialog_.get(); }
  BrowserProcess& Browser() { return browser_; }
  QString ProfileDir() const { return profile_ ? profile_->path() : QString(); }

  // An automation client holds the program: closing the dialog then only hides it, and the
  // program ends when the client releases it with the dialog hidden.
  bool AutomationAttached() const { return automationAttached_; }
  void AttachAutomation() { automationAttached_ = true; }
  void ReleaseAutomation();

 signals:
  // The program is done.
  void ended();

 private:
  void Close();
  void Cancel();
  void Finish();

  BrowserProcess browser_;
  std::unique_ptr<QTemporaryDir> profile_;
  std::unique_ptr<SkifferDialog> dialog_;
  bool automationAttached_ = false;
};

}  // namespace qw::launcher
