#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <grp.h>
#include <unistd.h>

#include "platform/sys/ProcessList.h"
#include "tests/support/TestEnv.h"

using namespace korvana;

namespace {

QString OwnName() { return QFileInfo(QCoreApplication::applicationFilePath()).fileName(); }

// A copy of /bin/sleep under a chosen name, running until the test ends it.
struct NamedSleeper {
  QString path;
  QProcess process;
  explicit NamedSleeper(const QString& name) {
    path = test::freshDir("sleeper-" + name) + '/' + name;
    EXPECT_TRUE(QFile::copy("/bin/sleep", path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    process.start(path, {"60"});
    EXPECT_TRUE(process.waitForStarted(10000));
  }
  ~NamedSleeper() {
    process.kill();
    process.waitForFinished(10000);
  }
};

}  // namespace

TEST(ProcessList, FindsOwnProcessByExactName) {
  const QString own = OwnName();
  ASSERT_FALSE(own.isEmpty());
  EXPECT_TRUE(RunningProcessNames().contains(own));
  struct Case {
    QString name;
    bool running;
  };
  const Case cases[] = {
      {own, true},
      {own.toUpper(), false},              // letter case counts
      {own.left(own.size() - 1), false},   // a prefix is not the name
      {own + "x", false},
      {QFileInfo(QCoreApplication::applicationFilePath()).absoluteFilePath(), false},  // a path is not a name
      {QString(), false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsProcessRunningName(c.name), c.running) << c.name.toStdString();
}

TEST(ProcessList, LongNamesAreNotCutAndEndedProcessesVanish) {
  // Longer than the 15 characters of the kernel's short process name.
  const QString name = "KorvanaLongProcessName.exe";
  {
    NamedSleeper sleeper(name);
    EXPECT_TRUE(IsProcessRunningName(name));
    EXPECT_FALSE(IsProcessRunningName(name.left(15)));
    EXPECT_TRUE(RunningProcessNames().contains(name));
  }
  EXPECT_FALSE(IsProcessRunningName(name));
}

TEST(ProcessList, ReplacedBinaryKeepsItsName) {
  NamedSleeper sleeper("Replaced.exe");
  ASSERT_TRUE(QFile::remove(sleeper.path));  // the kernel now shows "... (deleted)"
  EXPECT_TRUE(IsProcessRunningName("Replaced.exe"));
  EXPECT_FALSE(RunningProcessNames().contains("Replaced.exe (deleted)"));
}

TEST(ProcessList, AnotherUsersProcessesAreListedToo) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to start a process as another user";
  // A process of the unprivileged user "nobody" may not read this process's exe link; the
  // command line stands in, so the name is still found.
  // The checkout may lie where "nobody" cannot enter (a home folder of mode 700): run a copy of the
  // helper from a folder that everyone may enter, and start it there.
  QTemporaryDir open(QDir::tempPath() + "/korvana-nobody-XXXXXX");
  ASSERT_TRUE(open.isValid());
  const QFileDevice::Permissions everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                            QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
  ASSERT_TRUE(QFile::setPermissions(open.path(), everyone));
  const QString helper = open.path() + "/korvana_crash_helper";
  ASSERT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + "/korvana_crash_helper", helper));
  ASSERT_TRUE(QFile::setPermissions(helper, everyone));
  QProcess p;
  p.setWorkingDirectory(open.path());
  p.setChildProcessModifier([] {
    if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
  });
  p.start(helper, {"-", "names"});
  ASSERT_TRUE(p.waitForFinished(30000));
  if (p.exitCode() == 3) GTEST_SKIP() << "cannot switch to the user nobody here";
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
  const QStringList names = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  EXPECT_TRUE(names.contains(OwnName()));
  EXPECT_TRUE(names.contains("korvana_crash_helper"));
  for (const QString& n : names) EXPECT_FALSE(n.contains('/')) << n.toStdString();
}

TEST(ProcessList, TheSessionHookHidesProcessesOfOtherSessions) {
  // The test main gives this process a session of its own; a child started with another value is
  // invisible, one with the same value (inherited) is seen.
  const QByteArray session = qgetenv("KORVANA_PROCESS_SESSION");
  ASSERT_FALSE(session.isEmpty());
  NamedSleeper same("SameSession.exe");
  QProcess other;
  const QString path = test::freshDir("other-session") + "/OtherSession.exe";
  ASSERT_TRUE(QFile::copy("/bin/sleep", path));
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("KORVANA_PROCESS_SESSION", QString::fromLocal8Bit(session) + "-other");
  other.setProcessEnvironment(env);
  other.start(path, {"60"});
  ASSERT_TRUE(other.waitForStarted(10000));
  EXPECT_TRUE(IsProcessRunningName("SameSession.exe"));
  EXPECT_FALSE(IsProcessRunningName("OtherSession.exe"));
  {
    // Without the hook every process is seen.
    const QByteArray saved = qgetenv("KORVANA_PROCESS_SESSION");
    qunsetenv("KORVANA_PROCESS_SESSION");
    EXPECT_TRUE(IsProcessRunningName("OtherSession.exe"));
    qputenv("KORVANA_PROCESS_SESSION", saved);
  }
  other.kill();
  other.waitForFinished(10000);
}

TEST(IsProcessRunningName, ExactCaseSensitiveFileName) {
  // Longer than the 15 characters that the kernel keeps as a process's short name.
  const QString name = QStringLiteral("KorvanaProbeWithLongName-%1.exe").arg(::getpid());
  NamedSleeper probe(name);
  ASSERT_EQ(probe.process.state(), QProcess::Running);
  EXPECT_TRUE(IsProcessRunningName(name));
  const QString notRunning[] = {name.toLower(), name.toUpper(), name.chopped(4), name + QStringLiteral("x"),
                                name.mid(1), probe.path, QString()};
  for (const QString& other : notRunning) EXPECT_FALSE(IsProcessRunningName(other)) << other.toStdString();
}

TEST(IsProcessRunningName, RemovedExecutableStillCounts) {
  const QString name = QStringLiteral("KvRemoved-%1.exe").arg(::getpid());
  NamedSleeper probe(name);
  ASSERT_EQ(probe.process.state(), QProcess::Running);
  ASSERT_TRUE(QFile::remove(probe.path));
  EXPECT_TRUE(IsProcessRunningName(name));
}

TEST(IsProcessRunningName, GoneAfterItEnds) {
  const QString name = QStringLiteral("KvEnds-%1.exe").arg(::getpid());
  {
    NamedSleeper probe(name);
    ASSERT_EQ(probe.process.state(), QProcess::Running);
    EXPECT_TRUE(IsProcessRunningName(name));
  }
  EXPECT_FALSE(IsProcessRunningName(name));
}

