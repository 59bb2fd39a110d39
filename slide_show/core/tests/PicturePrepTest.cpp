#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/imaging/Imaging.h"
#include "slide_show/core/PicturePrep.h"
#include "tests/support/TestExif.h"
#include "tests/support/TestPictures.h"

using namespace korvana::carovex;
using korvana::test::Jpeg;
using korvana::test::Quadrants;
using korvana::test::WithExif;

namespace {
void Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}
}  // namespace

TEST(PicturePrep, FitAndSmallPictureRules) {
  const QSize area(1000, 1000);
  struct Case { QSize src; bool fit, fill; QSize want; } cases[] = {
      {{4000, 3000}, false, false, {1000, 750}}, {{3000, 4000}, false, false, {750, 1000}},
      {{100, 50}, false, false, {100, 50}},      {{100, 50}, true, false, {1000, 500}},
      {{100, 50}, false, true, {1000, 500}},     {{50, 100}, false, true, {1000, 2000}},
      {{1000, 400}, true, false, {1000, 400}}};
  for (const Case& c : cases)
    EXPECT_EQ(TargetSize(c.src, area, c.fit, c.fill), c.want) << c.src.width() << "x" << c.src.height();
}

TEST(PicturePrep, DisplayAreaByMonitor) {
  AreaInputs in;
  in.control = {800, 600};
  EXPECT_EQ(ComputeDisplaySize(in, true), QSize(800, 600));
  in.resizeToFullScreen = true;
  in.monitors = {{1920, 1080}};
  EXPECT_EQ(ComputeDisplaySize(in, true), QSize(1920, 1080));
  in.monitors = {{1080, 1920}, {2560, 1440}};
  EXPECT_EQ(ComputeDisplaySize(in, true), QSize(2560, 1440));   // landscape: wider
  EXPECT_EQ(ComputeDisplaySize(in, false), QSize(1080, 1920));  // portrait: taller
  in.monitors = {{1920, 1080}, {1920, 1200}};
  EXPECT_EQ(ComputeDisplaySize(in, true), QSize(1920, 1080));   // equal widths: the 1st
  in.autoMonitorSwitch = true;  // 1st Portrait, 2nd Landscape
  EXPECT_EQ(ComputeDisplaySize(in, true), QSize(1920, 1200));
  EXPECT_EQ(ComputeDisplaySize(in, false), QSize(1920, 1080));
  in.monitors = {{1, 1}, {2, 2}, {3, 3}};
  in.previous = {640, 480};
  EXPECT_EQ(ComputeDisplaySize(in, true), QSize(640, 480));
  EXPECT_TRUE(IsLandscape(10, 10));
}

TEST(PicturePrep, ColoursOfAPicture) {
  QImage img = korvana::test::Solid(10, 10, QColor(200, 0, 0));
  for (int x = 0; x < 3; ++x) img.setPixelColor(x, 0, QColor(0, 0, 250));
  EXPECT_EQ(DominantColor(img), QColor(200, 0, 0));
  const QColor avg = AverageColor(korvana::test::Solid(4, 4, QColor(10, 20, 30)));
  EXPECT_EQ(avg, QColor(10, 20, 30));
}

TEST(PicturePrep, ExifOrientationIsAppliedWithoutAThumbnail) {
  QTemporaryDir dir;
  const QString path = dir.filePath("turned.jpg");
  Write(path, WithExif(Jpeg(Quadrants(80, 40)), "Exif.Image.Orientation", "6"));
  PrepareRequest rq;
  rq.path = path;
  rq.autoRotate = true;
  rq.area.control = {1000, 1000};
  const PreparedPicture p = PreparePicture(rq);
  ASSERT_EQ(p.failure, PrepFailure::None) << p.detail.toStdString();
  EXPECT_EQ(p.width, 40);
  EXPECT_EQ(p.height, 80);
  EXPECT_FALSE(p.landscape);
  // Turned clockwise: the former bottom-left (blue) is now the top-left.
  const QColor tl = p.picture.pixelColor(3, 3);
  EXPECT_GT(tl.blue(), 180);
  EXPECT_LT(tl.red(), 80);

  rq.autoRotate = false;
  const PreparedPicture raw = PreparePicture(rq);
  EXPECT_EQ(raw.width, 80);
}

