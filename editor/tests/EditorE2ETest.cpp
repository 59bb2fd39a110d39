// The Editor as a user starts it: pictures on the command line and in "EditorFiles.txt" open in
// document windows, a second start only raises the first, and "Editor.ini" is written at the first
// start (UTF-16LE, the option keys in their order) and kept across a restart.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include "shared/lists/HandOffList.h"
#include "tests/support/E2E.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestPictures.h"

using korvana::test::E2ESession;
using korvana::test::WaitUntil;

namespace {

QString Utf16Text(const QByteArray& bytes) {
  if (!bytes.startsWith(QByteArray("\xFF\xFE", 2))) return {};
  return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
}

}  // namespace

TEST(EditorE2E, CommandLineAndHandOffListOpenDocumentsAndTheSettingsSurviveARestart) {
  E2ESession s;
  ASSERT_TRUE(s.ok());
  const QString folder = s.home() + "/pictures";
  QDir().mkpath(folder);
  korvana::test::writeAll(folder + "/a.jpg", korvana::test::Jpeg(korvana::test::Solid(640, 480, Qt::red)));
  ASSERT_TRUE(korvana::test::Quadrants(320, 200).save(folder + "/b.png"));
  korvana::test::writeAll(folder + "/c.jpg", korvana::test::Jpeg(korvana::test::Solid(300, 300, Qt::blue)));
  korvana::test::writeAll(folder + "/x.txt", "text");
  const QString list = s.settingsFolder() + "/EditorFiles.txt";
  const QString ini = s.settingsFolder() + "/Editor.ini";

  QProcess* editor = s.start("Editor.exe", {"a.jpg", "b.png", "x.txt"}, folder);
  // The frame's caption carries the active document's caption: the last one opened.
  ASSERT_FALSE(s.waitForWindow(folder + "/b.png - (320 x 200) @ 100 %", 30000).isEmpty());
  EXPECT_TRUE(WaitUntil([&] { return !QFileInfo::exists(list); }, 5000));

  // A second start opens nothing and ends.
  QProcess* second = s.start("Editor.exe", {"c.jpg"}, folder);
  EXPECT_EQ(E2ESession::waitForExit(second, 15000), 0);
  EXPECT_FALSE(s.windowExists("c.jpg - ("));

  // A list written while the Editor runs is picked up.
  ASSERT_TRUE(korvana::WriteHandOffList(list, {folder + "/c.jpg", folder + "/x.txt"}));
  ASSERT_FALSE(s.waitForWindow(folder + "/c.jpg - (300 x 300) @ 100 %", 15000).isEmpty());
  EXPECT_TRUE(WaitUntil([&] { return !QFileInfo::exists(list); }, 5000));
  ASSERT_TRUE(s.screenshot(korvana::test::ShotPath("editor-frame-three-documents.png")));
  // The Select menu with its Selection Ratio submenu, opened from the keyboard.
  s.run("xdotool", {"key", "alt+s"});
  QThread::msleep(300);
  s.run("xdotool", {"key", "Down", "Down", "Down", "Down", "Right"});
  QThread::msleep(500);
  ASSERT_TRUE(s.screenshot(korvana::test::ShotPath("editor-select-menu.png")));
  s.run("xdotool", {"key", "Escape", "Escape"});

  // The first start wrote every option key in order, UTF-16LE with its mark.
  const QString text = Utf16Text(korvana::test::readAll(ini));
  ASSERT_TRUE(text.startsWith("[Editor Options]\r\n")) << text.left(40).toStdString();
  const QStringList order = {"LaunchAsMaxiMized_Checked=TRUE", "OpenImagesAsMaximized_Checked=FALSE",
                             "ShowTrayIcon_Checked=FALSE", "GripSize1_Text=5", "ColorBoxColor2_Selected=clRed",
                             "ZoomFilterBox_ItemIndex=9", "CaptureDelayValue_Value=50",
                             "StyleComboBox_ItemIndex=0"};
  qsizetype at = 0;
  for (const QString& line : order) {
    const qsizetype found = text.indexOf(line + "\r\n", at);
    EXPECT_GE(found, 0) << line.toStdString();
    if (found >= 0) at = found;
  }

  s.closeWindow("Korvana Editor");
  EXPECT_EQ(E2ESession::waitForExit(editor, 15000), 0);
  const QString afterExit = Utf16Text(korvana::test::readAll(ini));
  EXPECT_TRUE(afterExit.startsWith(text.left(text.indexOf("StyleComboBox_ItemIndex"))));

  // A restart reads and keeps them.
  QProcess* again = s.start("Editor.exe", {}, folder);
  ASSERT_FALSE(s.waitForWindow("Korvana Editor", 30000).isEmpty());
  s.closeWindow("Korvana Editor");
  EXPECT_EQ(E2ESession::waitForExit(again, 15000), 0);
  const QString restarted = Utf16Text(korvana::test::readAll(ini));
  EXPECT_TRUE(restarted.startsWith(text.left(text.indexOf("StyleComboBox_ItemIndex"))));
  EXPECT_TRUE(restarted.contains("LaunchAsMaxiMized_Checked=TRUE\r\n"));
}
