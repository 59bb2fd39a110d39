#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QScreen>

#include "platform/ini/IniFileStorage.h"
#include "platform/text/TextCodec.h"
#include "platform/shell/ShellToolbar.h"
#include "platform/ui/Dpi.h"
#include "platform/ui/Styles.h"
#include "platform/sys/SpecialFolders.h"
#include "tests/support/TestEnv.h"
#include "viewer/launch/LaunchPart.h"
#include "viewer/main/MainForm.h"
#include "viewer/main/ViewerWindows.h"
#include "viewer/main/settings/MainWindowKeys.h"
#include "viewer/options/ViewerOptions.h"
#include "viewer/options/store/OptionValues.h"
#include "viewer/options/store/OptionsHost.h"

using namespace korvana;
using korvana::viewer::TMainForm1;
using korvana::viewer::TViewerOptionValues;
using korvana::viewer::ViewerOptionValues;
using korvana::viewer::TViewerOptions;

namespace {

QString ViewerIni() { return SettingsFolder() + "/Viewer.ini"; }
QString ColumnStatesIni() { return SettingsFolder() + "/ViewerWindowColumnStates.ini"; }

// Every test starts with empty settings folders and a private folder of executables.
class MainFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QDir(SettingsFolder()).removeRecursively();
    QDir(LocalSettingsFolder()).removeRecursively();
    exeFolder = test::freshDir("exe");
    TMainForm1::OverrideExeFolder(exeFolder);
  }
  void TearDown() override {
    TMainForm1::OverrideExeFolder({});
    viewer::SetMainForm1(nullptr);
    ViewerOptionValues().Reset();
  }
  static void WriteIni(const QString& body) {
    test::writeAll(ViewerIni(), ("[ViewerOptions]\r\n" + body).toUtf8());
  }
  QString exeFolder;
};

// The views as the window has them (the browsing folder's, or stand-ins where it built none), and
// hooks that record what the window asks of them. The column tests use a list of four columns of
// their own.
QTreeView* ViewOf(TMainForm1& form, const char* name, int splitterIndex) {
  if (auto* view = form.findChild<QTreeView*>(name)) return view;
  auto* view = new QTreeView(form.FormLeftMiddleSplitter);
  view->setObjectName(name);
  form.FormLeftMiddleSplitter->insertWidget(splitterIndex, view);
  return view;
}

struct Views {
  QStringList calls;
  QTreeView* tree = nullptr;
  QTreeView* list = nullptr;
  QTreeView* columns = nullptr;
  QStandardItemModel* model = nullptr;
  QString fileListSelected, thumbSelected, pathBox = "/home/pictures";
  TMainForm1* owner;
  ~Views() { owner->Hooks = {}; }  // the window outlives these stand-ins

  explicit Views(TMainForm1& form) : owner(&form) {
    tree = ViewOf(form, "VirtualExplorerTreeview1", 0);
    list = ViewOf(form, "VirtualExplorerListview1", 1);
    columns = new QTreeView(&form);
    columns->setObjectName("StandInColumns");
    columns->hide();
    model = new QStandardItemModel(0, 4, columns);
    columns->setModel(model);
    columns->header()->setStretchLastSection(false);
    for (int i = 0; i < 4; ++i) columns->header()->resizeSection(i, 100 + i);
    auto& h = form.Hooks;
    h.SetRootFolder = [this](int i) { calls << QStringLiteral("root %1").arg(i); };
    h.FilterComboBox1Change = [this, &form] { calls << QStringLiteral("filter %1").arg(form.FilterComboBox1->currentIndex()); };
    h.BrowseFileList = [this](const QString& p) { calls << "browse list " + p; };
    h.BrowseThumbview = [this](const QString& p) { calls << "browse thumbs " + p; };
    h.FocusThumbnail = [this](const QString& p) { calls << "focus thumb " + p; };
    h.FocusFileListNode = [this](const QString& p) { calls << "focus node " + p; };
    h.PreviewSelection = [this] { calls << "preview"; };
    h.FileListSelectedPath = [this] { return fileListSelected; };
    h.ThumbviewSelectedPath = [this] { return thumbSelected; };
    h.PathBoxFolder = [this] { return pathBox; };
    h.FileListHeader = [this] { return columns->header(); };
    h.LoadMRU = [this](const QString& f) { calls << "load mru " + QFileInfo(f).fileName(); };
    h.SaveMRU = [this](const QString& f) { calls << "save mru " + QFileInfo(f).fileName(); };
    h.SaveShortcutBar = [this](const QString& f) { calls << "save bar " + QFileInfo(f).fileName(); };
  }
};

bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 3000) {
  QElapsedTimer t;
  t.start();
  while (!condition() && t.elapsed() < timeoutMs) QApplication::processEvents(QEventLoop::AllEvents, 20);
  return condition();
}

// An options dialog as the main window meets it: through the dialog calls, counting the writes.
class StandInOptions : public QDialog {
  Q_OBJECT
 public:
  explicit StandInOptions(QWidget* parent) : QDialog(parent) {
    setObjectName("ViewerOptions");
    viewer::TOptionsDialogCalls calls;
    calls.dialog = this;
    calls.WriteOptions = [this] {
      ++writes;
      return true;
    };
    viewer::SetOptionsDialogCalls(calls);
  }
  ~StandInOptions() override { viewer::SetOptionsDialogCalls({}); }
  int writes = 0;
};

