#pragma once

#include <QObject>

namespace qw::launcher {

class Skiffer;

// The automation name "Skiffer.Application" on the session bus, taken when the program was
// started for an automation client (-Automation, as the bus starts it). The object "/" has one
// method, Release, with which the client lets the program end. Without a session bus the
// program runs as usual.
class AutomationService : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "Skiffer.Application")

 public:
  static constexpr const char* kServiceName = "Skiffer.Application";

  explicit AutomationService(Skiffer& skiffer);
  ~AutomationService() override;

  bool Registered() const { return registered_; }

 public slots:
  Q_SCRIPTABLE void Release();

 private:
  Skiffer& skiffer_;
  bool registered_ = false;
};

}  // namespace qw::launcher
