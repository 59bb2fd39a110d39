#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTest>

#include "platform/imaging/Imaging.h"
#include "platform/sys/SpecialFolders.h"
#include "shared/lists/VflFile.h"
#include "slide_show/main/CarovexForm.h"
#include "slide_show/main/tests/CarovexTestSupport.h"
#include "slide_show/transitions/PicShow.h"
#include "tests/support/TestPictures.h"

using namespace korvana::carovex;
using korvana::carovex::test::WaitFor;
using korvana::carovex::test::WriteSettings;

namespace {


QString MakeFolder(const QString& name, const QList<QPair<QString, QByteArray>>& files) {
  const QString dir = QDir::homePath() + "/" + name;
  QDir().mkpath(dir);
  for (const auto& [file, bytes] : files) {
    QFile f(dir + "/" + file);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
  }
  return dir;
}

}  // namespace

TEST(CarovexForm, GoToMovesTheFullScreenWindowToTheSecondScreen) {
  ASSERT_EQ(QGuiApplication::screens().size(), 2);
  WriteSettings("", "");
  TCarovexForm form({"/multi"});
  form.show();
  ASSERT_TRUE(WaitFor([&] { return form.isVisible(); }));
  QTest::qWait(50);
  ASSERT_EQ(form.MonitorIndex(), 0);
  form.FullScreenView1Click();
  ASSERT_TRUE(WaitFor([&] { return form.isFullScreen(); }));
  EXPECT_TRUE(form.FullScreenOn());
  EXPECT_EQ(form.geometry(), QGuiApplication::screens().at(0)->geometry());

  form.GoTo2ndMonitorClick();
  const QRect second = QGuiApplication::screens().at(1)->geometry();
  EXPECT_TRUE(WaitFor([&] { return form.geometry() == second; })) << form.geometry().x() << "," << form.geometry().width();
  EXPECT_EQ(form.MonitorIndex(), 1);
  EXPECT_TRUE(form.isFullScreen());
  // Already there: nothing changes; back to the first.
  form.GoTo2ndMonitorClick();
  EXPECT_EQ(form.geometry(), second);
  form.GoTo1stMonitorClick();
  EXPECT_TRUE(WaitFor([&] { return form.MonitorIndex() == 0; }));
  form.NormalView1Click();
  EXPECT_FALSE(form.FullScreenOn());
  form.close();
}

TEST(CarovexForm, GoToMovesANormalWindowKeepingItsDistanceFromTheMonitorCorner) {
  ASSERT_EQ(QGuiApplication::screens().size(), 2);
  WriteSettings("", "");
  TCarovexForm form({"/multi"});
  form.show();
  ASSERT_TRUE(WaitFor([&] { return form.isVisible(); }));
  const QRect first = QGuiApplication::screens().at(0)->geometry();
  const QRect second = QGuiApplication::screens().at(1)->geometry();
  form.setGeometry(first.x() + 50, first.y() + 40, 300, 200);
  ASSERT_TRUE(WaitFor([&] { return form.geometry().topLeft() == first.topLeft() + QPoint(50, 40); }));
  form.GoTo2ndMonitorClick();
  EXPECT_TRUE(WaitFor([&] { return form.geometry().topLeft() == second.topLeft() + QPoint(50, 40); }))
      << form.geometry().x() << "," << form.geometry().y();
  EXPECT_EQ(form.geometry().size(), QSize(300, 200));
  EXPECT_FALSE(form.isFullScreen());
  form.close();
}

TEST(CarovexForm, FolderShowStepsThroughPicturesAndSkipsBadOnesWhenWarningsAreSuppressed) {
  using korvana::test::Jpeg;
  using korvana::test::Solid;
  const QString dir = MakeFolder("skip", {{"a.jpg", Jpeg(Solid(64, 48, Qt::red))},
                                          {"b.jpg", QByteArray("\xFF\xD8\xFF garbage", 11)},
                                          {"c.jpg", Jpeg(Solid(64, 48, Qt::blue))},
                                          {"notes.txt", "not a picture"}});
  WriteSettings(dir, "AutoStartShow_Checked=TRUE\r\nShowPause_Value=1\r\nSuppressImageLoadingWarnings_Checked=TRUE\r\n"
                     "ManualStyle_Checked=TRUE\r\nRandomStyle_Checked=FALSE\r\nStyle_Value=3\r\n");
  TCarovexForm form({"/multi"});
  form.show();
  ASSERT_TRUE(WaitFor([&] { return form.State().ShownImage == dir + "/a.jpg"; }));
  EXPECT_EQ(form.State().Pictures.size(), 3);  // the masks leave out the text file
  ASSERT_TRUE(WaitFor([&] { return form.State().ShownImage == dir + "/c.jpg"; }));
  EXPECT_TRUE(form.ShowRunning());
  ASSERT_TRUE(WaitFor([&] { return form.State().ShownImage == dir + "/a.jpg"; }));  // Non Stop: round again
  EXPECT_TRUE(form.ShowRunning());
  form.close();
}