// The filter table's 29 rows (the browsing folder's own where it built them).
void FillFilterRows(TMainForm1& form) {
  for (int i = form.FilterComboBox1->count(); i < 29; ++i) form.FilterComboBox1->addItem(QStringLiteral("row %1").arg(i));
}

}  // namespace

TEST_F(MainFormTest, CreationMakesSettingsFoldersAndLayout) {
  TMainForm1 form({});
  EXPECT_EQ(form.windowTitle(), "Korvana Viewer");
  EXPECT_TRUE(QDir(SettingsFolder()).exists());
  EXPECT_TRUE(QDir(LocalSettingsFolder()).exists());

  for (const char* name : {"Panel1", "Panel2", "Panel3", "Panel4", "Panel5", "ToolBar1", "ToolBar2", "ToolBar3",
                           "ToolBar4", "ToolBar5", "ToolBar6", "TabControl1", "StatusBar1", "FormMiddleSplitter",
                           "FormLeftMiddleSplitter", "GroupBoxFilter", "EditFilter", "FilterComboBox1",
                           "ExpandedView2", "PathBoxHost", "ShortcutBarHost"}) {
    EXPECT_NE(form.findChild<QWidget*>(name), nullptr) << name;
  }
  ASSERT_EQ(form.TabControl1->count(), 2);
  EXPECT_EQ(form.TabControl1->tabText(0), "Preview");
  EXPECT_EQ(form.TabControl1->tabText(1), "Thumbview");
  EXPECT_EQ(form.TabControl1->currentIndex(), 0);
  EXPECT_EQ(form.TabControl1->tabPosition(), QTabWidget::South);
  const int widths[4] = {200, 200, 148, 300};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(form.StatusPanel[i]->maximumWidth(), widths[i]);
  // Shown wide enough, each panel has its width; the panels never hold the window wide.
  WriteIni("LaunchAsMaximized_Checked=FALSE\r\n");
  form.resize(1200, 700);
  form.show();
  QApplication::processEvents();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(form.StatusPanel[i]->width(), widths[i]);
  EXPECT_LT(form.minimumSizeHint().width(), 700);
  EXPECT_TRUE(form.FilterComboBox1->isHidden());
  EXPECT_TRUE(form.Panel2->isAncestorOf(form.ToolBar1));
  EXPECT_TRUE(form.Panel2->isAncestorOf(form.FormLeftMiddleSplitter));
  EXPECT_TRUE(form.Panel3->isAncestorOf(form.ToolBar4));
  EXPECT_TRUE(form.Panel4->isAncestorOf(form.ToolBar2));
  EXPECT_TRUE(form.Panel5->isAncestorOf(form.ToolBar6));
  EXPECT_TRUE(form.ToolBar6->isAncestorOf(form.ExpandedView2));
  // The window storage writes the placement into a UTF-16LE file.
  ASSERT_NE(form.AppIniFileStorage1, nullptr);
  EXPECT_EQ(form.AppIniFileStorage1->Encoding(), TextEncoding::Utf16LE);
}

TEST_F(MainFormTest, MenuItemsAndShortcuts) {
  TMainForm1 form({});
  struct Item {
    const char* name;
    const char* text;
    QKeySequence shortcut;
  };
  const Item items[] = {
      {"Exit1", "E&xit", QKeySequence(Qt::ALT | Qt::Key_F4)},
      {"Options1", "&Options", {}},
      {"About1", "&About", {}},
      {"ExpandedView1", "Expanded View", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_X)},
      {"ModeSwitch1", nullptr, QKeySequence(Qt::Key_F12)},
      {"ModeSwitch2", nullptr, QKeySequence(Qt::Key_F11)},
  };
  for (const Item& item : items) {
    auto* action = form.findChild<QAction*>(item.name);
    ASSERT_NE(action, nullptr) << item.name;
    if (item.text) {
      EXPECT_EQ(action->text(), item.text) << item.name;
    }
    EXPECT_EQ(action->shortcut(), item.shortcut) << item.name;
  }
  EXPECT_TRUE(form.ExpandedView1->isCheckable());
  EXPECT_TRUE(form.View1->actions().contains(form.ExpandedView1));
  EXPECT_TRUE(form.File1->actions().contains(form.Exit1));
}

TEST_F(MainFormTest, MenuShortcutsOffAndOn) {
  TMainForm1 form({});
  const char* names[] = {"Cut1", "Copy1", "Paste1", "Paste3", "Delete1", "SelectAll1"};
  const QKeySequence keys[] = {QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::CTRL | Qt::Key_C),
                               QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::CTRL | Qt::Key_V),
                               QKeySequence(Qt::Key_Delete),       QKeySequence(Qt::CTRL | Qt::Key_A)};
  const QList<QAction*> actions = {form.Launch->Cut1,   form.Launch->Copy1,   form.Launch->Paste1,
                                   form.Launch->Paste3, form.Launch->Delete1, form.Browsing->SelectAll1};
  for (int i = 0; i < actions.size(); ++i) ASSERT_EQ(actions[i]->objectName(), names[i]);
  form.MainMenuShortCutsOn();
  for (int i = 0; i < actions.size(); ++i) EXPECT_EQ(actions[i]->shortcut(), keys[i]) << names[i];
  form.MainMenuShortCutsOff();
  for (QAction* a : actions) EXPECT_TRUE(a->shortcut().isEmpty()) << a->objectName().toStdString();
  form.MainMenuShortCutsOn();
  for (int i = 0; i < actions.size(); ++i) EXPECT_EQ(actions[i]->shortcut(), keys[i]) << names[i];
}

