// "Rename Selected" as a user runs it: three pictures selected in the thumbnail list, the mask "#"
// from 1 with two digits, Go, and the dialog's final caption.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include "tests/support/E2E.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestPictures.h"

using korvana::test::E2ESession;
using korvana::test::Keys;
using korvana::test::WaitUntil;

TEST(RenameE2E, RenameSelectedNumbersThreePicturesAndEndsDone) {
  E2ESession s;
  ASSERT_TRUE(s.ok()) << "no X display";
  const QString dir = s.home() + "/pics";
  QDir().mkpath(dir);
  const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
  QByteArray bytes[3];
  for (int i = 0; i < 3; ++i) {
    bytes[i] = korvana::test::Jpeg(korvana::test::Solid(320, 240, colours[i]));
    korvana::test::writeAll(dir + "/" + QChar('a' + i) + ".jpg", bytes[i]);
  }
  // A start in the thumbnail tab on the folder.
  QDir().mkpath(s.settingsFolder());
  korvana::test::writeAll(s.settingsFolder() + "/Viewer.ini",
                          "[ViewerOptions]\r\nStartinThumbview_Checked=TRUE\r\nLaunchAsMaximized_Checked=TRUE\r\n");
  korvana::test::writeAll(s.settingsFolder() + "/ViewerMRU.cfg", ("Korvana MRU 1\r\n" + dir + "\r\n").toUtf8());

  QProcess* viewer = s.start("Viewer.exe");
  const QString id = s.waitForWindow("Korvana Viewer", 60000);
  ASSERT_FALSE(id.isEmpty());
  s.run("xdotool", {"windowactivate", "--sync", QString::number(id.toUInt(nullptr, 16))});
  QThread::msleep(2000);
  // Focus the thumbnail list by a click on its empty lower part, select all, Rename Selected.
  s.run("xdotool", {"mousemove", "1400", "800", "click", "1"});
  QThread::msleep(500);
  Keys(s, "ctrl+a");
  Keys(s, "ctrl+r");
  ASSERT_FALSE(s.waitForWindow("Rename Selected", 30000).isEmpty());
  QThread::msleep(800);
  // The mask box has the focus: "#", then the start number 1, then two digits by the arrow.
  s.run("xdotool", {"type", "--delay", "50", "#"});
  Keys(s, "Tab");
  Keys(s, "ctrl+a");
  s.run("xdotool", {"type", "--delay", "50", "1"});
  Keys(s, "Tab");
  Keys(s, "Up");
  Keys(s, "Return");
  Keys(s, "alt+g");
  ASSERT_FALSE(s.waitForWindow("Rename Selected - Done", 30000).isEmpty());
  ASSERT_TRUE(s.screenshot(korvana::test::ShotPath("rename-done.png")));

  for (int i = 0; i < 3; ++i) {
    const QString renamed = dir + QStringLiteral("/%1.jpg").arg(i + 1, 2, 10, QChar('0'));
    EXPECT_TRUE(QFileInfo::exists(renamed)) << renamed.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir + "/" + QChar('a' + i) + ".jpg"));
  }
  // Every picture's bytes are still on disk, under one of the new names.
  QList<QByteArray> now;
  for (const QString& f : QDir(dir).entryList(QDir::Files)) now << korvana::test::readAll(dir + "/" + f);
  for (const QByteArray& b : bytes) EXPECT_TRUE(now.contains(b));

  Keys(s, "Escape");
  s.closeWindow("Korvana Viewer");
  EXPECT_EQ(E2ESession::waitForExit(viewer, 30000), 0);
}