TEST(CarovexForm, BadPictureStopsTheShowWithItsMessage) {
  using korvana::test::Jpeg;
  using korvana::test::Solid;
  const QString dir = MakeFolder("stop", {{"a.jpg", Jpeg(Solid(64, 48, Qt::red))},
                                          {"b.jpg", QByteArray("\xFF\xD8\xFF garbage", 11)}});
  const QString log = QDir::homePath() + "/messages.log";
  qputenv("KORVANA_MESSAGE_LOG", log.toLocal8Bit());
  qputenv("KORVANA_MESSAGE_ANSWERS", "OK,OK,OK");
  WriteSettings(dir, "AutoStartShow_Checked=TRUE\r\nShowPause_Value=1\r\n");
  TCarovexForm form({"/multi"});
  form.show();
  ASSERT_TRUE(WaitFor([&] { return form.State().ShownImage == dir + "/a.jpg"; }));
  // b.jpg is prepared while a.jpg shows: its failure stops the show.
  EXPECT_TRUE(WaitFor([&] { return !form.ShowRunning(); }));
  QFile f(log);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll().contains("Sorry, image is not valid"));
  form.close();
  qunsetenv("KORVANA_MESSAGE_LOG");
  qunsetenv("KORVANA_MESSAGE_ANSWERS");
}

TEST(CarovexForm, OnePictureRepeatsAndPreviousDoesNothing) {
  const QString dir = MakeFolder("one", {{"only.jpg", korvana::test::Jpeg(korvana::test::Solid(40, 30, Qt::green))}});
  WriteSettings(dir, "AutoStartShow_Checked=TRUE\r\nShowPause_Value=600\r\nTimeButton_Caption=Hours\r\n");
  TCarovexForm form({"/multi"});
  form.show();
  ASSERT_TRUE(WaitFor([&] { return form.State().ShownImage == dir + "/only.jpg" && !form.PicShow()->Busy(); }));
  EXPECT_EQ(form.State().Index, 0);
  EXPECT_EQ(form.windowTitle(), "Korvana Carovex - (40 x 30) - (1 / 1)");
  form.ChangePreviousImageExecute();
  EXPECT_TRUE(form.State().LoadNextImageOk);
  EXPECT_EQ(form.State().ShownImage, dir + "/only.jpg");
  EXPECT_TRUE(form.ShowRunning());
  form.close();
  // The 600-hour pause was stored as it was set.
  QFile f(korvana::SettingsFolder() + "/Carovex.ini");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
  EXPECT_TRUE(text.contains("ShowPause_Value=600"));
  EXPECT_TRUE(text.contains("TimeButton_Caption=Hours"));
}

TEST(CarovexForm, ListOnlyModifiedItemKeepsOnlyRecentFiles) {
  using korvana::test::Jpeg;
  using korvana::test::Solid;
  const QString dir = MakeFolder("recent", {{"new.jpg", Jpeg(Solid(8, 8, Qt::red))}, {"old.jpg", Jpeg(Solid(8, 8, Qt::blue))},
                                            {"older.png", Jpeg(Solid(8, 8, Qt::blue))}});
  for (const char* name : {"old.jpg", "older.png"}) {
    QFile f(dir + "/" + name);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3 * 3600 - 60), QFileDevice::FileModificationTime));
  }
  WriteSettings(dir, "SetBrowsingFilter_Checked=TRUE\r\nListOnlyLast_Checked=TRUE\r\nListOnlyLast10_Checked=TRUE\r\n");
  {
    TCarovexForm form({"/multi"});
    form.show();
    ASSERT_TRUE(WaitFor([&] { return !form.State().OriginalPicturesOrder.isEmpty(); }));
    EXPECT_EQ(form.State().Pictures, QStringList{dir + "/new.jpg"});
    form.close();
  }
  // Without the filter all three are listed, sorted.
  WriteSettings(dir, "");
  TCarovexForm form({"/multi"});
  form.show();
  ASSERT_TRUE(WaitFor([&] { return form.State().Pictures.size() == 3; }));
  EXPECT_EQ(form.State().Pictures.first(), dir + "/new.jpg");
  form.close();
}

