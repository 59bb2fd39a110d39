// Test main: every test process runs with a private HOME, XDG folders (the runtime folder with mode
// 700) and registry store, so no test reads or writes the developer's own settings or meets the
// developer's running programs. The folder is removed when the process ends.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

#ifdef KORVANA_TEST_WIDGETS
#include <QApplication>
#else
#include <QCoreApplication>
#endif

int main(int argc, char** argv) {
  QTemporaryDir home(QDir::tempPath() + "/korvana-test-XXXXXX");
  if (!home.isValid()) return 2;
  const QByteArray h = home.path().toLocal8Bit();
  setenv("HOME", h.constData(), 1);
  setenv("XDG_CONFIG_HOME", (h + "/.config").constData(), 1);
  setenv("XDG_DATA_HOME", (h + "/.local/share").constData(), 1);
  setenv("XDG_CACHE_HOME", (h + "/.cache").constData(), 1);
  setenv("KORVANA_REGISTRY_DIR", (h + "/.config/Korvana Registry").constData(), 1);
  // A runtime folder of its own makes the process a login session of its own: single-instance records
  // and raise sockets of programs it starts never meet those of the user's desktop or other tests.
  const QByteArray runtime = h + "/run";
  if (!QDir().mkpath(QString::fromLocal8Bit(runtime)) ||
      !QFile::setPermissions(QString::fromLocal8Bit(runtime),
                             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
    return 2;
  setenv("XDG_RUNTIME_DIR", runtime.constData(), 1);
  // Sibling tests see only the programs this test started (portable mode and Tavisk ask which
  // programs run).
  setenv("KORVANA_PROCESS_SESSION", runtime.constData(), 1);
  unsetenv("KORVANA_MESSAGE_LOG");
  unsetenv("KORVANA_MESSAGE_ANSWERS");
  unsetenv("KORVANA_LAUNCH_LOG");
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  testing::InitGoogleTest(&argc, argv);
#ifdef KORVANA_TEST_WIDGETS
  QApplication app(argc, argv);
#else
  QCoreApplication app(argc, argv);
#endif
  return RUN_ALL_TESTS();
}
