#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include "multi_monitor/DellomarMain.h"
#include "multi_monitor/DellomarOptions.h"
#include "multi_monitor/ImageWindows.h"
#include "platform/imageview/ImageView.h"
#include "platform/imageview/MultiImageView.h"
#include "platform/imaging/Imaging.h"
#include "platform/text/TextCodec.h"
#include "platform/sys/tests/ScopedEnv.h"
#include "shared/lists/HandOffList.h"
#include "shared/lists/VflFile.h"
#include "tests/support/E2E.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestPictures.h"

namespace korvana::dellomar {
namespace {

using test::freshDir;
using test::readAll;
using test::writeAll;

class DellomarWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = freshDir("dellomar");
    settings = root + "/settings";
    local = root + "/local";
    exe = root + "/bin";
    QDir().mkpath(exe);
    pictures = root + "/pictures";
    QDir().mkpath(pictures);
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    for (int i = 0; i < 4; ++i) {
      const QString path = pictures + QStringLiteral("/p%1.jpg").arg(i);
      writeAll(path, test::Jpeg(test::Solid(640, 480, colours[i])));
      files << path;
    }
  }
  void TearDown() override { DestroyScreenForms(); }

  std::unique_ptr<TQuorvelMain> Make(const QStringList& args = {}) {
    auto main = std::make_unique<TQuorvelMain>(args, settings, local, exe, pictures);
    main->show();
    main->FormActivate();
    return main;
  }
  // Clicks entry row as a user does and waits for the picture.
  bool Choose(TQuorvelMain& main, int row) {
    QSignalSpy shown(&main, &TQuorvelMain::PictureShown);
    main.JvListBox1->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    main.JvListBox1Click();
    return shown.wait(10000);
  }
  static QColor CentreColour(TScreenForm* f) {
    const QImage& image = f->Image1->image();
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
  }

  QString root, settings, local, exe, pictures;
  QStringList files;
};

TEST_F(DellomarWindowTest, FiveMonitorsShowOnePictureInFourWindowsOnTheFurtherScreensAndStepTogether) {
  ASSERT_EQ(QGuiApplication::screens().size(), 5);
  auto main = Make();
  main->AppendEntries(files);
  ASSERT_TRUE(Choose(*main, 0));
  QSet<QString> screens;
  for (int n = 1; n <= 4; ++n) {
    TScreenForm* f = ExistingScreenForm(n);
    ASSERT_TRUE(f && f->isVisible()) << n;
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Image Window %1").arg(n));
    EXPECT_NE(f->screen(), QGuiApplication::primaryScreen()) << n;
    screens.insert(f->screen()->name());
    EXPECT_EQ(CentreColour(f).red() > 200 && CentreColour(f).green() < 60, true) << n;
    // One decode for all: the windows hold the same picture.
    EXPECT_EQ(f->Image1->image().cacheKey(), ExistingScreenForm(1)->Image1->image().cacheKey());
    f->grab().save(test::ShotPath(QStringLiteral("dellomar-window-%1.png").arg(n)));
  }
  EXPECT_EQ(screens.size(), 4);
  EXPECT_FALSE(ExistingScreenForm(5)->isVisible());
  EXPECT_TRUE(main->WindowCommandsEnabled());
  EXPECT_EQ(main->windowTitle(), "Korvana Dellomar - 1 / 4");

  // Down released in window 3 steps the list; every window follows; the key's window keeps the focus.
  QSignalSpy shown(main.get(), &TQuorvelMain::PictureShown);
  QTest::keyRelease(ExistingScreenForm(3)->Image1, Qt::Key_Down);
  ASSERT_TRUE(shown.wait(10000));
  EXPECT_EQ(main->JvListBox1->currentRow(), 1);
  for (int n = 1; n <= 4; ++n) EXPECT_GT(CentreColour(ExistingScreenForm(n)).green(), 200) << n;
  // Up on the first entry and Down on the last do nothing.
  main->JvListBox1->setCurrentRow(3, QItemSelectionModel::ClearAndSelect);
  main->JvListBox1Click();
  ASSERT_TRUE(shown.wait(10000));
  const int before = int(shown.size());
  QTest::keyRelease(ExistingScreenForm(1)->Image1, Qt::Key_Down);
  QTest::qWait(200);
  EXPECT_EQ(main->JvListBox1->currentRow(), 3);
  EXPECT_EQ(int(shown.size()), before);
}

