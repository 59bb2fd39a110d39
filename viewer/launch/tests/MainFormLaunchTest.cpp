// The main window's launch commands with stub siblings next to a private "Viewer" folder and real
// shell views on a private folder of pictures.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>

#include "platform/shell/ShellViews.h"
#include "platform/sys/SpecialFolders.h"
#include "shared/windows/tests/StubProgram.h"
#include "shared/windows/tests/TestPrint.h"
#include "tests/support/TestEnv.h"
#include "viewer/launch/LaunchPart.h"
#include "viewer/main/MainForm.h"
#include "viewer/main/ViewerWindows.h"

using namespace korvana;
using korvana::viewer::TMainForm1;

namespace {

using korvana::test::Utf16Lines;

class MainFormLaunchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QDir(SettingsFolder()).removeRecursively();
    exe = test::freshDir("viewer-exe");
    pictures = test::freshDir("pictures");
    for (const char* name : {"a b.jpg", "c.png"}) test::writeAll(pictures + "/" + name, "x");
    messageLog = exe + "/message.log";
    qputenv("KORVANA_MESSAGE_LOG", messageLog.toLocal8Bit());
    TMainForm1::OverrideExeFolder(exe);
  }
  void TearDown() override {
    TMainForm1::OverrideExeFolder({});
    viewer::SetMainForm1(nullptr);
    qunsetenv("KORVANA_MESSAGE_LOG");
    qunsetenv("KORVANA_MESSAGE_ANSWERS");
  }
  // The window's own views, showing the pictures folder.
  void AddViews(TMainForm1& form) {
    tree = form.Browsing->VirtualExplorerTreeview1;
    list = form.VirtualExplorerListview1;
    ASSERT_TRUE(tree && list);
    ASSERT_TRUE(list->BrowseTo(pictures));
    ASSERT_TRUE(tree->BrowseTo(pictures));
  }
  QString exe, pictures, messageLog;
  shell::TVirtualExplorerTreeview* tree = nullptr;
  shell::TVirtualExplorerListview* list = nullptr;
};

TEST_F(MainFormLaunchTest, ItemsAndButtonsExistUnderTheirNames) {
  TMainForm1 form({});
  struct Case {
    const char* name;
    QKeySequence shortcut;
  } cases[] = {
      {"Editor1", QKeySequence(Qt::CTRL | Qt::Key_E)},    {"Dellomar1", QKeySequence(Qt::CTRL | Qt::Key_U)},
      {"Carovex1", QKeySequence(Qt::CTRL | Qt::Key_S)},   {"FileSearch1", QKeySequence(Qt::CTRL | Qt::Key_F)},
      {"Tavisk1", {}},                                    {"ChooseExternalPrograms1", {}},
      {"ViewerHelp1", QKeySequence(Qt::Key_F1)},          {"CheckforUpdates1", {}},
      {"EmailSelected1", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M)},
      {"OpenWithProgram1", QKeySequence(Qt::ALT | Qt::Key_1)}, {"OpenWithProgram9", QKeySequence(Qt::ALT | Qt::Key_9)},
      {"Cut1", QKeySequence(Qt::CTRL | Qt::Key_X)},       {"Rename1", QKeySequence(Qt::Key_F2)},
      {"Delete1", QKeySequence(Qt::Key_Delete)},          {"Folder2", {}},
  };
  for (const Case& c : cases) {
    QAction* a = form.findChild<QAction*>(c.name);
    ASSERT_NE(a, nullptr) << c.name;
    EXPECT_EQ(a->shortcut(), c.shortcut) << c.name;
  }
  for (int n = 1; n <= 9; ++n) {
    EXPECT_EQ(form.Launch->OpenWithProgram[n - 1]->text(), QString("%1.").arg(n));
    EXPECT_FALSE(form.Launch->OpenWithProgram[n - 1]->isEnabled());
  }
  EXPECT_FALSE(form.Launch->EmailSelected1->isEnabled());
  for (const char* name : {"EditorButton1", "CarovexButton1", "FileSearch2", "CutToolButton1", "CopyToolButton2", "PasteToolButton3"})
    EXPECT_NE(form.findChild<QToolButton*>(name), nullptr) << name;
  EXPECT_EQ(form.Launch->CarovexButton1->toolTip(), "Launch Carovex");
  EXPECT_EQ(form.Launch->EditorButton1->text(), "Edit&or");
}