TEST(PicturePrep, RotateModeTurnsPortraitsByTheirComboBox) {
  QTemporaryDir dir;
  const QString path = dir.filePath("p.jpg");
  Write(path, Jpeg(Quadrants(40, 80)));
  PrepareRequest rq;
  rq.path = path;
  rq.autoRotate = true;
  rq.rotateMode = RotateMode::PortraitLandscape;
  rq.portraitBy = RotateCCW;
  rq.area.control = {500, 500};
  const PreparedPicture p = PreparePicture(rq);
  EXPECT_EQ(QSize(p.width, p.height), QSize(80, 40));
  EXPECT_EQ(p.picture.size(), QSize(80, 40));
}

TEST(PicturePrep, LargeJpegIsDecodedReducedButCoversTheArea) {
  QTemporaryDir dir;
  const QString path = dir.filePath("big.jpg");
  Write(path, Jpeg(Quadrants(1600, 1200)));
  PrepareRequest rq;
  rq.path = path;
  rq.area.control = {390, 290};
  const PreparedPicture p = PreparePicture(rq);
  ASSERT_EQ(p.failure, PrepFailure::None);
  EXPECT_EQ(p.jpegDenominator, 4);
  EXPECT_EQ(p.picture.size(), QSize(387, 290));
  EXPECT_EQ(QSize(p.width, p.height), QSize(1600, 1200));
}

TEST(PicturePrep, FailuresGiveTheirMessages) {
  QTemporaryDir dir;
  const QString bad = dir.filePath("bad.jpg");
  Write(bad, QByteArray("\xFF\xD8\xFF\xE0") + " not really a jpeg");
  const QString empty = dir.filePath("empty.png");
  Write(empty, QByteArray());
  QByteArray full = Jpeg(Quadrants(64, 64));
  const QString truncated = dir.filePath("cut.jpg");
  Write(truncated, full.left(40));
  // A PNG under a JPEG name is read by its content.
  const QString png = dir.filePath("really-png.jpg");
  {
    QImage img = Quadrants(20, 10);
    img.save(png, "PNG");
  }
  struct Case { QString path; PrepFailure want; } cases[] = {
      {dir.filePath("missing.jpg"), PrepFailure::CannotOpen},
      {bad, PrepFailure::NotValid},
      {truncated, PrepFailure::NotValid},
      {empty, PrepFailure::Silent},
      {png, PrepFailure::None}};
  for (const Case& c : cases) {
    PrepareRequest rq;
    rq.path = c.path;
    rq.area.control = {100, 100};
    const PreparedPicture p = PreparePicture(rq);
    EXPECT_EQ(p.failure, c.want) << c.path.toStdString() << " " << p.detail.toStdString();
  }
  EXPECT_EQ(FailureMessage(PrepFailure::CannotOpen),
            "\n\rSorry, cannot open image: Please select another folder or reload folder");
  EXPECT_EQ(FailureMessage(PrepFailure::TooLarge), "\n\rSorry, image too large to handle");
  EXPECT_EQ(FailureMessage(PrepFailure::NotValid), "\n\rSorry, image is not valid");
  EXPECT_TRUE(FailureMessage(PrepFailure::Silent).isEmpty());
  EXPECT_EQ(ClassifyDecodeError(png, "picture of 1 x 2 pixels exceeds the limit of 3 pixels"),
            PrepFailure::TooLarge);
}

TEST(PicturePrep, CameraPhotoFillsTheScreen) {
  const QString photo = "/usr/share/wallpapers/FallenLeaf/contents/images/2560x1600.jpg";
  if (!QFile::exists(photo)) GTEST_SKIP() << "plasma-workspace-wallpapers not installed";
  PrepareRequest rq;
  rq.path = photo;
  rq.autoRotate = true;
  rq.area.control = {1600, 1000};
  const PreparedPicture p = PreparePicture(rq);
  ASSERT_EQ(p.failure, PrepFailure::None);
  EXPECT_EQ(p.picture.size(), QSize(1600, 1000));
  EXPECT_EQ(p.jpegDenominator, 1);  // half size (1280 x 800) would not cover the screen
  rq.area.control = {1280, 700};
  EXPECT_EQ(PreparePicture(rq).picture.size(), QSize(1120, 700));
}

TEST(PicturePrep, PictureOverTheDecodeLimitIsTooLarge) {
  QTemporaryDir dir;
  const QString path = dir.filePath("big.png");
  ASSERT_TRUE(Quadrants(200, 100).save(path, "PNG"));
  korvana::imaging::SetMaxDecodedPixels(1000);
  PrepareRequest rq;
  rq.path = path;
  rq.area.control = {100, 100};
  const PreparedPicture p = PreparePicture(rq);
  korvana::imaging::SetMaxDecodedPixels(0);
  EXPECT_EQ(p.failure, PrepFailure::TooLarge) << p.detail.toStdString();
}
