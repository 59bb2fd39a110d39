#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>

#include "platform/text/TextCodec.h"
#include "tests/support/TestEnv.h"

namespace {

struct HelperResult {
  int code = -1;
  QString out;
};

HelperResult RunUiHelper(const QStringList& args, const QProcessEnvironment& env) {
  QProcess p;
  p.setProcessEnvironment(env);
  p.start(QCoreApplication::applicationDirPath() + "/korvana_ui_helper", args);
  EXPECT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput())};
}

QStringList FileLines(const QString& path) {
  QByteArray bytes;
  korvana::ReadFileBytes(path, &bytes);
  return korvana::SplitLines(QString::fromUtf8(bytes));
}

}  // namespace

TEST(KorvanaApplication, NotifyBoundaryReportsShowsAndGoesOn) {
  const QString dir = korvana::test::freshDir("notify");
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("TMPDIR", dir);
  env.insert("XDG_DATA_HOME", dir + "/data");
  env.insert("KORVANA_MESSAGE_LOG", dir + "/messages.log");
  env.remove("KORVANA_MESSAGE_ANSWERS");
  const HelperResult r = RunUiHelper({"notify"}, env);
  EXPECT_EQ(r.code, 0);
  // Every plain event after a failure still arrived; the silent aborts were not counted.
  EXPECT_EQ(r.out.trimmed(), "delivered 4 caught 4 rc 0");
  const QString boom = QString::fromUtf8("boom: \xC3\xA9vent failed");
  EXPECT_EQ(FileLines(dir + "/messages.log"),
            QStringList({"Warning\tOK\t" + boom + "\tOK\tdefault", "Warning\tOK\tUnknown exception\tOK\tdefault",
                         "Warning\tOK\t" + boom + "\tOK\tdefault", "Warning\tOK\tfrom a timer\tOK\tdefault"}));
  const QStringList report = FileLines(dir + "/Notify.exe.crash.txt");
  EXPECT_EQ(report.filter("Exception: ").size(), 4);
  EXPECT_EQ(report.count("Exception: " + boom), 2);
  EXPECT_EQ(report.count("Exception: Unknown exception"), 1);
  EXPECT_EQ(report.count("Exception: from a timer"), 1);
  EXPECT_TRUE(report.filter("abort", Qt::CaseInsensitive).isEmpty());
}

TEST(Dpi, PpiIsThatOfTheWindowsScreenAndScalesOnce) {
  const QString dir = korvana::test::freshDir("ppi");
  const QString config = dir + "/screens.json";
  korvana::test::writeAll(config, R"({"screens": [
      {"name": "Normal", "x": 0, "y": 0, "width": 800, "height": 600, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
      {"name": "Large", "x": 800, "y": 0, "width": 800, "height": 600, "logicalDpi": 144, "logicalBaseDpi": 96, "dpr": 1},
      {"name": "Odd", "x": 1600, "y": 0, "width": 800, "height": 600, "logicalDpi": 120, "logicalBaseDpi": 96, "dpr": 1}
  ]})");
  struct Case {
    const char* highDpiScaling;
    QStringList lines;  // screen, ScreenPpi, ScaleForPpi(52), device pixel ratio
  };
  // With Qt's high-DPI scaling the screen's DPI becomes the device pixel ratio and logical pixels stay
  // at 96 PPI, so nothing is scaled twice; without it the PPI itself rises (52 is 78 at 144, 65 at 120).
  const Case cases[] = {
      {"1", {"Large 96 52 1.5", "Normal 96 52 1", "Odd 96 52 1.25", "primary 1"}},
      {"0", {"Large 144 78 1", "Normal 96 52 1", "Odd 120 65 1", "primary 1"}},
  };
  for (const Case& c : cases) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config);
    env.insert("QT_ENABLE_HIGHDPI_SCALING", c.highDpiScaling);
    env.insert("TMPDIR", dir);
    const HelperResult r = RunUiHelper({"ppi"}, env);
    EXPECT_EQ(r.code, 0);
    QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    lines.sort();
    EXPECT_EQ(lines.join('|').toStdString(), c.lines.join('|').toStdString());
  }
}