TEST_F(MainFormLaunchTest, ListsPopupMenuCarriesTheShellCommandsInItsOrder) {
  TMainForm1 form({});
  ASSERT_NE(form.Browsing->PopupMenuNew, nullptr);
  // The menu's entries in order (separators left out): items by object name, submenus by theirs.
  QStringList entries;
  for (QAction* a : form.Browsing->PopupMenuNew->actions()) {
    if (a->isSeparator()) continue;
    entries << (a->menu() ? a->menu()->objectName() : a->objectName());
  }
  const QStringList expected = {"OpenFileExplorerHere1", "ChangeView2", "SortAscending2", "SortDescending2",
                                "Refresh1", "RefreshThumbnails1", "ReloadThumbnail1", "Paste2", "SelectAll2",
                                "DeselectAll2", "New2", "Back1", "Forward1"};
  EXPECT_EQ(entries, expected);
  auto* newMenu = form.Browsing->PopupMenuNew->findChild<QMenu*>("New2");
  ASSERT_NE(newMenu, nullptr);
  EXPECT_EQ(newMenu->title(), "New");
  EXPECT_EQ(newMenu->actions(), QList<QAction*>{form.Launch->Folder1});
  struct Case {
    QAction* item;
    const char* caption;
  } cases[] = {{form.Launch->OpenFileExplorerHere1, "Open File Explorer Here"}, {form.Launch->Paste2, "Paste"}, {form.Launch->Folder1, "Folder"}};
  for (const Case& c : cases) EXPECT_EQ(c.item->text(), c.caption);
}

TEST_F(MainFormLaunchTest, EditorAndSearchGetTheViewsSelection) {
  const QString editor = test::InstallStub(exe, "Editor.exe");
  const QString search = test::InstallStub(exe, "Search.exe");
  TMainForm1 form({});
  AddViews(form);
  ASSERT_TRUE(list->SelectPath(pictures + "/a b.jpg"));
  ASSERT_TRUE(list->SelectPath(pictures + "/c.png", false));
  form.Launch->EditorButton1->click();
  EXPECT_EQ(test::readAll(SettingsFolder() + "/EditorFiles.txt"), Utf16Lines({pictures + "/a b.jpg", pictures + "/c.png"}));
  EXPECT_EQ(test::WaitForStubCalls(editor).size(), 1);
  form.Launch->FileSearch2->click();
  const QList<QStringList> calls = test::WaitForStubCalls(search);
  ASSERT_EQ(calls.size(), 1);
  EXPECT_EQ(calls[0], QStringList{pictures});
}

TEST_F(MainFormLaunchTest, TaviskAsksFirstAndClosesTheViewerOnlyAfterAStart) {
  const QString tavisk = test::InstallStub(exe, "Tavisk.exe");
  TMainForm1 form({});
  form.show();
  qputenv("KORVANA_MESSAGE_ANSWERS", "No");
  form.Launch->Tavisk1Click();
  EXPECT_TRUE(form.isVisible());
  qputenv("KORVANA_MESSAGE_ANSWERS", "Yes");
  form.Launch->Tavisk1Click();
  EXPECT_FALSE(form.isVisible());
  const QList<QStringList> calls = test::WaitForStubCalls(tavisk);
  ASSERT_EQ(calls.size(), 1);
  EXPECT_TRUE(calls[0].isEmpty());
  const QString log = QString::fromUtf8(test::readAll(messageLog));
  EXPECT_EQ(log.count("Start Tavisk and close Viewer?"), 2);
}

TEST_F(MainFormLaunchTest, TaviskMissingLeavesTheViewerOpen) {
  TMainForm1 form({});
  form.show();
  qputenv("KORVANA_MESSAGE_ANSWERS", "Yes");
  form.Launch->Tavisk1Click();
  EXPECT_TRUE(form.isVisible());
  form.hide();
}

TEST_F(MainFormLaunchTest, CarovexGetsTheTreesFolder) {
  const QString carovex = test::InstallStub(exe, "Carovex.exe");
  TMainForm1 form({});
  AddViews(form);
  test::writeAll(SettingsFolder() + "/CustomShow.txt", "show");
  form.Launch->CarovexButton1->click();
  EXPECT_EQ(test::readAll(SettingsFolder() + "/Carovex.ini"), ("[Carovex]\r\nFolder=" + pictures + "\r\n").toUtf8());
  EXPECT_FALSE(QFile::exists(SettingsFolder() + "/CustomShow.txt"));
  EXPECT_EQ(test::WaitForStubCalls(carovex).size(), 1);
}

}  // namespace