TEST_F(MainFormTest, SiblingCommandsHiddenWhenExecutableMissing) {
  struct Case {
    std::vector<const char*> present;
    std::vector<const char*> hidden;
    std::vector<const char*> shown;
  };
  const Case cases[] = {
      {{}, {"CarovexButton1", "Carovex1", "EditorButton1", "Editor1", "Editor2", "FileSearch1", "FileSearch2", "ToolButton7"}, {"Dellomar1", "Tavisk1"}},
      {{"Search.exe"}, {"CarovexButton1", "Carovex1", "EditorButton1", "Editor1", "Editor2"}, {"FileSearch1", "FileSearch2", "ToolButton7"}},
      {{"Carovex.exe", "Editor.exe", "Search.exe"}, {}, {"CarovexButton1", "Carovex1", "EditorButton1", "Editor1", "Editor2", "FileSearch1", "FileSearch2", "ToolButton7"}},
      {{"Editor.exe", "Dellomar.exe"}, {"CarovexButton1", "Carovex1", "FileSearch1", "FileSearch2"}, {"EditorButton1", "Editor1", "Editor2", "ToolButton7"}},
  };
  for (const Case& c : cases) {
    const QString folder = test::freshDir("siblings");
    for (const char* name : c.present) test::writeAll(folder + "/" + name, "x");
    TMainForm1 form({});
    // Commands as the launching folder makes them: menu items, tool buttons on a tool bar.
    for (const char* name : {"Carovex1", "Editor1", "Editor2", "FileSearch1", "Dellomar1", "Tavisk1"}) {
      auto* a = new QAction(name, &form);
      a->setObjectName(name);
      form.File1->addAction(a);
    }
    for (const char* name : {"CarovexButton1", "EditorButton1", "FileSearch2", "ToolButton7"}) {
      auto* b = new QToolButton(form.ToolBar1);
      b->setObjectName(name);
      form.ToolBar1->addWidget(b);
    }
    form.HideMissingSiblingCommands(folder);
    auto visible = [&](const char* name) {
      if (auto* a = form.findChild<QAction*>(name)) return a->isVisible();
      auto* w = form.findChild<QWidget*>(name);
      for (QAction* a : form.ToolBar1->actions())
        if (form.ToolBar1->widgetForAction(a) == w) return a->isVisible();
      return false;
    };
    for (const char* name : c.hidden) EXPECT_FALSE(visible(name)) << name << " with " << c.present.size();
    for (const char* name : c.shown) EXPECT_TRUE(visible(name)) << name << " with " << c.present.size();
  }
}

TEST_F(MainFormTest, FirstStartWithoutSettingsEndsMaximizedWithHalfWidth) {
  TMainForm1 form({});
  Views views(form);
  FillFilterRows(form);
  form.resize(1000, 700);
  form.show();
  EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
  EXPECT_EQ(form.TabControl1Width(), 500);
  EXPECT_EQ(form.TabControl1->currentIndex(), 0);
  EXPECT_FALSE(form.ExpandedViewOn());
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(views.calls.contains("root 0"));
  EXPECT_TRUE(views.calls.contains("filter 1"));
  EXPECT_FALSE(views.calls.contains(QRegularExpression("^browse list")));
  EXPECT_FALSE(views.calls.contains(QRegularExpression("^load mru")));
}

TEST_F(MainFormTest, StartKeysApply) {
  struct Case {
    const char* name;
    QString body;
    bool maximized;
    int tabWidth;
    int tab;
    bool expanded;
    const char* rootCall;  // nullptr: the built-in roots stay
  };
  const Case cases[] = {
      {"normal, remembered width", "LaunchAsMaxiMized_Checked=FALSE\r\nRememberPreviewThumbviewSize_Checked=TRUE\r\n"
       "PreviewThumbviewSize_Width=333\r\nRootFolder_ItemIndex=1\r\n", false, 333, 0, false, "root 1"},
      {"normal, half", "LaunchAsMaximized_Checked=FALSE\r\nRememberPreviewThumbviewSize_Checked=FALSE\r\n"
       "RootFolder_ItemIndex=2\r\n", false, 450, 0, false, nullptr},
      {"thumbview", "LaunchAsMaximized_Checked=FALSE\r\nStartinThumbview_Checked=TRUE\r\n"
       "RememberPreviewThumbviewSize_Checked=FALSE\r\n", false, 450, 1, false, "root 0"},
      {"bad root value, later keys read", "RootFolder_ItemIndex=abc\r\nLaunchAsMaximized_Checked=FALSE\r\n"
       "StartinThumbview_Checked=TRUE\r\nRememberPreviewThumbviewSize_Checked=FALSE\r\n", false, 450, 1, false, "root 0"},
  };
  for (const Case& c : cases) {
    WriteIni(c.body);
    TMainForm1 form({});
    Views views(form);
    FillFilterRows(form);
    form.resize(900, 600);
    form.show();
    EXPECT_EQ(bool(form.windowState() & Qt::WindowMaximized), c.maximized) << c.name;
    EXPECT_EQ(form.TabControl1Width(), c.tabWidth) << c.name;
    EXPECT_EQ(form.TabControl1->currentIndex(), c.tab) << c.name;
    EXPECT_EQ(form.ExpandedViewOn(), c.expanded) << c.name;
    if (c.rootCall) {
      EXPECT_TRUE(views.calls.contains(c.rootCall)) << c.name;
    } else {
      EXPECT_FALSE(views.calls.contains(QRegularExpression("^root"))) << c.name;
    }
  }
}

