#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <atomic>

#include "slide_show/main/ScreenSaver.h"

using korvana::carovex::ScreenSaverInhibitor;

namespace {

// A stand-in for the desktop's screen saver service, answering on its own thread.
class FakeScreenSaver : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
 public:
  std::atomic<int> inhibits{0}, uninhibits{0};
  std::atomic<uint> lastCookie{0};
 public slots:
  uint Inhibit(const QString& application, const QString& reason) {
    if (application.isEmpty() || reason.isEmpty()) return 0;
    ++inhibits;
    return 4242;
  }
  void UnInhibit(uint cookie) {
    lastCookie = cookie;
    ++uninhibits;
  }
};

}  // namespace

TEST(ScreenSaver, InhibitsWhileAShowRunsAndReleasesItsCookie) {
  if (QStandardPaths::findExecutable("dbus-daemon").isEmpty()) GTEST_SKIP() << "no dbus-daemon";
  QProcess daemon;
  daemon.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
  ASSERT_TRUE(daemon.waitForReadyRead(5000));
  const QString address = QString::fromUtf8(daemon.readLine()).trimmed();
  ASSERT_FALSE(address.isEmpty());

  QThread serviceThread;
  FakeScreenSaver fake;  // destroyed after the thread has ended
  fake.moveToThread(&serviceThread);
  serviceThread.start();
  QDBusConnection service = QDBusConnection::connectToBus(address, "carovex-test-service");
  ASSERT_TRUE(service.isConnected());
  ASSERT_TRUE(service.registerObject("/org/freedesktop/ScreenSaver", &fake, QDBusConnection::ExportAllSlots));
  ASSERT_TRUE(service.registerService("org.freedesktop.ScreenSaver"));
  QDBusConnection client = QDBusConnection::connectToBus(address, "carovex-test-client");
  ASSERT_TRUE(client.isConnected());
  {
    ScreenSaverInhibitor inhibitor("carovex-test-client");
    EXPECT_TRUE(inhibitor.SetInhibited(true));
    EXPECT_TRUE(inhibitor.Inhibited());
    EXPECT_TRUE(inhibitor.SetInhibited(true));  // once only
    EXPECT_EQ(fake.inhibits.load(), 1);
  }  // the destructor releases it
  EXPECT_EQ(fake.uninhibits.load(), 1);
  EXPECT_EQ(fake.lastCookie.load(), 4242u);

  // Without the service nothing is held and nothing fails.
  service.unregisterService("org.freedesktop.ScreenSaver");
  ScreenSaverInhibitor none("carovex-test-client");
  EXPECT_FALSE(none.SetInhibited(true));
  EXPECT_FALSE(none.Inhibited());

  QDBusConnection::disconnectFromBus("carovex-test-client");
  QDBusConnection::disconnectFromBus("carovex-test-service");
  // Back to this thread from the service thread itself, before it ends.
  QMetaObject::invokeMethod(&fake, [&] { fake.moveToThread(QCoreApplication::instance()->thread()); },
                            Qt::BlockingQueuedConnection);
  serviceThread.quit();
  serviceThread.wait();
  daemon.kill();
  daemon.waitForFinished();
}

#include "ScreenSaverTest.moc"
