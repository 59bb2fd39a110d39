// Carovex as a user meets it: a folder of camera photos from the Folder key shown full screen in turn
// with a fixed transition, the information overlay on each picture, "Carovex.ini" written as UTF-16LE
// at exit, and a restart that resumes on the picture that was on screen.
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QThread>

#include "platform/ini/IniFileStorage.h"
#include "tests/support/E2E.h"
#include "tests/support/TestEnv.h"

using korvana::test::E2ESession;
using korvana::test::WaitUntil;

namespace {

const char* kPhotos[] = {"ColorfulCups", "FallenLeaf", "Kite"};  // 2560 x 1600 camera photos, sorted

QString PhotoPath(const char* theme) {
  return QStringLiteral("/usr/share/wallpapers/%1/contents/images/2560x1600.jpg").arg(theme);
}

void WriteIni(const QString& file, const QString& folder) {
  QString text = QStringLiteral(
      "[Carovex]\r\nFolder=%1\r\n[Carovex Options]\r\nAutoStartShow_Checked=TRUE\r\n"
      "LaunchInFullScreenView_Checked=TRUE\r\nLaunchAsMaxiMized_Checked=FALSE\r\nManualStyle_Checked=TRUE\r\n"
      "RandomStyle_Checked=FALSE\r\nStyle_Value=3\r\nStep_Value=1\r\nDelay_Value=80\r\nShowPause_Value=1\r\n"
      "ClearOldImage_Checked=FALSE\r\nSetImageInfo_Checked=TRUE\r\nFontSize_Value=18\r\nFontColor_Value=clFuchsia\r\n"
      "ImageInfoMask_Text=<File Name><Extension> - <Make> <Model> - <Exposure Time> f/<FNumber> ISO <ISO Speed Ratings>\r\n"
      "StartfromLastImage_Checked=TRUE\r\n").arg(folder);
  QByteArray bytes("\xFF\xFE", 2);
  bytes += QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  QDir().mkpath(QFileInfo(file).path());
  korvana::test::writeAll(file, bytes);
}

// The position "(k / n)" in the window title, 0 when none.
int TitlePosition(E2ESession& s) {
  const QString list = s.run("wmctrl", {"-l"});
  static const QRegularExpression re(QStringLiteral("Korvana Carovex - \\(\\d+ x \\d+\\) - \\((\\d+) / (\\d+)\\)"));
  const QRegularExpressionMatch m = re.match(list);
  return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// Mean absolute difference of two equally sized regions.
double Difference(const QImage& a, const QRect& ra, const QImage& b, const QRect& rb) {
  double sum = 0;
  int n = 0;
  for (int y = 0; y < ra.height(); y += 4)
    for (int x = 0; x < ra.width(); x += 4) {
      const QRgb p = a.pixel(ra.x() + x, ra.y() + y), q = b.pixel(rb.x() + x, rb.y() + y);
      sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
      ++n;
    }
  return n ? sum / (3.0 * n) : 1e9;
}

int MagentaPixels(const QImage& img, const QRect& r) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      const QRgb p = img.pixel(x, y);
      if (qRed(p) > 200 && qBlue(p) > 200 && qGreen(p) < 60) ++n;
    }
  return n;
}

}  // namespace

