#include <gtest/gtest.h>

#include <QScreen>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QListWidget>
#include <QMimeData>
#include <QUrl>

#include "platform/thumbnails/ThumbnailEngine.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestPictures.h"
#include "tests/support/TestWidgets.h"
#include "viewer/favorites/FavoritesForm.h"

using namespace korvana;
using namespace korvana::viewer;

namespace {

const QString kFields = QStringLiteral("|3|8|30|5|Seconds|clBlack|2|$00FF8000|");

using korvana::test::Utf16Lines;

class FavoritesFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = test::freshDir("favorites");
    exe = test::freshDir("exe");
    settings = test::freshDir("settings");
    TFavoritesHost host;
    host.exeFolder = [this] { return exe; };
    host.settingsFolder = [this] { return settings; };
    host.chooseFolder = [this](QWidget*, const QString&) { return folderAnswer; };
    host.chooseLoadFile = [this](QWidget*) { return loadAnswer; };
    host.chooseSaveFile = [this](QWidget*) { return saveAnswer; };
    host.blankPreview = [this] { ++blanked; };
    host.compare = [this](const QString& a, const QString& b) { compared = {a, b}; };
    form = new TFavoritesForm1(host);
  }
  void TearDown() override { delete form; }
  QString Picture(const QString& name, QColor color = Qt::red) {
    const QString p = dir + "/" + name;
    test::writeAll(p, test::Jpeg(test::Solid(48, 32, color)));
    return p;
  }
  void Select(const QList<int>& rows) {
    form->JvListBox1->clearSelection();
    for (int r : rows) form->JvListBox1->item(r)->setSelected(true);
    if (!rows.isEmpty()) form->JvListBox1->setCurrentRow(rows.first(), QItemSelectionModel::NoUpdate);
    form->UpdateFavoritesSelection();
  }
  void Drop(const QStringList& files) {
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& f : files) urls << QUrl::fromLocalFile(f);
    data->setUrls(urls);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form, &drop);
    delete data;
  }
  QString dir, exe, settings, folderAnswer, loadAnswer, saveAnswer;
  QPair<QString, QString> compared;
  int blanked = 0;
  TFavoritesForm1* form = nullptr;
};

}  // namespace

TEST_F(FavoritesFormTest, VflLoadsAppendedAndSavesAndHandsOffByteExact) {
  form->AddLines({"/p/first.jpg", "/p/second.png"});
  Select({1});
  const QStringList file{"/p/a.jpg", "/p/b.jpg" + kFields, "/p/movie.wmv", " /p/blank edges.jpg ",
                         "/p/ü€ name.png", "/p/clip.avi" + kFields};
  loadAnswer = dir + "/list.vfl";
  test::writeAll(loadAnswer, Utf16Lines(file));
  form->LoadFavorites1Click();
  const QStringList expected{"/p/first.jpg", "/p/second.png", "/p/a.jpg", "/p/b.jpg" + kFields,
                             " /p/blank edges.jpg ", "/p/ü€ name.png", "/p/clip.avi" + kFields};
  ASSERT_EQ(form->Entries(), expected) << "appended, the video line left out, every other line whole";
  EXPECT_EQ(form->SelectedRows(), QList<int>{1}) << "the selection stays";
  EXPECT_TRUE(form->CommandEnabled("SaveFavorites1"));

  saveAnswer = dir + "/saved.VFL";
  form->SaveFavorites1Click();
  EXPECT_EQ(test::readAll(saveAnswer), Utf16Lines(expected));

  form->CarovexButton1Click();  // Carovex.exe is missing: the show is written all the same
  EXPECT_EQ(test::readAll(settings + "/CustomShow.txt"), Utf16Lines(expected));
}

TEST_F(FavoritesFormTest, DropsAddOnlyExistingPictures) {
  const QString a = Picture("a.jpg");
  const QString video = dir + "/clip.avi";
  test::writeAll(video, "RIFF");
  const QString text = dir + "/note.txt";
  test::writeAll(text, "x");
  form->show();  // the window takes drops while it shows
  Drop({video, text, a, dir});
  EXPECT_EQ(form->Entries(), QStringList{a});
  EXPECT_EQ(form->windowTitle(), "Favorites - 1 / 1");
  Drop({video});
  EXPECT_EQ(form->Entries(), QStringList{a});
}

TEST_F(FavoritesFormTest, ClearSelectionRemovesExactlyTheSelectedEntries) {
  form->AddLines({"/p/0.jpg", "/p/1.jpg", "/p/2.jpg", "/p/3.jpg", "/p/4.jpg"});
  Select({1, 3});
  form->ClearSelectionButton1Click();
  EXPECT_EQ(form->Entries(), (QStringList{"/p/0.jpg", "/p/2.jpg", "/p/4.jpg"}));
  EXPECT_EQ(form->SelectedRows().size(), 1);
  EXPECT_GE(blanked, 1);
}

