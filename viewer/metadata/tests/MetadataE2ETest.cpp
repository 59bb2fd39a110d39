// The built Viewer under Xvfb: "Generate Image Info to CSV" (Ctrl+Shift+V) over two selected JPEG
// files writes the 136-field table through the save dialog, and "Image Info" (Ctrl+Shift+I) shows
// the information pane with the file's rows. Screenshots go to KORVANA_E2E_SHOTS (default: the
// temporary folder) to be looked at.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QThread>

#include "platform/text/TextCodec.h"
#include "tests/support/E2E.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestExif.h"
#include "tests/support/TestPictures.h"

using korvana::test::E2ESession;
using korvana::test::Keys;
using korvana::test::ShotPath;
using korvana::test::WaitUntil;

namespace {

void Activate(E2ESession& s, const QString& id) {
  s.run("xdotool", {"windowactivate", "--sync", E2ESession::decimalId(id)});
  QThread::msleep(300);
}

}  // namespace

TEST(MetadataE2E, CsvOfTwoSelectedFilesAndThePane) {
  E2ESession s;
  ASSERT_TRUE(s.ok()) << "no X display";
  QDir().mkpath(s.settingsFolder());
  korvana::test::writeAll(s.settingsFolder() + "/Viewer.ini",
                          "[ViewerOptions]\r\nFullScreenandExitViewerWhenStartingWithImage_Checked=FALSE\r\n");
  const QString dir = s.home() + "/photos";
  QDir().mkpath(dir);
  const QString a = dir + "/a.jpg", b = dir + "/b.jpg";
  const QByteArray plain = korvana::test::Jpeg(korvana::test::Quadrants(400, 300));
  korvana::test::writeAll(a, korvana::test::WithExif(plain, {{"Exif.Image.Make", "Korvana Optics"},
                                                             {"Exif.Photo.ExposureTime", "1/250"}}));
  korvana::test::writeAll(b, korvana::test::WithIptc(plain, {{"Iptc.Application2.Keywords", "sea"},
                                                             {"Iptc.Application2.Keywords", "sky"}}));

  QProcess* viewer = s.start("Viewer.exe", {a});
  const QString id = s.waitForWindow("Korvana Viewer");
  ASSERT_FALSE(id.isEmpty());
  // Start-up is over once the preview shows a.jpg: the list then holds the folder with a.jpg current.
  const QString startShot = ShotPath("metadata-start.png");
  ASSERT_TRUE(WaitUntil(
      [&] {
        if (!s.screenshot(startShot)) return false;
        const QImage shot(startShot);
        return korvana::test::PixelsNear(shot, Qt::red) > 100 && korvana::test::PixelsNear(shot, Qt::blue) > 100;
      },
      20000))
      << "a.jpg was not previewed; screenshot " << startShot.toStdString();
  Activate(s, id);
  Keys(s, "shift+Down");  // a.jpg and b.jpg
  Keys(s, "ctrl+shift+v");
  const QString dialog = s.waitForWindow("Save", 10000);
  ASSERT_FALSE(dialog.isEmpty()) << "no save dialog";
  // Typed keys go to the window with the focus: the dialog's name field only once the dialog is active.
  Activate(s, dialog);
  const QString target = s.home() + "/info.txt";
  s.run("xdotool", {"type", "--delay", "20", target});
  Keys(s, "Return");
  ASSERT_TRUE(WaitUntil([&] { return QFile::exists(target); }, 10000)) << "no table written";
  const QStringList lines = korvana::SplitLines(korvana::DecodeText(korvana::test::readAll(target)).text);
  ASSERT_EQ(lines.size(), 3);
  for (const QString& line : lines) EXPECT_EQ(line.split(u'\t').size(), 136);
  const QStringList first = lines[1].split(u'\t'), second = lines[2].split(u'\t');
  EXPECT_EQ(first[0], "a.jpg");
  EXPECT_EQ(first[10], "Korvana Optics");
  EXPECT_EQ(first[9 + 15], "1/250 sec");
  EXPECT_EQ(second[0], "b.jpg");
  EXPECT_EQ(second[9 + 95 + 2], "sea; sky");

  // The keys below reach the list only once the save dialog and the progress window are gone and
  // the main window has the focus again.
  EXPECT_TRUE(WaitUntil(
      [&] { return !s.windowExists("Save") && !s.windowExists("Generate Image Info to CSV"); }, 10000))
      << "the save dialog or the progress window stays";
  Activate(s, id);
  Keys(s, "Up");  // a.jpg alone
  Keys(s, "ctrl+shift+i");
  EXPECT_FALSE(s.waitForWindow("Image Info", 10000).isEmpty()) << "no information pane";
  QThread::msleep(800);
  const QString shot = ShotPath("metadata-pane.png");
  EXPECT_TRUE(s.screenshot(shot));
  std::cout << "screenshot: " << shot.toStdString() << std::endl;
  EXPECT_TRUE(s.messageLog().isEmpty()) << s.messageLog().join("\n").toStdString();
  s.closeWindow("Korvana Viewer");
  EXPECT_EQ(E2ESession::waitForExit(viewer), 0);
}
