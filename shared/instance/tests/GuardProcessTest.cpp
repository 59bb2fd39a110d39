// The guard across real processes: a stand-in program takes the guard, is ended cleanly or killed,
// and later starts are watched from outside.
#include <gtest/gtest.h>

#include "shared/core/tests/QtPrint.h"

#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "shared/instance/CheckPrevious.h"
#include "shared/instance/InstanceNames.h"

namespace korvana {
namespace {

QString HelperPath() { return QCoreApplication::applicationDirPath() + QStringLiteral("/instance_guard_helper"); }

class Helper {
 public:
  // runtimeDir: the helper's XDG_RUNTIME_DIR (empty: this process's own).
  explicit Helper(const QString& name, QStringList extra = {}, const QString& runtimeDir = {}) {
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    if (!runtimeDir.isEmpty()) {
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
      process_.setProcessEnvironment(env);
    }
    process_.start(HelperPath(), QStringList{name} + extra);
    started_ = process_.waitForStarted(10000);
  }
  ~Helper() {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished(10000);
    }
  }
  bool started() const { return started_; }
  qint64 pid() const { return process_.processId(); }

  // Waits until a whole output line equal to (or starting with) text arrives.
  bool waitForLine(const QByteArray& text, int timeoutMs = 10000) {
    QElapsedTimer timer;
    timer.start();
    for (;;) {
      while (process_.canReadLine()) {
        const QByteArray line = process_.readLine().trimmed();
        lines_.append(QString::fromUtf8(line));
        if (line.startsWith(text)) return true;
      }
      if (timer.elapsed() > timeoutMs || process_.state() == QProcess::NotRunning) {
        // Lines that were already buffered when the process ended.
        while (process_.canReadLine()) {
          const QByteArray line = process_.readLine().trimmed();
          lines_.append(QString::fromUtf8(line));
          if (line.startsWith(text)) return true;
        }
        return false;
      }
      process_.waitForReadyRead(100);
    }
  }
  void send(const QByteArray& command) {
    process_.write(command + "\n");
    process_.waitForBytesWritten(5000);
  }
  int waitForExit(int timeoutMs = 10000) {
    if (process_.state() != QProcess::NotRunning && !process_.waitForFinished(timeoutMs)) return -1000;
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -process_.error() - 1;
  }
  bool crashed() const { return process_.exitStatus() == QProcess::CrashExit; }
  void kill9() {
    ::kill(static_cast<pid_t>(process_.processId()), SIGKILL);
    process_.waitForFinished(10000);
  }
  QStringList lines() {
    waitForLine("\x01", 0);  // collect what is buffered
    return lines_;
  }

