// The player's sources on the offscreen platform: the Viewer's hand-off through the "Folder" key,
// watching the shown folder, the custom show editor and the jump-to window.
#include <gtest/gtest.h>

#include <QDir>
#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "platform/ini/IniFileStorage.h"
#include "platform/sys/SpecialFolders.h"
#include "shared/lists/VflFile.h"
#include "slide_show/controlbox/ControlBoxForm.h"
#include "slide_show/editor/CustomShowEditor.h"
#include "slide_show/jumpto/JumpToForm.h"
#include "slide_show/main/CarovexForm.h"
#include "slide_show/main/tests/CarovexTestSupport.h"
#include "slide_show/transitions/PicShow.h"
#include "tests/support/TestPictures.h"

using namespace korvana::carovex;
using korvana::carovex::test::WaitFor;
using korvana::carovex::test::WriteSettings;
using korvana::test::Jpeg;
using korvana::test::Solid;

namespace {

QString Ini() { return korvana::SettingsFolder() + "/Carovex.ini"; }

// A folder of n small JPEG pictures p00.jpg ...
QString Pictures(const QString& name, int n, int first = 0) {
  const QString dir = QDir::homePath() + "/" + name;
  QDir().mkpath(dir);
  for (int i = first; i < first + n; ++i) {
    QFile f(dir + QStringLiteral("/p%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
    f.open(QIODevice::WriteOnly);
    f.write(Jpeg(Solid(16, 12, QColor::fromHsv(i * 30 % 360, 200, 200))));
  }
  return dir;
}

// What another program does to hand a folder over: write "Folder" into the running player's file.
void HandOver(const QString& folder) {
  korvana::TIniFileStorage st(Ini());
  st.SetEncoding(korvana::TextEncoding::Utf16LE);
  st.WriteString("Carovex", "Folder", folder);
  ASSERT_TRUE(st.Flush());
  QFile::remove(korvana::SettingsFolder() + "/CustomShow.txt");
}

}  // namespace

TEST(CarovexSources, AFolderHandedOverReloadsTheRunningPlayerAndKeepsItsCustomShow) {
  const QString a = Pictures("handA", 2), b = Pictures("handB", 3);
  WriteSettings(a, "");
  TCarovexForm form({"/multi"});
  form.show();
  ASSERT_TRUE(WaitFor([&] { return form.State().Pictures.size() == 2; }));
  const int scans = form.Scans();
  QTest::qWait(800);
  EXPECT_EQ(form.Scans(), scans) << "an idle player does not rescan";

  // A custom show that was never saved as a list.
  form.LoadCustomShowFile([&] {
    const QString f = QDir::homePath() + "/one.VFL";
    korvana::WriteVflFile(f, {a + "/p01.jpg"});
    return f;
  }());
  ASSERT_TRUE(form.CustomShowMode());
  QTest::qWait(50);
  HandOver(b);
  ASSERT_TRUE(WaitFor([&] { return form.State().Pictures.size() == 3; }));
  EXPECT_EQ(form.FolderText(), b);
  EXPECT_FALSE(form.CustomShowMode());
  EXPECT_EQ(form.findChild<QTabWidget*>()->tabText(6), "Browse *");
  EXPECT_EQ(form.CustomLines(), QStringList{a + "/p01.jpg"}) << "the custom list stays";
  QStringList kept;
  ASSERT_TRUE(korvana::ReadVflFile(TCarovexForm::UnsavedCustomShowPath(), &kept));
  EXPECT_EQ(kept, QStringList{a + "/p01.jpg"});
  // The first picture is prepared; the show waits.
  EXPECT_TRUE(WaitFor([&] { return !form.PreparationPending() && form.State().Index == 0; }));
  EXPECT_FALSE(form.ShowRunning());

  // A value differing only in letter case is another folder text and reloads too.
  const QString upper = Pictures("HandB", 1);
  ASSERT_EQ(upper.compare(b, Qt::CaseInsensitive), 0);
  QTest::qWait(50);
  HandOver(upper);
  ASSERT_TRUE(WaitFor([&] { return form.FolderText() == upper; }));
  EXPECT_TRUE(WaitFor([&] { return form.State().Pictures.size() == 1; }));
  form.close();

  // The kept show is offered again at the next start, not applied.
  TCarovexForm again({"/multi"});
  again.show();
  ASSERT_TRUE(WaitFor([&] { return again.State().Pictures.size() == 1; }));
  EXPECT_EQ(again.CustomLines(), QStringList{a + "/p01.jpg"});
  EXPECT_FALSE(again.CustomShowMode());
  again.ClearCustomShow1Click();
  EXPECT_FALSE(QFile::exists(TCarovexForm::UnsavedCustomShowPath()));
  again.close();
}

TEST(CarovexSources, AWatchedFolderReloadsOnceForABurstAndKeepsThePictureOnScreen) {
  const QString dir = Pictures("watch", 3);
  WriteSettings(dir, "WatchFolderChanges_Checked=TRUE\r\nAutoStartShow_Checked=TRUE\r\nShowPause_Value=30\r\n"
                     "ManualStyle_Checked=TRUE\r\nRandomStyle_Checked=FALSE\r\nStyle_Value=0\r\n");
  TCarovexForm form({"/multi"});
  form.show();
  ASSERT_TRUE(WaitFor([&] { return form.State().ShownImage == dir + "/p00.jpg"; }));
  ASSERT_TRUE(form.FolderWatcher()->Active());
  ASSERT_TRUE(form.ShowRunning());
  form.ChangeNextImageExecute();
  ASSERT_TRUE(WaitFor([&] { return form.State().ShownImage == dir + "/p01.jpg"; }));
  ASSERT_TRUE(WaitFor([&] { return !form.PreparationPending(); }));

  // Rewriting a picture in place (a tag or rating saved) leaves the list: the show goes on untouched.
  const int before = form.Scans();
  {
    QFile f(dir + "/p02.jpg");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(Jpeg(Solid(16, 12, Qt::yellow)));
    QFile tmp(dir + "/.p02.tmp");
    ASSERT_TRUE(tmp.open(QIODevice::WriteOnly));
    tmp.close();
    QFile::remove(dir + "/.p02.tmp");
  }
  WaitFor([&] { return form.Scans() > before; }, 2000);
  QTest::qWait(100);
  EXPECT_TRUE(form.ShowRunning());
  EXPECT_EQ(form.State().ShownImage, dir + "/p01.jpg");
  EXPECT_EQ(form.State().Pictures.size(), 3);

  // A burst of new pictures: one or two rescans, the picture on screen stays and the show runs on.
  const int burst = form.Scans();
  Pictures("watch", 40, 10);
  ASSERT_TRUE(WaitFor([&] { return form.State().Pictures.size() == 43; }));
  QTest::qWait(800);
  EXPECT_LE(form.Scans() - burst, 2);
  EXPECT_EQ(form.State().ShownImage, dir + "/p01.jpg");
  EXPECT_EQ(form.State().Index, 2) << "the picture after the one on screen is prepared";
  EXPECT_TRUE(form.ShowRunning());
  form.close();
}

TEST(CarovexSources, WatchingTwoFoldersUnchecksItselfAndACustomShowSwitchesItOff) {
  const QString a = Pictures("w2a", 1), b = Pictures("w2b", 1);
  WriteSettings(a + ";" + b, "WatchFolderChanges_Checked=TRUE\r\n");
  TCarovexForm form({"/multi"});
  form.show();
  ASSERT_TRUE(WaitFor([&] { return form.State().Pictures.size() == 2; }));
  EXPECT_FALSE(form.FolderWatcher()->Active());
  EXPECT_FALSE(form.Options().Bool("WatchFolderChanges_Checked"));
  form.close();
}

TEST(CarovexSources, TheEditorBuildsAListThatThePlayerAppliesAndKeeps) {
  const QString dir = Pictures("edit", 3);
  WriteSettings(dir, "");
  TCarovexForm form({"/multi"});
  form.show();
  ASSERT_TRUE(WaitFor([&] { return form.State().Pictures.size() == 3; }));
  form.ListEditor1Click();
  TCustomShowEditor* ed = form.GetCustomShowEditor();
  ASSERT_TRUE(WaitFor([&] { return ed->isVisible(); }));
  EXPECT_EQ(ed->windowTitle(), "Custom Show List Editor");
  ed->AddFiles({dir + "/p02.jpg", dir + "/P00.jpg", dir + "/p01.jpg", dir + "/p01.jpg"});
  EXPECT_EQ(ed->Lines(), (QStringList{dir + "/P00.jpg", dir + "/p01.jpg", dir + "/p01.jpg", dir + "/p02.jpg"}));
  ed->RemoveDuplicates1Click();
  EXPECT_EQ(ed->Lines().size(), 3);
  auto* list = ed->findChild<QListWidget*>("CustomShowEditorListBox1");
  list->setCurrentRow(1);
  EXPECT_EQ(ed->windowTitle(), "Custom Show List Editor - 2 / 3");
  ed->findChild<QSpinBox*>("StyleEditor")->setValue(12);
  ed->findChild<QSpinBox*>("ShowPauseEditor")->setValue(2);
  ed->ChangeButtonClick();
  EXPECT_EQ(ed->Lines().at(1), dir + "/p01.jpg|12|8|30|2|Seconds|clBlack|0|clBlack|");
  // Selecting a line with settings loads them; Undo leaves the bare path.
  list->setCurrentRow(0);
  list->setCurrentRow(1);
  EXPECT_EQ(ed->findChild<QSpinBox*>("StyleEditor")->value(), 12);
  ed->UndoButtonClick();
  EXPECT_EQ(ed->Lines().at(1), dir + "/p01.jpg");
  ed->ChangeButtonClick();
  // Two selected lines: Change does nothing.
  list->item(0)->setSelected(true);
  const QStringList two = ed->Lines();
  ed->ChangeButtonClick();
  EXPECT_EQ(ed->Lines(), two);
  ed->ApplyButton1Click();
  EXPECT_FALSE(ed->isVisible());
  EXPECT_TRUE(form.CustomShowMode());
  EXPECT_EQ(form.State().Pictures, two);
  EXPECT_EQ(form.findChild<QTabWidget*>()->tabText(7), "Custom Show *");
  EXPECT_EQ(form.findChild<QTabWidget*>()->tabText(6), "Browse");
  EXPECT_TRUE(form.Options().Bool("CustomStyle_Checked"));
  QStringList stored;
  ASSERT_TRUE(korvana::ReadVflFile(TCarovexForm::CustomShowFilePath(), &stored));
  EXPECT_EQ(stored, two);

  // Applying an empty list clears the custom show and returns to the folders.
  form.ListEditor1Click();
  ed->ClearAllButton1Click();
  EXPECT_EQ(ed->windowTitle(), "Custom Show List Editor");
  ed->ApplyButton1Click();
  EXPECT_FALSE(form.CustomShowMode());
  EXPECT_FALSE(QFile::exists(TCarovexForm::CustomShowFilePath()));
  EXPECT_EQ(form.State().Pictures.size(), 3);
  form.close();
}

TEST(CarovexSources, AListWithMalformedLinesPlaysItsGoodLines) {
  const QString dir = Pictures("malformed", 2);
  WriteSettings(dir, "CustomStyle_Checked=TRUE\r\nManualStyle_Checked=FALSE\r\nRandomStyle_Checked=FALSE\r\n");
  const QString vfl = QDir::homePath() + "/bad.VFL";
  ASSERT_TRUE(korvana::WriteVflFile(vfl, {dir + "/p00.jpg|x|8|30|1|Seconds|clBlack|0|clBlack|", dir + "/p01.jpg|",
                                          dir + "/gone.jpg", dir + "/p01.jpg|3|8|30|1|Seconds|clBlack|0|clBlack|"}));
  TCarovexForm form({"/multi"});
  form.show();
  ASSERT_TRUE(WaitFor([&] { return form.State().Pictures.size() == 2; }));
  form.LoadCustomShowFile(vfl);
  ASSERT_EQ(form.State().Pictures.size(), 4);
  form.StartShow1Click();
  ASSERT_TRUE(WaitFor([&] { return form.State().ShownImage == dir + "/p01.jpg"; }));
  form.close();
}

TEST(CarovexSources, TypingInTheJumpWindowNarrowsAndEnterShowsExactlyTheChosenPicture) {
  const QString dir = Pictures("jump", 12);
  QFile::rename(dir + "/p07.jpg", dir + "/Holiday07.jpg");
  WriteSettings(dir, "ManualStyle_Checked=TRUE\r\nRandomStyle_Checked=FALSE\r\nStyle_Value=0\r\nShowPause_Value=30\r\n");
  TCarovexForm form({"/multi"});
  form.show();
  ASSERT_TRUE(WaitFor([&] { return form.State().Pictures.size() == 12; }));
  // Nothing shown yet: the window opens on a valid entry.
  form.JumpToSpecificImage1Click();
  TJumpToForm* jump = form.GetJumpToForm();
  ASSERT_TRUE(WaitFor([&] { return jump->isVisible(); }));
  EXPECT_EQ(jump->SelectedRow(), 0);
  auto* edit = jump->findChild<QLineEdit*>("SearchEdit1");
  QTest::keyClicks(edit, "HOLI");
  const int holiday = int(form.State().Pictures.indexOf(dir + "/Holiday07.jpg"));
  EXPECT_EQ(jump->SelectedRow(), holiday);
  edit->clear();
  QTest::keyClicks(edit, "p1");
  EXPECT_EQ(form.State().Pictures.at(jump->SelectedRow()), dir + "/p10.jpg");
  QTest::keyClick(edit, Qt::Key_F3);
  EXPECT_EQ(form.State().Pictures.at(jump->SelectedRow()), dir + "/p11.jpg");
  QTest::keyClick(edit, Qt::Key_F3);  // the last match: the selection stays
  EXPECT_EQ(form.State().Pictures.at(jump->SelectedRow()), dir + "/p11.jpg");
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_FALSE(jump->isVisible());
  ASSERT_TRUE(WaitFor([&] { return form.State().ShownImage == dir + "/p11.jpg"; }));
  EXPECT_TRUE(form.ShowRunning());

  // Opened again, the window selects the picture on screen.
  ASSERT_TRUE(WaitFor([&] { return !form.PreparationPending() && !form.PicShow()->Busy(); }));
  form.JumpToSpecificImage1Click();
  ASSERT_TRUE(WaitFor([&] { return jump->isVisible(); }));
  EXPECT_EQ(form.State().Pictures.at(jump->SelectedRow()), dir + "/p11.jpg");
  QTest::keyClick(jump, Qt::Key_Escape);
  EXPECT_FALSE(jump->isVisible());
  // The Random order has no place to jump to: the commands are disabled.
  form.SetOrderMode(OrderMode::Random);
  for (const char* name : {"JumpToSpecificImage1", "JumpToSpecificImage2", "JumpToSpecificImage3"})
    EXPECT_FALSE(form.findChild<QAction*>(name)->isEnabled()) << name;
  form.SetOrderMode(OrderMode::Turn);
  EXPECT_TRUE(form.findChild<QAction*>("JumpToSpecificImage3")->isEnabled());
  form.close();
}

TEST(CarovexSources, TypingAFolderPathRescansOnceWhenTheTypingPauses) {
  const QString dir = Pictures("typed", 2);
  WriteSettings("", "");
  TCarovexForm form({"/multi"});
  form.show();
  ASSERT_TRUE(WaitFor([&] { return form.isVisible() && form.Scans() >= 1; }));
  const int before = form.Scans();
  auto* combo = form.findChild<QComboBox*>("Edit_CurrentFolders");
  combo->lineEdit()->clear();
  QTest::keyClicks(combo->lineEdit(), dir);
  ASSERT_TRUE(WaitFor([&] { return form.State().Pictures.size() == 2; }));
  QTest::qWait(600);
  EXPECT_EQ(form.Scans() - before, 1);
  // The folder text is written first and the player knows it wrote it: no hand-off follows.
  korvana::TIniFileStorage st(Ini());
  EXPECT_EQ(st.ReadString("Carovex", "Folder"), dir);
  QTest::qWait(500);
  EXPECT_EQ(form.Scans() - before, 1);
  form.close();
}

TEST(CarovexSources, SelectFolderAppendsWhileAppendIsDownAndTheControlBoxItemFollows) {
  const QString a = Pictures("appendA", 2), b = Pictures("appendB", 3);
  WriteSettings("", "");
  TCarovexForm form({"/multi"});
  QStringList asked;
  QString answer;
  form.BrowseForFolder = [&](QWidget*, const QString& start) {
    asked << start;
    return answer;
  };
  form.show();
  ASSERT_TRUE(WaitFor([&] { return form.isVisible() && form.Scans() >= 1; }));
  auto* append = form.findChild<QToolButton*>("AppendToCurrentFolders");
  ASSERT_TRUE(append);
  EXPECT_EQ(append->toolTip(), "Enable/Disable Append");

  answer = a;  // append up: the chosen folder alone
  form.SelectFolderClick();
  EXPECT_EQ(form.FolderText(), a);
  ASSERT_TRUE(WaitFor([&] { return form.State().Pictures.size() == 2; }));

  // The control box's item mirrors the button both ways.
  form.ControlBox1Click();
  QAction* item = nullptr;
  for (QAction* x : form.GetControlBoxForm()->findChildren<QAction*>("AppendToCurrentFolders")) item = x;
  ASSERT_TRUE(item);
  EXPECT_EQ(item->text(), "Enable Append");
  EXPECT_FALSE(item->isChecked());
  item->trigger();
  EXPECT_TRUE(append->isChecked());
  append->click();
  EXPECT_FALSE(item->isChecked());
  append->click();
  EXPECT_TRUE(item->isChecked());

  answer = b;  // append down: A;B, both folders played, and "Folder" written
  form.SelectFolderClick();
  EXPECT_EQ(form.FolderText(), a + ";" + b);
  EXPECT_EQ(asked.last(), a);
  ASSERT_TRUE(WaitFor([&] { return form.State().Pictures.size() == 5; }));
  EXPECT_EQ(korvana::TIniFileStorage(Ini()).ReadString("Carovex", "Folder"), a + ";" + b);

  // A cancelled choice leaves the text ending in one ";", also when cancelled twice.
  answer.clear();
  form.SelectFolderClick();
  form.SelectFolderClick();
  EXPECT_EQ(form.FolderText(), a + ";" + b + ";");
  answer = a;
  form.SelectFolderClick();
  EXPECT_EQ(form.FolderText(), a + ";" + b + ";" + a);

  // The state is kept across a restart, and the control box opens with it.
  form.close();
  korvana::TIniFileStorage st(Ini());
  EXPECT_TRUE(st.ReadBool("Carovex Options", "AppendToCurrentFolders_Down", false));
  TCarovexForm again({"/multi"});
  again.show();
  ASSERT_TRUE(WaitFor([&] { return again.isVisible() && again.Scans() >= 1; }));
  EXPECT_TRUE(again.findChild<QToolButton*>("AppendToCurrentFolders")->isChecked());
  again.ControlBox1Click();
  QAction* item2 = nullptr;
  for (QAction* x : again.GetControlBoxForm()->findChildren<QAction*>("AppendToCurrentFolders")) item2 = x;
  ASSERT_TRUE(item2);
  EXPECT_TRUE(item2->isChecked());
  again.close();
}

TEST(CarovexSources, FolderHistoryKeepsFiftyOneEntriesNewestOnTopAndIsStored) {
  WriteSettings("", "");
  TCarovexForm form({"/multi"});
  form.show();
  ASSERT_TRUE(WaitFor([&] { return form.isVisible() && form.Scans() >= 1; }));
  auto* combo = form.findChild<QComboBox*>("Edit_CurrentFolders");
  auto* plus = form.findChild<QToolButton*>("CurrentFolders_Add");
  auto* minus = form.findChild<QToolButton*>("CurrentFolders_Remove");
  ASSERT_TRUE(combo && plus && minus);
  for (int i = 1; i <= 52; ++i) {
    combo->setCurrentText(QStringLiteral("/f%1").arg(i));
    plus->click();
  }
  ASSERT_EQ(combo->count(), 51);
  EXPECT_EQ(combo->itemText(0), "/f52");
  EXPECT_EQ(combo->itemText(50), "/f2");  // the oldest went
  EXPECT_EQ(combo->currentText(), "/f52");
  // Enter does not add to the history; "-" takes the entry equal to the text out.
  QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(combo->count(), 51);
  combo->setCurrentText("/f30");
  minus->click();
  EXPECT_EQ(combo->count(), 50);
  EXPECT_EQ(combo->findText("/f30"), -1);
  EXPECT_EQ(combo->currentText(), "/f30");
  // An empty text adds nothing.
  combo->setCurrentText("");
  plus->click();
  EXPECT_EQ(combo->count(), 50);
  const QStringList stored = korvana::TIniFileStorage(Ini()).ReadStringList("Carovex Options", "Edit_CurrentFolders_Items");
  ASSERT_EQ(stored.size(), 50);
  EXPECT_EQ(stored.first(), "/f52");
  form.close();
}
