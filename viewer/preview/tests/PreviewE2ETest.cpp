// The built Viewer under Xvfb: a 4000 x 3000 JPEG previewed at the chosen scale and turned by its
// EXIF orientation, ratings written into two selected JPEG files and not into a PNG, and the HTML
// file-list export of a folder with a file named "<b>&x.jpg" opened in Chromium.
//
// Screenshots are kept in the folder named by KORVANA_E2E_SHOTS (default: the system's temporary
// folder) so that they can be looked at.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>
#include <QThread>
#include <exiv2/exiv2.hpp>
#include <functional>
#include <vector>

#include "tests/support/E2E.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestPictures.h"

using korvana::test::E2ESession;
using korvana::test::Keys;
using korvana::test::WaitUntil;
using korvana::test::ShotPath;

namespace {

using korvana::test::Quadrants;
using korvana::test::Jpeg;

void SetExif(const QString& path, const char* key, const char* value) {
  auto image = Exiv2::ImageFactory::open(path.toStdString());
  image->readMetadata();
  image->exifData()[key] = value;
  image->writeMetadata();
}

int ExivRating(const QString& path) {
  auto image = Exiv2::ImageFactory::open(path.toStdString());
  image->readMetadata();
  auto it = image->exifData().findKey(Exiv2::ExifKey(0x4746, "Image"));
  return it == image->exifData().end() ? -1 : int(it->toLong());
}

QByteArray ScanBytes(const QByteArray& jpeg) {
  int i = 2;
  while (i + 4 <= jpeg.size() && uchar(jpeg[i]) == 0xFF) {
    if (uchar(jpeg[i + 1]) == 0xDA) return jpeg.mid(i);
    i += 2 + ((uchar(jpeg[i + 2]) << 8) | uchar(jpeg[i + 3]));
  }
  return {};
}

// Centre of the screenshot's pixels close to a colour, and how many there are.
struct Blob {
  QPointF centre;
  qint64 count = 0;
  QRect box;
};
Blob Find(const QImage& shot, QColor color) {
  Blob b;
  double sx = 0, sy = 0;
  for (int y = 0; y < shot.height(); y += 2)
    for (int x = 0; x < shot.width(); x += 2) {
      const QColor c = shot.pixelColor(x, y);
      if (std::abs(c.red() - color.red()) < 24 && std::abs(c.green() - color.green()) < 24 &&
          std::abs(c.blue() - color.blue()) < 24) {
        sx += x;
        sy += y;
        ++b.count;
        b.box = b.box.united(QRect(x, y, 2, 2));
      }
    }
  if (b.count) b.centre = QPointF(sx / b.count, sy / b.count);
  return b;
}

// Waits until the preview shows the quadrant picture (the window is up and the load finished).
bool WaitForPicture(E2ESession& s, const QString& shotName) {
  return WaitUntil(
      [&] {
        const QString path = ShotPath(shotName);
        if (!s.screenshot(path)) return false;
        const QImage shot = QImage(path).convertToFormat(QImage::Format_RGB32);
        return Find(shot, Qt::red).count > 100 && Find(shot, Qt::blue).count > 100;
      },
      20000);
}

void Activate(E2ESession& s, const QString& id) {
  s.run("xdotool", {"windowactivate", "--sync", QString::number(id.toUInt(nullptr, 16))});
  QThread::msleep(300);
}

void WriteOptions(E2ESession& s, const QString& body) {
  QDir().mkpath(s.settingsFolder());
  QFile f(s.settingsFolder() + "/Viewer.ini");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // A start with a file opens the main window, not only the full-size window.
  f.write(("[ViewerOptions]\r\nFullScreenandExitViewerWhenStartingWithImage_Checked=FALSE\r\n" + body).toUtf8());
}

// The main window's id once it shows the quadrant picture in its preview; empty when it does not.
QString WaitForPreview(E2ESession& s, const QString& shotName) {
  const QString id = s.waitForWindow("Korvana Viewer");
  return !id.isEmpty() && WaitForPicture(s, shotName) ? id : QString();
}

// A 400 x 300 picture of four coloured quadrants in a folder of its own below HOME; its path.
QString QuadrantPhoto(E2ESession& s, const QString& folder, const QString& name) {
  const QString dir = s.home() + "/" + folder;
  QDir().mkpath(dir);
  const QString photo = dir + "/" + name;
  korvana::test::writeAll(photo, Jpeg(Quadrants(400, 300)));
  return photo;
}

}  // namespace

