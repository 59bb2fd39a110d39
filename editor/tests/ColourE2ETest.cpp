// The Editor's colour commands as a user reaches them: the Image menu's Adjustments submenu from the
// keyboard, and the Histogram dialog by its shortcut, shown over the document and closed again.
#include <gtest/gtest.h>

#include <QDir>
#include <QThread>

#include "tests/support/E2E.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestPictures.h"

using korvana::test::E2ESession;
using korvana::test::WaitUntil;

TEST(EditorColourE2E, AdjustmentsMenuAndTheHistogramDialog) {
  E2ESession s;
  ASSERT_TRUE(s.ok());
  const QString folder = s.home() + "/pictures";
  QDir().mkpath(folder);
  ASSERT_TRUE(korvana::test::Quadrants(320, 200).save(folder + "/q.png"));
  QProcess* editor = s.start("Editor.exe", {"q.png"}, folder);
  ASSERT_FALSE(s.waitForWindow(folder + "/q.png - (320 x 200) @ 100 %", 30000).isEmpty());

  s.run("xdotool", {"key", "alt+i"});
  QThread::msleep(300);
  s.run("xdotool", {"key", "Right"});
  QThread::msleep(500);
  ASSERT_TRUE(s.screenshot(korvana::test::ShotPath("editor-adjustments-menu.png")));
  s.run("xdotool", {"key", "Escape", "Escape"});
  QThread::msleep(300);

  s.run("xdotool", {"key", "ctrl+h"});
  ASSERT_FALSE(s.waitForWindow("Histogram", 15000).isEmpty());
  QThread::msleep(300);
  ASSERT_TRUE(s.screenshot(korvana::test::ShotPath("editor-histogram-dialog.png")));
  s.closeWindow("Histogram");
  EXPECT_TRUE(WaitUntil([&] { return !s.windowExists("Histogram"); }, 10000));

  s.closeWindow("Korvana Editor");
  EXPECT_EQ(E2ESession::waitForExit(editor, 15000), 0);
}