TEST_F(DellomarWindowTest, TwoSelectedEntriesLoadNothingAndClosingAWindowDisablesTheWindowCommands) {
  auto main = Make();
  main->AppendEntries(files);
  ASSERT_TRUE(Choose(*main, 0));
  const qint64 key = ExistingScreenForm(1)->Image1->image().cacheKey();
  main->JvListBox1->item(1)->setSelected(true);
  main->JvListBox1Click();
  QTest::qWait(200);
  EXPECT_EQ(ExistingScreenForm(1)->Image1->image().cacheKey(), key);
  EXPECT_FALSE(main->Commands().search);
  EXPECT_TRUE(main->Commands().editor);

  ExistingScreenForm(2)->close();
  EXPECT_FALSE(ExistingScreenForm(2)->isVisible());
  EXPECT_FALSE(main->WindowCommandsEnabled());
  EXPECT_FALSE(main->ZoomInButton->isEnabled());
  main->FormActivate();
  EXPECT_TRUE(main->WindowCommandsEnabled());
}

TEST_F(DellomarWindowTest, CommandLineAndLaterHandOffsFillTheList) {
  writeAll(pictures + "/notes.txt", "x");
  auto main = Make({"p0.jpg", "p1.jpg", "notes.txt", "/portable"});
  const QString handOff = settings + "/DellomarFiles.txt";
  main->IdlePollFileList();
  EXPECT_FALSE(QFileInfo::exists(handOff));
  EXPECT_EQ(main->Entries(), QStringList({files[0], files[1]}));

  ASSERT_TRUE(WriteHandOffList(handOff, {files[2], pictures + "/notes.txt", root + "/clip.avi", files[3]}));
  main->IdlePollFileList();
  EXPECT_FALSE(QFileInfo::exists(handOff));
  EXPECT_EQ(main->Entries(), QStringList({files[0], files[1], files[2], files[3]}));
  EXPECT_EQ(main->windowTitle(), "Korvana Dellomar - 0 / 4");
}

TEST_F(DellomarWindowTest, SavedListsClearSelectionAndAddDialogOrder) {
  auto main = Make();
  EXPECT_EQ(main->windowTitle(), "Korvana Dellomar");
  EXPECT_FALSE(main->ClearAllButton1->isEnabled());
  // The dialog's files in lower-case path order.
  TQuorvelMain::AddFilesChooser() = [&](QWidget*) { return QStringList{pictures + "/b.jpg", pictures + "/A.jpg", pictures + "/c.JPG"}; };
  main->AddToFavoritesButton1Click();
  EXPECT_EQ(main->Entries(), QStringList({pictures + "/A.jpg", pictures + "/b.jpg", pictures + "/c.JPG"}));
  main->JvListBox1->setCurrentRow(1, QItemSelectionModel::ClearAndSelect);

  // A saved list with a video line: only the picture is added; the selection stays.
  const QString vfl = root + "/list.vfl";
  ASSERT_TRUE(WriteVflFile(vfl, {root + "/clip.avi", files[0] + "|3|20|20|5|Seconds|clBlack|0|clBlack|"}));
  TQuorvelMain::OpenListChooser() = [&](QWidget*) { return vfl; };
  main->LoadFavorites1Click();
  ASSERT_EQ(main->Entries().size(), 4);
  EXPECT_EQ(main->Entries().last(), files[0] + "|3|20|20|5|Seconds|clBlack|0|clBlack|");
  EXPECT_TRUE(main->JvListBox1->item(1)->isSelected());

  // Save writes every entry as it stands.
  const QString saved = root + "/saved.vfl";
  TQuorvelMain::SaveListChooser() = [&](QWidget*) { return saved; };
  main->SaveFavorites1Click();
  QStringList back;
  ASSERT_TRUE(ReadVflFile(saved, &back));
  EXPECT_EQ(back, main->Entries());
  EXPECT_TRUE(readAll(saved).startsWith("\xFF\xFE"));

  // Clear Selection of two: the caret's entry is selected, the caption counts what is left.
  main->AppendEntries({files[1], files[2], files[3]});
  main->JvListBox1->setCurrentRow(2, QItemSelectionModel::ClearAndSelect);
  main->JvListBox1->item(3)->setSelected(true);
  main->ClearSelectionButton1Click();
  EXPECT_EQ(main->Entries().size(), 5);
  EXPECT_EQ(main->SelectedCount(), 1);
  EXPECT_TRUE(main->windowTitle().endsWith(" / 5")) << main->windowTitle().toStdString();
  main->ClearAllButton1Click();
  EXPECT_EQ(main->windowTitle(), "Korvana Dellomar");
  EXPECT_FALSE(main->SaveFavorites1->isEnabled());
}

