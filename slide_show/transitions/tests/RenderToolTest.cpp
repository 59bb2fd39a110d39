// transition-render: frames written as PNG files match the frame contract; bad arguments fail.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>

#include "slide_show/transitions/PSEffect.h"
#include "slide_show/transitions/tests/Fixtures.h"
#include "tests/support/TestEnv.h"

namespace korvana::transitions {
namespace {

int RunTool(const QStringList& args, QString* err = nullptr) {
  QProcess p;
  p.start(korvana::test::binDir() + "/transition-render", args);
  if (!p.waitForFinished(60000)) return -1;
  if (err) *err = QString::fromLocal8Bit(p.readAllStandardError());
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

class RenderTool : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = korvana::test::freshDir("render-tool");
    ASSERT_TRUE(test::MakeOld(40, 30).save(dir + "/old.png"));
    ASSERT_TRUE(test::MakeNew(40, 30).save(dir + "/new.png"));
  }
  QString dir;
};

TEST_F(RenderTool, WritesOneFramePerProgressValueAsTheContractDrawsIt) {
  for (const char* effect : {"5", "Dissolve", "expand from bottom"}) {
    const QString out = dir + "/out-" + QString::fromLatin1(effect).replace(' ', '_');
    ASSERT_EQ(RunTool({"--effect", effect, "--old", dir + "/old.png", "--new", dir + "/new.png", "--progress",
                       "0,50,100", "--key", "77", "--out", out}),
              0)
        << effect;
    const int style = QString::fromLatin1(effect).toInt() ? QString::fromLatin1(effect).toInt()
                                                          : StyleByName(QString::fromLatin1(effect));
    for (int p : {0, 50, 100}) {
      const QString file = out + QString("/effect-%1-p%2.png").arg(style, 3, 10, QChar('0')).arg(p, 3, 10, QChar('0'));
      ASSERT_TRUE(QFileInfo::exists(file)) << file.toStdString();
      QImage expected;
      ASSERT_TRUE(RenderFrame(expected, test::MakeOld(40, 30), test::MakeNew(40, 30), style, p, 77, 0));
      EXPECT_TRUE(test::SamePixels(QImage(file).convertToFormat(QImage::Format_RGB32), expected))
          << effect << " @" << p;
    }
  }
}

TEST_F(RenderTool, ScalesBothPicturesToTheSize) {
  const QString out = dir + "/sized";
  ASSERT_EQ(RunTool({"--effect", "119", "--old", dir + "/old.png", "--new", dir + "/new.png", "--size", "17x9",
                     "--progress", "50", "--out", out}),
            0);
  EXPECT_EQ(QImage(out + "/effect-119-p050.png").size(), QSize(17, 9));
}

TEST_F(RenderTool, RejectsBadArguments) {
  struct Case {
    QStringList args;
    int code;
  };
  const QString o = dir + "/old.png", n = dir + "/new.png";
  const Case cases[] = {
      {{"--effect", "177", "--old", o, "--new", n}, 1},
      {{"--effect", "no such effect", "--old", o, "--new", n}, 1},
      {{"--effect", "5", "--old", o}, 1},
      {{"--effect", "5", "--old", dir + "/missing.png", "--new", n}, 1},
      {{"--effect", "5", "--old", o, "--new", n, "--size", "0x5"}, 1},
      {{"--effect", "5", "--old", o, "--new", n, "--size", "12"}, 1},
      {{"--effect", "5", "--old", o, "--new", n, "--progress", "10,101"}, 1},
      {{"--effect", "5", "--old", o, "--new", n, "--key", "x"}, 1},
  };
  for (const Case& c : cases) {
    QString err;
    EXPECT_EQ(RunTool(c.args + QStringList{"--out", dir + "/bad"}, &err), c.code) << c.args.join(' ').toStdString();
    EXPECT_FALSE(err.isEmpty()) << "a failure says why: " << c.args.join(' ').toStdString();
  }
  EXPECT_TRUE(QDir(dir + "/bad").entryList(QDir::Files).isEmpty()) << "no frame written on bad arguments";
}

}  // namespace
}  // namespace korvana::transitions