TEST_F(MainFormTest, ExpandedViewStartAndDestructionStoresWidthFromBefore) {
  WriteIni("LaunchAsMaximized_Checked=FALSE\r\nRememberPreviewThumbviewSize_Checked=TRUE\r\n"
           "PreviewThumbviewSize_Width=300\r\nStartinExpandedView_Checked=TRUE\r\n");
  {
    TMainForm1 form({});
    form.resize(900, 600);
    form.show();
    EXPECT_TRUE(form.ExpandedViewOn());
    EXPECT_TRUE(form.ExpandedView1->isChecked());
    EXPECT_TRUE(form.Panel2->isHidden());
    EXPECT_EQ(form.TabWidth, 300);
    form.close();
  }
  const TMemIniFile ini(ViewerIni());
  EXPECT_EQ(ini.ReadString("ViewerOptions", "PreviewThumbviewSize_Width"), "300");
}

TEST_F(MainFormTest, ExpandedViewTogglesAndGivesTheWidthBack) {
  WriteIni("LaunchAsMaximized_Checked=FALSE\r\nRememberPreviewThumbviewSize_Checked=TRUE\r\nPreviewThumbviewSize_Width=250\r\n");
  TMainForm1 form({});
  form.resize(900, 600);
  form.show();
  ASSERT_EQ(form.TabControl1Width(), 250);
  form.ExpandedView1Click();
  EXPECT_TRUE(form.ExpandedView2->isChecked());
  EXPECT_TRUE(form.Panel2->isHidden());
  EXPECT_EQ(form.TabWidth, 250);
  EXPECT_EQ(form.TabControl1Width(), form.FormMiddleSplitter->width());
  form.ExpandedView2->click();  // off again, as the tool button does it
  EXPECT_FALSE(form.ExpandedView1->isChecked());
  EXPECT_FALSE(form.Panel2->isHidden());
  EXPECT_EQ(form.TabControl1Width(), 250);
}

TEST_F(MainFormTest, FilterChoiceRestoredOnlyWithoutArgumentsOrPortable) {
  struct Case {
    QStringList args;
    bool restored;
    const char* browse;  // expected browse of the file list, or nullptr
  };
  const Case cases[] = {
      {{}, true, nullptr},
      {{"/portable"}, true, nullptr},
      {{"/PORTABLE"}, false, "browse list /PORTABLE"},
      {{"/home/u/a.jpg", "/home/u/b.jpg"}, false, nullptr},
  };
  for (const Case& c : cases) {
    WriteIni("FilterComboBox_ItemIndex=7\r\nLaunchAsMaximized_Checked=FALSE\r\n"
             "FullScreenandExitViewerWhenStartingWithImage_Checked=FALSE\r\n");
    // A portable run takes its settings from the executables' folder.
    QFile::copy(ViewerIni(), exeFolder + "/Viewer.ini");
    TMainForm1 form(c.args);
    Views views(form);
    FillFilterRows(form);
    form.show();
    EXPECT_TRUE(form.isVisible()) << c.args.join(' ').toStdString();
    EXPECT_EQ(views.calls.contains("filter 7"), c.restored) << c.args.join(' ').toStdString();
    if (c.browse) {
      EXPECT_TRUE(views.calls.contains(c.browse)) << c.args.join(' ').toStdString();
      EXPECT_TRUE(views.calls.contains("filter 1"));
      EXPECT_TRUE(views.calls.contains("preview"));
    } else {
      EXPECT_FALSE(views.calls.contains(QRegularExpression("^browse"))) << c.args.join(' ').toStdString();
    }
  }
}

