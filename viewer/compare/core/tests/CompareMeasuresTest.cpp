// The compare window's measures, texts and file commands on small pictures and files the tests make.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>

#include "tests/support/TestPictures.h"
#include "viewer/compare/core/CompareFileOps.h"
#include "viewer/compare/core/CompareMeasures.h"

using namespace korvana::viewer;

namespace {

QImage Uniform(QSize size, QRgb colour) { return korvana::test::Solid(size.width(), size.height(), QColor(colour)); }

double Psnr(double mse) { return 10.0 * std::log10(255.0 * 255.0 / mse); }

}  // namespace

TEST(CompareMeasures, UniformDifferences) {
  struct Case {
    QRgb a, b;
    double mseMin, mseMax, paeMin, paeMax;
  };
  const Case cases[] = {
      {qRgb(0, 0, 0), qRgb(10, 10, 10), 100, 100, 10, 10},
      {qRgb(0, 0, 0), qRgb(255, 255, 255), 65025, 65025, 255, 255},
      {qRgb(100, 50, 200), qRgb(90, 53, 201), 1, 100, 1, 10},   // channels differ: min and max apart
      {qRgb(10, 10, 10), qRgb(0, 0, 0), 100, 100, 10, 10},      // symmetric
  };
  for (const Case& c : cases) {
    const CompareMeasures m = MeasurePictures(Uniform({37, 23}, c.a), Uniform({37, 23}, c.b));
    EXPECT_DOUBLE_EQ(m.mse.min, c.mseMin);
    EXPECT_DOUBLE_EQ(m.mse.max, c.mseMax);
    EXPECT_DOUBLE_EQ(m.rmse.min, std::sqrt(c.mseMin));
    EXPECT_DOUBLE_EQ(m.rmse.max, std::sqrt(c.mseMax));
    EXPECT_DOUBLE_EQ(m.pae.min, c.paeMin);
    EXPECT_DOUBLE_EQ(m.pae.max, c.paeMax);
    EXPECT_DOUBLE_EQ(m.mae.min, c.paeMin);  // uniform pictures: the mean error is the peak error
    EXPECT_DOUBLE_EQ(m.mae.max, c.paeMax);
    EXPECT_NEAR(m.psnr.min, Psnr(c.mseMax), 1e-9);  // the largest error gives the smallest ratio
    EXPECT_NEAR(m.psnr.max, Psnr(c.mseMin), 1e-9);
    EXPECT_FALSE(m.equal);
    EXPECT_LT(m.grayMatch, 1.0);
  }
}

TEST(CompareMeasures, BlackAgainstTenTexts) {
  const CompareMeasures m = MeasurePictures(Uniform({64, 64}, qRgb(0, 0, 0)), Uniform({64, 64}, qRgb(10, 10, 10)));
  const QString psnr = QString::asprintf("%.2f", Psnr(100));
  EXPECT_EQ(MinMaxText(m.psnr), psnr + " (min) , " + psnr + " (max)");
  EXPECT_EQ(MinMaxText(m.mse), "100.00 (min) , 100.00 (max)");
  EXPECT_EQ(MinMaxGeneralText(m.pae), "10 (min) , 10 (max)");
  EXPECT_EQ(MatchText(m.equal), "No");
  // Gray 0 against gray 10: the gray match is 1 - 10/255.
  EXPECT_NEAR(m.grayMatch, 1.0 - 10.0 / 255.0, 1e-12);
  EXPECT_EQ(EqualityText(m.grayMatch), "96.1 %");
}

