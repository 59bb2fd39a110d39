// The main window's browsing handlers with the real views, over folders the tests make, on the
// offscreen platform. A test namespace adds the Control Panel and the network to the desktop.
#include <gtest/gtest.h>
#include <utime.h>

#include <QAction>
#include <QLabel>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "platform/ini/IniFileStorage.h"
#include "platform/shell/PathCombo.h"
#include "platform/shell/ShellLinks.h"
#include "platform/shell/ShellToolbar.h"
#include "platform/shell/ShellViews.h"
#include "platform/shell/ThumbnailList.h"
#include "platform/sys/FormatSettings.h"
#include "platform/sys/SpecialFolders.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestWidgets.h"
#include "viewer/browsing/rules/FilterTable.h"
#include "viewer/launch/LaunchPart.h"
#include "viewer/commands/CommandsPart.h"
#include "viewer/main/MainForm.h"

using namespace korvana;
using namespace korvana::viewer;
using korvana::shell::TNamespace;

namespace {

bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 3000) {
  QElapsedTimer t;
  t.start();
  while (!condition() && t.elapsed() < timeoutMs) QApplication::processEvents(QEventLoop::AllEvents, 20);
  return condition();
}

void Make(const QString& path, int bytes = 1, qint64 mtime = 0) {
  test::writeAll(path, QByteArray(bytes, 'x'));
  if (mtime > 0) {
    utimbuf t{static_cast<time_t>(mtime), static_cast<time_t>(mtime)};
    ::utime(path.toLocal8Bit().constData(), &t);
  }
}

QStringList ListNames(const shell::TShellItemModel* m) {
  QStringList out;
  for (int r = 0; r < m->rowCount(); ++r) out << m->NamespaceAt(m->index(r, 0)).NameInFolder();
  return out;
}

QAction* Item(QObject* root, const QString& name) {
  QAction* a = root->findChild<QAction*>(name);
  EXPECT_NE(a, nullptr) << name.toStdString();
  return a;
}

class BrowsingWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    root = test::freshDir(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    QDir().mkpath(SettingsFolder());
    QFile::remove(SettingsFolder() + "/Viewer.ini");
    auto* fake = new shell::TFakeNamespaceSource;
    fake->SetHome(root);
    fake->SetArchiveExtensions({".zip"});
    viewer::TBrowsingPart::OverrideNamespaceSource(std::shared_ptr<const shell::TNamespaceSource>(fake));
    form = std::make_unique<TMainForm1>(QStringList{});
    form->resize(1000, 700);
  }
  void TearDown() override {
    form.reset();
    viewer::TBrowsingPart::OverrideNamespaceSource(nullptr);
  }
  // Shows folder in every view.
  void Browse(const QString& folder) {
    ASSERT_TRUE(form->Browsing->VirtualExplorerTreeview1->BrowseTo(folder));
    ASSERT_EQ(form->VirtualExplorerListview1->RootNamespace().ParseName(), folder);
  }
  const shell::TShellItemModel* List() const { return form->VirtualExplorerListview1->Model(); }
  const shell::TShellItemModel* Thumbs() const { return form->VirtualExplorerEasyListview1->Model(); }

  QString root;
  std::unique_ptr<TMainForm1> form;
};

