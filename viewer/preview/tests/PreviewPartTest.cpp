// The preview part on a plain window of its own: everything it needs of the main window comes
// through TPreviewHost, so these runs record what it asks of the host. Offscreen platform.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "platform/imageview/ImageView.h"
#include "platform/sys/SpecialFolders.h"
#include "platform/ui/Dpi.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestPictures.h"
#include "viewer/favorites/FavoritesForm.h"
#include "viewer/main/MainFormHooks.h"
#include "viewer/options/store/OptionValues.h"
#include "viewer/preview/PreviewPart.h"
#include "viewer/preview/tests/PathRows.h"
#include "viewer/preview/core/PreviewRules.h"

using namespace korvana;
using korvana::viewer::TPreviewHost;
using korvana::viewer::TPreviewPart;
using korvana::viewer::ViewerOptionValues;

namespace {

// A window with the containers and menus the part is handed, and a host that records its calls.
class PreviewPartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QDir(SettingsFolder()).removeRecursively();
    dir = test::freshDir("preview-part");
    ViewerOptionValues().Reset();
    ViewerOptionValues().SetJpegScaleForPreview(0);
    window.setObjectName("PartWindow");
    auto* central = new QWidget(&window);
    auto* layout = new QVBoxLayout(central);
    tabs = new QTabWidget(central);
    panel3 = new QWidget;
    new QVBoxLayout(panel3);
    toolBar4 = new QToolBar(panel3);
    panel3->layout()->addWidget(toolBar4);
    tabs->addTab(panel3, "Preview");
    auto* panel4 = new QWidget;
    toolBar2 = new QToolBar(panel4);
    tabs->addTab(panel4, "Thumbview");
    list = new QTreeView(central);
    model = new QStandardItemModel(list);
    list->setModel(model);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(list);
    layout->addWidget(tabs);
    window.setCentralWidget(central);
    file = new QMenu("File", &window);
    exit = file->addAction("Exit");
    view = new QMenu("View", &window);
    tools = new QMenu("Tools", &window);
    expanded1 = new QAction("Expanded View", &window);
    expanded2 = new QToolButton(central);

    TPreviewHost host;
    host.window = &window;
    host.panel3 = panel3;
    host.toolBar4 = toolBar4;
    host.toolBar2 = toolBar2;
    host.file = file;
    host.exit = exit;
    host.view = view;
    host.tools = tools;
    host.tabs = tabs;
    host.expandedView1 = expanded1;
    host.expandedView2 = expanded2;
    host.expandedViewOn = [] { return false; };
    host.tabControl1Width = [this] { return tabWidth; };
    host.setTabControl1Width = [this](int width) {
      tabWidth = width;
      calls << QStringLiteral("width %1").arg(width);
    };
    host.setStatusText = [this](int panel, const QString& text) { status[panel] = text; };
    host.exeFolder = [this] { return dir; };
    host.sizeFormat = [] { return sfAuto; };
    host.modeSwitch = [this] { calls << "mode switch"; };
    host.historyStep = [this](bool forward) { calls << (forward ? "history forward" : "history back"); };
    host.goToFolder = [this](const QString& folder) { calls << "go to " + folder; };
    part = new TPreviewPart(std::move(host));
    part->FillHooks(hooks);
    part->SetPreviewListViews(list, nullptr);
    window.resize(1200, 800);
    window.show();
    settle();
  }
  void TearDown() override { ViewerOptionValues().Reset(); }
  static void settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  void setFiles(const QStringList& paths) { test::SetPathRows(model, paths); }
  void selectRow(int row) {
    list->selectionModel()->clearSelection();
    list->selectionModel()->select(model->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    list->setCurrentIndex(model->index(row, 0));
  }
  QString selectedPath() const {
    const QModelIndexList rows = list->selectionModel()->selectedRows();
    return rows.isEmpty() ? QString() : rows.first().data(Qt::UserRole + 1).toString();
  }

  QString dir;
  QMainWindow window;
  QTabWidget* tabs = nullptr;
  QWidget* panel3 = nullptr;
  QToolBar* toolBar4 = nullptr;
  QToolBar* toolBar2 = nullptr;
  QTreeView* list = nullptr;
  QStandardItemModel* model = nullptr;
  QMenu *file = nullptr, *view = nullptr, *tools = nullptr;
  QAction* exit = nullptr;
  QAction* expanded1 = nullptr;
  QToolButton* expanded2 = nullptr;
  int tabWidth = 900;
  QString status[4];
  QStringList calls;
  viewer::TMainFormHooks hooks;
  TPreviewPart* part = nullptr;
};