TEST(CompareMeasures, EqualPicturesAndLocalDifferences) {
  QImage a(301, 257, QImage::Format_RGB32);
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) a.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
  const CompareMeasures same = MeasurePictures(a, a.convertToFormat(QImage::Format_RGB888));
  EXPECT_TRUE(same.equal);
  EXPECT_EQ(MatchText(same.equal), "Yes");
  EXPECT_DOUBLE_EQ(same.mse.max, 0);
  EXPECT_TRUE(std::isinf(same.psnr.min));
  EXPECT_DOUBLE_EQ(same.grayMatch, 1.0);
  EXPECT_EQ(EqualityText(same.grayMatch), "100.0 %");

  // One pixel of the last row differs by 200 in blue: found whichever band of rows holds it.
  QImage b = a.copy();
  const QRgb p = b.pixel(300, 256);
  b.setPixel(300, 256, qRgb(qRed(p), qGreen(p), (qBlue(p) + 200) % 256));
  const CompareMeasures one = MeasurePictures(a, b);
  EXPECT_FALSE(one.equal);
  const int d = std::abs(qBlue(p) - (qBlue(p) + 200) % 256);
  EXPECT_DOUBLE_EQ(one.pae.max, d);
  EXPECT_DOUBLE_EQ(one.pae.min, 0);
  EXPECT_DOUBLE_EQ(one.mse.max, double(d) * d / (301.0 * 257.0));
}

TEST(CompareMeasures, MismatchedOrEmptyPicturesNeverMatch) {
  const QImage a = Uniform({10, 10}, qRgb(1, 2, 3));
  for (const QImage& b : {Uniform({10, 11}, qRgb(1, 2, 3)), QImage()}) {
    const CompareMeasures m = MeasurePictures(a, b);
    EXPECT_FALSE(m.equal);
    EXPECT_DOUBLE_EQ(m.grayMatch, 0);
  }
}

TEST(CompareMeasures, StatusText) {
  EXPECT_EQ(CompareStatusText("a.jpg", {640, 480}, 33.4), "a.jpg -  (640 x 480) @ 33  %");
  EXPECT_EQ(CompareStatusText("b.png", {1, 2}, 1600), "b.png -  (1 x 2) @ 1600%");
}

class CompareFileOpsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkdir("to");
    source = Write("a.jpg", "picture");
  }
  QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  static QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  QTemporaryDir dir;
  QString source;
};

TEST_F(CompareFileOpsTest, CopyAndMoveNeverReplaceWithoutYes) {
  struct Case {
    bool move, targetExists, replace;
    FileOpResult result;
    QByteArray targetAfter;
    bool sourceStays;
  };
  const Case cases[] = {
      {false, false, false, FileOpResult::Done, "picture", true},
      {true, false, false, FileOpResult::Done, "picture", false},
      {false, true, false, FileOpResult::TargetExists, "older", true},
      {true, true, false, FileOpResult::TargetExists, "older", true},
      {false, true, true, FileOpResult::Done, "picture", true},
      {true, true, true, FileOpResult::Done, "picture", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.move << c.targetExists << c.replace);
    source = Write("a.jpg", "picture");
    QFile::remove(dir.filePath("to/a.jpg"));
    if (c.targetExists) Write("to/a.jpg", "older");
    const FileOpOutcome out = CopyOrMoveIntoFolder(source, dir.filePath("to"), c.move, c.replace);
    EXPECT_EQ(out.result, c.result);
    EXPECT_EQ(out.target, dir.filePath("to/a.jpg"));
    EXPECT_EQ(Read(out.target), c.targetAfter);
    EXPECT_EQ(QFile::exists(source), c.sourceStays);
    // No temporary file is left in the folder.
    EXPECT_EQ(QDir(dir.filePath("to")).entryList(QDir::Files | QDir::Hidden).size(), 1);
  }
}

TEST_F(CompareFileOpsTest, FailuresAreReported) {
  struct Case {
    QString source, folder;
  };
  const Case cases[] = {
      {dir.filePath("missing.jpg"), dir.filePath("to")},
      {source, dir.filePath("no-folder")},
      {source, dir.path()},  // onto itself
  };
  for (const Case& c : cases) {
    const FileOpOutcome out = CopyOrMoveIntoFolder(c.source, c.folder, true, true);
    EXPECT_EQ(out.result, FileOpResult::Failed) << c.source.toStdString() << " " << c.folder.toStdString();
    EXPECT_FALSE(out.error.isEmpty());
  }
  EXPECT_EQ(Read(source), "picture");
  EXPECT_TRUE(FileOpFailureText(source, true, "why").contains(source));
  EXPECT_TRUE(ReplaceQuestion("/x/a.jpg").contains("/x/a.jpg"));
}