TEST_F(BrowsingWindow, FiltersListTheRowsFormatsAndTheCustomMaskIsKept) {
  const QString dir = root + "/mixed";
  QDir().mkpath(dir + "/sub");
  for (const char* n : {"a.jpg", "b.PNG", "c.txt", "d.avi"}) Make(dir + "/" + n);
  Browse(dir);
  struct Case {
    int item;  // FilterPopupMenuFilter<item>
    const char* typed;  // a mask typed into EditFilter with Enter, or nullptr
    QStringList names;
    bool barVisible;
  };
  const Case cases[] = {
      {2, nullptr, {"sub", "a.jpg", "b.PNG"}, false},
      {3, nullptr, {"sub", "a.jpg", "b.PNG", "d.avi"}, false},
      {29, nullptr, {"sub", "d.avi"}, false},
      {1, "*.JPG", {"sub", "a.jpg"}, true},
      {1, ".TXT|.PNG", {"sub", "b.PNG", "c.txt"}, true},
      {2, nullptr, {"sub", "a.jpg", "b.PNG"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    Item(form.get(), FilterMenuItemName(c.item - 1))->trigger();
    if (c.typed) {
      form->EditFilter->setText(c.typed);
      QTest::keyClick(form->EditFilter, Qt::Key_Return);
    }
    EXPECT_EQ(ListNames(List()), c.names);
    EXPECT_EQ(ListNames(Thumbs()), c.names);
    EXPECT_EQ(form->FilterComboBox1->currentIndex(), c.item - 1);
    EXPECT_EQ(form->GroupBoxFilter->isVisibleTo(form.get()), c.barVisible);
    int checked = 0;
    for (QAction* a : form->Browsing->FilterPopupMenuFilter) checked += a->isChecked();
    EXPECT_EQ(checked, 1);
    EXPECT_TRUE(form->Browsing->FilterPopupMenuFilter[c.item - 1]->isChecked());
  }
  // The custom mask typed last is in Viewer.ini and comes back with "Custom Filter".
  TMemIniFile ini(SettingsFolder() + "/Viewer.ini");
  EXPECT_EQ(ini.ReadString("ViewerOptions", "CustomFilter"), ".TXT|.PNG");
  Item(form.get(), "FilterPopupMenuFilter1")->trigger();
  EXPECT_EQ(form->EditFilter->text(), ".TXT|.PNG");
}

TEST_F(BrowsingWindow, EnterUnderAnotherRowAppliesTheMaskWithoutKeepingIt) {
  const QString dir = root + "/enter";
  QDir().mkpath(dir);
  Make(dir + "/a.jpg");
  Make(dir + "/b.gif");
  Browse(dir);
  Item(form.get(), "FilterPopupMenuFilter2")->trigger();
  form->EditFilter->setText("*.GIF");
  form->Browsing->EditFilterKeyDown(Qt::Key_Return);
  EXPECT_EQ(ListNames(List()), QStringList{"b.gif"});
  // The file is written (made) but the key is not.
  ASSERT_TRUE(QFile::exists(SettingsFolder() + "/Viewer.ini"));
  TMemIniFile ini(SettingsFolder() + "/Viewer.ini");
  EXPECT_FALSE(ini.ValueExists("ViewerOptions", "CustomFilter"));
  // Another key than Enter does nothing.
  form->EditFilter->setText("*.JPG");
  form->Browsing->EditFilterKeyDown(Qt::Key_A);
  EXPECT_EQ(ListNames(List()), QStringList{"b.gif"});
}

TEST_F(BrowsingWindow, CustomFilterWithoutViewerIniTakesTheDefaultMask) {
  form->EditFilter->setText("*.XYZ");
  Item(form.get(), "FilterPopupMenuFilter1")->trigger();
  EXPECT_EQ(form->EditFilter->text(), kDefaultCustomMask);
  EXPECT_TRUE(form->GroupBoxFilter->isVisibleTo(form.get()));
  EXPECT_TRUE(form->Browsing->ShowFilterButton->isChecked());
  EXPECT_FALSE(QFile::exists(SettingsFolder() + "/Viewer.ini"));
}

TEST_F(BrowsingWindow, AnIndexOutsideTheTableLeavesMaskAndMenuAlone) {
  const QString dir = root + "/outside";
  QDir().mkpath(dir);
  Make(dir + "/a.jpg");
  Make(dir + "/b.txt");
  Browse(dir);
  form->Browsing->UncheckFilterMenuItems();
  {
    const QSignalBlocker block(form->FilterComboBox1);
    form->FilterComboBox1->setCurrentIndex(-1);
  }
  form->EditFilter->setText("*.TXT");
  form->Browsing->FilterComboBox1Change();
  EXPECT_EQ(form->EditFilter->text(), "*.TXT");
  for (QAction* a : form->Browsing->FilterPopupMenuFilter) EXPECT_FALSE(a->isChecked());
  EXPECT_EQ(ListNames(List()), QStringList{"b.txt"});  // the views were still refreshed
}

TEST_F(BrowsingWindow, BrowsingAnotherFolderClearsTheSelectionTotals) {
  const QString dir = root + "/first";
  QDir().mkpath(dir + "/inner");
  Make(dir + "/one.jpg", 1000);
  Make(dir + "/inner/two.jpg", 2000);
  Browse(dir);
  form->VirtualExplorerListview1->SelectPath(dir + "/one.jpg");
  EXPECT_EQ(form->StatusText(0), "Selected: 1 (1 KB)");
  Browse(dir + "/inner");
  EXPECT_EQ(form->StatusText(0), "Selected: 0 (0 KB)");
  EXPECT_EQ(form->StatusText(3), "");
}

TEST_F(BrowsingWindow, SelectionCommandsActOnTheCurrentTabsListOnly) {
  const QString dir = root + "/select";
  QDir().mkpath(dir);
  for (const char* n : {"a.jpg", "b.jpg", "c.jpg"}) Make(dir + "/" + n);
  Browse(dir);
  form->show();
  QApplication::processEvents();
  auto* list = form->VirtualExplorerListview1;
  auto* thumbs = form->VirtualExplorerEasyListview1;
  struct Step {
    const char* item;
    int selected;  // in the current tab's list afterwards
  };
  const Step steps[] = {{"SelectAll1", 3}, {"InvertSelection1", 0}, {"InvertSelection1", 3},
                        {"DeselectAll1", 0}, {"SelectAll2", 3}, {"DeselectAll2", 0}};
  for (const int tab : {0, 1}) {
    form->SelectTab(tab);
    list->SelectPath(dir + "/b.jpg");
    thumbs->FocusPath(dir + "/b.jpg");
    QWidget* current = tab == 0 ? static_cast<QWidget*>(list) : static_cast<QWidget*>(thumbs);
    for (const Step& step : steps) {
      SCOPED_TRACE(std::to_string(tab) + " " + step.item);
      Item(form.get(), step.item)->trigger();
      EXPECT_EQ(tab == 0 ? list->SelectedCount() : thumbs->SelectedCount(), step.selected);
      // The other tab's list keeps its single selection.
      EXPECT_EQ(tab == 0 ? thumbs->SelectedCount() : list->SelectedCount(), 1);
      EXPECT_TRUE(current->hasFocus() || current->isAncestorOf(QApplication::focusWidget()));
      // The status line's file name: the list's first selected file after Select All, else none
      // on the thumbnail tab.
      if (tab == 1) {
        EXPECT_EQ(form->StatusText(3), "");
      } else if (QString(step.item).startsWith("SelectAll")) {
        EXPECT_EQ(form->StatusText(3), list->SelectedPath());
      }
    }
  }
}

TEST_F(BrowsingWindow, StyleAndSortSubmenusShowOnTheThumbviewTabOnly) {
  const char* names[] = {"ChangeView1", "SortAscending1", "SortDescending1", "ChangeView2", "SortAscending2", "SortDescending2"};
  for (const int tab : {0, 1, 0, 1}) {
    form->SelectTab(tab);
    for (const char* name : names) {
      auto* menu = form->findChild<QMenu*>(name);
      ASSERT_NE(menu, nullptr) << name;
      EXPECT_EQ(menu->menuAction()->isVisible(), tab == 1) << tab << " " << name;
    }
  }
}

TEST_F(BrowsingWindow, SelectionTotalsInTheStatusBar) {
  const QString dir = root + "/sizes";
  QDir().mkpath(dir);
  Make(dir + "/one.jpg", 1000);
  Make(dir + "/two.jpg", 2000);
  Make(dir + "/three.jpg", 3000);
  Browse(dir);
  auto* list = form->VirtualExplorerListview1;
  list->SelectAllItems();
  EXPECT_EQ(form->StatusText(0), "Selected: 3 (6 KB)");
  EXPECT_EQ(form->Browsing->CompleteSelFileSize, 6000);
  EXPECT_EQ(form->StatusText(3), "");
  list->SelectPath(dir + "/two.jpg");
  EXPECT_EQ(form->StatusText(0), "Selected: 1 (2 KB)");
  EXPECT_EQ(form->StatusText(3), "two.jpg");
  list->ClearSelectionItems();
  EXPECT_EQ(form->StatusText(0), "Selected: 0 (0 KB)");
  // The thumbnail list reports its own selection.
  auto* thumbs = form->VirtualExplorerEasyListview1;
  thumbs->FocusPath(dir + "/three.jpg");
  EXPECT_EQ(form->StatusText(0), "Selected: 1 (3 KB)");
  EXPECT_EQ(form->StatusText(3), "three.jpg");
  thumbs->SelectAllItems();
  EXPECT_EQ(form->StatusText(0), "Selected: 3 (6 KB)");
  // Objects follow the list's enumeration; the folder's own size is the total of its files.
  EXPECT_EQ(form->Browsing->Objects, "3");
  form->Browsing->VirtualExplorerTreeview1GetVETText(TNamespace::FromPath(dir), true);
  EXPECT_EQ(form->StatusText(1), "Total Objects: 3 (6 KB)");
  // A file added on disk: count and folder size follow the next reading, not only the next paint.
  Make(dir + "/four.jpg", 4000);
  form->VirtualExplorerListview1->RefreshTree();
  EXPECT_EQ(form->Browsing->Objects, "4");
  EXPECT_EQ(form->Browsing->DirectorySize, "10 KB");
  EXPECT_EQ(form->StatusText(1), "Total Objects: 4 (10 KB)");
}

TEST_F(BrowsingWindow, ComputerShowsCountWithoutSizeAndDisablesTheClipboard) {
  Browse("::Computer");
  form->Browsing->VirtualExplorerTreeview1GetVETText(TNamespace::Computer(), true);
  EXPECT_EQ(form->Browsing->DirectorySize, "0 KB");
  EXPECT_EQ(form->StatusText(1), "Total Objects: " + form->Browsing->Objects);
  QAction* copy = form->findChild<QAction*>("Copy1");
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->isEnabled());
  // A file-system folder gives them back.
  form->Browsing->VirtualExplorerTreeview1GetVETText(TNamespace::FromPath(root), true);
  EXPECT_TRUE(copy->isEnabled());
  EXPECT_NE(form->StatusText(1), "Total Objects: " + form->Browsing->Objects);
}

TEST_F(BrowsingWindow, SizeColumnsShowTheSuitesSizeTexts) {
  const QString dir = root + "/sizes";
  QDir().mkpath(dir + "/sub");
  Make(dir + "/a.jpg", 1536);
  Make(dir + "/b.jpg", 5 * 1024 + 1);
  Make(dir + "/c.jpg", 1100 * 1024);
  Browse(dir);
  const QString dec = CurrentFormatSettings().decimalSeparator;
  struct Case {
    const char* name;
    QString text;  // kilobytes rounded up; past 1,024 KB megabytes with two decimals
  };
  const Case cases[] = {{"sub", ""}, {"a.jpg", "2 KB"}, {"b.jpg", "6 KB"}, {"c.jpg", "1" + dec + "07 MB"}};
  for (const shell::TShellItemModel* m : {List(), Thumbs()}) {
    ASSERT_EQ(m->rowCount(), 4);
    for (int r = 0; r < 4; ++r) {
      SCOPED_TRACE(cases[r].name);
      EXPECT_EQ(m->NamespaceAt(m->index(r, 0)).NameInFolder(), cases[r].name);
      EXPECT_EQ(m->data(m->index(r, shell::scSize)).toString(), cases[r].text);
    }
  }
}

TEST_F(BrowsingWindow, ClipboardCommandsFollowTheViewsFocusAndSelection) {
  const QString dir = root + "/clip";
  QDir().mkpath(dir);
  Make(dir + "/a.jpg");
  Browse(dir);
  auto* tree = form->Browsing->VirtualExplorerTreeview1;
  auto* list = form->VirtualExplorerListview1;
  auto* thumbs = form->VirtualExplorerEasyListview1;
  // Nothing is painted here, so only the views' focus and selection events can set the commands.
  struct Case {
    const char* step;
    bool before;  // the state the commands are put in first
    std::function<void()> act;
    bool enabled;
  };
  const Case cases[] = {
      {"tree selects Computer", true, [&] { ASSERT_TRUE(tree->BrowseTo("::Computer")); }, false},
      {"list focused on Computer", true, [&] { list->OnFocusChanged(QModelIndex()); }, false},
      {"thumbnails focused on Computer", true, [&] { thumbs->OnItemFocusChanged(TNamespace()); }, false},
      {"tree selects a folder", false, [&] { ASSERT_TRUE(tree->BrowseTo(dir)); }, true},
      {"list selects a file", false, [&] { ASSERT_TRUE(list->SelectPath(dir + "/a.jpg")); }, true},
      {"thumbnails select a file", false, [&] { ASSERT_TRUE(thumbs->FocusPath(dir + "/a.jpg")); }, true},
      {"list focused in a folder", false, [&] { list->OnFocusChanged(QModelIndex()); }, true},
      {"tree focused on a folder", false, [&] { tree->OnFocusChanged(QModelIndex()); }, true},
  };
  QAction* actions[] = {Item(form.get(), "Cut1"), Item(form.get(), "Copy1"), Item(form.get(), "Paste1"),
                        Item(form.get(), "Paste3")};
  QToolButton* buttons[] = {form->Launch->CutToolButton1, form->Launch->CopyToolButton2, form->Launch->PasteToolButton3};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    if (c.before)
      form->Launch->EnableClipboardCommands();
    else
      form->Launch->DisableClipboardCommands();
    c.act();
    for (QAction* a : actions) EXPECT_EQ(a->isEnabled(), c.enabled) << a->objectName().toStdString();
    for (QToolButton* b : buttons) EXPECT_EQ(b->isEnabled(), c.enabled) << b->objectName().toStdString();
  }
}

