/*
 * Puts the launcher on the session bus while an automation client holds it and passes the client's
 * Release on to Skiffer. The automation flag is read once, in the constructor, so it must be set
 * before this is built.
 */
#include "launcher/automation_service.h"

#include <QDBusConnection>

#include "launcher/skiffer.h"

namespace qw::launcher {

AutomationService::AutomationService(Skiffer& skiffer) : skiffer_(skiffer) {
  if (!skiffer_.AutomationAttached()) return;
  QDBusConnection bus = QDBusConnection::sessionBus();
  // The object goes up before the name, so a client that sees the name finds the object.
  registered_ = bus.isConnected() &&
                bus.registerObject(QStringLiteral("/"), this, QDBusConnection::ExportScriptableSlots) &&
                bus.registerService(QString::fromLatin1(kServiceName));
}

AutomationService::~AutomationService() {
  if (!registered_) return;
  QDBusConnection bus = QDBusConnection::sessionBus();
  bus.unregisterService(QString::fromLatin1(kServiceName));
  bus.unregisterObject(QStringLiteral("/"));
}

void AutomationService::Release() { skiffer_.ReleaseAutomation(); }

}  // namespace qw::launcher
