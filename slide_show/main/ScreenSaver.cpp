#include "slide_show/main/ScreenSaver.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>

namespace korvana::carovex {

namespace {
const char* kService = "org.freedesktop.ScreenSaver";
const char* kPath = "/org/freedesktop/ScreenSaver";
}  // namespace

ScreenSaverInhibitor::~ScreenSaverInhibitor() { SetInhibited(false); }

bool ScreenSaverInhibitor::SetInhibited(bool on) {
  if (on == Inhibited()) return true;
  QDBusConnection bus = connectionName_.isEmpty() ? QDBusConnection::sessionBus() : QDBusConnection(connectionName_);
  if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(QString::fromLatin1(kService)))
    return false;
  QDBusInterface screenSaver(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                             QString::fromLatin1(kService), bus);
  if (on) {
    const QDBusReply<uint> reply =
        screenSaver.call(QStringLiteral("Inhibit"), QStringLiteral("Korvana Carovex"), QStringLiteral("Slide show"));
    if (!reply.isValid()) return false;
    cookie_ = reply.value();
    return true;
  }
  screenSaver.call(QStringLiteral("UnInhibit"), cookie_);
  cookie_ = 0;
  return true;
}

}  // namespace korvana::carovex