TEST_F(FavoritesFormTest, CaptionAndCommandsWithoutSelection) {
  form->AddLines({"/p/0.jpg", "/p/1.jpg", "/p/2.jpg"});
  form->UpdateFavoritesCommands();
  Select({});
  EXPECT_EQ(form->windowTitle(), "Favorites - 0 / 3");
  EXPECT_FALSE(form->CommandEnabled("EditorButton1"));
  EXPECT_FALSE(form->CommandEnabled("CompareButton1"));
  EXPECT_TRUE(form->CommandEnabled("CarovexButton1"));
  Select({0, 2});
  EXPECT_TRUE(form->CommandEnabled("CompareButton1"));
  EXPECT_EQ(form->windowTitle(), "Favorites - 1 / 3");
  form->ClearAllButton1Click();
  EXPECT_EQ(form->windowTitle(), "Favorites");
  EXPECT_FALSE(form->CommandEnabled("SaveFavoritesButton1"));
}

TEST_F(FavoritesFormTest, CompareHandsTheLowerEntryFirst) {
  QStringList lines;
  for (int i = 0; i < 9; ++i) lines << QStringLiteral("/p/%1.jpg").arg(i);
  lines[3] += kFields;
  form->AddLines(lines);
  Select({3, 7});
  form->CompareButton1Click();
  EXPECT_EQ(compared.first, "/p/7.jpg");
  EXPECT_EQ(compared.second, "/p/3.jpg");
}

TEST_F(FavoritesFormTest, RemoveDuplicatesKeepsPathsThatDifferInLetterCase) {
  form->AddLines({"/p/b.jpg", "/p/A.jpg", "/p/a.jpg", "/p/b.jpg", "/p/a.jpg "});
  form->RemoveDuplicates1Click();
  EXPECT_EQ(form->Entries(), (QStringList{"/p/A.jpg", "/p/a.jpg", "/p/a.jpg ", "/p/b.jpg"}));
}

TEST_F(FavoritesFormTest, MoveChangesOnlyTheEntriesWhoseFileMoved) {
  const QString a = Picture("a.jpg"), b = Picture("b.jpg"), c = Picture("c.jpg");
  const QString target = test::freshDir("target");
  test::writeAll(target + "/b.jpg", "old");  // a conflict answered No
  const QString gone = dir + "/gone.jpg";
  form->AddLines({a, b + kFields, gone, c});
  Select({0, 1, 2});

  // The folder dialog cancelled: nothing moves and the list stays.
  folderAnswer.clear();
  form->Move1Click();
  EXPECT_EQ(form->Entries().size(), 4);
  EXPECT_TRUE(QFileInfo::exists(a));

  folderAnswer = target;
  test::ScopedMessages messages(dir, "No,OK");
  form->Move1Click();
  EXPECT_EQ(form->Entries(), (QStringList{b + kFields, gone, c}));
  EXPECT_TRUE(QFileInfo::exists(target + "/a.jpg"));
  EXPECT_FALSE(QFileInfo::exists(a));
  EXPECT_EQ(test::readAll(target + "/b.jpg"), "old") << "never replaced without a yes";
  EXPECT_TRUE(QFileInfo::exists(b));
  const QStringList boxes = messages.Lines();
  ASSERT_EQ(boxes.size(), 2);
  EXPECT_TRUE(boxes[0].contains("b.jpg")) << boxes[0].toStdString();
  EXPECT_TRUE(boxes[1].contains(gone)) << "the failure is reported: " << boxes[1].toStdString();
}

TEST_F(FavoritesFormTest, CopyReplacesAnExistingTargetOnYes) {
  const QString a = Picture("a.jpg");
  const QString target = test::freshDir("target");
  test::writeAll(target + "/a.jpg", "old");
  form->AddLines({a});
  Select({0});
  folderAnswer = target;
  test::ScopedMessages messages(dir, "Yes");
  form->Copy1Click();
  EXPECT_EQ(test::readAll(target + "/a.jpg"), test::readAll(a));
  EXPECT_EQ(form->Entries(), QStringList{a});
}

TEST_F(FavoritesFormTest, DeleteKeepsTheEntryWhoseFileCouldNotBeTrashed) {
  const QString a = Picture("a.jpg");
  const QString gone = dir + "/gone.jpg";
  form->AddLines({a, gone, "/p/stays.jpg"});
  Select({0, 1});
  {
    test::ScopedMessages messages(dir, "No");
    form->Delete1Click();
    EXPECT_EQ(form->Entries().size(), 3);
    EXPECT_TRUE(QFileInfo::exists(a));
  }
  test::ScopedMessages messages(dir, "Yes,OK");
  form->Delete1Click();
  EXPECT_EQ(form->Entries(), (QStringList{gone, "/p/stays.jpg"}));
  EXPECT_FALSE(QFileInfo::exists(a));
  const QStringList boxes = messages.Lines();
  ASSERT_EQ(boxes.size(), 2);
  EXPECT_TRUE(boxes[1].contains(gone)) << boxes[1].toStdString();
}

