#include <gtest/gtest.h>

#include "shared/core/tests/QtPrint.h"

#include <unistd.h>

#include <QFile>
#include <QProcess>

#include "shared/core/ProcessList.h"
#include "tests/support/TestEnv.h"

namespace korvana {
namespace {

// Starts a copy of sleep under a chosen executable name.
class NamedProcess {
 public:
  explicit NamedProcess(const QString& exeName) {
    const QString dir = test::freshDir(QStringLiteral("exe-") + exeName);
    path_ = dir + QLatin1Char('/') + exeName;
    if (!QFile::copy(QStringLiteral("/bin/sleep"), path_)) return;
    QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    process_.start(path_, {QStringLiteral("60")});
    process_.waitForStarted(5000);
  }
  ~NamedProcess() {
    process_.kill();
    process_.waitForFinished(5000);
  }
  bool running() const { return process_.state() == QProcess::Running; }
  QString path() const { return path_; }

 private:
  QString path_;
  QProcess process_;
};

TEST(IsProcessRunning, ExactCaseSensitiveFileName) {
  // Longer than the 15 characters that the kernel keeps as a process's short name.
  const QString name = QStringLiteral("KorvanaProbeWithLongName-%1.exe").arg(::getpid());
  NamedProcess probe(name);
  ASSERT_TRUE(probe.running());
  EXPECT_TRUE(IsProcessRunning(name));
  const QString notRunning[] = {name.toLower(), name.toUpper(), name.chopped(4), name + QStringLiteral("x"),
                                name.mid(1), probe.path(), QString()};
  for (const QString& other : notRunning) EXPECT_FALSE(IsProcessRunning(other)) << other.toStdString();
}

TEST(IsProcessRunning, RemovedExecutableStillCounts) {
  const QString name = QStringLiteral("KvRemoved-%1.exe").arg(::getpid());
  NamedProcess probe(name);
  ASSERT_TRUE(probe.running());
  ASSERT_TRUE(QFile::remove(probe.path()));
  EXPECT_TRUE(IsProcessRunning(name));
}

TEST(IsProcessRunning, GoneAfterItEnds) {
  const QString name = QStringLiteral("KvEnds-%1.exe").arg(::getpid());
  {
    NamedProcess probe(name);
    ASSERT_TRUE(probe.running());
    EXPECT_TRUE(IsProcessRunning(name));
  }
  EXPECT_FALSE(IsProcessRunning(name));
}

}  // namespace
}  // namespace korvana
