#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QStatusBar>
#include <QTabWidget>

#include "shared/core/SpecialFolders.h"
#include "viewer/main/MainForm.h"

using korvana::viewer::TMainForm1;

TEST(MainForm, CreationMakesSettingsFoldersAndLayout) {
  QDir(korvana::SettingsFolder()).removeRecursively();
  TMainForm1 form({});
  EXPECT_EQ(form.windowTitle(), "Korvana Viewer");
  EXPECT_TRUE(QDir(korvana::SettingsFolder()).exists());
  EXPECT_TRUE(QDir(korvana::LocalSettingsFolder()).exists());

  for (const char* name : {"Panel1", "Panel2", "Panel3", "Panel4", "Panel5", "ToolBar1", "ToolBar2",
                           "ToolBar3", "ToolBar4", "ToolBar5", "ToolBar6", "TabControl1", "StatusBar1",
                           "FormMiddleSplitter", "FormLeftMiddleSplitter", "GroupBoxFilter", "EditFilter",
                           "FilterComboBox1", "ExpandedView2"}) {
    EXPECT_NE(form.findChild<QWidget*>(name), nullptr) << name;
  }
  ASSERT_EQ(form.TabControl1->count(), 2);
  EXPECT_EQ(form.TabControl1->tabText(0), "Preview");
  EXPECT_EQ(form.TabControl1->tabText(1), "Thumbview");
  EXPECT_EQ(form.TabControl1->currentIndex(), 0);
  EXPECT_EQ(form.TabControl1->tabPosition(), QTabWidget::South);
  const int widths[4] = {200, 200, 148, 300};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(form.StatusPanel[i]->minimumWidth(), widths[i]);
  EXPECT_TRUE(form.FilterComboBox1->isHidden());
}
