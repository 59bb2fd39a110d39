// The preview dialogs in the Editor as a user reaches them: Ctrl+Shift+H opens "Auto Image Enhance",
// Enter applies its active page, and the Edit menu then offers to undo that step; the curve presets
// and frame masks lie beside the program.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include "tests/support/E2E.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestPictures.h"

using korvana::test::E2ESession;

TEST(EditorAdjustE2E, AutoImageEnhanceFromItsShortcutAppliesTheActivePage) {
  // What the build ships beside Editor.exe.
  const QString bin = korvana::test::binDir() + "/../bin";
  EXPECT_FALSE(QDir(bin + "/Mask").entryList({"*.png"}, QDir::Files).isEmpty());
  EXPECT_FALSE(QDir(bin + "/Curves").entryList({"*.acv"}, QDir::Files).isEmpty());

  E2ESession s;
  ASSERT_TRUE(s.ok());
  s.setEnv("KORVANA_MESSAGE_ANSWERS", "No");
  const QString folder = s.home() + "/pictures";
  QDir().mkpath(folder);
  ASSERT_TRUE(korvana::test::Quadrants(480, 320).save(folder + "/q.png"));
  QProcess* editor = s.start("Editor.exe", {"q.png"}, folder);
  ASSERT_FALSE(s.waitForWindow(folder + "/q.png - (480 x 320)", 30000).isEmpty());
  QThread::msleep(500);

  s.run("xdotool", {"key", "ctrl+shift+h"});
  ASSERT_FALSE(s.waitForWindow("Auto Image Enhance", 15000).isEmpty());
  QThread::msleep(500);
  ASSERT_TRUE(s.screenshot(korvana::test::ShotPath("editor-auto-image-enhance.png")));
  s.run("xdotool", {"key", "Return"});
  EXPECT_TRUE(korvana::test::WaitUntil([&] { return !s.windowExists("Auto Image Enhance"); }, 15000));
  QThread::msleep(500);
  s.run("xdotool", {"key", "alt+e"});
  QThread::msleep(500);
  ASSERT_TRUE(s.screenshot(korvana::test::ShotPath("editor-undo-auto-image-enhance.png")));
  s.run("xdotool", {"key", "Escape"});

  s.closeWindow("Korvana Editor");
  // The changed document asks whether to save it: the answer "No" comes from the queue.
  EXPECT_EQ(E2ESession::waitForExit(editor, 20000), 0);
  EXPECT_TRUE(s.messageLog().join('\n').contains("Save changes to " + folder + "/q.png")) << s.messageLog().join('\n').toStdString();
}
