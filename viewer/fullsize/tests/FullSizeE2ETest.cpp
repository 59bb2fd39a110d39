// The full-size window in the real Viewer under Xvfb with two monitors of different size: full
// screen on the main window's monitor with the picture fitted, Go To the other monitor, Down and Up
// through the folder, Esc back to the main window with the last file shown selected; the start with
// a file in the "Full Screen and Exit Viewer" mode ends with the window, a "/portable" start does not.
#include <gtest/gtest.h>

#include <functional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRect>
#include <QThread>

#include "tests/support/E2E.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestPictures.h"

using korvana::test::E2ESession;
using korvana::test::Keys;
using korvana::test::ShotPath;
using korvana::test::WaitUntil;

namespace {

const QRect kLeft(0, 0, 1000, 1000);
const QRect kRight(1000, 0, 600, 800);

// Two RandR monitors on the session's 1600 x 1000 screen.
bool SplitIntoTwoMonitors(E2ESession& s) {
  s.run("xrandr", {"--setmonitor", "Left", "1000/265x1000/265+0+0", "none"});
  s.run("xrandr", {"--setmonitor", "Right", "600/159x800/212+1000+0", "none"});
  const QString monitors = s.run("xrandr", {"--listmonitors"});
  return monitors.contains("Left") && monitors.contains("Right");
}

// The pixels near colour, counted every second pixel, and their bounding box.
struct Blob {
  int count = 0;
  QRect box;
};
Blob Find(const QImage& shot, QColor colour, const QRect& within = QRect()) {
  Blob b;
  const QRect area = within.isNull() ? shot.rect() : within.intersected(shot.rect());
  for (int y = area.top(); y <= area.bottom(); y += 2)
    for (int x = area.left(); x <= area.right(); x += 2) {
      const QColor c = shot.pixelColor(x, y);
      if (std::abs(c.red() - colour.red()) < 30 && std::abs(c.green() - colour.green()) < 30 &&
          std::abs(c.blue() - colour.blue()) < 30) {
        ++b.count;
        b.box = b.box.united(QRect(x, y, 2, 2));
      }
    }
  return b;
}

void WriteOptions(E2ESession& s, const QString& body) {
  QDir().mkpath(s.settingsFolder());
  korvana::test::writeAll(s.settingsFolder() + "/Viewer.ini", ("[ViewerOptions]\r\n" + body).toUtf8());
}

// a.jpg red, b.jpg green, c.jpg blue, each 1200 x 900, in a folder of their own.
QString ThreePhotos(E2ESession& s) {
  const QString dir = s.home() + "/photos";
  QDir().mkpath(dir);
  korvana::test::writeAll(dir + "/a.jpg", korvana::test::Jpeg(korvana::test::Solid(1200, 900, Qt::red)));
  korvana::test::writeAll(dir + "/b.jpg", korvana::test::Jpeg(korvana::test::Solid(1200, 900, Qt::green)));
  korvana::test::writeAll(dir + "/c.jpg", korvana::test::Jpeg(korvana::test::Solid(1200, 900, Qt::blue)));
  return dir;
}

// Waits until a screenshot shows colour over at least a tenth of the area; the screenshot.
// The first screenshot with enough of colour in area (and, when given, for which settled holds:
// the window may show its background a moment before the picture is fitted to it).
QImage WaitForColour(E2ESession& s, const QString& name, QColor colour, const QRect& area, int minimum = 0,
                     const std::function<bool(const QImage&)>& settled = {}) {
  QImage shot;
  const int least = minimum ? minimum : area.width() * area.height() / 40;
  WaitUntil(
      [&] {
        if (!s.screenshot(ShotPath(name))) return false;
        shot = QImage(ShotPath(name)).convertToFormat(QImage::Format_RGB32);
        return Find(shot, colour, area).count > least && (!settled || settled(shot));
      },
      15000);
  return shot;
}

const char* kFullScreenOptions =
    "FullScreenBackgroundColor_SelectedColor=$0000FFFF\r\n"  // yellow
    "ShrinkToFit_Checked=TRUE\r\nOriginalSize_Checked=FALSE\r\nFullScreenView_Checked=TRUE\r\n";

}  // namespace