TEST_F(MainFormTest, StoredFilterIndexOutsideTheRowsLeavesNoRowInForce) {
  struct Case {
    const char* stored;  // the value of the key in "Viewer.ini", nullptr: no key
    int applied;         // the index the change handler sees at the start
    const char* atExit;  // the value written when the window is destroyed
  };
  const Case cases[] = {
      {"99", -1, "-1"},
      {"29", -1, "-1"},
      {"-1", -1, "-1"},
      {"-7", -1, "-1"},
      {"0", 0, "0"},
      {"28", 28, "28"},
      {"abc", 1, "1"},  // a value that cannot be converted counts as missing
      {nullptr, 1, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(missing)");
    WriteIni(QString("LaunchAsMaximized_Checked=FALSE\r\n") +
             (c.stored ? QString("FilterComboBox_ItemIndex=%1\r\n").arg(c.stored) : QString()));
    {
      TMainForm1 form({});
      Views views(form);
      FillFilterRows(form);
      form.show();
      EXPECT_EQ(views.calls.filter(QRegularExpression("^filter ")), QStringList{QString("filter %1").arg(c.applied)});
      EXPECT_EQ(form.FilterComboBox1->currentIndex(), c.applied);
    }
    const TMemIniFile ini(ViewerIni());
    EXPECT_EQ(ini.ReadString("ViewerOptions", "FilterComboBox_ItemIndex"), c.atExit);
  }
}

TEST_F(MainFormTest, HiddenStartShowsMainWindowWhenFileCannotBeShown) {
  // The full-screen-and-exit key is missing, which counts as "TRUE".
  WriteIni("LaunchAsMaximized_Checked=FALSE\r\n");
  TMainForm1 form({"/nowhere/missing.jpg"});
  Views views(form);
  FillFilterRows(form);
  int opened = 0;
  form.Hooks.OpenFullSizeFromPreview = [&] {
    ++opened;
    return false;
  };
  form.show();
  EXPECT_FALSE(form.isVisible());
  EXPECT_TRUE(form.HiddenStart());
  EXPECT_TRUE(WaitFor([&] { return opened == 1; }));
  EXPECT_TRUE(form.isVisible());
  EXPECT_FALSE(form.HiddenStart());
}

TEST_F(MainFormTest, HiddenStartEndsWhenTheFullSizeWindowCloses) {
  WriteIni("LaunchAsMaximized_Checked=FALSE\r\nFullScreenandExitViewerWhenStartingWithImage_Checked=TRUE\r\n");
  TMainForm1 form({"/pictures/a.jpg"});
  Views views(form);
  FillFilterRows(form);
  bool opened = false;
  form.Hooks.OpenFullSizeFromPreview = [&] {
    opened = true;
    return true;
  };
  QSignalSpy closed(&form, &TMainForm1::Closed);
  form.show();
  EXPECT_FALSE(form.isVisible());
  EXPECT_TRUE(WaitFor([&] { return closed.count() == 1; }));
  EXPECT_TRUE(opened);
  EXPECT_FALSE(form.isVisible());
  EXPECT_TRUE(views.calls.contains("browse list /pictures/a.jpg"));
}

TEST_F(MainFormTest, DestructionWritesFilterKeysAndKeepsUnknownOnes) {
  WriteIni("Unknown_Setting=stays\r\nRememberPreviewThumbviewSize_Checked=FALSE\r\n");
  {
    TMainForm1 form({});
    FillFilterRows(form);
    form.FilterComboBox1->setCurrentIndex(0);
    form.EditFilter->setText("*.JPG");
  }
  const TMemIniFile ini(ViewerIni());
  EXPECT_EQ(ini.ReadString("ViewerOptions", "FilterComboBox_ItemIndex"), "0");
  EXPECT_EQ(ini.ReadString("ViewerOptions", "CustomFilter"), "*.JPG");
  EXPECT_FALSE(ini.ValueExists("ViewerOptions", "PreviewThumbviewSize_Width"));
  EXPECT_EQ(ini.ReadString("ViewerOptions", "Unknown_Setting"), "stays");
}

TEST_F(MainFormTest, ColumnStatesRoundTripAndBadSectionsLeaveColumnsAlone) {
  // Save from one window...
  {
    TMainForm1 form({});
    Views views(form);
    QHeaderView* header = views.columns->header();
    header->resizeSection(0, 250);
    header->resizeSection(2, 77);
    header->moveSection(header->visualIndex(3), 0);
    header->setSectionHidden(1, true);
    form.SaveFileListColumnStates();
  }
  const QByteArray bytes = test::readAll(ColumnStatesIni());
  EXPECT_TRUE(bytes.startsWith("\xFF\xFE"));
  const TMemIniFile saved(ColumnStatesIni());
  EXPECT_EQ(saved.ReadSection("Column State"), (QStringList{"0", "1", "2", "3"}));
  EXPECT_EQ(saved.ReadString("Column State", "3"), "1,3,0,103");
  EXPECT_EQ(saved.ReadString("Column State", "1"), "0,1,2,101");

  // ...and load into another.
  {
    TMainForm1 form({});
    Views views(form);
    form.LoadFileListColumnStates();
    QHeaderView* header = views.columns->header();
    EXPECT_EQ(header->sectionSize(0), 250);
    EXPECT_EQ(header->sectionSize(2), 77);
    EXPECT_EQ(header->visualIndex(3), 0);
    EXPECT_TRUE(header->isSectionHidden(1));
  }

  struct Bad {
    const char* name;
    QString section;
    bool column0Changed;
  };
  const Bad cases[] = {
      {"one line fewer", "0=1,0,0,300\r\n1=1,1,1,300\r\n2=1,2,2,300\r\n", false},
      {"malformed line skipped, others apply", "0=1,0,0,300\r\n1=rubbish\r\n2=1,9,2,300\r\n3=1,3,3,300\r\n", true},
  };
  for (const Bad& c : cases) {
    test::writeAll(ColumnStatesIni(), EncodeText("[Column State]\r\n" + c.section, TextEncoding::Utf16LE));
    TMainForm1 form({});
    Views views(form);
    form.LoadFileListColumnStates();
    QHeaderView* header = views.columns->header();
    EXPECT_EQ(header->sectionSize(0), c.column0Changed ? 300 : 100) << c.name;
    EXPECT_EQ(header->sectionSize(1), 101) << c.name;
    EXPECT_EQ(header->sectionSize(2), 102) << c.name;
    EXPECT_EQ(header->sectionSize(3), c.column0Changed ? 300 : 103) << c.name;
  }
}

TEST_F(MainFormTest, TabSwitchCarriesTheSelection) {
  WriteIni("LaunchAsMaximized_Checked=FALSE\r\n");
  TMainForm1 form({});
  Views views(form);
  form.resize(900, 600);
  form.show();
  views.calls.clear();

  views.fileListSelected = "/p/a.jpg";
  form.ModeSwitch1Execute();
  EXPECT_EQ(form.TabControl1->currentIndex(), 1);
  EXPECT_EQ(form.NodeHasFocus, "/p/a.jpg");
  EXPECT_TRUE(views.calls.contains("browse thumbs /p/a.jpg"));
  EXPECT_TRUE(views.calls.contains("focus thumb /p/a.jpg"));
  EXPECT_FALSE(form.ToolBar2->isHidden());
  EXPECT_TRUE(form.ToolBar4->isHidden());
  EXPECT_TRUE(views.list->isHidden());
  EXPECT_TRUE(form.TabControl1->isEnabled());

  views.calls.clear();
  views.thumbSelected = "/p/b.jpg";
  form.ModeSwitch1Execute();
  EXPECT_EQ(form.TabControl1->currentIndex(), 0);
  EXPECT_EQ(views.calls, (QStringList{"browse list /p/b.jpg", "focus node /p/b.jpg", "preview"}));
  EXPECT_FALSE(views.list->isHidden());
  EXPECT_TRUE(form.ToolBar2->isHidden());

  // Nothing selected: the thumbnails show the path box's folder, and no thumbnail is focused.
  views.calls.clear();
  views.fileListSelected.clear();
  form.TabControl1->setCurrentIndex(1);  // a user's click on the tab
  EXPECT_TRUE(views.calls.contains("browse thumbs /home/pictures"));
  EXPECT_FALSE(views.calls.contains(QRegularExpression("^focus thumb")));
}

TEST_F(MainFormTest, ResizeKeepsOrHalvesTheTabWidth) {
  struct Case {
    const char* remember;  // nullptr: key missing
    int expected;
  };
  const Case cases[] = {{"FALSE", 400}, {"TRUE", 250}, {nullptr, 400}};
  for (const Case& c : cases) {
    QString body = "LaunchAsMaximized_Checked=FALSE\r\nPreviewThumbviewSize_Width=250\r\n";
    if (c.remember) body += QStringLiteral("RememberPreviewThumbviewSize_Checked=%1\r\n").arg(c.remember);
    WriteIni(body);
    TMainForm1 form({});
    form.resize(700, 500);
    form.show();
    form.SetTabControl1Width(250);
    form.resize(800, 500);
    form.FormResize();
    EXPECT_EQ(form.TabControl1Width(), c.expected) << (c.remember ? c.remember : "missing");
  }
}

TEST_F(MainFormTest, SetStyleAppliesTheChosenStyleAndItsColours) {
  TMainForm1 form({});
  viewer::SetMainForm1(&form);
  // The options dialog as the main window finds it while the dialog is being built.
  auto* options = new TViewerOptions(&form);
  QComboBox* style = options->StyleComboBox;
  const QSignalBlocker quiet(style);  // no restart question
  QGroupBox* group = options->GroupBoxPreviewFullScreenBackgroundColors;
  int browsing = 0, preview = 0;
  form.Hooks.ApplyBrowsingStyleColors = [&](const StyleColors&) { ++browsing; };
  form.Hooks.ApplyPreviewStyleColors = [&](const StyleColors&) { ++preview; };

  style->setCurrentIndex(3);
  form.SetStyle();
  EXPECT_EQ(ActiveStyleName(), "Windows10 Dark");
  EXPECT_EQ(browsing, 1);
  EXPECT_EQ(preview, 1);
  EXPECT_FALSE(group->isEnabled());

  group->setEnabled(true);
  style->setCurrentIndex(0);
  form.SetStyle();
  EXPECT_EQ(ActiveStyleName(), "Windows");
  EXPECT_EQ(browsing, 1);  // "Windows" keeps the views' own colours
  EXPECT_TRUE(group->isEnabled());
}

TEST_F(MainFormTest, CloseSavesMruOnlyForLastVisitedFolder) {
  struct Case {
    bool lastVisited;
    bool saved;
  };
  for (const Case c : {Case{true, true}, Case{false, false}}) {
    TMainForm1 form({});
    viewer::SetMainForm1(&form);
    ViewerOptionValues().SetLastVisitedFolder(c.lastVisited);
    Views views(form);
    form.show();
    form.close();
    EXPECT_EQ(views.calls.contains("save mru ViewerMRU.cfg"), c.saved);
    viewer::SetMainForm1(nullptr);
  }
}

TEST_F(MainFormTest, PortableRunUsesTheCarriedSettingsAndGivesTheInstalledOnesBack) {
  WriteIni("FilterComboBox_ItemIndex=3\r\nLaunchAsMaximized_Checked=FALSE\r\n");  // an installed copy's
  test::writeAll(exeFolder + "/Viewer.ini", "[ViewerOptions]\r\nFilterComboBox_ItemIndex=7\r\nCarried=yes\r\n");
  {
    TMainForm1 form({"/portable"});
    Views views(form);
    FillFilterRows(form);
    EXPECT_EQ(test::readAll(exeFolder + "/Portable.txt"), QByteArray("Started as portable\r\n"));
    form.show();
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(views.calls.contains("filter 7"));
    form.FilterComboBox1->setCurrentIndex(5);
    form.close();
  }
  const TMemIniFile carried(exeFolder + "/Viewer.ini");
  EXPECT_EQ(carried.ReadString("ViewerOptions", "FilterComboBox_ItemIndex"), "5");
  EXPECT_EQ(carried.ReadString("ViewerOptions", "Carried"), "yes");
  EXPECT_FALSE(QFileInfo::exists(exeFolder + "/Portable.txt"));
  const TMemIniFile installed(ViewerIni());
  EXPECT_EQ(installed.ReadString("ViewerOptions", "FilterComboBox_ItemIndex"), "3");
}

TEST_F(MainFormTest, ShortcutBarIs28PixelsHighWithFewerThanFiveButtons) {
  WriteIni("LaunchAsMaximized_Checked=FALSE\r\n");
  TMainForm1 form({});
  ASSERT_NE(form.Browsing->VirtualShellToolbar1, nullptr);
  form.resize(1000, 600);
  form.show();
  const QString root = test::freshDir("shortcuts");
  auto* bar = form.Browsing->VirtualShellToolbar1;
  // Narrow enough that five buttons take two rows: the bar's automatic height then applies.
  bar->setMaximumWidth(4 * bar->kButtonWidth + 10);
  for (int n = 1; n <= 5; ++n) {
    QDir().mkpath(root + QStringLiteral("/f%1").arg(n));
    ASSERT_TRUE(bar->AddButton(root + QStringLiteral("/f%1").arg(n)));
    QApplication::processEvents();
    form.FormResize();
    QApplication::processEvents();
    if (n < 5) {
      EXPECT_EQ(bar->height(), 28) << n << " buttons";
    } else {
      EXPECT_EQ(bar->height(), bar->ContentHeight()) << n << " buttons";
      EXPECT_GT(bar->height(), 28) << n << " buttons";
    }
    EXPECT_TRUE(bar->AutoSize());
  }
}

TEST_F(MainFormTest, F11MovesTheFocusBetweenTreeAndList) {
  WriteIni("LaunchAsMaximized_Checked=FALSE\r\n");
  TMainForm1 form({});
  Views views(form);
  int selectedFirst = 0;
  form.Hooks.SelectFirstFileListNode = [&] { ++selectedFirst; };
  form.show();
  form.activateWindow();
  QApplication::setActiveWindow(&form);
  views.list->setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(views.list->hasFocus());
  form.ModeSwitch2->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(views.tree->hasFocus());
  EXPECT_EQ(selectedFirst, 0);
  form.ModeSwitch2->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(views.list->hasFocus());
  EXPECT_EQ(selectedFirst, 1);
  // Nothing happens in the expanded view.
  form.ExpandedView1Click();
  views.tree->setFocus();
  QApplication::processEvents();
  const int before = selectedFirst;
  form.ModeSwitch2->trigger();
  EXPECT_EQ(selectedFirst, before);
}

TEST_F(MainFormTest, ExpandedViewHidesPaneCommandsOnlyWhenPanesDock) {
  for (const bool dockable : {true, false}) {
    WriteIni("LaunchAsMaximized_Checked=FALSE\r\n");
    TMainForm1 form({});
    viewer::SetMainForm1(&form);
    ViewerOptionValues().SetImageInfoandMultipageViewDockable(dockable);
    QList<QAction*> items;
    for (const char* name : {"ImageInfo1", "ImageInfo2", "ImageInfo3", "ImageInfo4", "MultipageView1",
                             "MultipageView4", "Multipageview2", "Multipageview3"}) {
      auto* a = new QAction(name, &form);
      a->setObjectName(name);
      form.View1->addAction(a);
      items << a;
    }
    form.show();
    form.ExpandedView1Click();
    for (QAction* a : items) EXPECT_EQ(a->isVisible(), !dockable) << a->objectName().toStdString();
    form.ExpandedView1Click();
    for (QAction* a : items) EXPECT_TRUE(a->isVisible()) << a->objectName().toStdString();
    viewer::SetMainForm1(nullptr);
  }
}

TEST_F(MainFormTest, MonitorChangeSetsNodeHeightAndHalfScreenWidth) {
  WriteIni("LaunchAsMaximized_Checked=FALSE\r\nRememberPreviewThumbviewSize_Checked=TRUE\r\n"
           "PreviewThumbviewSize_Width=300\r\n");
  std::vector<int> heights;
  TMainForm1 form({});
  form.Hooks.SetDefaultNodeHeight = [&](int h) { heights.push_back(h); };
  form.resize(900, 600);
  form.show();
  ASSERT_EQ(form.TabControl1Width(), 300);
  form.FormAfterMonitorDpiChanged();
  ASSERT_EQ(heights.size(), 1u);
  EXPECT_EQ(heights[0], MulDiv(17, ScreenPpi(&form), 96));
  EXPECT_EQ(form.TabControl1Width(), viewer::HalfRoundedEven(form.screen()->geometry().width()));
  // In the expanded view the width stays.
  form.ExpandedView1Click();
  const int expanded = form.TabControl1Width();
  form.FormAfterMonitorDpiChanged();
  EXPECT_EQ(form.TabControl1Width(), expanded);
  EXPECT_EQ(heights.size(), 2u);
}

TEST_F(MainFormTest, BadSettingsFilesNeitherCrashNorLoseForeignLines) {
  struct Case {
    const char* name;
    QByteArray viewerIni;
    QByteArray columnStates;
    const char* keptText;  // a foreign line that must still be in "Viewer.ini" afterwards
  };
  QByteArray binary;
  for (int i = 0; i < 4096; ++i) binary.append(char((i * 7919) & 0xFF));
  const Case cases[] = {
      {"binary", binary, binary, nullptr},
      {"truncated UTF-16", QByteArray("\xFF\xFE[\0V\0i\0e\0w\0e\0r\0O\0p\0t\0i\0o\0n\0s\0]\0\r\0\n\0Z\0=\0", 40),
       QByteArray("\xFF\xFE[\0C\0o\0l", 9), nullptr},
      {"NUL bytes and long line",
       QByteArray("[ViewerOptions]\r\nForeign=1\r\nX=\0\0\0\r\n", 34) + QByteArray(200000, 'a') + "\r\n",
       "[Column State]\r\n0=1,0,0,\0\r\n" + QByteArray(100000, ','), "Foreign=1"},
      {"hostile values",
       "[ViewerOptions]\r\nForeign=2\r\nRootFolder_ItemIndex=99999999999999\r\nPreviewThumbviewSize_Width=-5\r\n"
       "FilterComboBox_ItemIndex=-2147483648\r\nLaunchAsMaximized_Checked=FALSE\r\n",
       "[Column State]\r\n0=1,0,2147483647,2147483647\r\n1=1,1,-1,1\r\n2=1,2,0,0\r\n3=\"\r\n", "Foreign=2"},
  };
  for (const Case& c : cases) {
    QDir(SettingsFolder()).removeRecursively();
    test::writeAll(ViewerIni(), c.viewerIni);
    test::writeAll(ColumnStatesIni(), c.columnStates);
    {
      TMainForm1 form({});
      Views views(form);
      FillFilterRows(form);
      form.show();
      form.close();
    }
    const QString text = DecodeText(test::readAll(ViewerIni())).text;
    if (c.keptText) {
      EXPECT_TRUE(text.contains(c.keptText)) << c.name;
    }
    const TMemIniFile ini(ViewerIni());
    EXPECT_TRUE(ini.ValueExists("ViewerOptions", "FilterComboBox_ItemIndex")) << c.name;
  }
  // A folder where "Viewer.ini" should be: nothing can be read or written, and nothing breaks.
  QDir(SettingsFolder()).removeRecursively();
  QDir().mkpath(ViewerIni());
  {
    TMainForm1 form({});
    form.show();
    form.close();
  }
  EXPECT_TRUE(QFileInfo(ViewerIni()).isDir());
}

TEST_F(MainFormTest, OptionsAreWrittenAtTheOccasionsOnly) {
  TMainForm1 form({});
  viewer::SetMainForm1(&form);
  auto* options = new StandInOptions(&form);
  form.show();
  // A first run without "Viewer.ini": opening the dialog writes nothing.
  form.Options1Click();
  EXPECT_EQ(options->writes, 0);
  EXPECT_TRUE(options->isVisible());
  form.SaveOptionsAndRefreshThumbs();
  EXPECT_EQ(options->writes, 0);
  WriteIni("X=1\r\n");
  form.Options1Click();
  EXPECT_EQ(options->writes, 1);
  int rebuilt = 0;
  form.Hooks.RebuildThumbview = [&] { ++rebuilt; };
  form.SaveOptionsAndRefreshThumbs();
  EXPECT_EQ(options->writes, 2);
  EXPECT_EQ(rebuilt, 0);  // tab 0
  form.SelectTab(1);
  form.SaveOptionsAndRefreshThumbs();
  EXPECT_EQ(rebuilt, 1);
  // The close query always writes.
  QDir(SettingsFolder()).removeRecursively();
  form.close();
  EXPECT_EQ(options->writes, 4);
  form.Hooks = {};
}

#include "MainFormTest.moc"