TEST(CarovexShow, FolderPlaysFullScreenWithTransitionOverlayAndResumes) {
  for (const char* t : kPhotos)
    if (!QFile::exists(PhotoPath(t))) GTEST_SKIP() << "plasma-workspace-wallpapers not installed";
  E2ESession s;
  ASSERT_TRUE(s.ok()) << "no X display";
  const QString pics = s.home() + "/Photos";
  QDir().mkpath(pics);
  for (const char* t : kPhotos) ASSERT_TRUE(QFile::copy(PhotoPath(t), pics + "/" + t + ".jpg"));
  const QString ini = s.settingsFolder() + "/Carovex.ini";
  WriteIni(ini, pics);

  QProcess* p = s.start("Carovex.exe");
  ASSERT_FALSE(s.waitForWindow("Korvana Carovex").isEmpty());
  // Generous limits: on a loaded machine every end-to-end test runs beside the others.
  ASSERT_TRUE(WaitUntil([&] { return TitlePosition(s) == 1; }, 60000)) << s.run("wmctrl", {"-l"}).toStdString();
  // The first transition (from the empty screen) runs about 8 s; the pause follows; then the second.
  ASSERT_TRUE(WaitUntil([&] { return TitlePosition(s) == 2; }, 60000));

  // Full screen: the 2560 x 1600 photos fit the 1600 x 1000 screen exactly.
  const QImage oldPic = QImage(PhotoPath(kPhotos[0])).scaled(1600, 1000, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_RGB32);
  const QImage newPic = QImage(PhotoPath(kPhotos[1])).scaled(1600, 1000, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_RGB32);
  // "Slide in from right": the old picture stays at the left, the new one comes in at the right.
  const QRect leftBand(0, 100, 200, 800), rightBand(1400, 100, 200, 800);
  const QString mid = korvana::test::ShotPath("carovex-mid-transition.png");
  double oldLeft = 1e9, oldRight = 0, bestNew = 1e9;
  int overlayPixels = 0;
  int shots = 0;
  // Screenshots until one shows the effect half-way, for as long as the second picture's transition
  // can last on a loaded machine.
  QElapsedTimer spent;
  spent.start();
  while (spent.elapsed() < 45000) {
    QThread::msleep(100);
    // A screenshot taken while the machine is busy can come out unreadable; the next one counts.
    if (!s.screenshot(mid)) continue;
    const QImage shot = QImage(mid).convertToFormat(QImage::Format_RGB32);
    if (shot.size() != QSize(1600, 1000)) continue;
    ++shots;
    oldLeft = Difference(shot, leftBand, oldPic, leftBand);
    oldRight = Difference(shot, rightBand, oldPic, rightBand);
    bestNew = 1e9;
    for (int x = 0; x <= 1400; x += 8)
      bestNew = std::min(bestNew, Difference(shot, rightBand, newPic, QRect(x, 100, 200, 800)));
    // The old picture's overlay line, drawn on it when it came, still stands at the top left.
    overlayPixels = MagentaPixels(shot, QRect(0, 0, 700, 40));
    if (oldLeft < 12.0 && oldRight > 20.0 && bestNew < 12.0) break;
  }
  ASSERT_GT(shots, 0) << "no readable screenshot";
  EXPECT_LT(oldLeft, 12.0) << "the old picture is not at the left";
  EXPECT_GT(oldRight, 20.0) << "the old picture was not covered at the right";
  EXPECT_LT(bestNew, 12.0) << "the new picture is not drawn at the right";
  EXPECT_GT(overlayPixels, 100) << "no overlay line";

  ASSERT_TRUE(WaitUntil([&] { return TitlePosition(s) == 3; }, 60000));
  // Close while the third picture is on screen: it is stored, and the restart shows it first.
  s.closeWindow("Korvana Carovex");
  EXPECT_EQ(E2ESession::waitForExit(p), 0);
  const QByteArray bytes = korvana::test::readAll(ini);
  ASSERT_GE(bytes.size(), 2);
  EXPECT_EQ(uchar(bytes[0]), 0xFF);
  EXPECT_EQ(uchar(bytes[1]), 0xFE);
  {
    korvana::TIniFileStorage st(ini);
    EXPECT_EQ(st.ReadInteger("Carovex Options", "Index", -100), 1);
    EXPECT_EQ(st.ReadString("Carovex", "Folder"), pics);
  }
  QProcess* again = s.start("Carovex.exe");
  ASSERT_TRUE(WaitUntil([&] { return TitlePosition(s) != 0; }, 60000));
  EXPECT_EQ(TitlePosition(s), 3);
  s.closeWindow("Korvana Carovex");
  EXPECT_EQ(E2ESession::waitForExit(again), 0);
}

TEST(CarovexShow, SecondStartEndsAtTheGuardAndMultiRunsBeside) {
  E2ESession s;
  ASSERT_TRUE(s.ok()) << "no X display";
  s.setEnv("KORVANA_MESSAGE_ANSWERS", "OK,OK,OK,OK");  // "No Images Found" of the empty folder
  QDir().mkpath(s.settingsFolder());
  WriteIni(s.settingsFolder() + "/Carovex.ini", s.home());
  QProcess* first = s.start("Carovex.exe");
  ASSERT_FALSE(s.waitForWindow("Korvana Carovex").isEmpty());
  // Its list argument goes nowhere: the running player keeps its own list.
  korvana::test::writeAll(s.home() + "/list.vfl", QByteArray("\xFF\xFE", 2));
  QProcess* second = s.start("Carovex.exe", {s.home() + "/list.vfl"});
  EXPECT_EQ(E2ESession::waitForExit(second), 0);
  EXPECT_FALSE(QFile::exists(s.settingsFolder() + "/CustomShow.txt"));
  EXPECT_EQ(first->state(), QProcess::Running);
  QProcess* multi = s.start("Carovex.exe", {"/multi"});
  EXPECT_TRUE(WaitUntil([&] { return s.run("wmctrl", {"-l"}).count("Korvana Carovex") == 2; }, 15000));
  EXPECT_EQ(multi->state(), QProcess::Running);
  auto windows = [&] { return s.run("wmctrl", {"-l"}).count("Korvana Carovex"); };
  s.closeWindow("Korvana Carovex");
  EXPECT_TRUE(WaitUntil([&] { return windows() == 1; }, 10000));
  s.closeWindow("Korvana Carovex");
  EXPECT_EQ(E2ESession::waitForExit(first), 0);
  EXPECT_EQ(E2ESession::waitForExit(multi), 0);
}

