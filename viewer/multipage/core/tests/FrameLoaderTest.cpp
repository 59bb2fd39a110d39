// The strip's frame loader: every page of a TIFF (also one of a thousand pages) decoded at cell size
// on workers, a truncated file giving blank cells or none, and a new start dropping the old one.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <map>

#include "platform/imaging/Imaging.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestPictures.h"
#include "viewer/multipage/core/FrameLoader.h"

using namespace korvana;
using namespace korvana::viewer;

namespace {

QImage Solid(QSize size, QRgb colour) { return test::Solid(size.width(), size.height(), QColor(colour)); }

struct Received {
  std::map<int, std::pair<QImage, QSize>> frames;
};

Received Collect(TFrameLoader& loader, int expected, int ms = 30000) {
  Received r;
  QObject::connect(&loader, &TFrameLoader::frameReady, &loader,
                   [&r](int index, const QImage& thumb, QSize size, int) { r.frames[index] = {thumb, size}; });
  QElapsedTimer t;
  t.start();
  while (int(r.frames.size()) < expected && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  loader.Wait();
  QCoreApplication::processEvents();
  return r;
}

}  // namespace

TEST(FrameLoader, TextsOfAFrame) {
  EXPECT_EQ(FrameTopText(0), "Image 0");
  EXPECT_EQ(FrameTopText(12), "Image 12");
  EXPECT_EQ(FrameInfoText({640, 480}), "640 x 480");
}

TEST(FrameLoader, EveryPageAtCellSize) {
  const QString tif = test::freshDir("frames") + "/pages.tif";
  ASSERT_TRUE(imaging::SaveImages({Solid({600, 300}, qRgb(255, 0, 0)), Solid({50, 40}, qRgb(0, 255, 0)),
                                   Solid({300, 900}, qRgb(0, 0, 255))},
                                  tif));
  TFrameLoader loader;
  ASSERT_EQ(loader.Start(tif, {140, 140}), 3);
  const Received r = Collect(loader, 3);
  ASSERT_EQ(r.frames.size(), 3u);
  struct Case {
    QSize size, thumb;
    QRgb colour;
  };
  const Case cases[] = {{{600, 300}, {140, 70}, qRgb(255, 0, 0)}, {{50, 40}, {50, 40}, qRgb(0, 255, 0)},
                        {{300, 900}, {47, 140}, qRgb(0, 0, 255)}};
  for (int i = 0; i < 3; ++i) {
    const auto& [thumb, size] = r.frames.at(i);
    EXPECT_EQ(size, cases[i].size) << i;
    EXPECT_EQ(thumb.size(), cases[i].thumb) << i;  // fitted into the cell, small pages kept
    EXPECT_EQ(thumb.pixel(thumb.width() / 2, thumb.height() / 2) & 0xFFFFFF, cases[i].colour & 0xFFFFFF) << i;
  }
}

TEST(FrameLoader, ThousandPages) {
  QList<QImage> pages;
  for (int i = 0; i < 1000; ++i) pages << Solid({16, 12}, qRgb(i % 256, 0, 0));
  const QString tif = test::freshDir("frames-many") + "/many.tif";
  ASSERT_TRUE(imaging::SaveImages(pages, tif));
  TFrameLoader loader;
  ASSERT_EQ(loader.Start(tif, {140, 140}), 1000);
  const Received r = Collect(loader, 1000, 120000);
  ASSERT_EQ(r.frames.size(), 1000u);
  EXPECT_EQ(r.frames.at(999).second, QSize(16, 12));
  EXPECT_EQ(qRed(r.frames.at(777).first.pixel(1, 1)), 777 % 256);
}

TEST(FrameLoader, TruncatedFileGivesBlankCellsOrNone) {
  const QString dir = test::freshDir("frames-bad");
  const QString tif = dir + "/whole.tif";
  ASSERT_TRUE(imaging::SaveImages({Solid({200, 200}, qRgb(9, 9, 9)), Solid({200, 200}, qRgb(8, 8, 8))}, tif));
  QByteArray bytes = test::readAll(tif);
  for (const double keep : {0.3, 0.6, 0.9}) {
    const QString cut = dir + QString("/cut%1.tif").arg(int(keep * 10));
    test::writeAll(cut, bytes.left(int(bytes.size() * keep)));
    TFrameLoader loader;
    const int count = loader.Start(cut, {140, 140});
    EXPECT_GE(count, 0);
    const Received r = Collect(loader, count, 10000);
    EXPECT_EQ(int(r.frames.size()), count);
    for (const auto& [index, frame] : r.frames)
      if (frame.first.isNull()) {
        EXPECT_FALSE(frame.second.isValid()) << index;
      }
  }
  TFrameLoader loader;
  EXPECT_EQ(loader.Start(dir + "/missing.tif", {140, 140}), 0);
}

TEST(FrameLoader, NewStartDropsTheOldFrames) {
  const QString dir = test::freshDir("frames-restart");
  QList<QImage> many;
  for (int i = 0; i < 200; ++i) many << Solid({400, 400}, qRgb(1, 1, 1));
  ASSERT_TRUE(imaging::SaveImages(many, dir + "/first.tif"));
  ASSERT_TRUE(imaging::SaveImages({Solid({30, 20}, qRgb(0, 0, 200))}, dir + "/second.tif"));
  TFrameLoader loader;
  ASSERT_EQ(loader.Start(dir + "/first.tif", {140, 140}), 200);
  ASSERT_EQ(loader.Start(dir + "/second.tif", {140, 140}), 1);
  const Received r = Collect(loader, 1);
  ASSERT_EQ(r.frames.size(), 1u);  // nothing of the first file arrives after the second start
  EXPECT_EQ(r.frames.at(0).second, QSize(30, 20));
}
