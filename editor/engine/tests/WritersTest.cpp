#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "editor/engine/DocumentWriters.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestPictures.h"

namespace korvana::editor {
namespace {

// Runs an outside tool; its standard output, or a null array when it is missing or failed.
QByteArray Tool(const QString& program, const QStringList& args) {
  if (QStandardPaths::findExecutable(program).isEmpty()) return {};
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
  QByteArray out = p.readAllStandardOutput();
  return out.isNull() ? QByteArray("") : out;
}

bool Near(QRgb a, QColor b) {
  return std::abs(qRed(a) - b.red()) < 40 && std::abs(qGreen(a) - b.green()) < 40 && std::abs(qBlue(a) - b.blue()) < 40;
}

TEST(Writers, PdfPagesAreSizedAtTheDpiAndShowThePictures) {
  if (QStandardPaths::findExecutable("pdfinfo").isEmpty()) GTEST_SKIP() << "poppler-utils missing";
  const QString dir = test::freshDir("pdf");
  const QString pdf = dir + "/two.pdf";
  ASSERT_TRUE(SavePdf({test::Quadrants(300, 200), test::Solid(150, 150, Qt::blue)}, pdf, 150));
  const QString info = QString::fromUtf8(Tool("pdfinfo", {pdf}));
  EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+2"))) << info.toStdString();
  EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+144 x 96 pts"))) << info.toStdString();
  ASSERT_FALSE(Tool("pdftoppm", {"-r", "150", "-png", pdf, dir + "/page"}).isNull());
  const QImage page1(dir + "/page-1.png");
  ASSERT_EQ(page1.size(), QSize(300, 200));
  EXPECT_TRUE(Near(page1.pixel(50, 50), Qt::red));
  EXPECT_TRUE(Near(page1.pixel(250, 150), Qt::white));
  EXPECT_TRUE(Near(page1.pixel(50, 150), Qt::blue));
  const QImage page2(dir + "/page-2.png");
  EXPECT_TRUE(Near(page2.pixel(75, 75), Qt::blue));
}

TEST(Writers, PostScriptAndEpsRenderInGhostscriptAsThePictures) {
  if (QStandardPaths::findExecutable("gs").isEmpty()) GTEST_SKIP() << "ghostscript missing";
  const QString dir = test::freshDir("ps");
  QImage transparent(40, 40, QImage::Format_ARGB32);
  transparent.fill(Qt::transparent);
  QPainter(&transparent).fillRect(0, 0, 20, 40, Qt::green);
  const QString ps = dir + "/pages.ps";
  ASSERT_TRUE(SavePostScript({test::Quadrants(144, 72), transparent}, ps, false, 72));
  ASSERT_FALSE(Tool("gs", {"-q", "-dSAFER", "-dNOPAUSE", "-dBATCH", "-sDEVICE=png16m", "-r72",
                           "-sOutputFile=" + dir + "/ps-%d.png", ps})
                   .isNull());
  const QImage p1(dir + "/ps-1.png");
  ASSERT_EQ(p1.size(), QSize(144, 72));
  EXPECT_TRUE(Near(p1.pixel(10, 10), Qt::red));
  EXPECT_TRUE(Near(p1.pixel(130, 10), Qt::green));
  EXPECT_TRUE(Near(p1.pixel(10, 60), Qt::blue));
  const QImage p2(dir + "/ps-2.png");
  ASSERT_EQ(p2.size(), QSize(40, 40));
  EXPECT_TRUE(Near(p2.pixel(5, 20), Qt::green));
  EXPECT_TRUE(Near(p2.pixel(35, 20), Qt::white));  // transparency flattened on white

  const QString eps = dir + "/one.eps";
  ASSERT_TRUE(SavePostScript({test::Solid(100, 50, Qt::yellow), test::Solid(10, 10, Qt::red)}, eps, true, 96));
  const QByteArray bytes = test::readAll(eps);
  EXPECT_TRUE(bytes.startsWith("%!PS-Adobe-3.0 EPSF-3.0\n"));
  EXPECT_TRUE(bytes.contains("%%BoundingBox: 0 0 75 38\n"));
  EXPECT_TRUE(bytes.contains("%%Pages: 1\n"));
  ASSERT_FALSE(Tool("gs", {"-q", "-dSAFER", "-dNOPAUSE", "-dBATCH", "-dEPSCrop", "-sDEVICE=png16m", "-r96",
                          "-sOutputFile=" + dir + "/eps.png", eps})
                   .isNull());
  const QImage e(dir + "/eps.png");
  EXPECT_TRUE(Near(e.pixel(e.width() / 2, e.height() / 2), Qt::yellow));
}

TEST(Writers, NothingToWriteAndUnwritableTargetsFailAndLeaveNoFile) {
  const QString dir = test::freshDir("w");
  QString error;
  EXPECT_FALSE(SavePdf({}, dir + "/a.pdf", 96, &error));
  EXPECT_FALSE(SavePostScript({QImage()}, dir + "/a.ps", false, 96, &error));
  test::writeAll(dir + "/file", "x");
  EXPECT_FALSE(SavePdf({test::Solid(10, 10, Qt::red)}, dir + "/file/sub.pdf", 96, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(QFile::exists(dir + "/a.pdf"));
}

}  // namespace
}  // namespace korvana::editor
