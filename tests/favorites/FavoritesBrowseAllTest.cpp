// The favorites window as a user meets it: pictures added from the file list, and Browse All showing
// them as thumbnails.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QThread>

#include "tests/support/E2E.h"

using korvana::test::E2ESession;
using korvana::test::WaitUntil;

TEST(FavoritesE2E, PicturesAddedFromTheFileListShowAsThumbnailsInBrowseAll) {
  E2ESession s;
  ASSERT_TRUE(s.ok()) << "no X display";
  // The pictures lie in the folder the Viewer shows first (the home folder), after its folders.
  const QColor colors[] = {Qt::red, Qt::darkGreen, Qt::blue};
  for (int i = 0; i < 3; ++i) {
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(colors[i]);
    ASSERT_TRUE(image.save(QStringLiteral("%1/colour %2.jpg").arg(s.home()).arg(i), "JPEG"));
  }
  const QString photo = "/usr/share/wallpapers/Autumn/contents/images/1280x1024.jpg";
  if (QFileInfo::exists(photo)) QFile::copy(photo, s.home() + "/colour 3 autumn.jpg");

  s.start("Viewer.exe");
  const QString main = s.waitForWindow("Korvana Viewer");
  ASSERT_FALSE(main.isEmpty());
  s.run("xdotool", {"windowactivate", "--sync", E2ESession::decimalId(main)});
  QThread::msleep(1500);
  // Into the file list (below its header), then the first picture by typing, and the rest with it.
  const QRect g = s.windowGeometry(main);
  s.run("xdotool", {"mousemove", "--sync", QString::number(g.x() + 120), QString::number(g.y() + g.height() * 9 / 10)});
  s.run("xdotool", {"click", "1"});
  QThread::msleep(300);
  s.run("xdotool", {"type", "--delay", "80", "colour"});
  QThread::msleep(500);
  s.run("xdotool", {"key", "--clearmodifiers", "shift+End"});
  QThread::msleep(500);
  s.run("xdotool", {"key", "--clearmodifiers", "ctrl+d"});
  QThread::msleep(500);
  s.run("xdotool", {"key", "--clearmodifiers", "ctrl+shift+f"});
  const QString favorites = s.waitForWindow("Favorites", 15000);
  ASSERT_FALSE(favorites.isEmpty()) << "the favorites window did not open";
  const int count = QFileInfo::exists(s.home() + "/colour 3 autumn.jpg") ? 4 : 3;
  EXPECT_TRUE(WaitUntil([&] { return s.windowExists(QStringLiteral("Favorites - 1 / %1").arg(count)); }, 10000))
      << "the selected pictures are in the list";

  // Browse All (Ctrl+B): the pane shows the thumbnails.
  s.run("xdotool", {"windowactivate", "--sync", E2ESession::decimalId(favorites)});
  s.run("xdotool", {"key", "--clearmodifiers", "ctrl+b"});
  QThread::msleep(2500);
  const QString shot = korvana::test::ShotPath("favorites-browse-all.png");
  ASSERT_TRUE(s.screenshot(shot));
  // The pane is the right half of the widened window: the pictures' colours are there.
  const QImage screen(shot);
  ASSERT_FALSE(screen.isNull());
  bool red = false, blue = false;
  for (int y = 0; y < screen.height(); y += 2)
    for (int x = screen.width() / 2; x < screen.width(); x += 2) {
      const QColor c = screen.pixelColor(x, y);
      red = red || (c.red() > 200 && c.green() < 60 && c.blue() < 60);
      blue = blue || (c.blue() > 200 && c.red() < 60 && c.green() < 60);
    }
  EXPECT_TRUE(red && blue) << "no thumbnails in the Browse All pane: " << shot.toStdString();

  s.closeWindow("Favorites");
  EXPECT_TRUE(WaitUntil([&] { return !s.windowExists("Favorites"); }, 5000));
  s.closeWindow("Korvana Viewer");
}