TEST(PreviewE2E, LargeJpegPreviewsAtTheChosenScaleTurnedByItsOrientation) {
  E2ESession s;
  ASSERT_TRUE(s.ok()) << "no X display";
  WriteOptions(s, "JpegScaleForPreview_ItemIndex=3\r\nRotatebyEXIFOrientationForPreview_Checked=TRUE\r\n");
  const QString dir = s.home() + "/photos";
  QDir().mkpath(dir);
  const QString photo = dir + "/big.jpg";
  korvana::test::writeAll(photo, Jpeg(Quadrants(4000, 3000)));
  SetExif(photo, "Exif.Image.Orientation", "6");

  QProcess* viewer = s.start("Viewer.exe", {photo});
  const QString id = s.waitForWindow("Korvana Viewer");
  ASSERT_FALSE(id.isEmpty());
  QImage shot;
  // The preview shows the picture once the load has finished.
  ASSERT_TRUE(WaitUntil(
      [&] {
        const QString path = ShotPath("preview-orientation-6.png");
        if (!s.screenshot(path)) return false;
        shot = QImage(path).convertToFormat(QImage::Format_RGB32);
        return Find(shot, Qt::red).count > 500 && Find(shot, Qt::blue).count > 500;
      },
      20000))
      << "no picture in the preview; screenshot " << ShotPath("preview-orientation-6.png").toStdString();
  const Blob red = Find(shot, Qt::red), green = Find(shot, Qt::green), blue = Find(shot, Qt::blue),
             white = Find(shot, Qt::white);
  // Turned 90 degrees clockwise: blue top-left, red top-right, white bottom-left, green bottom-right.
  EXPECT_LT(blue.centre.x(), red.centre.x());
  EXPECT_NEAR(blue.centre.y(), red.centre.y(), 20);
  EXPECT_LT(red.centre.y(), green.centre.y());
  EXPECT_NEAR(red.centre.x(), green.centre.x(), 20);
  EXPECT_LT(blue.centre.y(), white.centre.y() + 1);
  // Upright: the picture is higher than wide (3000 x 4000 after the turn).
  const QRect picture = red.box.united(green.box).united(blue.box);
  EXPECT_GT(picture.height(), picture.width()) << picture.width() << "x" << picture.height();
  s.closeWindow("Korvana Viewer");
  EXPECT_EQ(E2ESession::waitForExit(viewer), 0);
}

TEST(PreviewE2E, RatingTwoSelectedJpegsWritesBothAndNothingIntoAPng) {
  E2ESession s;
  ASSERT_TRUE(s.ok()) << "no X display";
  const QString dir = s.home() + "/rate";
  QDir().mkpath(dir);
  const QString a = dir + "/a.jpg", b = dir + "/b.jpg", c = dir + "/c.png";
  korvana::test::writeAll(a, Jpeg(Quadrants(640, 480)));  // no EXIF at all
  korvana::test::writeAll(b, Jpeg(Quadrants(480, 640)));
  SetExif(b, "Exif.Image.Make", "Korvana");
  ASSERT_TRUE(Quadrants(64, 64).save(c));
  const QByteArray scanA = ScanBytes(korvana::test::readAll(a)), scanB = ScanBytes(korvana::test::readAll(b));
  const QByteArray png = korvana::test::readAll(c);
  WriteOptions(s, "");

  QProcess* viewer = s.start("Viewer.exe", {a});
  const QString id = s.waitForWindow("Korvana Viewer");
  ASSERT_FALSE(id.isEmpty());
  ASSERT_TRUE(WaitForPicture(s, "rating-start.png")) << "a.jpg was not previewed";
  Activate(s, id);
  Keys(s, "shift+Down");        // a.jpg and b.jpg selected
  Keys(s, "ctrl+shift+3");      // "3 - Average"
  EXPECT_TRUE(WaitUntil([&] { return ExivRating(a) == 3 && ExivRating(b) == 3; }, 5000))
      << ExivRating(a) << " " << ExivRating(b);
  s.screenshot(ShotPath("rating-two-jpegs.png"));
  EXPECT_EQ(ScanBytes(korvana::test::readAll(a)), scanA);
  EXPECT_EQ(ScanBytes(korvana::test::readAll(b)), scanB);
  Keys(s, "Down");              // c.png alone
  Keys(s, "ctrl+shift+5");
  QThread::msleep(500);
  EXPECT_EQ(korvana::test::readAll(c), png) << "nothing is written into a PNG";
  EXPECT_EQ(ExivRating(a), 3);
  EXPECT_EQ(ExivRating(b), 3);
  EXPECT_TRUE(s.messageLog().isEmpty()) << s.messageLog().join("\n").toStdString();
  s.closeWindow("Korvana Viewer");
  EXPECT_EQ(E2ESession::waitForExit(viewer), 0);
}