TEST_F(DellomarWindowTest, FullScreenNormalViewAndFirstMonitor) {
  auto main = Make();
  main->AppendEntries(files);
  ASSERT_TRUE(Choose(*main, 0));
  TScreenForm* w1 = ExistingScreenForm(1);
  w1->move(1400, 100);
  w1->resize(500, 400);
  const QPoint pos = w1->pos();
  main->ImageWindowstoFullScreen1->setChecked(true);
  main->ImageWindowstoFullScreen1Click();
  EXPECT_EQ(main->ImageWindowstoFullScreen2->text(), "Normal View");
  EXPECT_EQ(w1->ImageWindowstoFullScreen1->text(), "Normal View");
  EXPECT_EQ(w1->geometry(), w1->screen()->geometry());
  // "1st Monitor" and "Saved Positions" apply nothing while full screen is on.
  main->RestoreDefaultPositions1Click();
  EXPECT_EQ(w1->geometry(), w1->screen()->geometry());
  main->ImageWindowstoFullScreen1->setChecked(false);
  main->ImageWindowstoFullScreen1Click();
  EXPECT_EQ(w1->pos(), pos);
  EXPECT_EQ(w1->size(), QSize(500, 400));
  EXPECT_EQ(main->ImageWindowstoFullScreen1->text(), "Full Screen");

  main->RestoreDefaultPositions1Click();
  EXPECT_EQ(w1->pos(), QPoint(0, 0));
  EXPECT_EQ(w1->size(), QSize(800, 600));
}

TEST_F(DellomarWindowTest, BrowseAllShowsEveryEntryAndAThumbnailChoosesItsEntry) {
  auto main = Make();
  main->AppendEntries(files);
  main->JvListBox1->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
  main->JvListBox1Click();
  const QSize before = main->size();
  main->BrowseAll2->trigger();
  EXPECT_EQ(main->SelectedCount(), 4);
  EXPECT_TRUE(main->VirtualExplorerEasyListview1->isVisible());
  EXPECT_EQ(main->VirtualExplorerEasyListview1->imageCount(), 4);
  EXPECT_TRUE(main->Commands().browseAllChecked);
  EXPECT_TRUE(main->Reload1->isEnabled());
  QSignalSpy shown(main.get(), &TQuorvelMain::PictureShown);
  main->PaneSelectionChanged(2);
  ASSERT_TRUE(shown.wait(10000));
  EXPECT_EQ(main->JvListBox1->currentRow(), 2);
  EXPECT_EQ(main->SelectedCount(), 1);
  main->BrowseAll2->trigger();
  EXPECT_FALSE(main->VirtualExplorerEasyListview1->isVisible());
  EXPECT_EQ(main->size(), before);
  EXPECT_FALSE(main->Reload1->isEnabled());
}

