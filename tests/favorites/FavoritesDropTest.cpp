// Files dragged from another program onto the favorites window join its list, as from a file manager:
// the drag runs between two processes over the X drag-and-drop protocol.
#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QThread>
#include <algorithm>

#include "shared/lists/VflFile.h"
#include "tests/support/E2E.h"

using korvana::test::E2ESession;
using korvana::test::WaitUntil;

namespace {

void MoveTo(E2ESession& s, int x, int y) {
  s.run("xdotool", {"mousemove", "--sync", QString::number(x), QString::number(y)});
}

// Moves the pointer from one point to another in small steps, pausing at each so the drag source and
// the target exchange their position and status messages as with a hand on the mouse.
void Glide(E2ESession& s, int fromX, int fromY, int toX, int toY) {
  constexpr int kSteps = 24;
  for (int i = 1; i <= kSteps; ++i) {
    MoveTo(s, fromX + (toX - fromX) * i / kSteps, fromY + (toY - fromY) * i / kSteps);
    QThread::msleep(40);
  }
}

}  // namespace

TEST(FavoritesE2E, FilesDraggedFromAnotherProgramJoinTheList) {
  E2ESession s;
  ASSERT_TRUE(s.ok()) << "no X display";
  const QString plain = s.home() + "/plain.png";
  const QString spaced = s.home() + QStringLiteral("/caf\u00e9 au lait.jpg");
  for (const auto& [file, color] : {std::pair{plain, QColor(Qt::red)}, std::pair{spaced, QColor(Qt::blue)}}) {
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(color);
    ASSERT_TRUE(image.save(file)) << file.toStdString();
  }

  s.start("Viewer.exe");
  const QString main = s.waitForWindow("Korvana Viewer");
  ASSERT_FALSE(main.isEmpty());
  s.run("xdotool", {"windowactivate", "--sync", E2ESession::decimalId(main)});
  QThread::msleep(1500);
  s.run("xdotool", {"key", "--clearmodifiers", "ctrl+shift+f"});
  const QString favorites = s.waitForWindow("Favorites", 15000);
  ASSERT_FALSE(favorites.isEmpty()) << "the favorites window did not open";

  s.start(QStringLiteral(KORVANA_DRAG_SOURCE), {plain, spaced});
  const QString sourceWindow = s.waitForWindow("Drag Source", 15000);
  ASSERT_FALSE(sourceWindow.isEmpty()) << "the drag source did not start";
  // Side by side: the source on the left, the favorites window to its right.
  s.run("xdotool", {"windowmove", "--sync", E2ESession::decimalId(sourceWindow), "10", "40"});
  s.run("xdotool", {"windowmove", "--sync", E2ESession::decimalId(favorites), "320", "40"});
  QThread::msleep(500);
  const QRect from = s.windowGeometry(sourceWindow);
  const QRect to = s.windowGeometry(favorites);
  ASSERT_GT(from.width(), 0);
  ASSERT_GT(to.width(), 0);

  const int sx = from.x() + from.width() / 2, sy = from.y() + from.height() / 2;
  const int tx = to.x() + to.width() / 4, ty = to.y() + to.height() / 2;
  MoveTo(s, sx, sy);
  QThread::msleep(300);
  s.run("xdotool", {"mousedown", "1"});
  QThread::msleep(300);
  Glide(s, sx, sy, tx, ty);
  QThread::msleep(800);
  s.run("xdotool", {"mouseup", "1"});

  EXPECT_TRUE(WaitUntil([&] { return s.windowExists("Favorites - 1 / 2"); }, 10000))
      << "the dropped files are not in the list";
  QThread::msleep(1000);
  const QString shot = korvana::test::ShotPath("favorites-drop.png");
  EXPECT_TRUE(s.screenshot(shot));

  // Saved through the window's own command: the list holds exactly the dropped paths, in order.
  const QString saved = s.home() + "/dropped.vfl";
  s.run("xdotool", {"windowactivate", "--sync", E2ESession::decimalId(favorites)});
  MoveTo(s, tx, ty);
  s.run("xdotool", {"click", "3"});
  QThread::msleep(500);
  s.run("xdotool", {"key", "s"});
  ASSERT_FALSE(s.waitForWindow("Save Favorites", 10000).isEmpty()) << "the save dialog did not open";
  QThread::msleep(500);
  s.run("xdotool", {"type", "--delay", "30", saved});
  s.run("xdotool", {"key", "Return"});
  ASSERT_TRUE(WaitUntil([&] { return QFile::exists(saved); }, 10000)) << "the list was not saved";
  QStringList lines;
  QString error;
  ASSERT_TRUE(korvana::ReadVflFile(saved, &lines, &error)) << error.toStdString();
  EXPECT_EQ(lines, (QStringList{plain, spaced}));

  // Browse All (Ctrl+B) shows the dropped pictures as thumbnails: their colours are in the window.
  s.run("xdotool", {"windowactivate", "--sync", E2ESession::decimalId(favorites)});
  s.run("xdotool", {"key", "--clearmodifiers", "ctrl+b"});
  QThread::msleep(2500);
  const QString thumbs = korvana::test::ShotPath("favorites-drop-browse-all.png");
  ASSERT_TRUE(s.screenshot(thumbs));
  const QImage screen(thumbs);
  ASSERT_FALSE(screen.isNull());
  const QRect pane = s.windowGeometry(favorites);
  bool red = false, blue = false;
  for (int y = pane.y(); y < std::min(screen.height(), pane.y() + pane.height()); y += 2)
    for (int x = pane.x(); x < std::min(screen.width(), pane.x() + pane.width()); x += 2) {
      const QColor c = screen.pixelColor(x, y);
      red = red || (c.red() > 200 && c.green() < 60 && c.blue() < 60);
      blue = blue || (c.blue() > 200 && c.red() < 60 && c.green() < 60);
    }
  EXPECT_TRUE(red && blue) << "no thumbnails of the dropped pictures: " << thumbs.toStdString();

  s.closeWindow("Favorites");
  s.closeWindow("Drag Source");
  s.closeWindow("Korvana Viewer");
}