TEST(PreviewE2E, HtmlExportShowsAnEscapedNameLiterallyInChromium) {
  E2ESession s;
  ASSERT_TRUE(s.ok()) << "no X display";
  const QString chromium = QStandardPaths::findExecutable("chromium");
  if (chromium.isEmpty()) GTEST_SKIP() << "chromium is not installed (scripts/install-deps.sh installs it)";
  const QString dir = s.home() + "/listing";
  QDir().mkpath(dir);
  korvana::test::writeAll(dir + "/<b>&x.jpg", Jpeg(Quadrants(64, 48)));
  korvana::test::writeAll(dir + "/plain.jpg", Jpeg(Quadrants(64, 48)));
  const QString out = s.home() + "/list";
  WriteOptions(s, "");

  QProcess* viewer = s.start("Viewer.exe", {dir + "/plain.jpg"});
  const QString id = s.waitForWindow("Korvana Viewer");
  ASSERT_FALSE(id.isEmpty());
  ASSERT_TRUE(WaitForPicture(s, "export-start.png")) << "plain.jpg was not previewed";
  Activate(s, id);
  Keys(s, "ctrl+g");
  const QString dialog = s.waitForWindow("Save As", 10000);
  ASSERT_FALSE(dialog.isEmpty()) << "no save dialog";
  Activate(s, dialog);
  s.run("xdotool", {"type", "--delay", "20", out});
  Keys(s, "Return");
  const QString html = out + ".html";  // the HTML filter appends the extension to a name without a dot
  ASSERT_TRUE(WaitUntil([&] { return QFile::exists(html); }, 10000)) << "no export written";
  const QByteArray bytes = korvana::test::readAll(html);
  EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF<!DOCTYPE HTML>"));
  EXPECT_TRUE(bytes.contains("&lt;b&gt;&amp;x.jpg"));
  EXPECT_TRUE(bytes.endsWith("</body></html>"));

  // Chromium reads the file as a table whose cell holds the name as text.
  QProcess dump;
  dump.setProcessEnvironment(s.environment());
  dump.start(chromium, {"--headless", "--no-sandbox", "--disable-gpu", "--dump-dom", "file://" + html});
  ASSERT_TRUE(dump.waitForFinished(60000));
  const QString dom = QString::fromUtf8(dump.readAllStandardOutput());
  EXPECT_TRUE(dom.contains("<table")) << dom.left(2000).toStdString();
  EXPECT_TRUE(dom.contains("<td>&lt;b&gt;&amp;x.jpg</td>")) << dom.left(2000).toStdString();
  EXPECT_FALSE(dom.contains("<b>&amp;x.jpg")) << "the name became markup";
  QProcess picture;
  picture.setProcessEnvironment(s.environment());
  picture.start(chromium, {"--headless", "--no-sandbox", "--disable-gpu", "--window-size=800,400",
                           "--screenshot=" + ShotPath("export-in-chromium.png"), "file://" + html});
  picture.waitForFinished(60000);
  s.closeWindow("Korvana Viewer");
  EXPECT_EQ(E2ESession::waitForExit(viewer), 0);
}