namespace {
struct PaintCounter : QObject {
  int paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};
}  // namespace

TEST_F(BrowsingWindow, PreviewCommandsRepaintTheThumbnailViewOfTheStyleInUse) {
  const QString dir = root + "/empty";
  QDir().mkpath(dir);
  Browse(dir);
  form->show();
  form->SelectTab(1);
  auto* thumbs = form->VirtualExplorerEasyListview1;
  struct Case {
    int style;
    QAbstractItemView* shown;
  };
  const Case cases[] = {{shell::elsReport, thumbs->ReportView()}, {shell::elsThumbnail, thumbs->IconView()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    form->Browsing->ViewStyleClick(c.style);
    ASSERT_EQ(thumbs->ActiveView(), c.shown);
    ASSERT_TRUE(WaitFor([&] { return c.shown->isVisible(); }));
    for (int i = 0; i < 5; ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
    PaintCounter counter;
    c.shown->viewport()->installEventFilter(&counter);
    form->Commands->ShowRatingColorLabels1Click();  // repaints the thumbnails through the preview's view of them
    EXPECT_TRUE(WaitFor([&] { return counter.paints > 0; }, 1000));
    c.shown->viewport()->removeEventFilter(&counter);
  }
}

TEST_F(BrowsingWindow, ASelectedZipLeavesTheObjectPanelAlone) {
  const QString dir = root + "/zip";
  QDir().mkpath(dir);
  Make(dir + "/pack.zip", 10);
  Make(dir + "/a.jpg", 10);
  Browse(dir);
  Item(form.get(), "FilterPopupMenuFilter2")->trigger();
  // The archive is listed as a folder, whatever the mask.
  EXPECT_EQ(ListNames(List()), (QStringList{"pack.zip", "a.jpg"}));
  auto* list = form->VirtualExplorerListview1;
  list->SelectPath(dir + "/pack.zip");
  form->SetStatusText(1, "before");
  form->Browsing->VirtualExplorerListview1GetVETText(List()->NamespaceAt(List()->index(0, 0)));
  EXPECT_EQ(form->StatusText(1), "before");
  list->SelectPath(dir + "/a.jpg");
  form->Browsing->VirtualExplorerListview1GetVETText(List()->NamespaceAt(List()->index(1, 0)));
  EXPECT_NE(form->StatusText(1), "before");
}

TEST_F(BrowsingWindow, ControlPanelIsNeverListedAndThePathBoxSkipsTheRecycleBin) {
  auto* treeModel = form->Browsing->VirtualExplorerTreeview1->Model();
  const QModelIndex desktop = treeModel->index(0, 0);
  QStringList top;
  for (int r = 0; r < treeModel->rowCount(desktop); ++r) top << treeModel->NamespaceAt(treeModel->index(r, 0, desktop)).NameInFolder();
  EXPECT_FALSE(top.contains("Control Panel"));
  EXPECT_TRUE(top.contains("Network"));
  // The lists run the same test.
  form->VirtualExplorerListview1->BrowseTo("::Desktop");
  EXPECT_FALSE(ListNames(List()).contains("Control Panel"));
  struct Case {
    TNamespace item;
    bool list, tree, pathBox;
  };
  shell::TFakeNamespaceSource fake;
  const Case cases[] = {
      {fake.Lookup("::ControlPanel"), false, false, false},
      {fake.Lookup("::ControlPanel/Fonts"), false, false, false},
      {TNamespace::RecycleBin(), true, true, false},
      {TNamespace::Computer(), true, true, true},
      {fake.Lookup("::Network"), true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item.ParseName().toStdString());
    bool a = true, t = true, p = true;
    form->Browsing->VirtualExplorerListview1EnumFolder(c.item, a);
    form->Browsing->VirtualExplorerTreeview1EnumFolder(c.item, t);
    form->Browsing->VirtualExplorerCombobox1EnumFolder(c.item, p);
    EXPECT_EQ(a, c.list);
    EXPECT_EQ(t, c.tree);
    EXPECT_EQ(p, c.pathBox);
  }
}

TEST_F(BrowsingWindow, IncrementalSearchMatchesTheTypedPrefix) {
  const QString dir = root + "/search";
  QDir().mkpath(dir);
  Make(dir + "/Photo.jpg");
  Make(dir + "/picture.jpg");
  Browse(dir);
  struct Case {
    const char* name;
    bool match;
  };
  for (const Case& c : {Case{"Photo.jpg", true}, Case{"picture.jpg", false}}) {
    int result = 99;
    form->Browsing->VirtualExplorerListview1IncrementalSearch(List()->IndexOfParseName(dir + "/" + c.name), "ph", result);
    EXPECT_EQ(result == 0, c.match) << c.name;
  }
}

TEST_F(BrowsingWindow, ShortcutBarHoldsTwentyButtons) {
  const QString dir = root + "/bar";
  QDir().mkpath(dir);
  Browse(dir);
  form->show();  // the bar gets the window's width, so a few buttons fit in one row
  auto* bar = form->Browsing->VirtualShellToolbar1;
  for (int i = 0; i < 21; ++i) form->Browsing->AddShellToolBarButtonClick();
  EXPECT_EQ(bar->ButtonCount(), 20);
  EXPECT_EQ(bar->ButtonCaption(0), "bar");
  while (bar->ButtonCount() > 4) form->Browsing->RemoveShellToolBarButtonsClick();
  EXPECT_EQ(bar->height(), 28);
  form->Browsing->PopupMenu2Popup();
  EXPECT_EQ(form->Browsing->RemoveShellButton[0]->text(), "1. bar");
  EXPECT_EQ(form->Browsing->RemoveShellButton[3]->text(), "4. bar");
  EXPECT_EQ(form->Browsing->RemoveShellButton[4]->text(), "5.");
  EXPECT_EQ(form->Browsing->RemoveShellButton[19]->text(), "20.");
  form->Browsing->RemoveShellToolbarButton(7);  // no such button
  EXPECT_EQ(bar->ButtonCount(), 4);
  form->Browsing->RemoveShellToolbarButton(0);
  EXPECT_EQ(bar->ButtonCount(), 3);
  EXPECT_EQ(form->Browsing->RemoveShellButton[0]->text(), "1.");
  form->Browsing->RemoveAllButtons1Click();
  EXPECT_EQ(bar->ButtonCount(), 0);
  // A file with more than 20 folders is cut to 20 when loaded.
  QByteArray file = "Korvana Shell Toolbar 1\r\n";
  for (int i = 0; i < 25; ++i) file += dir.toUtf8() + "\r\n";
  test::writeAll(root + "/bar.cfg", file);
  ASSERT_TRUE(form->Hooks.LoadShortcutBar);
  form->Hooks.LoadShortcutBar(root + "/bar.cfg");
  EXPECT_EQ(bar->ButtonCount(), 20);
}

TEST_F(BrowsingWindow, ViewStylesAreCheckedInAllThreeMenus) {
  EXPECT_TRUE(form->Browsing->ViewStyleItem[0][4]->isChecked());
  EXPECT_EQ(form->Browsing->ViewStyleItem[1][5]->objectName(), "ViewStyleTile2");
  form->Browsing->ViewStyleItem[1][5]->trigger();  // View > Change View > Tile
  EXPECT_EQ(form->VirtualExplorerEasyListview1->ViewStyle(), shell::elsTile);
  EXPECT_EQ(form->Browsing->ViewStyleComboBox1->currentIndex(), 5);
  for (int m = 0; m < 3; ++m)
    for (int s = 0; s < 8; ++s) EXPECT_EQ(form->Browsing->ViewStyleItem[m][s]->isChecked(), s == 5) << m << " " << s;
  Item(form.get(), "ViewStyleReport3")->trigger();
  EXPECT_EQ(form->VirtualExplorerEasyListview1->ViewStyle(), shell::elsReport);
  EXPECT_TRUE(Item(form.get(), "ViewStyleReport1")->isChecked());
}

TEST_F(BrowsingWindow, SortItemsSortTheThumbnailsAndCheckTheirTwins) {
  const QString dir = root + "/sort";
  QDir().mkpath(dir);
  Make(dir + "/a.jpg", 300, 3000000);
  Make(dir + "/b.jpg", 100, 1000000);
  Make(dir + "/c.jpg", 200, 2000000);
  Browse(dir);
  auto* thumbs = form->VirtualExplorerEasyListview1;
  struct Case {
    const char* item;
    QStringList order;
    const char* checkedBase;
  };
  const Case cases[] = {
      {"DateModifiedAscending2", {"b.jpg", "c.jpg", "a.jpg"}, "DateModifiedAscending1"},
      {"SizeDescending3", {"a.jpg", "c.jpg", "b.jpg"}, "SizeDescending1"},
      {"NameDescending1", {"c.jpg", "b.jpg", "a.jpg"}, "NameDescending1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    Item(form.get(), c.item)->trigger();
    EXPECT_EQ(ListNames(thumbs->Model()), c.order);
    for (int m = 0; m < 3; ++m)
      for (int r = 0; r < 6; ++r) {
        QAction* a = form->Browsing->SortItem[m][r];
        const QString base = a->objectName().left(a->objectName().size() - 1) + "1";
        EXPECT_EQ(a->isChecked(), m < 2 && base == c.checkedBase) << a->objectName().toStdString();
      }
  }
  form->Browsing->VirtualExplorerEasyListview1AfterShellNotify();
  for (QAction* a : form->Browsing->SortItem[0]) EXPECT_FALSE(a->isChecked());
  // The descending button offers only the descending items.
  form->Browsing->SortDescendingClick();
  for (QAction* a : form->Browsing->SortItem[0]) EXPECT_EQ(a->isVisible(), a->objectName().contains("Descending"));
  form->Browsing->SortPopupMenu1->hide();
  form->Browsing->SortAscendingClick();
  for (QAction* a : form->Browsing->SortItem[0]) EXPECT_EQ(a->isVisible(), a->objectName().contains("Ascending"));
  form->Browsing->SortPopupMenu1->hide();
}

TEST_F(BrowsingWindow, SizeItemsSetTheCellsAndWriteNoFileWithoutViewerIni) {
  auto* thumbs = form->VirtualExplorerEasyListview1;
  Item(form.get(), "N5501")->trigger();  // Width > 510-600 > 550
  EXPECT_EQ(thumbs->CellSize(shell::ckThumbnail).width(), 550);
  EXPECT_EQ(thumbs->CellSize(shell::ckFilmStrip).width(), 550);
  EXPECT_EQ(thumbs->CellSize(shell::ckReportThumb).width(), 550);
  Item(form.get(), "N60X701")->trigger();
  EXPECT_EQ(thumbs->CellSize(shell::ckThumbnail), QSize(60, 70));
  EXPECT_EQ(form->Browsing->ThumbSizeButton->text(), "60 X 70");
  Item(form.get(), "N3003")->trigger();  // Height > 210-300 > 300
  EXPECT_EQ(thumbs->CellSize(shell::ckThumbnail), QSize(60, 300));
  EXPECT_EQ(form->Browsing->ThumbSizeButton->text(), "60 X 300");
  EXPECT_FALSE(QFile::exists(SettingsFolder() + "/Viewer.ini"));
}

TEST_F(BrowsingWindow, HistoryStepsAndItsMenus) {
  for (const char* n : {"h1", "h2", "h3"}) QDir().mkpath(root + "/" + n);
  Browse(root + "/h1");
  Browse(root + "/h2");
  Browse(root + "/h3");
  EXPECT_TRUE(form->Browsing->Back2->isEnabled());
  EXPECT_FALSE(form->Browsing->Forward2->isEnabled());
  form->Browsing->PopupMenuBackPopup();
  QStringList back;
  for (QAction* a : form->Browsing->PopupMenuBack->actions()) back << a->text();
  ASSERT_GE(back.size(), 2);
  EXPECT_EQ(back[0], root + "/h2");
  EXPECT_EQ(back[1], root + "/h1");
  form->Back2Click();
  EXPECT_EQ(form->Browsing->VirtualExplorerTreeview1->SelectedFolder().ParseName(), root + "/h2");
  EXPECT_EQ(form->VirtualExplorerListview1->RootNamespace().ParseName(), root + "/h2");
  EXPECT_TRUE(form->Browsing->Forward2->isEnabled());
  form->Browsing->PopupMenuForwardPopup();
  ASSERT_EQ(form->Browsing->PopupMenuForward->actions().size(), 1);
  form->Browsing->PopupMenuForward->actions()[0]->trigger();
  EXPECT_EQ(form->Browsing->VirtualExplorerTreeview1->SelectedFolder().ParseName(), root + "/h3");
  form->Browsing->PopupMenuMRUPopup();
  const auto items = form->Browsing->PopupMenuMRU->actions();
  ASSERT_FALSE(items.isEmpty());
  EXPECT_EQ(items.last()->text(), "Clear List...");
  EXPECT_TRUE(items[items.size() - 2]->isSeparator());
  items.last()->trigger();
  EXPECT_EQ(form->Browsing->VirtualShellHistory1->Count(), 0);
  EXPECT_FALSE(form->Browsing->Back2->isEnabled());
}

TEST_F(BrowsingWindow, UpIsDisabledAtTheRootAndGoesUpOtherwise) {
  QDir().mkpath(root + "/up/inner");
  Browse(root + "/up/inner");
  auto* tree = form->Browsing->VirtualExplorerTreeview1;
  form->Browsing->VirtualExplorerTreeview1GetVETText(tree->SelectedFolder(), true);
  EXPECT_TRUE(form->Browsing->UpFolder1->isEnabled());
  form->Browsing->UpFolder1Click();
  EXPECT_EQ(tree->SelectedFolder().ParseName(), root + "/up");
  EXPECT_EQ(form->VirtualExplorerListview1->SelectedPath(), root + "/up/inner");
  tree->setCurrentIndex(tree->Model()->index(0, 0));
  form->Browsing->VirtualExplorerTreeview1GetVETText(tree->SelectedFolder(), true);
  EXPECT_FALSE(form->Browsing->UpFolder1->isEnabled());
}

TEST_F(BrowsingWindow, FilesCopiedInAppearWithoutARefresh) {
  const QString dir = root + "/watched";
  QDir().mkpath(dir);
  Browse(dir);
  Item(form.get(), "FilterPopupMenuFilter2")->trigger();
  QImage picture(64, 48, QImage::Format_RGB32);
  picture.fill(Qt::darkCyan);
  ASSERT_TRUE(picture.save(root + "/source.jpg", "JPG"));
  ASSERT_TRUE(QFile::copy(root + "/source.jpg", dir + "/copied.jpg"));
  Make(dir + "/ignored.txt");
  EXPECT_TRUE(WaitFor([&] { return List()->IndexOfParseName(dir + "/copied.jpg").isValid(); }, 2000));
  EXPECT_TRUE(WaitFor([&] { return Thumbs()->IndexOfParseName(dir + "/copied.jpg").isValid(); }, 2000));
  EXPECT_FALSE(List()->IndexOfParseName(dir + "/ignored.txt").isValid());
  QFile::rename(dir + "/copied.jpg", dir + "/renamed.jpg");
  EXPECT_TRUE(WaitFor([&] { return List()->IndexOfParseName(dir + "/renamed.jpg").isValid(); }, 2000));
  EXPECT_FALSE(List()->IndexOfParseName(dir + "/copied.jpg").isValid());
  QFile::remove(dir + "/renamed.jpg");
  EXPECT_TRUE(WaitFor([&] { return List()->TopLevelCount() == 0; }, 2000));
}

TEST_F(BrowsingWindow, RenameInAViewNeverReplacesAFile) {
  const QString dir = root + "/rename";
  QDir().mkpath(dir);
  test::writeAll(dir + "/a.jpg", "AAA");
  test::writeAll(dir + "/b.jpg", "BBB");
  Browse(dir);
  const QString log = root + "/messages.log";
  qputenv("KORVANA_MESSAGE_LOG", log.toLocal8Bit());
  qputenv("KORVANA_MESSAGE_ANSWERS", "OK");
  auto* model = form->VirtualExplorerListview1->Model();
  EXPECT_FALSE(model->setData(model->IndexOfParseName(dir + "/a.jpg"), "b.jpg"));
  qunsetenv("KORVANA_MESSAGE_LOG");
  qunsetenv("KORVANA_MESSAGE_ANSWERS");
  EXPECT_EQ(test::readAll(dir + "/a.jpg"), "AAA");
  EXPECT_EQ(test::readAll(dir + "/b.jpg"), "BBB");
  EXPECT_TRUE(QString::fromUtf8(test::readAll(log)).contains("already exists"));
}

TEST_F(BrowsingWindow, ContextMenuItemsFollowTheTab) {
  form->Browsing->PopupMenuNewPopup();
  EXPECT_TRUE(form->Browsing->Refresh1->isVisible());
  EXPECT_FALSE(form->Browsing->RefreshThumbnails1->isVisible());
  EXPECT_FALSE(form->Browsing->ReloadThumbnail1->isVisible());
  form->SelectTab(1);
  form->Browsing->PopupMenuNewPopup();
  EXPECT_FALSE(form->Browsing->Refresh1->isVisible());
  EXPECT_TRUE(form->Browsing->RefreshThumbnails1->isVisible());
  EXPECT_TRUE(form->Browsing->ReloadThumbnail1->isVisible());
  // An in-place edit takes the view's popup away until it ends.
  EXPECT_EQ(form->Browsing->ViewPopupMenu(form->Browsing->VirtualExplorerTreeview1), form->Browsing->PopupMenuMRU);
  form->Browsing->InPlaceEditBegins(form->VirtualExplorerListview1);
  EXPECT_EQ(form->Browsing->ViewPopupMenu(form->VirtualExplorerListview1), nullptr);
  EXPECT_TRUE(form->findChild<QAction*>("SelectAll1")->shortcut().isEmpty());
  form->Browsing->InPlaceEditEnds(form->VirtualExplorerListview1);
  EXPECT_EQ(form->Browsing->ViewPopupMenu(form->VirtualExplorerListview1), form->Browsing->PopupMenuNew);
  EXPECT_EQ(form->findChild<QAction*>("SelectAll1")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));
}

TEST_F(BrowsingWindow, EscapeWithAnEmptyPreviewIsClearedBeforeTheList) {
  int key = Qt::Key_Escape;
  form->Browsing->VirtualExplorerListview1KeyDown(key, Qt::NoModifier);
  EXPECT_EQ(key, 0);
  int code = Qt::Key_Escape;
  bool doDefault = true;
  form->Browsing->VirtualExplorerEasyListview1KeyAction(code, Qt::NoModifier, doDefault);
  EXPECT_EQ(code, 0);
  key = Qt::Key_A;
  form->Browsing->VirtualExplorerListview1KeyDown(key, Qt::NoModifier);
  EXPECT_EQ(key, int(Qt::Key_A));
}

}  // namespace

namespace {


void Picture(const QString& path) {
  QImage image(64, 48, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  ASSERT_TRUE(image.save(path, "JPG"));
}


QString TrashFiles() { return QDir::homePath() + "/.local/share/Trash/files"; }

}  // namespace

// Enter on a picture in the file list opens it full size; the Enter that ends a rename of it does
// not (it only renames).
TEST_F(BrowsingWindow, EnterThatEndsARenameOpensNoFullSizeWindow) {
  const QString dir = root + "/renaming";
  QDir().mkpath(dir);
  Picture(dir + "/a.jpg");
  Browse(dir);
  QStringList opened;
  form->BrowsingCalls.OpenFullSizeFromFileList = [&](const QString& path) { opened << path; };
  form->BrowsingCalls.PlayVideo = [&](const QString& path) { opened << "video " + path; };
  form->show();
  auto* list = form->VirtualExplorerListview1;
  ASSERT_TRUE(list->SelectPath(dir + "/a.jpg"));
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_EQ(opened, QStringList{dir + "/a.jpg"});
  opened.clear();
  static_cast<QAbstractItemView*>(list)->edit(list->currentIndex());
  auto* editor = list->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->setText("b.jpg");
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_TRUE(WaitFor([&] { return QFile::exists(dir + "/b.jpg"); }));
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_TRUE(opened.isEmpty()) << opened.join(", ").toStdString();
}

// A double click on a thumbnail opens it as Enter there does: a picture in the full-size window, a
// video in the video window (and no full-size window after it).
TEST_F(BrowsingWindow, ThumbnailDoubleClickOpensTheFullSizeOrTheVideoWindow) {
  const QString dir = root + "/double";
  QDir().mkpath(dir);
  Picture(dir + "/a.jpg");
  test::writeAll(dir + "/clip.mpg", QByteArray(64, '\0'));
  form->show();
  form->SelectTab(1);
  Browse(dir);
  Item(form.get(), FilterMenuItemName(2))->trigger();  // pictures and videos
  auto* thumbs = form->VirtualExplorerEasyListview1;
  ASSERT_EQ(thumbs->RootNamespace().ParseName(), dir);
  struct Case {
    const char* file;
    const char* windowClass;
    const char* title;  // nullptr: not looked at
  };
  const Case cases[] = {{"a.jpg", "korvana::viewer::TBigPicture", "a.jpg - "},
                        {"clip.mpg", "korvana::viewer::TVideoForm", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const QModelIndex item = thumbs->Model()->IndexOfParseName(dir + "/" + c.file);
    ASSERT_TRUE(WaitFor([&] { return thumbs->ActiveView()->visualRect(item).isValid(); }));
    const QPoint at = thumbs->ActiveView()->visualRect(item).center();
    QStringList shown;
    std::unique_ptr<test::WhenModal> modal;
    // The full-size window names its file in status panel 2.
    std::function<void(QWidget*)> watch = [&](QWidget* w) {
      const auto* panel = w->findChild<QLabel*>("StatusPanel2");
      shown << QString::fromLatin1(w->metaObject()->className()) + " " + (panel ? panel->text() : w->windowTitle());
    };
    modal = std::make_unique<test::WhenModal>(watch);
    QTest::mouseClick(thumbs->ActiveView()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(thumbs->ActiveView()->viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QString::fromLatin1(c.windowClass) + " ")) << shown[0].toStdString();
    if (c.title) {
      EXPECT_TRUE(shown[0].startsWith(QString::fromLatin1(c.windowClass) + " " + c.title)) << shown[0].toStdString();
    }
    // Nothing else opens after it.
    modal = std::make_unique<test::WhenModal>(watch);
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
    EXPECT_EQ(shown.size(), 1);
  }
}

// Delete and Shift+Delete in the main window's lists: plain Delete to the trash without a question,
// Shift asks and deletes for good (the Edit menu's Delete shortcut is plain Delete only).
TEST_F(BrowsingWindow, ShiftDeleteInTheListsAsksAndDeletesForGood) {
  form->show();
  for (const int tab : {0, 1}) {
    for (const bool shift : {false, true}) {
      SCOPED_TRACE(QStringLiteral("tab %1, %2").arg(tab).arg(shift ? "Shift+Delete" : "Delete").toStdString());
      QDir(QDir::cleanPath(TrashFiles() + "/..")).removeRecursively();
      const QString dir = root + QStringLiteral("/deleting-%1-%2").arg(tab).arg(shift);
      QDir().mkpath(dir);
      Picture(dir + "/a.jpg");
      Picture(dir + "/b.jpg");
      form->SelectTab(tab);
      Browse(dir);
      QWidget* view;
      if (tab == 0) {
        ASSERT_TRUE(form->VirtualExplorerListview1->SelectPath(dir + "/a.jpg"));
        view = form->VirtualExplorerListview1;
      } else {
        ASSERT_TRUE(form->VirtualExplorerEasyListview1->FocusPath(dir + "/a.jpg"));
        view = form->VirtualExplorerEasyListview1->ActiveView();
      }
      view->setFocus();
      const test::ScopedMessages messages(root, "Yes");
      QTest::keyClick(view, Qt::Key_Delete, shift ? Qt::ShiftModifier : Qt::NoModifier);
      const QStringList lines = messages.Lines();
      EXPECT_FALSE(QFile::exists(dir + "/a.jpg"));
      EXPECT_TRUE(QFile::exists(dir + "/b.jpg"));
      EXPECT_EQ(QFile::exists(TrashFiles() + "/a.jpg"), !shift);
      if (shift) {
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(lines[0], "Warning\tYes,No\tAre you sure you want to permanently delete \"a.jpg\"?\tYes\tqueue");
      } else {
        EXPECT_TRUE(lines.isEmpty()) << lines.join(" | ").toStdString();
      }
    }
  }
}

// Delete on a folder of the tree, the home folder included, asks first and names the folder.
TEST_F(BrowsingWindow, DeletingAFolderOfTheTreeAsksFirst) {
  QDir().mkpath(root + "/photos/inside");
  form->show();
  auto* tree = form->Browsing->VirtualExplorerTreeview1;
  for (const QString& folder : {root + "/photos", root}) {
    SCOPED_TRACE(folder.toStdString());
    ASSERT_TRUE(tree->BrowseTo(folder));
    tree->setFocus();
    const test::ScopedMessages messages(root, "No");
    QTest::keyClick(tree, Qt::Key_Delete);
    const QStringList lines = messages.Lines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0], QStringLiteral("Warning\tYes,No\tAre you sure you want to move the folder \"%1\" and everything in "
                                       "it to the Recycle Bin?\tNo\tqueue")
                            .arg(QFileInfo(folder).fileName()));
    EXPECT_TRUE(QFileInfo(folder + (folder == root ? "/photos/inside" : "/inside")).isDir());
  }
  // Through the Edit menu's command too.
  ASSERT_TRUE(tree->BrowseTo(root + "/photos"));
  QApplication::setActiveWindow(form.get());
  tree->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), tree);
  const test::ScopedMessages messages(root, "Yes");
  form->findChild<QAction*>("Delete1")->trigger();
  EXPECT_EQ(messages.Lines().size(), 1);
  EXPECT_FALSE(QFileInfo::exists(root + "/photos"));
  EXPECT_TRUE(QFileInfo(TrashFiles() + "/photos/inside").isDir());
}