TEST(CarovexForm, NextAndBrowserBackStepThroughTheList) {
  using korvana::test::Jpeg;
  using korvana::test::Solid;
  const QString dir = MakeFolder("keys", {{"a.jpg", Jpeg(Solid(8, 8, Qt::red))}, {"b.jpg", Jpeg(Solid(8, 8, Qt::green))},
                                          {"c.jpg", Jpeg(Solid(8, 8, Qt::blue))}});
  WriteSettings(dir, "AutoStartShow_Checked=TRUE\r\nShowPause_Value=600\r\nTimeButton_Caption=Hours\r\n");
  TCarovexForm form({"/multi"});
  form.show();
  auto shown = [&](const char* name) {
    return WaitFor([&] { return form.State().ShownImage == dir + "/" + name && !form.PreparationPending(); });
  };
  ASSERT_TRUE(shown("a.jpg"));
  QTest::keyClick(form.windowHandle(), Qt::Key_Right);
  ASSERT_TRUE(shown("b.jpg"));
  QTest::keyClick(form.windowHandle(), Qt::Key_Right);
  ASSERT_TRUE(shown("c.jpg"));
  QTest::keyClick(form.windowHandle(), Qt::Key_Back);
  EXPECT_TRUE(shown("b.jpg"));
  EXPECT_FALSE(form.State().LoadNextImageOk);
  QTest::keyClick(form.windowHandle(), Qt::Key_Forward);
  EXPECT_TRUE(shown("c.jpg"));
  form.close();
}

TEST(CarovexForm, FirstStartWithoutSettingsFileUsesTheFirstStartValues) {
  QFile::remove(korvana::SettingsFolder() + "/Carovex.ini");
  QFile::remove(korvana::SettingsFolder() + "/CustomShow.txt");
  const QString log = QDir::homePath() + "/first.log";
  qputenv("KORVANA_MESSAGE_LOG", log.toLocal8Bit());
  qputenv("KORVANA_MESSAGE_ANSWERS", "OK");
  {
    TCarovexForm form({});
    form.show();
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(log); }));
    EXPECT_TRUE(form.Options().Bool("ClearOldImage_Checked"));
    EXPECT_FALSE(form.PicShow()->OverDraw());
    EXPECT_EQ(form.Options().Text("TimeButton_Caption"), "Seconds");
    form.close();
  }
  QFile f(log);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll().contains("No Images Found: Browse to select image directory or load custom show"));
  qunsetenv("KORVANA_MESSAGE_LOG");
  qunsetenv("KORVANA_MESSAGE_ANSWERS");
  // The exit wrote the file with its mark.
  QFile ini(korvana::SettingsFolder() + "/Carovex.ini");
  ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
  EXPECT_TRUE(ini.read(2) == QByteArray("\xFF\xFE", 2));
}

TEST(CarovexForm, CustomShowPlaysWithOnlySwitchesAndAListArgumentReplacesIt) {
  using korvana::test::Jpeg;
  using korvana::test::Solid;
  const QString dir = MakeFolder("custom", {{"x.jpg", Jpeg(Solid(8, 8, Qt::red))}, {"y.jpg", Jpeg(Solid(8, 8, Qt::green))},
                                            {"z.jpg", Jpeg(Solid(8, 8, Qt::blue))}});
  WriteSettings(dir, "");
  const QString customShow = korvana::SettingsFolder() + "/CustomShow.txt";
  ASSERT_TRUE(korvana::WriteVflFile(customShow, {dir + "/y.jpg|3|8|30|2|Seconds|clBlack|0|clBlack|", dir + "/x.jpg"}));
  {
    // "/multi" is no argument that keeps the custom show from playing.
    TCarovexForm form({"/multi"});
    form.show();
    ASSERT_TRUE(WaitFor([&] { return form.State().Pictures.size() == 2; }));
    EXPECT_EQ(korvana::carovex::EntryPath(form.State().Pictures.first()), dir + "/y.jpg");
    form.close();
  }
  // A relative ".VFL" argument is taken from the working folder, played and kept as "CustomShow.txt".
  ASSERT_TRUE(korvana::WriteVflFile(dir + "/show.VFL", {dir + "/z.jpg"}));
  const QString cwd = QDir::currentPath();
  QDir::setCurrent(dir);
  {
    TCarovexForm form({"/multi", "show.VFL"});
    form.show();
    ASSERT_TRUE(WaitFor([&] { return form.State().Pictures == QStringList{dir + "/z.jpg"}; }));
    form.close();
  }
  QDir::setCurrent(cwd);
  QStringList kept;
  ASSERT_TRUE(korvana::ReadVflFile(customShow, &kept));
  EXPECT_EQ(kept, QStringList{dir + "/z.jpg"});
  QFile::remove(customShow);
}

