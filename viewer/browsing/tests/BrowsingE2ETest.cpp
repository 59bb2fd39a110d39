// The built Viewer under Xvfb: the thumbnail list shows what the filter lets in, the filter choice
// survives a restart, a file copied into the folder by another program appears within two
// seconds, the thumbnails follow the chosen sort order, and the Debian wallpaper photos get
// thumbnails. Pictures are told apart on the screenshots by their solid colours.
//
// Screenshots are kept in the folder named by KORVANA_E2E_SHOTS (default: the system's temporary
// folder) so that they can be looked at.
#include <gtest/gtest.h>
#include <utime.h>

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QThread>
#include <functional>

#include "platform/ini/IniFileStorage.h"
#include "tests/support/E2E.h"
#include "tests/support/TestExif.h"
#include "tests/support/TestEnv.h"

using korvana::test::E2ESession;
using korvana::test::Keys;
using korvana::test::WaitUntil;
using korvana::test::ShotPath;

namespace {



void Solid(const QString& path, QColor color, const char* format, qint64 mtime = 0) {
  QImage image(320, 240, QImage::Format_RGB32);
  image.fill(color);
  ASSERT_TRUE(image.save(path, format, 95)) << path.toStdString();
  if (mtime > 0) {
    utimbuf t{static_cast<time_t>(mtime), static_cast<time_t>(mtime)};
    ::utime(path.toLocal8Bit().constData(), &t);
  }
}

struct Blob {
  double x = 0, y = 0;
  qint64 count = 0;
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
      }
    }
  if (b.count) {
    b.x = sx / b.count;
    b.y = sy / b.count;
  }
  return b;
}

// Thumbnails of 320 x 240 pictures in 156 x 179 cells: well over 1000 sampled pixels each.
constexpr qint64 kThumbPixels = 1000;

QImage Shot(E2ESession& s, const QString& name) {
  const QString path = ShotPath(name);
  if (!s.screenshot(path)) return QImage();
  return QImage(path).convertToFormat(QImage::Format_RGB32);
}

void Activate(E2ESession& s, const QString& id) {
  s.run("xdotool", {"windowactivate", "--sync", QString::number(id.toUInt(nullptr, 16))});
  QThread::msleep(300);
}

// Opens the thumbnail list's context menu with a right click on its empty lower part (the
// maximized window's right side) and walks it by keys on the Thumbview tab.
void ContextMenuSort(E2ESession& s, int submenu, int item) {
  s.run("xdotool", {"mousemove", "1400", "800", "click", "3"});
  QThread::msleep(500);
  // From the top: "Open File Explorer Here", then the submenus Change View (0), Sort Ascending (1)
  // and Sort Descending (2); the keys pass over separators.
  for (int i = 0; i <= submenu + 1; ++i) Keys(s, "Down");
  Keys(s, "Right");  // opens the submenu on its first item
  for (int i = 0; i < item; ++i) Keys(s, "Down");
  Keys(s, "Return");
}

// Viewer.ini and ViewerMRU.cfg for a start in the thumbnail tab on folder.
void Prepare(E2ESession& s, const QString& folder, const QString& keys) {
  QDir().mkpath(s.settingsFolder());
  korvana::test::writeAll(s.settingsFolder() + "/Viewer.ini",
                          ("[ViewerOptions]\r\nStartinThumbview_Checked=TRUE\r\nLaunchAsMaximized_Checked=TRUE\r\n"
                           "ThumbWidth_Position=15\r\nThumbHeight_Position=17\r\n" + keys)
                              .toUtf8());
  korvana::test::writeAll(s.settingsFolder() + "/ViewerMRU.cfg", ("Korvana MRU 1\r\n" + folder + "\r\n").toUtf8());
}

QString Key(E2ESession& s, const char* key) {
  korvana::TMemIniFile ini(s.settingsFolder() + "/Viewer.ini");
  return ini.ReadString("ViewerOptions", key, "<missing>");
}

}  // namespace

