// The batch dialog as a user reaches it: File > "Automate" > "Batch.." from the keyboard in the running
// Editor; Cancel (Esc) leaves the open picture as it was.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QThread>

#include "tests/support/E2E.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestPictures.h"

using korvana::test::E2ESession;
using korvana::test::WaitUntil;

TEST(EditorBatchE2E, FileAutomateBatchOpensTheDialogAndEscLeavesThePicture) {
  E2ESession s;
  ASSERT_TRUE(s.ok());
  const QString folder = s.home() + "/pictures";
  QDir().mkpath(folder);
  const QString a = folder + "/a.png";
  ASSERT_TRUE(korvana::test::Quadrants(320, 200).save(a));
  const QByteArray before = QCryptographicHash::hash(korvana::test::readAll(a), QCryptographicHash::Sha256);

  s.start("Editor.exe", {"a.png"}, folder);
  const QString frame = s.waitForWindow(a + " - (320 x 200) @ 100 %", 30000);
  ASSERT_FALSE(frame.isEmpty());
  QString dialog;
  for (int attempt = 0; attempt < 3 && dialog.isEmpty(); ++attempt) {
    s.run("xdotool", {"windowactivate", "--sync", frame});
    s.run("xdotool", {"key", "--clearmodifiers", "alt+f"});
    QThread::msleep(400);
    // "New" is highlighted; below it New Multi-Page, Open..., Close, Close All, Save As..., "Automate".
    for (int i = 0; i < 6; ++i) s.run("xdotool", {"key", "Down"});
    s.run("xdotool", {"key", "Right"});
    QThread::msleep(200);
    s.run("xdotool", {"key", "Return"});
    dialog = s.waitForWindow("Batch", 4000);
    if (dialog.isEmpty()) s.run("xdotool", {"key", "Escape", "Escape", "Escape"});
  }
  ASSERT_FALSE(dialog.isEmpty());
  ASSERT_TRUE(s.screenshot(korvana::test::ShotPath("editor-batch-dialog.png")));
  s.run("xdotool", {"windowactivate", "--sync", dialog});
  s.run("xdotool", {"key", "Escape"});
  EXPECT_TRUE(WaitUntil([&] { return s.windowIds("Batch").isEmpty(); }, 5000));
  EXPECT_TRUE(s.windowExists(a + " - (320 x 200) @ 100 %"));
  EXPECT_EQ(QCryptographicHash::hash(korvana::test::readAll(a), QCryptographicHash::Sha256), before);
  s.closeWindow(a + " - (320 x 200)");
}