TEST_F(DellomarWindowTest, SettingsAtExitInOrderAndRestoredPositions) {
  {
    auto main = Make();
    main->AppendEntries(files);
    ASSERT_TRUE(Choose(*main, 0));
    ExistingScreenForm(1)->move(1500, 50);
    ExistingScreenForm(1)->resize(640, 480);
    main->close();
  }
  const QString ini = settings + "/Dellomar.ini";
  const QByteArray bytes = readAll(ini);
  ASSERT_FALSE(bytes.isEmpty());
  EXPECT_FALSE(bytes.startsWith("\xFF\xFE"));  // no encoding of its own: the system code page
  QStringList keys;
  for (const QString& line : SplitLines(DecodeText(bytes).text))
    if (line.startsWith("Form") || line.startsWith("OpenWithProgram")) keys << line.section('=', 0, 0);
  QStringList expected = GeometryKeys();
  for (int n = 1; n <= 9; ++n)
    expected << QStringLiteral("OpenWithProgram%1_Caption").arg(n) << QStringLiteral("OpenWithProgram%1_Enabled").arg(n);
  EXPECT_EQ(keys, expected);
  const QString text = DecodeText(bytes).text;
  EXPECT_TRUE(text.contains("[Dellomar Options]"));
  EXPECT_TRUE(text.contains("Form1Left=1500"));
  EXPECT_TRUE(text.contains("Form1Width=640"));

  auto again = Make();
  again->AppendEntries(files);
  ASSERT_TRUE(Choose(*again, 1));
  again->RestoreSavedPositions1Click();
  EXPECT_EQ(ExistingScreenForm(1)->pos(), QPoint(1500, 50));
  EXPECT_EQ(ExistingScreenForm(1)->size(), QSize(640, 480));
}

TEST_F(DellomarWindowTest, EditorHandOffAndOpenWithNeedsOneRecognisedEntry) {
  const QString log = root + "/launch.log";
  test::ScopedEnv logEnv("KORVANA_LAUNCH_LOG", log);
  ASSERT_TRUE(QFile::copy("/bin/true", exe + "/Editor.exe"));
  QFile::setPermissions(exe + "/Editor.exe", QFile::permissions("/bin/true"));
  auto main = Make();
  main->AppendEntries({files[0], files[1], files[2]});
  main->JvListBox1->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
  main->JvListBox1->item(2)->setSelected(true);
  main->Editor1Click();
  EXPECT_EQ(readAll(settings + "/EditorFiles.txt"), HandOffListBytes({files[0], files[2]}));
  EXPECT_TRUE(QString::fromUtf8(readAll(log)).contains("Editor.exe"));

  // Two selected: Open With starts nothing.
  const QByteArray logBefore = readAll(log);
  main->OpenWithProgramClick(1);
  EXPECT_EQ(readAll(log), logBefore);
}

TEST_F(DellomarWindowTest, OptionsAreReadOnlyFromAnExistingFileAndWrittenInTheirOrder) {
  bool ended = false;
  {
    TOptionsForm options(settings, [&] { ended = true; });
    EXPECT_EQ(options.StyleComboBox->currentIndex(), 0);
    EXPECT_EQ(options.MouseInteractForPreview->currentIndex(), 0);
    options.MouseInteractForPreview->setCurrentIndex(1);
    options.UseColorManagementSystem->setChecked(true);
    EXPECT_TRUE(TOptionsForm::ColorManagementOn());
    EXPECT_TRUE(imaging::CmsEnabled());
    options.reject();
  }
  QStringList keys;
  for (const QString& line : SplitLines(DecodeText(readAll(settings + "/Dellomar.ini")).text))
    if (line.contains('=')) keys << line.section('=', 0, 0);
  EXPECT_EQ(keys, QStringList({"UseColorManagementSystem_Checked", "MouseInteractForPreview_ItemIndex",
                               "StyleComboBox_ItemIndex"}));
  TOptionsForm again(settings, [&] { ended = true; });
  EXPECT_EQ(again.MouseInteractForPreview->currentIndex(), 1);
  EXPECT_TRUE(again.UseColorManagementSystem->isChecked());
  EXPECT_FALSE(ended);
}

}  // namespace
}  // namespace korvana::dellomar