TEST(BrowsingE2E, FilterChoiceShowsItsFilesAndSurvivesARestart) {
  E2ESession s;
  ASSERT_TRUE(s.ok()) << "no X display";
  const QString dir = s.home() + "/mixed";
  QDir().mkpath(dir + "/sub");
  Solid(dir + "/a.jpg", Qt::red, "JPG");
  Solid(dir + "/b.PNG", Qt::green, "PNG");
  korvana::test::writeAll(dir + "/c.txt", "text");
  korvana::test::writeAll(dir + "/d.avi", "RIFF....AVI ");

  struct Run {
    const char* keys;
    bool red, green;
    const char* index;   // stored at exit
    const char* custom;  // stored at exit (nullptr: not written)
  };
  const Run runs[] = {
      {"FilterComboBox_ItemIndex=1\r\n", true, true, "1", nullptr},
      {"FilterComboBox_ItemIndex=0\r\nCustomFilter=*.JPG\r\n", true, false, "0", "*.JPG"},
      {"FilterComboBox_ItemIndex=21\r\n", false, true, "21", nullptr},  // "Portable Network Graphic (*.PNG)"
  };
  for (const Run& r : runs) {
    SCOPED_TRACE(r.keys);
    Prepare(s, dir, r.keys);
    QProcess* viewer = s.start("Viewer.exe");
    ASSERT_FALSE(s.waitForWindow("Korvana Viewer", 30000).isEmpty());
    const QString shotName = QStringLiteral("filter-%1.png").arg(r.index);
    QImage shot;
    // The pictures the filter lets in get thumbnails.
    ASSERT_TRUE(WaitUntil(
        [&] {
          shot = Shot(s, shotName);
          return (!r.red || Find(shot, Qt::red).count > kThumbPixels) && (!r.green || Find(shot, Qt::green).count > kThumbPixels);
        },
        20000))
        << "screenshot " << ShotPath(shotName).toStdString();
    // And the others never appear.
    QThread::msleep(1500);
    shot = Shot(s, shotName);
    if (!r.red) {
      EXPECT_LT(Find(shot, Qt::red).count, kThumbPixels / 10);
    }
    if (!r.green) {
      EXPECT_LT(Find(shot, Qt::green).count, kThumbPixels / 10);
    }
    s.closeWindow("Korvana Viewer");
    EXPECT_EQ(E2ESession::waitForExit(viewer), 0);
    EXPECT_EQ(Key(s, "FilterComboBox_ItemIndex"), r.index);
    if (r.custom) {
      EXPECT_EQ(Key(s, "CustomFilter"), r.custom);
    }
  }
}

TEST(BrowsingE2E, AFileCopiedInByAnotherProgramAppearsWithinTwoSeconds) {
  E2ESession s;
  ASSERT_TRUE(s.ok()) << "no X display";
  const QString dir = s.home() + "/watched";
  QDir().mkpath(dir);
  Solid(dir + "/a.jpg", Qt::red, "JPG");
  Solid(s.home() + "/magenta.jpg", Qt::magenta, "JPG");
  Prepare(s, dir, "FilterComboBox_ItemIndex=1\r\n");
  QProcess* viewer = s.start("Viewer.exe");
  ASSERT_FALSE(s.waitForWindow("Korvana Viewer", 30000).isEmpty());
  ASSERT_TRUE(WaitUntil([&] { return Find(Shot(s, "watch-before.png"), Qt::red).count > kThumbPixels; }, 20000));
  EXPECT_LT(Find(Shot(s, "watch-before.png"), Qt::magenta).count, kThumbPixels / 10);
  QElapsedTimer t;
  t.start();
  ASSERT_EQ(QProcess::execute("cp", {s.home() + "/magenta.jpg", dir + "/new.jpg"}), 0);
  EXPECT_TRUE(WaitUntil([&] { return Find(Shot(s, "watch-after.png"), Qt::magenta).count > kThumbPixels; }, 2000))
      << "screenshot " << ShotPath("watch-after.png").toStdString();
  RecordProperty("appeared_after_ms", QString::number(t.elapsed()).toStdString());
  // Both files selected: the status bar's first panel gives the count and their total size (for a
  // look at the screenshot; the texts themselves are checked by the window tests).
  const QString id = s.waitForWindow("Korvana Viewer", 30000);
  Activate(s, id);
  s.run("xdotool", {"mousemove", "1400", "800", "click", "1"});
  Keys(s, "ctrl+a");
  QThread::msleep(500);
  s.screenshot(ShotPath("selected-two.png"));
  s.closeWindow("Korvana Viewer");
  EXPECT_EQ(E2ESession::waitForExit(viewer), 0);
}

