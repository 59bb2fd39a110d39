#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <functional>

#include "platform/sys/Launcher.h"
#include "platform/text/TextCodec.h"
#include "platform/sys/tests/ScopedEnv.h"
#include "tests/support/TestEnv.h"

using namespace korvana;

namespace {

using test::ScopedEnv;

void MakeScript(const QString& path, const QByteArray& body) {
  test::writeAll(path, "#!/bin/sh\n" + body);
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A program that writes its working folder and each argument, one per line, into the file $OUT.
QString RecorderScript(const QString& dir, const QString& name) {
  const QString path = dir + '/' + name;
  MakeScript(path, "{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$OUT.tmp\" && mv \"$OUT.tmp\" \"$OUT\"\n");
  return path;
}

// Lines of a file that a detached process writes; empty when it does not appear in time.
QStringList WaitForLines(const QString& path) {
  QDeadlineTimer deadline(15000);
  while (!QFileInfo::exists(path) && !deadline.hasExpired()) QThread::msleep(20);
  QByteArray bytes;
  if (!ReadFileBytes(path, &bytes)) return {};
  return SplitLines(QString::fromUtf8(bytes));
}

QStringList LogLines(const QString& log) {
  QByteArray bytes;
  if (!ReadFileBytes(log, &bytes)) return {};
  EXPECT_TRUE(bytes.isEmpty() || bytes.endsWith('\n'));
  EXPECT_FALSE(bytes.contains('\r'));
  return SplitLines(QString::fromUtf8(bytes));
}

}  // namespace

TEST(Launcher, LogLineIsTabSeparatedWithEscapes) {
  struct Case {
    QString verb, program;
    QStringList args;
    QString line;
  };
  const Case cases[] = {
      {"open", "/bin/true", {}, "open\t/bin/true"},
      {"runas", "/x/Associate.exe", {"/register", "FR1"}, "runas\t/x/Associate.exe\t/register\tFR1"},
      {"open", "/p", {"a b", "", "c"}, "open\t/p\ta b\t\tc"},
      {"open", "/p", {"tab\there", "cr\rlf\n"}, "open\t/p\ttab\\there\tcr\\rlf\\n"},
      {"explore", "/home/u/Pictures", {}, "explore\t/home/u/Pictures"},
  };
  for (const Case& c : cases) EXPECT_EQ(LaunchLogLine(c.verb, c.program, c.args), c.line);
}

TEST(Launcher, EveryCallIsLoggedBeforeItsStart) {
  const QString dir = test::freshDir("launch-log");
  const QString log = dir + "/launch.log";
  ScopedEnv env("KORVANA_LAUNCH_LOG", log);
  struct Case {
    QString verb, program;
    QStringList args;
    QString workDir;
    bool started;
  };
  const Case cases[] = {
      {"open", "/bin/true", {"a b", "c"}, {}, true},
      {"runas", "/bin/true", {"/register", "FR2"}, {}, true},
      {"", "/bin/true", {}, dir, true},
      {"OPEN", "true", {}, {}, true},                         // verbs ignore case; bare names use PATH
      {"print", "/bin/true", {}, {}, false},                  // not a verb of ours
      {"open", dir + "/missing.exe", {"x"}, {}, false},       // nothing there
      {"open", "/bin/true", {}, dir + "/no-such-folder", false},
      {"explore", dir + "/no-such-folder", {}, {}, false},
      {"open", QString(), {}, {}, false},
  };
  QStringList expected;
  for (const Case& c : cases) {
    EXPECT_EQ(LaunchProgram(c.verb, c.program, c.args, c.workDir), c.started)
        << c.verb.toStdString() << " " << c.program.toStdString();
    expected << LaunchLogLine(c.verb, c.program, c.args);
  }
  EXPECT_EQ(LogLines(log), expected);
}

TEST(Launcher, ArgumentsArriveAsGivenWithoutAShell) {
  const QString dir = test::freshDir("launch-args");
  const QString out = dir + "/out.txt";
  ScopedEnv env("OUT", out);
  const QString program = RecorderScript(dir, "Recorder.exe");
  const QString work = dir + "/work folder";
  ASSERT_TRUE(QDir().mkpath(work));
  const QStringList args = {"two words", "$HOME", "a;touch " + dir + "/pwned", "'quoted'", "\"dq\"", "*", "-x"};
  ASSERT_TRUE(LaunchProgram("open", program, args, work));
  const QStringList lines = WaitForLines(out);
  ASSERT_EQ(lines.size(), args.size() + 1);
  EXPECT_EQ(QFileInfo(lines[0]).canonicalFilePath(), QFileInfo(work).canonicalFilePath());
  EXPECT_EQ(lines.mid(1), args);
  EXPECT_FALSE(QFileInfo::exists(dir + "/pwned"));
}

TEST(Launcher, DocumentsFoldersAndAddressesGoThroughXdgOpen) {
  const QString dir = test::freshDir("launch-xdg");
  const QString bin = dir + "/bin";
  ASSERT_TRUE(QDir().mkpath(bin));
  const QString out = dir + "/out.txt";
  RecorderScript(bin, "xdg-open");
  ScopedEnv path("PATH", bin + ':' + qEnvironmentVariable("PATH"));
  ScopedEnv outEnv("OUT", out);
  const QString doc = dir + "/photo one.jpg";
  test::writeAll(doc, "x");
  const QString dashed = "-dash.jpg";  // relative to the current folder
  const QString oldCwd = QDir::currentPath();
  QDir::setCurrent(dir);
  test::writeAll(dir + "/" + dashed, "x");
  struct Case {
    std::function<bool()> call;
    QString expectedArg;
  };
  const Case cases[] = {
      {[&] { return ShellOpen("https://example.invalid/update.html?v=6.16"); }, "https://example.invalid/update.html?v=6.16"},
      {[&] { return ShellOpen("mailto:support@example.invalid"); }, "mailto:support@example.invalid"},
      {[&] { return ShellOpen(doc); }, doc},
      {[&] { return ShellOpen(dashed); }, "./" + dashed},  // never read as an option
      {[&] { return LaunchProgram("explore", dir); }, dir},
  };
  for (const Case& c : cases) {
    QFile::remove(out);
    ASSERT_TRUE(c.call()) << c.expectedArg.toStdString();
    const QStringList lines = WaitForLines(out);
    ASSERT_EQ(lines.size(), 2) << c.expectedArg.toStdString();
    EXPECT_EQ(lines[1], c.expectedArg);
  }
  EXPECT_FALSE(ShellOpen(dir + "/missing.chm"));
  QDir::setCurrent(oldCwd);
}

TEST(Launcher, AProgramIsOnlyEverExecutedNeverOpenedAsADocument) {
  const QString dir = test::freshDir("launch-noexec");
  const QString bin = dir + "/bin";
  ASSERT_TRUE(QDir().mkpath(bin));
  const QString out = dir + "/out.txt";
  RecorderScript(bin, "xdg-open");  // a desktop opener that would report the "start"
  ScopedEnv path("PATH", bin + ':' + qEnvironmentVariable("PATH"));
  ScopedEnv outEnv("OUT", out);
  // A sibling copied without its run bit, a picture, a folder, an address.
  const QString noRunBit = dir + "/Associate.exe";
  test::writeAll(noRunBit, "#!/bin/sh\nexit 0\n");
  QFile::setPermissions(noRunBit, QFile::ReadOwner | QFile::WriteOwner);
  const QString picture = dir + "/photo.jpg";
  test::writeAll(picture, "x");
  for (const QString& verb : {QStringLiteral("open"), QStringLiteral("runas"), QString()})
    for (const QString& program : {noRunBit, picture, dir, QStringLiteral("https://example.invalid/")})
      EXPECT_FALSE(LaunchProgram(verb, program, {"/register", "FR1"})) << verb.toStdString() << " " << program.toStdString();
  QThread::msleep(300);
  EXPECT_FALSE(QFileInfo::exists(out)) << "handed to the desktop's opener";
}

TEST(Launcher, MissingXdgOpenFails) {
  const QString empty = test::freshDir("launch-nopath");
  ScopedEnv path("PATH", empty);
  const QString doc = empty + "/doc.txt";
  test::writeAll(doc, "x");
  EXPECT_FALSE(ShellOpen(doc));
  EXPECT_FALSE(LaunchProgram("explore", empty));
  EXPECT_TRUE(LaunchProgram("open", "/bin/true"));  // a path needs no PATH
}

TEST(Launcher, OpenWithParametersSplitAsAShellDoes) {
  struct Case {
    QString parameters, file;
    QStringList args;
  };
  const Case cases[] = {
      {"", "/p/a b.jpg", {"/p/a b.jpg"}},
      {"-fullscreen", "/p/x.jpg", {"-fullscreen", "/p/x.jpg"}},
      {"--size 200 \"two words\"", "/x.jpg", {"--size", "200", "two words", "/x.jpg"}},
      {"  -a   -b  ", "/x.jpg", {"-a", "-b", "/x.jpg"}},
      {"$(rm -rf ~) ; |", "/x.jpg", {"$(rm", "-rf", "~)", ";", "|", "/x.jpg"}},
      {"", "/p/\"quoted\" name.jpg", {"/p/\"quoted\" name.jpg"}},  // the path is never split
  };
  for (const Case& c : cases) EXPECT_EQ(OpenWithArguments(c.parameters, c.file), c.args) << c.parameters.toStdString();
}