TEST_F(PreviewPartTest, BuildsItsCommandsIntoWhatItIsHanded) {
  // The actions are the window's children under their names, where the rest of the suite finds them.
  for (const char* name : {"Fit1", "CustomZoom3", "N1003", "NextImage1", "ImageInfo2", "MultipageView4", "Play3",
                           "RotateCW2"})
    EXPECT_NE(window.findChild<QAction*>(name, Qt::FindDirectChildrenOnly), nullptr) << name;
  EXPECT_EQ(part->Image1->parentWidget(), panel3);
  EXPECT_EQ(part->GaugeBar1->parentWidget(), toolBar4);
  const QList<QAction*> fileItems = file->actions();
  ASSERT_EQ(fileItems.size(), 2);
  EXPECT_EQ(fileItems[0]->objectName(), "ImageInfo2");  // before the exit item
  EXPECT_EQ(fileItems[1], exit);
  for (const char* name : {"DisplayNextImageButton1", "RotateCWButton", "ImageInfo3", "Multipageview2"})
    EXPECT_NE(toolBar4->findChild<QToolButton*>(name), nullptr) << name;
  for (const char* name : {"ImageInfo4", "Multipageview3"})
    EXPECT_NE(toolBar2->findChild<QToolButton*>(name), nullptr) << name;
}

TEST_F(PreviewPartTest, PreviewTellsTheHostsStatusPanels) {
  const QString path = dir + "/small.png";
  ASSERT_TRUE(test::Solid(120, 80, Qt::red).save(path));
  setFiles({path});
  selectRow(0);
  hooks.PreviewSelection();
  part->FlushPreviewLoad();
  settle();
  ASSERT_TRUE(part->Image1->hasImage());
  EXPECT_TRUE(status[2].startsWith("Loaded in: ")) << status[2].toStdString();
  EXPECT_EQ(status[3], viewer::PreviewDescription("small.png", QSize(120, 80), 1, part->Image1->zoom()));
  // Escape in the preview clears it and leaves the selected name.
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(part->Image1, &release);
  EXPECT_FALSE(part->Image1->hasImage());
  EXPECT_EQ(status[2], "");
  EXPECT_EQ(status[3], "small.png");
}

TEST_F(PreviewPartTest, DockedPaneTakesItsWidthFromTheHostsTabsAndGivesItBack) {
  ViewerOptionValues().SetImageInfoandMultipageViewDockable(true);
  part->ImageInfo1Click();
  settle();
  auto* pane = window.findChild<QDockWidget*>("ImageInfoForm");
  ASSERT_NE(pane, nullptr);
  EXPECT_TRUE(pane->isVisible());
  EXPECT_EQ(window.dockWidgetArea(pane), Qt::RightDockWidgetArea);
  EXPECT_EQ(calls, QStringList{QStringLiteral("width %1").arg(900 - ScaleForPpi(545, &window))});
  EXPECT_FALSE(expanded1->isVisible());
  EXPECT_TRUE(hooks.ImageInfoChecked());
  part->ImageInfo1Click();
  settle();
  EXPECT_FALSE(pane->isVisible());
  EXPECT_EQ(tabWidth, 900);
  EXPECT_TRUE(expanded1->isVisible());
  EXPECT_FALSE(hooks.ImageInfoChecked());
}

TEST_F(PreviewPartTest, BrowserButtonsStepTheListOnTheFirstTabAndTheHistoryOnTheSecond) {
  QStringList paths;
  for (const char* name : {"a.png", "b.png", "c.png"}) {
    paths << dir + "/" + name;
    ASSERT_TRUE(test::Solid(40, 30, Qt::blue).save(paths.last()));
  }
  setFiles(paths);
  selectRow(1);
  struct Case {
    int tab;
    Qt::MouseButton button;
    QString selected;  // the list's selection after the press
    QStringList calls;
  } cases[] = {
      {0, Qt::ForwardButton, paths[2], {}},
      {0, Qt::BackButton, paths[1], {}},
      {1, Qt::BackButton, paths[1], {"history back"}},
      {1, Qt::ForwardButton, paths[1], {"history forward"}},
  };
  for (const Case& c : cases) {
    calls.clear();
    tabs->setCurrentIndex(c.tab);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), c.button, c.button, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &press);
    part->FlushPreviewLoad();
    EXPECT_EQ(selectedPath(), c.selected) << c.tab << " " << int(c.button);
    EXPECT_EQ(calls, c.calls) << c.tab << " " << int(c.button);
  }
}

TEST_F(PreviewPartTest, FavoritesWindowReachesTheBrowsingThroughTheHost) {
  viewer::TFavoritesHost favorites;
  part->FillFavoritesHost(favorites);
  EXPECT_EQ(favorites.exeFolder(), dir);
  tabs->setCurrentIndex(1);
  EXPECT_EQ(favorites.currentTab(), 1);
  favorites.goToFolder("/pictures/trip");
  favorites.modeSwitch();
  EXPECT_EQ(calls, (QStringList{"go to /pictures/trip", "mode switch"}));
}

}  // namespace