TEST(FullSizeE2E, FullScreenOnTheMonitorStepsAndReturnsWithTheLastFileSelected) {
  E2ESession s;
  ASSERT_TRUE(s.ok()) << "no X display";
  ASSERT_TRUE(SplitIntoTwoMonitors(s)) << s.run("xrandr", {"--listmonitors"}).toStdString();
  WriteOptions(s, QString("FullScreenandExitViewerWhenStartingWithImage_Checked=FALSE\r\n") + kFullScreenOptions);
  const QString dir = ThreePhotos(s);
  QProcess* viewer = s.start("Viewer.exe", {dir + "/a.jpg"});
  ASSERT_FALSE(s.waitForWindow("Korvana Viewer").isEmpty());
  // The preview shows a.jpg before Enter opens the full-size window.
  QImage shot = WaitForColour(s, "fullsize-e2e-preview.png", Qt::red, QRect(0, 0, 1600, 1000), 2000);
  ASSERT_GT(Find(shot, Qt::red).count, 2000) << ShotPath("fullsize-e2e-preview.png").toStdString();
  Keys(s, "Return");

  // Full screen: the yellow background covers exactly one monitor, the picture fitted inside it.
  shot = WaitForColour(s, "fullsize-e2e-full.png", QColor(255, 255, 0), QRect(0, 0, 1600, 1000), 20000);
  const Blob yellow = Find(shot, QColor(255, 255, 0));
  const Blob red = Find(shot, Qt::red);
  const bool onLeft = kLeft.contains(yellow.box.center());
  const QRect monitor = onLeft ? kLeft : kRight;
  const QRect other = onLeft ? kRight : kLeft;
  EXPECT_LE(std::abs(yellow.box.left() - monitor.left()) + std::abs(yellow.box.right() - monitor.right()), 6)
      << "screenshot " << ShotPath("fullsize-e2e-full.png").toStdString();
  EXPECT_EQ(Find(shot, QColor(255, 255, 0), other).count, 0) << "the other monitor stays free";
  // 1200 x 900 shrunk to the monitor's width, 4:3 kept.
  EXPECT_NEAR(red.box.width(), monitor.width(), 8) << red.box.width();
  EXPECT_NEAR(red.box.height(), monitor.width() * 3 / 4, 8) << red.box.height();
  EXPECT_TRUE(monitor.contains(red.box));

  // Go To the other monitor: the window moves there, the picture fitted to that monitor.
  Keys(s, onLeft ? "ctrl+2" : "ctrl+1");
  shot = WaitForColour(s, "fullsize-e2e-goto.png", QColor(255, 255, 0), other, other.width() * other.height() / 8,
                       [&](const QImage& i) { return std::abs(Find(i, Qt::red, other).box.width() - other.width()) <= 8; });
  const Blob moved = Find(shot, Qt::red, other);
  EXPECT_NEAR(moved.box.width(), other.width(), 8) << "screenshot " << ShotPath("fullsize-e2e-goto.png").toStdString();
  EXPECT_EQ(Find(shot, QColor(255, 255, 0), monitor).count, 0);

  // Down and Up step through the folder.
  Keys(s, "Down");
  shot = WaitForColour(s, "fullsize-e2e-down.png", Qt::green, other);
  EXPECT_GT(Find(shot, Qt::green, other).count, 1000) << ShotPath("fullsize-e2e-down.png").toStdString();
  Keys(s, "Down");
  shot = WaitForColour(s, "fullsize-e2e-down2.png", Qt::blue, other);
  EXPECT_GT(Find(shot, Qt::blue, other).count, 1000);
  Keys(s, "Up");
  shot = WaitForColour(s, "fullsize-e2e-up.png", Qt::green, other);
  EXPECT_GT(Find(shot, Qt::green, other).count, 1000);
  EXPECT_EQ(Find(shot, Qt::blue, other).count, 0);

  // Esc: back to the main window with b.jpg, the file last shown, selected in the focused list (the
  // preview was blanked by the opening): Down there previews c.jpg, the item after b.jpg.
  Keys(s, "Escape");
  ASSERT_TRUE(WaitUntil([&] { return s.windowIds("Korvana Viewer").size() == 1; }, 10000));
  QThread::msleep(500);
  ASSERT_TRUE(s.screenshot(ShotPath("fullsize-e2e-back.png")));
  shot = QImage(ShotPath("fullsize-e2e-back.png")).convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(Find(shot, QColor(255, 255, 0)).count, 0) << ShotPath("fullsize-e2e-back.png").toStdString();
  EXPECT_EQ(Find(shot, Qt::red).count + Find(shot, Qt::green).count + Find(shot, Qt::blue).count, 0);
  Keys(s, "Down");
  shot = WaitForColour(s, "fullsize-e2e-after.png", Qt::blue, QRect(0, 0, 1600, 1000), 2000);
  EXPECT_GT(Find(shot, Qt::blue).count, 2000) << ShotPath("fullsize-e2e-after.png").toStdString();
  EXPECT_EQ(Find(shot, Qt::green).count, 0);
  s.closeWindow("Korvana Viewer");
  EXPECT_EQ(E2ESession::waitForExit(viewer), 0);
}