namespace {

// "(k / n)" of the window title, {0, 0} when none.
std::pair<int, int> TitleCounts(E2ESession& s) {
  static const QRegularExpression re(QStringLiteral("Korvana Carovex - \\(\\d+ x \\d+\\) - \\((\\d+) / (\\d+)\\)"));
  const QRegularExpressionMatch m = re.match(s.run("wmctrl", {"-l"}));
  return m.hasMatch() ? std::pair{m.captured(1).toInt(), m.captured(2).toInt()} : std::pair{0, 0};
}

QString WindowId(E2ESession& s, const QString& title) {
  const QStringList ids = s.windowIds(title);
  return ids.isEmpty() ? QString() : QString::number(ids.first().toUInt(nullptr, 16));
}

// n pictures of 640 x 400 written with Qt.
QString PictureFolder(const QString& dir, int n) {
  QDir().mkpath(dir);
  for (int i = 0; i < n; ++i) {
    QImage img(640, 400, QImage::Format_RGB32);
    img.fill(QColor::fromHsv(i * 90, 220, 220));
    img.save(QStringLiteral("%1/pic%2.jpg").arg(dir).arg(i), "JPG");
  }
  return dir;
}

void WriteFastIni(const QString& file, const QString& folder, int pause = 1) {
  QString text = QStringLiteral(
      "[Carovex]\r\nFolder=%1\r\n[Carovex Options]\r\nAutoStartShow_Checked=TRUE\r\nLaunchAsMaxiMized_Checked=FALSE\r\n"
      "ManualStyle_Checked=TRUE\r\nRandomStyle_Checked=FALSE\r\nStyle_Value=0\r\nStep_Value=50\r\nDelay_Value=1\r\n"
      "ShowPause_Value=%2\r\nSuppressNoImagesFound_Checked=TRUE\r\nSubFolders_Checked=FALSE\r\n").arg(folder).arg(pause);
  QByteArray bytes("\xFF\xFE", 2);
  bytes += QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  QDir().mkpath(QFileInfo(file).path());
  korvana::test::writeAll(file, bytes);
}

}  // namespace

TEST(CarovexShow, TheViewersCarovexCommandMakesTheRunningPlayerReloadTheChosenFolder) {
  E2ESession s;
  ASSERT_TRUE(s.ok()) << "no X display";
  // The Viewer's folder tree starts on the home folder: B is that folder (subfolders left out).
  const QString a = PictureFolder(s.home() + "/Shows/A", 1), b = PictureFolder(s.home(), 3);
  const QString ini = s.settingsFolder() + "/Carovex.ini";
  WriteFastIni(ini, a);
  QProcess* player = s.start("Carovex.exe");
  ASSERT_FALSE(s.waitForWindow("Korvana Carovex").isEmpty());
  ASSERT_TRUE(WaitUntil([&] { return TitleCounts(s).second == 1; }, 20000)) << s.run("wmctrl", {"-l"}).toStdString();

  // The Viewer, its tree on B, hands its folder over with its Carovex command (Ctrl+S).
  QProcess* viewer = s.start("Viewer.exe");
  ASSERT_FALSE(s.waitForWindow("Korvana Viewer").isEmpty())
      << s.run("wmctrl", {"-l"}).toStdString() << " state " << int(viewer->state()) << " exit " << viewer->exitCode()
      << viewer->readAllStandardError().toStdString();
  QThread::msleep(1500);
  const QString viewerId = WindowId(s, "Korvana Viewer");
  s.run("xdotool", {"windowactivate", "--sync", viewerId});
  s.run("xdotool", {"key", "--window", viewerId, "ctrl+s"});
  ASSERT_TRUE(WaitUntil([&] {
    korvana::TIniFileStorage st(ini);
    st.SetFlushOnDestroy(false);
    return st.ReadString("Carovex", "Folder") == b;
  }, 15000)) << "the Viewer did not hand the folder over: "
             << korvana::TIniFileStorage(ini).ReadString("Carovex", "Folder").toStdString();
  // The second player started by the Viewer ends at the guard; the running one reloads and waits on
  // B's first picture: Next shows it.
  const QString playerId = WindowId(s, "Korvana Carovex");
  QThread::msleep(1500);
  EXPECT_EQ(s.run("wmctrl", {"-l"}).count("Korvana Carovex"), 1);
  s.run("xdotool", {"windowactivate", "--sync", playerId});
  s.run("xdotool", {"key", "--window", playerId, "Right"});
  EXPECT_TRUE(WaitUntil([&] { return TitleCounts(s).second == 3; }, 20000)) << s.run("wmctrl", {"-l"}).toStdString();
  s.closeWindow("Korvana Viewer");
  E2ESession::waitForExit(viewer);
  s.closeWindow("Korvana Carovex");
  EXPECT_EQ(E2ESession::waitForExit(player), 0);
}

