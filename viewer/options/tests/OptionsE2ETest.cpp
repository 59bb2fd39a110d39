// The options dialog in the real Viewer under Xvfb: opened from the Tools menu, every page shown
// (saved with KORVANA_SCREENSHOT_DIR set, to be looked at), a choice made with the mouse, stored when
// the dialog closes and kept through a restart.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include "platform/ini/IniFileStorage.h"
#include "tests/support/E2E.h"
#include "tests/support/TestEnv.h"

using korvana::test::E2ESession;
using korvana::test::WaitUntil;
using namespace korvana;

namespace {


QString Stored(const QString& ini, const char* key) {
  const TMemIniFile file(ini);
  return file.ReadString("ViewerOptions", key, "<missing>");
}

// Tools, Options, as a user types it; again when a busy display swallowed the keys.
QString OpenOptions(E2ESession& s, const QString& mainId) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    s.run("xdotool", {"windowactivate", "--sync", mainId});
    s.run("xdotool", {"key", "--clearmodifiers", "alt+t"});
    QThread::msleep(400);
    s.run("xdotool", {"key", "o"});
    const QString id = s.waitForWindow("Options", 4000);
    if (!id.isEmpty()) return id;
    s.run("xdotool", {"key", "Escape"});
  }
  return {};
}

}  // namespace

TEST(OptionsDialogE2E, PagesShowAndAChoiceSurvivesARestart) {
  E2ESession s;
  ASSERT_TRUE(s.ok()) << "no X display";
  const QString ini = s.settingsFolder() + "/Viewer.ini";
  QProcess* viewer = s.start("Viewer.exe");
  const QString mainId = s.waitForWindow("Korvana Viewer");
  ASSERT_FALSE(mainId.isEmpty());
  QThread::msleep(500);
  const QString dialog = OpenOptions(s, mainId);
  ASSERT_FALSE(dialog.isEmpty());
  // Opening the dialog on a first run writes nothing.
  EXPECT_FALSE(QFileInfo::exists(ini));

  const QString shots = qEnvironmentVariable("KORVANA_SCREENSHOT_DIR");
  if (!shots.isEmpty()) QDir().mkpath(shots);
  s.run("xdotool", {"windowactivate", "--sync", dialog});
  QThread::msleep(300);
  for (int page = 0; page < 9; ++page) {
    if (!shots.isEmpty()) {
      EXPECT_TRUE(s.screenshot(QStringLiteral("%1/e2e-options-page%2.png").arg(shots).arg(page)));
    }
    s.run("xdotool", {"key", "--window", dialog, "ctrl+Tab"});
    QThread::msleep(300);
  }
  // Back on the first page: "Thumbview Mode" (the second radio button of "Start in:").
  s.run("xdotool", {"mousemove", "--window", dialog, "90", "103", "click", "1"});
  QThread::msleep(300);
  s.closeWindow("Options");
  ASSERT_TRUE(WaitUntil([&] { return QFileInfo::exists(ini); }, 5000));
  EXPECT_EQ(Stored(ini, "StartinThumbview_Checked"), "TRUE");
  EXPECT_EQ(Stored(ini, "StartinPreview_Checked"), "FALSE");
  s.closeWindow("Korvana Viewer");
  ASSERT_EQ(E2ESession::waitForExit(viewer), 0);

  // The next start reads the choice into the dialog, so the close writes it again.
  QProcess* again = s.start("Viewer.exe");
  const QString id = s.waitForWindow("Korvana Viewer");
  ASSERT_FALSE(id.isEmpty());
  QThread::msleep(500);
  if (!shots.isEmpty()) s.screenshot(shots + "/e2e-main-restart.png");
  s.closeWindow("Korvana Viewer");
  ASSERT_EQ(E2ESession::waitForExit(again), 0);
  EXPECT_EQ(Stored(ini, "StartinThumbview_Checked"), "TRUE");
  EXPECT_EQ(Stored(ini, "StartinPreview_Checked"), "FALSE");
  EXPECT_TRUE(s.messageLog().isEmpty()) << s.messageLog().join('\n').toStdString();
}

TEST(OptionsDialogE2E, StoredDarkStyleShowsEveryPageReadably) {
  E2ESession s;
  ASSERT_TRUE(s.ok()) << "no X display";
  test::writeAll(s.settingsFolder() + "/Viewer.ini", "[ViewerOptions]\r\nStyleComboBox_ItemIndex=3\r\n");
  QProcess* viewer = s.start("Viewer.exe");
  const QString mainId = s.waitForWindow("Korvana Viewer");
  ASSERT_FALSE(mainId.isEmpty());
  QThread::msleep(500);
  const QString dialog = OpenOptions(s, mainId);
  ASSERT_FALSE(dialog.isEmpty());
  const QString shots = qEnvironmentVariable("KORVANA_SCREENSHOT_DIR");
  if (!shots.isEmpty()) QDir().mkpath(shots);
  s.run("xdotool", {"windowactivate", "--sync", dialog});
  QThread::msleep(300);
  for (int page = 0; page < 9; ++page) {
    if (!shots.isEmpty()) {
      EXPECT_TRUE(s.screenshot(QStringLiteral("%1/e2e-dark-options-page%2.png").arg(shots).arg(page)));
    }
    s.run("xdotool", {"key", "--window", dialog, "ctrl+Tab"});
    QThread::msleep(300);
  }
  s.closeWindow("Options");
  s.closeWindow("Korvana Viewer");
  ASSERT_EQ(E2ESession::waitForExit(viewer), 0);
  // The style index stays as stored.
  EXPECT_EQ(Stored(s.settingsFolder() + "/Viewer.ini", "StyleComboBox_ItemIndex"), "3");
}