TEST(FullSizeE2E, FileStartInTheExitModeShowsOnlyTheFullSizeWindowAndEndsWithIt) {
  E2ESession s;
  ASSERT_TRUE(s.ok()) << "no X display";
  WriteOptions(s, QString("FullScreenandExitViewerWhenStartingWithImage_Checked=TRUE\r\n") + kFullScreenOptions);
  const QString dir = ThreePhotos(s);
  QProcess* viewer = s.start("Viewer.exe", {dir + "/c.jpg"});
  const QImage shot = WaitForColour(s, "fullsize-e2e-exitmode.png", Qt::blue, QRect(0, 0, 1600, 1000), 5000);
  ASSERT_GT(Find(shot, Qt::blue).count, 5000) << ShotPath("fullsize-e2e-exitmode.png").toStdString();
  EXPECT_EQ(s.windowIds("Korvana Viewer").size(), 1) << "only the full-size window shows";
  Keys(s, "Escape");
  EXPECT_EQ(E2ESession::waitForExit(viewer), 0);
}

TEST(FullSizeE2E, PortableStartNeverEndsWhenTheFullSizeWindowCloses) {
  E2ESession s;
  ASSERT_TRUE(s.ok()) << "no X display";
  WriteOptions(s, QString("FullScreenandExitViewerWhenStartingWithImage_Checked=TRUE\r\n"));
  // From a folder of its own: the run writes "Portable.txt" beside its executable and takes the
  // options carried there.
  const QString bin = s.privateBinFolder({"Viewer.exe"});
  ASSERT_TRUE(QFile::copy(s.settingsFolder() + "/Viewer.ini", bin + "/Viewer.ini"));
  QProcess* viewer = s.start(bin + "/Viewer.exe", {"/portable"});
  ASSERT_FALSE(s.waitForWindow("Korvana Viewer").isEmpty());
  QThread::msleep(1500);
  EXPECT_EQ(viewer->state(), QProcess::Running);
  EXPECT_TRUE(QFileInfo::exists(bin + "/Portable.txt"));
  EXPECT_TRUE(s.windowExists("Korvana Viewer")) << "the main window shows";
  s.closeWindow("Korvana Viewer");
  EXPECT_EQ(E2ESession::waitForExit(viewer), 0);
}

TEST(FullSizeE2E, ExitModeStartThatShowsNoPictureShowsTheMainWindow) {
  for (const char* name : {"broken.jpg", "clip.mpg"}) {
    SCOPED_TRACE(name);
    E2ESession s;
    ASSERT_TRUE(s.ok()) << "no X display";
    WriteOptions(s, QString("FullScreenandExitViewerWhenStartingWithImage_Checked=TRUE\r\n"));
    const QString file = s.home() + "/" + name;
    korvana::test::writeAll(file, QByteArray("not a picture or a video", 24));
    QProcess* viewer = s.start("Viewer.exe", {file});
    // Never a process without a window: the main window shows, and the program runs on.
    ASSERT_FALSE(s.waitForWindow("Korvana Viewer").isEmpty());
    QThread::msleep(1500);
    EXPECT_EQ(viewer->state(), QProcess::Running);
    EXPECT_TRUE(s.windowExists("Korvana Viewer"));
    s.closeWindow("Korvana Viewer");
    EXPECT_EQ(E2ESession::waitForExit(viewer), 0);
  }
}