TEST(BrowsingE2E, ThumbnailsFollowTheChosenSortOrder) {
  E2ESession s;
  ASSERT_TRUE(s.ok()) << "no X display";
  const QString dir = s.home() + "/sorted";
  QDir().mkpath(dir);
  // Names in one order, dates in the other.
  Solid(dir + "/1-red.jpg", Qt::red, "JPG", 1700000000);
  Solid(dir + "/2-green.jpg", Qt::green, "JPG", 1600000000);
  Solid(dir + "/3-blue.jpg", Qt::blue, "JPG", 1500000000);
  Prepare(s, dir, "FilterComboBox_ItemIndex=1\r\n");
  QProcess* viewer = s.start("Viewer.exe");
  const QString id = s.waitForWindow("Korvana Viewer", 30000);
  ASSERT_FALSE(id.isEmpty());
  QImage shot;
  ASSERT_TRUE(WaitUntil(
      [&] {
        shot = Shot(s, "sort-by-name.png");
        return Find(shot, Qt::red).count > kThumbPixels && Find(shot, Qt::blue).count > kThumbPixels;
      },
      20000));
  // By name at start: red, green, blue from left to right.
  EXPECT_LT(Find(shot, Qt::red).x, Find(shot, Qt::green).x);
  EXPECT_LT(Find(shot, Qt::green).x, Find(shot, Qt::blue).x);
  // Sort Ascending > Date Modified: blue (oldest), green, red.
  Activate(s, id);
  ContextMenuSort(s, 1, 2);
  EXPECT_TRUE(WaitUntil(
      [&] {
        shot = Shot(s, "sort-by-date-ascending.png");
        return Find(shot, Qt::blue).x < Find(shot, Qt::green).x && Find(shot, Qt::green).x < Find(shot, Qt::red).x;
      },
      5000))
      << "screenshot " << ShotPath("sort-by-date-ascending.png").toStdString();
  s.closeWindow("Korvana Viewer");
  EXPECT_EQ(E2ESession::waitForExit(viewer), 0);
}

TEST(BrowsingE2E, DebianWallpaperPhotosGetThumbnails) {
  QStringList photos;
  for (const char* root : {"/usr/share/wallpapers", "/usr/share/backgrounds"}) {
    QDirIterator it(QString::fromLatin1(root), {"*.jpg", "*.jpeg"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) photos << it.next();
  }
  photos.sort();
  if (photos.size() < 4) GTEST_SKIP() << "install plasma-workspace-wallpapers and gnome-backgrounds";
  E2ESession s;
  ASSERT_TRUE(s.ok()) << "no X display";
  const QString dir = s.home() + "/wallpapers";
  QDir().mkpath(dir);
  // One photo of each wallpaper (its first size), named after the wallpaper, up to 12.
  QSet<QString> seen;
  for (const QString& p : photos) {
    const QString rest = p.section('/', 4);  // below /usr/share/<wallpapers|backgrounds>/
    const QString wallpaper = rest.contains('/') ? rest.section('/', 0, 0) : QFileInfo(p).completeBaseName();
    if (seen.contains(wallpaper) || seen.size() >= 12) continue;
    seen.insert(wallpaper);
    QFile::link(p, dir + "/" + wallpaper + ".jpg");
  }
  Prepare(s, dir, "FilterComboBox_ItemIndex=1\r\n");
  QProcess* viewer = s.start("Viewer.exe");
  const QString id = s.waitForWindow("Korvana Viewer", 30000);
  ASSERT_FALSE(id.isEmpty());
  // Thumbnails replace the file icons: the screen gets far more colours than icons give.
  auto colours = [](const QImage& shot) {
    QSet<QRgb> set;
    for (int y = 150; y < shot.height() - 100; y += 3)
      for (int x = shot.width() / 3; x < shot.width(); x += 3) set.insert(shot.pixel(x, y) & 0xF0F0F0);
    return set.size();
  };
  // A pane of file icons has well under a hundred colours.
  EXPECT_TRUE(WaitUntil([&] { return colours(Shot(s, "wallpapers-by-name.png")) > 400; }, 30000))
      << "screenshot " << ShotPath("wallpapers-by-name.png").toStdString();
  // Sort Descending > Size, for a look at the order (largest file first).
  Activate(s, id);
  ContextMenuSort(s, 2, 1);
  QThread::msleep(3000);
  EXPECT_GT(colours(Shot(s, "wallpapers-by-size-descending.png")), 400);
  s.closeWindow("Korvana Viewer");
  EXPECT_EQ(E2ESession::waitForExit(viewer), 0);
}

// A photo stored sideways (left half red, right half blue) with EXIF orientation 6: turned
// upright, the red half is on top. The thumbnail list turns it when the preview's "Rotate by EXIF
// Orientation" is on (as with its own "Use EXIF Orientation"), and leaves it as stored when both are
// off.
TEST(BrowsingE2E, ThumbnailOfAnOrientationSixPhotoIsUprightWithTheRotateOption) {
  E2ESession s;
  ASSERT_TRUE(s.ok()) << "no X display";
  const QString dir = s.home() + "/turned";
  QDir().mkpath(dir);
  QImage image(320, 240, QImage::Format_RGB32);
  image.fill(Qt::blue);
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 160; ++x) image.setPixelColor(x, y, Qt::red);
  QByteArray jpeg;
  {
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "JPG", 95));
  }
  korvana::test::writeAll(dir + "/turned.jpg", korvana::test::WithExif(jpeg, "Exif.Image.Orientation", "6"));
  struct Run {
    const char* keys;
    bool upright;
  };
  const Run runs[] = {
      {"RotatebyEXIFOrientationForPreview_Checked=TRUE\r\nUseExifOrientation_Checked=FALSE\r\n", true},
      {"RotatebyEXIFOrientationForPreview_Checked=FALSE\r\nUseExifOrientation_Checked=TRUE\r\n", true},
      {"RotatebyEXIFOrientationForPreview_Checked=FALSE\r\nUseExifOrientation_Checked=FALSE\r\n", false},
  };
  for (const Run& r : runs) {
    SCOPED_TRACE(r.keys);
    QDir(s.localSettingsFolder() + "/Cache").removeRecursively();  // no album from the run before
    Prepare(s, dir, r.keys);
    QProcess* viewer = s.start("Viewer.exe");
    ASSERT_FALSE(s.waitForWindow("Korvana Viewer", 30000).isEmpty());
    const QString shotName = QStringLiteral("orientation-%1.png").arg(&r - runs);
    QImage shot;
    ASSERT_TRUE(WaitUntil(
        [&] {
          shot = Shot(s, shotName);
          return Find(shot, Qt::red).count > kThumbPixels / 2 && Find(shot, Qt::blue).count > kThumbPixels / 2;
        },
        20000))
        << "screenshot " << ShotPath(shotName).toStdString();
    const Blob red = Find(shot, Qt::red), blue = Find(shot, Qt::blue);
    if (r.upright) {
      EXPECT_LT(red.y + 20, blue.y) << "screenshot " << ShotPath(shotName).toStdString();
      EXPECT_NEAR(red.x, blue.x, 10);
    } else {
      EXPECT_LT(red.x + 20, blue.x) << "screenshot " << ShotPath(shotName).toStdString();
      EXPECT_NEAR(red.y, blue.y, 10);
    }
    s.closeWindow("Korvana Viewer");
    EXPECT_EQ(E2ESession::waitForExit(viewer), 0);
  }
}