TEST_F(FavoritesFormTest, RemoveNonExistentAsksAndNoLeavesThemSelected) {
  const QString a = Picture("a.jpg");
  form->AddLines({a, dir + "/gone.jpg", dir, a + kFields});
  {
    test::ScopedMessages messages(dir, "No");
    form->RemoveNonExistentImages1Click();
    EXPECT_EQ(form->Entries().size(), 4);
    EXPECT_EQ(form->SelectedRows(), (QList<int>{1, 2}));
  }
  test::ScopedMessages messages(dir, "Yes");
  form->RemoveNonExistentImages1Click();
  EXPECT_EQ(form->Entries(), (QStringList{a, a + kFields}));
}

TEST_F(FavoritesFormTest, DellomarSelectsAllEvenWithoutTheProgram) {
  form->AddLines({"/p/0.jpg", "/p/1.jpg" + kFields});
  Select({});
  form->Dellomar1Click();
  EXPECT_EQ(form->SelectedRows(), (QList<int>{0, 1}));
  EXPECT_FALSE(QFileInfo::exists(settings + "/DellomarFiles.txt"));
}

TEST_F(FavoritesFormTest, MoveButtonsCarryTheSelection) {
  form->AddLines({"/p/0.jpg", "/p/1.jpg", "/p/2.jpg", "/p/3.jpg"});
  Select({2, 3});
  form->SpeedButton1Click();
  EXPECT_EQ(form->Entries(), (QStringList{"/p/0.jpg", "/p/2.jpg", "/p/3.jpg", "/p/1.jpg"}));
  EXPECT_EQ(form->SelectedRows(), (QList<int>{1, 2}));
  form->SpeedButton2Click();
  form->SpeedButton2Click();
  EXPECT_EQ(form->Entries(), (QStringList{"/p/0.jpg", "/p/1.jpg", "/p/2.jpg", "/p/3.jpg"}));
  EXPECT_EQ(form->SelectedRows(), (QList<int>{2, 3}));
}

TEST_F(FavoritesFormTest, BrowseAllShowsThumbnailsOfTheEntriesThatExist) {
  const QString a = Picture("a.jpg", Qt::red), b = Picture("b.jpg", Qt::blue);
  form->AddLines({a, b + kFields, dir + "/gone.jpg"});
  form->UpdateFavoritesCommands();
  form->BrowseAll1Click();
  QListWidget* pane = form->VirtualExplorerEasyListview2;
  EXPECT_FALSE(pane->isHidden());
  EXPECT_TRUE(form->CommandEnabled("Reload2"));
  ASSERT_EQ(pane->count(), 2) << "the missing entry is left out";
  for (int i = 0; i < 200 && form->ThumbnailsToAsk() > 0; ++i) QApplication::processEvents();
  ASSERT_TRUE(form->Engine()->waitForIdle(10000));
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  for (int i = 0; i < pane->count(); ++i) EXPECT_FALSE(pane->item(i)->icon().isNull()) << i;

  // A click on a thumbnail selects its entry.
  pane->setCurrentRow(1);
  EXPECT_EQ(form->SelectedRows(), QList<int>{1});

  // Adding releases the button, the pane stays.
  form->AddLines({"/p/new.jpg"});
  EXPECT_FALSE(form->CommandState().browseAllDown);
  EXPECT_FALSE(pane->isHidden());
  form->BrowseAll1Click();
  EXPECT_TRUE(pane->isHidden());
}

TEST_F(FavoritesFormTest, TheWindowTakesTheMainWindowsHeightButStaysOnItsScreen) {
  QWidget main;
  TFavoritesHost host;
  host.mainWindow = &main;
  host.settingsFolder = [this] { return settings; };
  TFavoritesForm1 window(host);
  const QRect area = window.screen()->availableGeometry();
  const auto frameHeight = [&window] { return window.frameGeometry().height(); };
  struct Case {
    int mainHeight;
    bool fillsTheScreen;  // else: the main window's height less 8
  } cases[] = {{400, false}, {area.height() + 300, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mainHeight);
    main.resize(600, c.mainHeight);
    window.show();
    if (c.fillsTheScreen)
      EXPECT_EQ(frameHeight(), area.height());
    else
      EXPECT_EQ(window.height(), 392);
    EXPECT_TRUE(area.contains(window.frameGeometry())) << "the bottom buttons stay on screen";
    window.hide();
  }
  main.resize(600, area.height() + 300);
  window.show();
  window.BrowseAll1Click();
  EXPECT_EQ(frameHeight(), area.height());
  EXPECT_TRUE(area.contains(window.frameGeometry()));
  window.hide();
}
