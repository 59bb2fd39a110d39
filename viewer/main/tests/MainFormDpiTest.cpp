// The main window on a 144-PPI screen without Qt's own scaling (sizes designed at 96 PPI are scaled
// by the window): the offscreen platform with a screen configuration of one 144-PPI screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QSpinBox>
#include <cstdlib>

#include "platform/shell/PathCombo.h"
#include "platform/shell/ShellViews.h"
#include "platform/sys/SpecialFolders.h"
#include "platform/ui/Dpi.h"
#include "tests/support/TestEnv.h"
#include "viewer/main/MainForm.h"
#include "viewer/main/ViewerWindows.h"
#include "viewer/options/ViewerOptions.h"
#include "viewer/preview/core/PreviewRules.h"

using namespace korvana;
using namespace korvana::viewer;

namespace {

// Runs before main, so before the application object reads the platform's name: one screen at 144
// logical PPI, and no device-pixel scaling by Qt.
const bool kScreenConfigured = [] {
  const QString config = QDir::tempPath() + QStringLiteral("/korvana-screen144-%1.json").arg(::getpid());
  QFile file(config);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(R"({"screens": [{"name": "Large", "x": 0, "y": 0, "width": 1600, "height": 1000,
                 "logicalDpi": 144, "logicalBaseDpi": 96, "dpr": 1}]})");
  file.close();
  setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit().constData(), 1);
  setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
  return true;
}();

class MainFormDpiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kScreenConfigured);
    QDir(SettingsFolder()).removeRecursively();
    TMainForm1::OverrideExeFolder(test::freshDir("exe"));
  }
  void TearDown() override { TMainForm1::OverrideExeFolder({}); }
};

// The program's start: the main window, then the options dialog, then the event loop.
struct Program {
  TMainForm1 form{QStringList{}};
  std::unique_ptr<TViewerOptions> options;
  Program() {
    SetMainForm1(&form);
    options = std::make_unique<TViewerOptions>(&form);
    SetViewerOptions(options.get());
    form.show();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  ~Program() {
    SetViewerOptions(nullptr);
    options.reset();
    SetMainForm1(nullptr);
  }
};

TEST_F(MainFormDpiTest, ScreenIsAt144Ppi) {
  ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
  EXPECT_EQ(ScreenPpi(nullptr), 144);
}

TEST_F(MainFormDpiTest, FirstStartScalesTheDefaultRowHeights) {
  Program p;
  // 17 x 144 / 96, rounded by multiply-divide.
  EXPECT_EQ(p.form.Browsing->VirtualExplorerTreeview1->DefaultNodeHeight(), 26);
  EXPECT_EQ(p.form.VirtualExplorerListview1->DefaultNodeHeight(), 26);
  EXPECT_EQ(p.form.Browsing->VirtualExplorerCombobox1->DropDownNodeHeight(), 26);
  EXPECT_EQ(p.options->FolderNodeHeightEdit->value(), 26);
  EXPECT_EQ(p.options->FileListNodeHeightEdit->value(), 26);
  EXPECT_EQ(p.options->FolderDropdownNodeHeightEdit->value(), 26);
}

TEST_F(MainFormDpiTest, StoredRowHeightsAreKept) {
  test::writeAll(SettingsFolder() + "/Viewer.ini",
                 "[ViewerOptions]\r\nFolderNodeHeightEdit_Value=20\r\nFileListNodeHeightEdit_Value=21\r\n"
                 "FolderDropdownNodeHeightEdit_Value=22\r\nLaunchAsMaxiMized_Checked=FALSE\r\n");
  Program p;
  EXPECT_EQ(p.form.Browsing->VirtualExplorerTreeview1->DefaultNodeHeight(), 20);
  EXPECT_EQ(p.form.VirtualExplorerListview1->DefaultNodeHeight(), 21);
  EXPECT_EQ(p.form.Browsing->VirtualExplorerCombobox1->DropDownNodeHeight(), 22);
}

TEST_F(MainFormDpiTest, StatusPanelsAreScaledAndHoldThePreviewText) {
  test::writeAll(SettingsFolder() + "/Viewer.ini", "[ViewerOptions]\r\nLaunchAsMaxiMized_Checked=FALSE\r\n");
  Program p;
  p.form.resize(1600, 900);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  const int widths[4] = {300, 300, 222, 450};  // 200, 200, 148, 300 at 96 PPI
  for (int i = 0; i < 4; ++i) EXPECT_EQ(p.form.StatusPanel[i]->width(), widths[i]) << i;
  const QString text = PreviewDescription("DSC_0042.jpg", QSize(6000, 4000), 4, 100);
  p.form.SetStatusText(3, text);
  const QLabel* panel = p.form.StatusPanel[3];
  EXPECT_LE(panel->fontMetrics().horizontalAdvance(text) + 2 * panel->frameWidth(), panel->contentsRect().width() + 2 * panel->frameWidth())
      << text.toStdString();
}

}  // namespace