 private:
  QProcess process_;
  QStringList lines_;
  bool started_ = false;
};

QString TestName(const QString& tag) { return QStringLiteral("{5C2E-GUARD-TEST}+%1-%2").arg(tag).arg(::getpid()); }

SingleInstanceRecord Record(const QString& name) {
  SingleInstanceRecord r{0xDEADBEEF, -99};
  EXPECT_TRUE(ReadInstanceRecord(name, &r)) << name.toStdString();
  return r;
}

// Starts a helper and waits until it registered and listens.
std::unique_ptr<Helper> StartFirst(const QString& name, const QString& runtimeDir = {}) {
  auto h = std::make_unique<Helper>(name, QStringList{}, runtimeDir);
  EXPECT_TRUE(h->started());
  EXPECT_TRUE(h->waitForLine("registered")) << h->lines().join('|').toStdString();
  EXPECT_TRUE(h->waitForLine("listening")) << h->lines().join('|').toStdString();
  return h;
}

TEST(GuardProcess, SecondStartRaisesTheFirstAndEndsWithZero) {
  const QString name = TestName(QStringLiteral("second"));
  auto first = StartFirst(name);
  SingleInstanceRecord r = Record(name);
  EXPECT_EQ(r.windowHandle, static_cast<InstanceWindowHandle>(first->pid()));
  EXPECT_EQ(r.instanceCount, 1);

  Helper second(name, {QStringLiteral("1"), QStringLiteral("/some/picture.jpg"), QStringLiteral("--more")});
  EXPECT_TRUE(second.waitForLine("found"));
  EXPECT_EQ(second.waitForExit(), 0);
  EXPECT_TRUE(first->waitForLine("raised"));
  // The second start's arguments went nowhere: the first heard only the raise request.
  for (const QString& line : first->lines())
    EXPECT_TRUE(line.startsWith(QStringLiteral("registered")) || line == QStringLiteral("listening") ||
                line == QStringLiteral("raised"))
        << line.toStdString();

  r = Record(name);  // the ended second start did not decrement
  EXPECT_EQ(r.windowHandle, static_cast<InstanceWindowHandle>(first->pid()));
  EXPECT_EQ(r.instanceCount, 1);

  first->send("exit");
  EXPECT_EQ(first->waitForExit(), 0);
  EXPECT_FALSE(ReadInstanceRecord(name, nullptr));  // nobody holds it: gone
}

TEST(GuardProcess, KilledFirstInstanceNeverBlocks) {
  const QString name = TestName(QStringLiteral("killed"));
  auto first = StartFirst(name);
  first->kill9();
  EXPECT_TRUE(first->crashed());

  Helper next(name);
  ASSERT_TRUE(next.waitForLine("registered"));
  const SingleInstanceRecord r = Record(name);
  EXPECT_EQ(r.windowHandle, static_cast<InstanceWindowHandle>(next.pid()));
  EXPECT_EQ(r.instanceCount, 1);
  next.send("exit");
  EXPECT_EQ(next.waitForExit(), 0);
}

TEST(GuardProcess, KilledFirstWhileAnotherHoldsTheRecord) {
  const QString name = TestName(QStringLiteral("killed-held"));
  auto first = StartFirst(name);
  InstanceRecordSession holder;  // this test process holds the record open, as a slow second start would
  ASSERT_TRUE(holder.Check(ApplicationWindowHandle(), name, 1));
  EXPECT_TRUE(first->waitForLine("raised"));
  first->send("crash");
  first->waitForExit();
  EXPECT_TRUE(first->crashed());

  Helper next(name);
  ASSERT_TRUE(next.waitForLine("registered")) << next.lines().join('|').toStdString();
  const SingleInstanceRecord r = Record(name);
  EXPECT_EQ(r.windowHandle, static_cast<InstanceWindowHandle>(next.pid()));
  EXPECT_EQ(r.instanceCount, 1);
}

TEST(GuardProcess, CleanExitTakesCountFromOneToZero) {
  const QString name = TestName(QStringLiteral("clean"));
  auto first = StartFirst(name);
  InstanceRecordSession holder;
  ASSERT_TRUE(holder.Check(ApplicationWindowHandle(), name, 1, false));
  EXPECT_EQ(Record(name).instanceCount, 1);
  first->send("exit");
  EXPECT_EQ(first->waitForExit(), 0);
  SingleInstanceRecord r = Record(name);
  EXPECT_EQ(r.instanceCount, 0);
  EXPECT_EQ(r.windowHandle, 0u);

  Helper next(name);
  ASSERT_TRUE(next.waitForLine("registered"));
  r = Record(name);
  EXPECT_EQ(r.windowHandle, static_cast<InstanceWindowHandle>(next.pid()));
  EXPECT_EQ(r.instanceCount, 1);
}

TEST(GuardProcess, SimultaneousStartsRegisterExactlyOne) {
  const QString name = TestName(QStringLiteral("race"));
  std::vector<std::unique_ptr<Helper>> helpers;
  for (int i = 0; i < 8; ++i) helpers.push_back(std::make_unique<Helper>(name, QStringList{QStringLiteral("--no-listen")}));
  int registered = 0, found = 0;
  Helper* winner = nullptr;
  for (auto& h : helpers) {
    ASSERT_TRUE(h->started());
    ASSERT_TRUE(h->waitForLine("")) << "no output";
    const QStringList lines = h->lines();
    if (!lines.isEmpty() && lines.first().startsWith(QStringLiteral("registered"))) {
      ++registered;
      winner = h.get();
    } else if (!lines.isEmpty() && lines.first() == QStringLiteral("found")) {
      ++found;
      EXPECT_EQ(h->waitForExit(), 0);
    }
  }
  EXPECT_EQ(registered, 1);
  EXPECT_EQ(found, 7);
  EXPECT_EQ(Record(name).instanceCount, 1);
  ASSERT_NE(winner, nullptr);
  winner->send("exit");
  EXPECT_EQ(winner->waitForExit(), 0);
  EXPECT_FALSE(ReadInstanceRecord(name, nullptr));
}

TEST(GuardProcess, RecordsAreScopedToTheRuntimeFolder) {
  const QString name = TestName(QStringLiteral("sessions"));
  QTemporaryDir base;
  ASSERT_TRUE(base.isValid());
  const QString sessionA = base.path() + "/a", sessionB = base.path() + "/b";
  ASSERT_TRUE(QDir().mkpath(sessionA) && QDir().mkpath(sessionB));

  // One instance per session: the second session's start registers beside the first.
  auto inA = StartFirst(name, sessionA);
  auto inB = StartFirst(name, sessionB);
  EXPECT_FALSE(inA->waitForLine("raised", 300));

  // A later start in a session finds that session's instance and raises only it.
  Helper againInB(name, {}, sessionB);
  EXPECT_TRUE(againInB.waitForLine("found"));
  EXPECT_EQ(againInB.waitForExit(), 0);
  EXPECT_TRUE(inB->waitForLine("raised"));
  EXPECT_FALSE(inA->waitForLine("raised", 300));

  Helper againInA(name, {}, sessionA);
  EXPECT_TRUE(againInA.waitForLine("found"));
  EXPECT_EQ(againInA.waitForExit(), 0);
  EXPECT_TRUE(inA->waitForLine("raised"));

  inA->send("exit");
  inB->send("exit");
  EXPECT_EQ(inA->waitForExit(), 0);
  EXPECT_EQ(inB->waitForExit(), 0);
}

TEST(GuardProcess, EveryProgramNameWorks) {
  for (const ProgramInstanceInfo& p : kProgramInstances) {
    // The program's own name with this test's tag, so that a running program is never disturbed.
    const QString name = QString::fromLatin1(p.singleInstanceName) + QStringLiteral("-test-%1").arg(::getpid());
    auto first = StartFirst(name);
    Helper second(name);
    EXPECT_TRUE(second.waitForLine("found")) << p.program;
    EXPECT_EQ(second.waitForExit(), 0) << p.program;
    EXPECT_TRUE(first->waitForLine("raised")) << p.program;
    first->send("exit");
    EXPECT_EQ(first->waitForExit(), 0) << p.program;
    EXPECT_FALSE(ReadInstanceRecord(name, nullptr)) << p.program;
  }
}

}  // namespace
}  // namespace korvana
