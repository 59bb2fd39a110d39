#include <gtest/gtest.h>

#include <signal.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>

#include "platform/text/TextCodec.h"
#include "tests/support/TestEnv.h"

namespace {

struct HelperRun {
  QProcess::ExitStatus status;
  int code;
  QString out;
};

// Runs the crash helper with TMPDIR and XDG_DATA_HOME in folders of the test.
HelperRun RunHelper(const QString& tmp, const QString& data, const QString& program, const QString& mode) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("TMPDIR", tmp);
  env.insert("XDG_DATA_HOME", data);
  // Sanitizer builds: let the helper's own handlers see the signals.
  env.insert("ASAN_OPTIONS", "handle_segv=0:handle_abort=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:allow_user_segv_handler=1:detect_leaks=0");
  env.insert("UBSAN_OPTIONS", "handle_segv=0:handle_abort=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0");
  p.setProcessEnvironment(env);
  p.start(QCoreApplication::applicationDirPath() + "/korvana_crash_helper", {program, mode});
  EXPECT_TRUE(p.waitForFinished(60000));
  return {p.exitStatus(), p.exitCode(), QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed()};
}

QString ReadText(const QString& path) {
  QByteArray bytes;
  korvana::ReadFileBytes(path, &bytes);
  return QString::fromUtf8(bytes);
}

}  // namespace

TEST(CrashReport, FatalSignalsWriteAReportAndStillKillTheProcess) {
  struct Case {
    QString mode;
    int signal;
    QString name;
  };
  const Case cases[] = {
      {"segv", SIGSEGV, "SIGSEGV"}, {"abort", SIGABRT, "SIGABRT"}, {"fpe", SIGFPE, "SIGFPE"},
      {"bus", SIGBUS, "SIGBUS"},    {"ill", SIGILL, "SIGILL"},     {"overflow", SIGSEGV, "SIGSEGV"},
  };
  for (const Case& c : cases) {
    const QString tmp = korvana::test::freshDir("crash-tmp-" + c.mode);
    const QString data = korvana::test::freshDir("crash-data-" + c.mode);  // no "Korvana Viewer" inside
    const HelperRun r = RunHelper(tmp, data, "Viewer.exe", c.mode);
    EXPECT_EQ(r.status, QProcess::CrashExit) << c.mode.toStdString();
    EXPECT_EQ(r.code, c.signal) << c.mode.toStdString();
    const QString report = ReadText(tmp + "/Viewer.exe.crash.txt");
    EXPECT_TRUE(report.startsWith("=== Viewer.exe crash report ===\n")) << report.toStdString();
    EXPECT_TRUE(report.contains(QString("\nSignal: %1 (%2)\n").arg(c.signal).arg(c.name))) << report.toStdString();
    EXPECT_TRUE(report.contains(QRegularExpression("\nTime: \\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ\n")));
    EXPECT_TRUE(report.contains(QRegularExpression("\nProcess: [1-9]\\d*\n")));
    EXPECT_TRUE(report.contains("\nBacktrace:\n"));
    EXPECT_EQ(report.count("=== "), 1) << c.mode.toStdString();
  }
}

TEST(CrashReport, UnhandledExceptionIsReportedOnce) {
  const QString tmp = korvana::test::freshDir("crash-tmp-term");
  const QString data = korvana::test::freshDir("crash-data-term");
  const HelperRun r = RunHelper(tmp, data, "Editor.exe", "terminate");
  EXPECT_EQ(r.status, QProcess::CrashExit);
  EXPECT_EQ(r.code, SIGABRT);
  const QString report = ReadText(tmp + "/Editor.exe.crash.txt");
  EXPECT_TRUE(report.startsWith("=== Editor.exe crash report ===\n")) << report.toStdString();
  EXPECT_TRUE(report.contains("\nUnhandled exception: helper failed: out of cheese\n")) << report.toStdString();
  EXPECT_TRUE(report.contains("\nBacktrace:\n"));
  EXPECT_EQ(report.count("=== "), 1);  // the abort that follows adds no second report
}

TEST(CrashReport, CaughtExceptionsAppendAndGoToTheLocalSettingsFolder) {
  const QString tmp = korvana::test::freshDir("crash-tmp-rep");
  const QString data = korvana::test::freshDir("crash-data-rep");
  ASSERT_TRUE(QDir().mkpath(data + "/Korvana Viewer"));
  const QString path = data + "/Korvana Viewer/Search.exe.crash.txt";
  for (int round = 1; round <= 2; ++round) {
    const HelperRun r = RunHelper(tmp, data, "Search.exe", "report");
    EXPECT_EQ(r.status, QProcess::NormalExit);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, path);
    const QString report = ReadText(path);
    EXPECT_EQ(report.count("=== Search.exe exception report ===\n"), 2 * round);
    EXPECT_EQ(report.count("\nException: caught: disk full\n"), round);
    EXPECT_EQ(report.count("\nException: second\\nline\n"), round);  // one line per field
  }
  EXPECT_TRUE(QDir(tmp).isEmpty());
}

TEST(CrashReport, ProgramNameCannotLeaveTheFolder) {
  const QString tmp = korvana::test::freshDir("crash-tmp-name");
  const QString data = korvana::test::freshDir("crash-data-name");
  const HelperRun r = RunHelper(tmp, data, "../evil", "path");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, tmp + "/.._evil.crash.txt");
}