// Colours and the full-size mode read from "Viewer.ini" reach the real windows: the preview on its
// option colour, and Enter opens the full-size window borderless over the whole screen on its own
// colour, without its tool bar and status bar.
TEST(PreviewE2E, OptionColoursAndFullScreenModeReachThePreviewAndTheFullSizeWindow) {
  E2ESession s;
  ASSERT_TRUE(s.ok()) << "no X display";
  WriteOptions(s,
               "PreviewBackgroundColor_SelectedColor=$00FF00FF\r\n"     // magenta
               "FullScreenBackgroundColor_SelectedColor=$0000FFFF\r\n"  // yellow
               "ShrinkToFit_Checked=TRUE\r\nOriginalSize_Checked=FALSE\r\nFullScreenView_Checked=TRUE\r\n");
  const QString photo = QuadrantPhoto(s, "colours", "small.jpg");

  QProcess* viewer = s.start("Viewer.exe", {photo});
  const QString id = WaitForPreview(s, "options-preview-colour.png");
  ASSERT_FALSE(id.isEmpty()) << "small.jpg was not previewed";
  const QImage preview = QImage(ShotPath("options-preview-colour.png")).convertToFormat(QImage::Format_RGB32);
  const Blob magenta = Find(preview, QColor(255, 0, 255));
  const Blob red = Find(preview, Qt::red);
  // The background surrounds the picture.
  EXPECT_GT(magenta.count, 4 * red.count) << "screenshot " << ShotPath("options-preview-colour.png").toStdString();
  EXPECT_TRUE(magenta.box.contains(red.box.center()));
  // "Auto" decodes for the preview's size as laid out, not the size of a view not laid out yet at
  // the start: the 400 x 300 picture at 100 % shows its red quadrant 200 x 150 pixels large.
  EXPECT_NEAR(red.box.width(), 200, 6) << red.box.width() << "x" << red.box.height();
  EXPECT_NEAR(red.box.height(), 150, 6) << red.box.width() << "x" << red.box.height();

  Activate(s, id);
  Keys(s, "Return");
  const auto corners = [](const QImage& shot) {
    return std::vector<QPoint>{QPoint(1, 1), QPoint(shot.width() - 2, 1), QPoint(1, shot.height() - 2),
                               QPoint(shot.width() - 2, shot.height() - 2)};
  };
  const auto yellow = [](QColor c) { return c.red() > 230 && c.green() > 230 && c.blue() < 30; };
  QImage full;
  // The window manager maps the full-size window before it takes the whole screen, and the picture
  // is drawn after the background: the shot counts once the window has settled.
  const bool settled = WaitUntil(
      [&] {
        const QString path = ShotPath("options-full-screen.png");
        if (!s.screenshot(path)) return false;
        full = QImage(path).convertToFormat(QImage::Format_RGB32);
        if (Find(full, QColor(255, 255, 0)).count <= full.width() * full.height() / 8) return false;
        for (const QPoint corner : corners(full))
          if (!yellow(full.pixelColor(corner))) return false;
        return Find(full, Qt::red).count > 100;
      },
      15000);
  ASSERT_GT(Find(full, QColor(255, 255, 0)).count, full.width() * full.height() / 8)
      << "no full-size window on its colour; screenshot " << ShotPath("options-full-screen.png").toStdString();
  EXPECT_TRUE(settled) << "screenshot " << ShotPath("options-full-screen.png").toStdString();
  // Borderless over the whole screen, bars hidden: the colour reaches every corner.
  for (const QPoint corner : corners(full)) {
    const QColor c = full.pixelColor(corner);
    EXPECT_TRUE(yellow(c)) << corner.x() << "," << corner.y() << " " << c.name().toStdString();
  }
  EXPECT_GT(Find(full, Qt::red).count, 100) << "the picture shows";
  Keys(s, "Escape");
  s.closeWindow("Korvana Viewer");
  EXPECT_EQ(E2ESession::waitForExit(viewer), 0);
}

TEST(PreviewE2E, FullScreenViewOfTheShownFullSizeWindowShowsThePictureAndEscapeLeavesTheViewerUsable) {
  E2ESession s;
  ASSERT_TRUE(s.ok()) << "no X display";
  s.setEnv("KORVANA_MESSAGE_ANSWERS", "OK,OK,OK");
  WriteOptions(s,
               "FullScreenBackgroundColor_SelectedColor=$0000FFFF\r\n"  // yellow
               "ShrinkToFit_Checked=TRUE\r\nOriginalSize_Checked=FALSE\r\nFullScreenView_Checked=FALSE\r\n");
  const QString photo = QuadrantPhoto(s, "fullscreen", "photo.jpg");

  QProcess* viewer = s.start("Viewer.exe", {photo});
  const QString id = WaitForPreview(s, "fullscreen-preview.png");
  ASSERT_FALSE(id.isEmpty()) << "photo.jpg was not previewed";
  Activate(s, id);
  Keys(s, "Return");  // the full-size window, in a window
  // The full-size window shares the main window's caption; its window role tells it apart.
  ASSERT_TRUE(WaitUntil([&] { return s.windowWithRoleExists("Korvana Viewer", "BigPicture"); }, 30000))
      << "no full-size window";
  QThread::msleep(500);
  Keys(s, "ctrl+f");  // Full Screen View
  QImage full;
  const bool shown = WaitUntil(
      [&] {
        const QString path = ShotPath("fullscreen-view.png");
        if (!s.screenshot(path)) return false;
        full = QImage(path).convertToFormat(QImage::Format_RGB32);
        return Find(full, QColor(255, 255, 0)).count > full.width() * full.height() / 8 && Find(full, Qt::red).count > 100;
      },
      10000);
  EXPECT_TRUE(shown) << "no picture in full screen; screenshot " << ShotPath("fullscreen-view.png").toStdString();
  Keys(s, "Escape");
  EXPECT_TRUE(WaitUntil([&] { return !s.windowWithRoleExists("Korvana Viewer", "BigPicture"); }, 5000))
      << "the full-size window stayed";
  // The main window takes its close request again.
  s.closeWindow("Korvana Viewer");
  EXPECT_EQ(E2ESession::waitForExit(viewer), 0);
}