// A thumbnail selected with a click stays visibly selected when the folder tree takes the focus:
// its cell is filled with a selection colour (neither the picture's nor the list's white).
TEST(BrowsingE2E, SelectedThumbnailStaysHighlightedWhileTheTreeHasTheFocus) {
  E2ESession s;
  ASSERT_TRUE(s.ok()) << "no X display";
  const QString dir = s.home() + "/selected";
  QDir().mkpath(dir);
  Solid(dir + "/red.jpg", Qt::red, "JPG");
  Prepare(s, dir, "");
  QProcess* viewer = s.start("Viewer.exe");
  const QString id = s.waitForWindow("Korvana Viewer", 30000);
  ASSERT_FALSE(id.isEmpty());
  Blob red;
  ASSERT_TRUE(WaitUntil([&] { return (red = Find(Shot(s, "selected-before.png"), Qt::red)).count > kThumbPixels; }, 20000));
  Activate(s, id);
  const QString cx = QString::number(int(red.x)), cy = QString::number(int(red.y));
  s.run("xdotool", {"mousemove", cx, cy, "click", "1"});
  QThread::msleep(300);
  s.run("xdotool", {"mousemove", "300", "700", "click", "1"});  // the tree's empty part
  QThread::msleep(600);
  const QImage shot = Shot(s, "selected-unfocused.png");
  // The cell around the picture, below it the caption.
  QHash<QRgb, int> counts;
  for (int y = int(red.y) - 60; y < int(red.y) + 95; ++y)
    for (int x = int(red.x) - 70; x < int(red.x) + 70; ++x) {
      const QColor c = shot.pixelColor(x, y);
      const bool picture = std::abs(c.red() - 255) < 40 && c.green() < 60 && c.blue() < 60;
      const bool white = c.red() > 235 && c.green() > 235 && c.blue() > 235;
      if (!picture && !white) ++counts[c.rgb()];
    }
  int most = 0;
  for (int n : counts) most = std::max(most, n);
  EXPECT_GT(most, 3000) << "screenshot " << ShotPath("selected-unfocused.png").toStdString();
  s.closeWindow("Korvana Viewer");
  EXPECT_EQ(E2ESession::waitForExit(viewer), 0);
}
