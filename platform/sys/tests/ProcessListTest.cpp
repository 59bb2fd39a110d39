#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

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