TEST(CarovexShow, ACustomShowWrittenByAnotherProgramPlaysAtTheNextStart) {
  E2ESession s;
  ASSERT_TRUE(s.ok()) << "no X display";
  const QString dir = PictureFolder(s.home() + "/Fav", 3);
  const QString ini = s.settingsFolder() + "/Carovex.ini";
  WriteFastIni(ini, dir);
  // As the Viewer's favorites write it: UTF-16LE with mark, CR LF, one entry with settings.
  const QString text = dir + "/pic2.jpg|0|50|1|1|Seconds|clBlack|0|clBlack|\r\n" + dir + "/pic0.jpg\r\n";
  QByteArray bytes("\xFF\xFE", 2);
  bytes += QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  korvana::test::writeAll(s.settingsFolder() + "/CustomShow.txt", bytes);
  QProcess* player = s.start("Carovex.exe");
  ASSERT_FALSE(s.waitForWindow("Korvana Carovex").isEmpty());
  ASSERT_TRUE(WaitUntil([&] { return TitleCounts(s) == std::pair{1, 2}; }, 20000)) << s.run("wmctrl", {"-l"}).toStdString();
  EXPECT_TRUE(WaitUntil([&] { return TitleCounts(s) == std::pair{2, 2}; }, 20000)) << s.run("wmctrl", {"-l"}).toStdString();
  s.closeWindow("Korvana Carovex");
  EXPECT_EQ(E2ESession::waitForExit(player), 0);
}

TEST(CarovexShow, TypingInTheJumpWindowNarrowsTheListAndEnterShowsTheChosenPicture) {
  E2ESession s;
  ASSERT_TRUE(s.ok()) << "no X display";
  const QString dir = PictureFolder(s.home() + "/Jump", 4);
  WriteFastIni(s.settingsFolder() + "/Carovex.ini", dir, 60);
  QProcess* player = s.start("Carovex.exe");
  ASSERT_FALSE(s.waitForWindow("Korvana Carovex").isEmpty());
  ASSERT_TRUE(WaitUntil([&] { return TitleCounts(s) == std::pair{1, 4}; }, 20000)) << s.run("wmctrl", {"-l"}).toStdString();
  const QString playerId = WindowId(s, "Korvana Carovex");
  s.run("xdotool", {"windowactivate", "--sync", playerId});
  s.run("xdotool", {"key", "--window", playerId, "ctrl+j"});
  const QString jumpWindow = s.waitForWindow("Jump To Specific Image");
  ASSERT_FALSE(jumpWindow.isEmpty());
  const QString jumpId = WindowId(s, "Jump To Specific Image");
  s.run("xdotool", {"windowactivate", "--sync", jumpId});
  // Keys reach the search box only once the program itself takes the dialog as its active window,
  // which may come after the window manager's activation: the typing waits until the box draws its
  // keyboard-focus frame. xdotool reports the client 20 pixels below where openbox places it, so the
  // box's frame lies from 12 pixels above that point to 15 below: below the title bar, above the list's
  // selected row.
  const auto searchBoxFocused = [&] {
    const QRect client = s.windowGeometry(jumpWindow);
    const QString file = s.home() + "/jump-focus.png";
    if (client.isEmpty() || !s.screenshot(file)) return false;
    const QImage shot = QImage(file).convertToFormat(QImage::Format_RGB32);
    const QRect band = QRect(client.left() + 70, client.top() - 12, 400, 28).intersected(shot.rect());
    int highlighted = 0;
    for (int y = band.top(); y <= band.bottom(); ++y)
      for (int x = band.left(); x <= band.right(); ++x) {
        const QRgb c = shot.pixel(x, y);
        highlighted += qBlue(c) - qRed(c) > 80;
      }
    return highlighted > 400;
  };
  ASSERT_TRUE(WaitUntil(searchBoxFocused, 20000));
  s.run("xdotool", {"type", "--delay", "80", "pic2"});
  QThread::msleep(300);
  ASSERT_TRUE(s.screenshot(korvana::test::ShotPath("carovex-jump-window.png")));
  s.run("xdotool", {"key", "Return"});
  EXPECT_TRUE(WaitUntil([&] { return !s.windowExists("Jump To Specific Image"); }, 5000));
  EXPECT_TRUE(WaitUntil([&] { return TitleCounts(s) == std::pair{3, 4}; }, 20000)) << s.run("wmctrl", {"-l"}).toStdString();
  s.closeWindow("Korvana Carovex");
  EXPECT_EQ(E2ESession::waitForExit(player), 0);
}