TEST(CarovexForm, ListItemWithFiltersOffIsClearedAtStartAndTheFolderKeyStays) {
  const QString dir = MakeFolder("filteroff", {{"a.jpg", korvana::test::Jpeg(korvana::test::Solid(8, 8, Qt::red))}});
  WriteSettings(dir, "SetBrowsingFilter_Checked=FALSE\r\nListOnlyNewest5_Checked=TRUE\r\n");
  {
    TCarovexForm form({"/multi"});
    form.show();
    ASSERT_TRUE(WaitFor([&] { return form.State().Pictures.size() == 1; }));
    EXPECT_FALSE(form.Options().Bool("ListOnlyNewest5_Checked"));
    form.close();
  }
  QFile f(korvana::SettingsFolder() + "/Carovex.ini");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
  EXPECT_TRUE(text.contains("Folder=" + dir)) << text.left(200).toStdString();
  EXPECT_TRUE(text.contains("ListOnlyNewest5_Checked=FALSE"));
}

TEST(CarovexForm, CursorHiddenInFullScreenComesBackInNormalView) {
  WriteSettings("", "HideCursorInFullScreenView_Checked=TRUE\r\n");
  TCarovexForm form({"/multi"});
  form.show();
  ASSERT_TRUE(WaitFor([&] { return form.isVisible(); }));
  QTest::qWait(50);
  auto* hide = form.findChild<QAction*>("HideCursor1");
  auto* cursorMenu = form.findChild<QMenu*>("Cursor1");
  ASSERT_TRUE(hide && cursorMenu);
  EXPECT_FALSE(cursorMenu->menuAction()->isVisible());
  form.FullScreenView1Click();
  ASSERT_TRUE(QApplication::overrideCursor());
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BlankCursor);
  EXPECT_TRUE(hide->isChecked());
  EXPECT_FALSE(hide->isEnabled());
  EXPECT_TRUE(cursorMenu->menuAction()->isVisible());
  form.NormalView1Click();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_FALSE(hide->isChecked());
  EXPECT_FALSE(cursorMenu->menuAction()->isVisible());
  EXPECT_FALSE(form.FullScreenOn());
  form.close();
}

TEST(CarovexForm, HelpMenuOpensTheMakersPagesAndTheHelpFile) {
  WriteSettings("", "");
  const QString log = QDir::homePath() + "/launch.log";
  qputenv("KORVANA_LAUNCH_LOG", log.toLocal8Bit());
  TCarovexForm form({"/multi"});
  for (const char* item : {"CheckforUpdates1", "FollowusonTwitter1", "ViewerHelp1"}) {
    QAction* a = form.findChild<QAction*>(item);
    ASSERT_TRUE(a) << item;
    a->trigger();
  }
  qunsetenv("KORVANA_LAUNCH_LOG");
  QFile f(log);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(f.readAll());
  EXPECT_TRUE(text.contains("update.html?v=6.16")) << text.toStdString();
  EXPECT_TRUE(text.contains("twitter.com")) << text.toStdString();
  EXPECT_TRUE(text.contains("Onlinehelp/index.html")) << text.toStdString();  // no "Viewer.chm" beside the tests
}

TEST(CarovexForm, ColourManagementFollowsTheStoredValueAndTheBox) {
  using korvana::test::Jpeg;
  using korvana::test::Solid;
  const QString dir = MakeFolder("cms", {{"a.jpg", Jpeg(Solid(64, 48, Qt::red))}});
  korvana::imaging::EnableCMS = false;
  WriteSettings(dir, "UseColorManagementSystem_Checked=TRUE\r\n");
  {
    TCarovexForm form({});
    form.show();
    auto* box = form.findChild<QCheckBox*>("UseColorManagementSystem");
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(WaitFor([&] { return box->isChecked(); }));  // the settings are read once shown
    EXPECT_TRUE(korvana::imaging::CmsEnabled());
    box->click();
    EXPECT_FALSE(korvana::imaging::CmsEnabled());
    box->click();
    EXPECT_TRUE(korvana::imaging::CmsEnabled());
    box->click();
    form.close();
  }
  EXPECT_FALSE(korvana::imaging::CmsEnabled());
}
