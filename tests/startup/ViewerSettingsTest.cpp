// The Viewer's settings files as a user meets them: a first start, a restart with a hand-edited
// UTF-16LE "Viewer.ini", portable runs from a folder of their own, and a file start in the
// full-screen-and-exit mode whose file cannot be shown.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QThread>

#include "platform/ini/IniFileStorage.h"
#include "platform/text/TextCodec.h"
#include "tests/support/E2E.h"
#include "tests/support/TestEnv.h"

using korvana::test::E2ESession;
using korvana::test::WaitUntil;
using namespace korvana;

namespace {


QString windowState(E2ESession& s, const QString& id) { return s.run("xprop", {"-id", id, "_NET_WM_STATE"}); }

// A folder of executables of its own, so that "Portable.txt" and the carried settings never land in
// the build's folder.
QString PortableFolder(E2ESession& s) { return s.privateBinFolder({"Viewer.exe"}); }

QString Decoded(const QString& path) { return DecodeText(test::readAll(path)).text; }

// The options' keys in the order the file holds them: the table of the options store, spelt as it is
// stored ("LaunchAsMaxiMized_Checked", "StartinExpandedView_Checked").
QStringList OptionKeysInTableOrder() {
  QStringList keys{
      "AutoFitColumnsForFileList_Checked", "HideCaptions_Checked", "ShowDetailedHint_Checked",
      "LoadAllThumbnailsAtOnce_Checked", "UseSubsampling_Checked", "UseShellExtraction_Checked",
      "UseStretch_Checked", "UseExifExtraction_Checked", "UseExifOrientation_Checked", "Compressed_Checked",
      "ThumbWidth_Position", "ThumbHeight_Position", "ThumbBorderSize_Position", "AlwaysShowHeader_Checked",
      "LoadTheThumbnailCache_Checked", "SaveTheThumbnailCache_Checked", "CacheFileName_Text",
      "CentralFolder_Checked", "CustomFolder_Checked", "CustomFolderCache_Text", "ShrinkToFit_Checked",
      "OriginalSize_Checked", "FullScreenView_Checked", "FullScreenBackgroundColor_SelectedColor",
      "PreviewBackgroundColor_SelectedColor", "LaunchAsMaxiMized_Checked", "FolderObject_Checked",
      "NonFolderObject_Checked", "HiddenObject_Checked", "StartinPreview_Checked", "StartinThumbview_Checked",
      "StartinExpandedView_Checked", "RootFolder_ItemIndex", "SaveMappedDrivePaths_Checked",
      "SaveNetworkPaths_Checked", "SaveRemovableDrivePaths_Checked", "ZoomFilterForPreview_ItemIndex",
      "DelayedFilteringForPreview_Checked", "ZoomFilterForFullScreen_ItemIndex",
      "DelayedFilteringForFullScreen_Checked", "SmoothScrollForPreview_Checked",
      "SmoothScrollForFullScreen_Checked", "MouseWheelForPreview_ItemIndex",
      "MouseWheelForFullScreen_ItemIndex", "MouseInteractForPreview_ItemIndex",
      "MouseInteractForFullScreen_ItemIndex",};
  for (int n = 1; n <= 23; ++n) keys << QStringLiteral("FileReg%1_Checked").arg(n);
  keys << QStringList{
      "RememberPreviewThumbviewSize_Checked", "RotatebyEXIFOrientationForPreview_Checked",
      "RotatebyEXIFOrientationForFullScreen_Checked", "JpegScaleForPreview_ItemIndex",
      "JpegScaleForFullScreen_ItemIndex", "AutoFitSmallImagesForPreview_Checked",
      "AutoFitSmallImagesForFullScreen_Checked", "QuickZoomLevelForPreview_ItemIndex",
      "QuickZoomLevelForFullScreen_ItemIndex", "CenterImagewithQuickZoomForPreview_Checked",
      "CenterImagewithQuickZoomForFullScreen_Checked", "HotTrackForFileListAndFolder_Checked",
      "AutoExpandForFileListAndFolder_Checked", "AnimateExpandForFileListAndFolder_Checked",
      "ExpandableFoldersForFileListAndFolder_Checked", "HotTrackForThumbview_Checked",
      "ResetStartupTo_Checked", "LastVisitedFolder_Checked", "ImageInfoandMultipageViewDockable_Checked",
      "ShowRatingandColorLabels_Checked", "UseColorManagementSystem_Checked", "BackgroundColor_SelectedColor",
      "TextColor_SelectedColor", "CompressedTextColor_SelectedColor", "ExpandedMarkTextColor_SelectedColor",
      "HighlightFillColor_SelectedColor", "HighlightBorderColor_SelectedColor",
      "DropTargetFillColor_SelectedColor", "DropTargetBorderColor_SelectedColor",
      "TreeLineColor_SelectedColor", "HotTrackColor_SelectedColor", "AlphaSelectRectDrag_Checked",
      "AlphaBlendSelectFillColor_SelectedColor", "AlphaBlendSelectBorderColor_SelectedColor",
      "TreeLineMode_ItemIndex", "AutoScrollOnExpand_Checked", "CenterScrollintoViewForFolder_Checked",
      "FontName_Caption", "FontSize_Caption", "FolderNodeHeightEdit_Value", "FileListNodeHeightEdit_Value",
      "FolderDropdownNodeHeightEdit_Value", "MainWindowWhenStartingWithImage_Checked",
      "FullScreenandExitViewerWhenStartingWithImage_Checked",};
  for (int n = 1; n <= 9; ++n)
    keys << QStringLiteral("OpenWithProgram%1_Caption").arg(n) << QStringLiteral("OpenWithProgram%1_Enabled").arg(n);
  keys << "StyleComboBox_ItemIndex";
  return keys;
}

}  // namespace

TEST(ViewerSettings, FirstStartOpensMaximizedAndCloseWritesTheSettingsFiles) {
  E2ESession s;
  ASSERT_TRUE(s.ok()) << "no X display";
  QProcess* viewer = s.start("Viewer.exe");
  const QString id = s.waitForWindow("Korvana Viewer");
  ASSERT_FALSE(id.isEmpty());
  EXPECT_TRUE(WaitUntil([&] { return windowState(s, id).contains("_NET_WM_STATE_MAXIMIZED_HORZ"); }, 5000))
      << windowState(s, id).toStdString();
  s.closeWindow("Korvana Viewer");
  ASSERT_EQ(E2ESession::waitForExit(viewer), 0);

  const QString ini = s.settingsFolder() + "/Viewer.ini";
  ASSERT_TRUE(QFileInfo::exists(ini));
  const TMemIniFile options(ini);
  EXPECT_TRUE(options.SectionExists("ViewerOptions"));
  // Every option in table order (written at the close), then the main window's own two keys (written
  // at destruction); no "CustomFilter" while the filter row is not the custom one.
  const QStringList expected = OptionKeysInTableOrder() + QStringList{"FilterComboBox_ItemIndex", "PreviewThumbviewSize_Width"};
  ASSERT_EQ(OptionKeysInTableOrder().size(), 132);
  EXPECT_EQ(options.ReadSection("ViewerOptions"), expected);
  for (const auto& [key, value] : options.ReadSectionValues("ViewerOptions")) {
    if (key.endsWith("_Checked") || key.endsWith("_Enabled")) {
      EXPECT_TRUE(value == "TRUE" || value == "FALSE") << key.toStdString() << "=" << value.toStdString();
    }
  }
  EXPECT_FALSE(options.ValueExists("ViewerOptions", "CustomFilter"));

  const QString states = s.settingsFolder() + "/ViewerWindowColumnStates.ini";
  ASSERT_TRUE(QFileInfo::exists(states));
  EXPECT_TRUE(test::readAll(states).startsWith("\xFF\xFE"));
  const TMemIniFile window(states);
  EXPECT_TRUE(window.ValueExists("Window State", "NormPos"));
}

TEST(ViewerSettings, RestartKeepsUtf16FileAndUnknownKeys) {
  E2ESession s;
  ASSERT_TRUE(s.ok()) << "no X display";
  const QString ini = s.settingsFolder() + "/Viewer.ini";
  test::writeAll(ini, EncodeText("; written by hand\r\n[ViewerOptions]\r\nSomeFutureOption=42\r\n"
                                 "LaunchAsMaxiMized_Checked=FALSE\r\nRememberPreviewThumbviewSize_Checked=TRUE\r\n"
                                 "PreviewThumbviewSize_Width=420\r\nRootFolder_ItemIndex=not a number\r\n"
                                 "FilterComboBox_ItemIndex=4\r\n"
                                 "[Elsewhere]\r\nKept=yes\r\n",
                                 TextEncoding::Utf16LE));
  for (int run = 0; run < 2; ++run) {
    QProcess* viewer = s.start("Viewer.exe");
    const QString id = s.waitForWindow("Korvana Viewer");
    ASSERT_FALSE(id.isEmpty()) << "run " << run;
    QThread::msleep(500);
    EXPECT_FALSE(windowState(s, id).contains("_NET_WM_STATE_MAXIMIZED_HORZ")) << "run " << run;
    s.closeWindow("Korvana Viewer");
    ASSERT_EQ(E2ESession::waitForExit(viewer), 0) << "run " << run;

    const QByteArray bytes = test::readAll(ini);
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE")) << "run " << run;
    const QString text = DecodeText(bytes).text;
    EXPECT_TRUE(text.contains("; written by hand")) << "run " << run;
    EXPECT_TRUE(text.contains("SomeFutureOption=42")) << "run " << run;
    EXPECT_TRUE(text.contains("[Elsewhere]\r\nKept=yes")) << "run " << run;
    const TMemIniFile options(ini);
    // The remembered width comes back and is stored again.
    EXPECT_EQ(options.ReadString("ViewerOptions", "PreviewThumbviewSize_Width"), "420") << "run " << run;
    EXPECT_EQ(options.ReadString("ViewerOptions", "FilterComboBox_ItemIndex"), "4") << "run " << run;
  }
}

// A portable run keeps "Portable.txt" beside its executable, and every program started from that
// folder meanwhile carries its settings out at exit: the sessions never start one from build/bin,
// where the other tests' programs run.
TEST(ViewerSettings, PortableStartFromTheBuildFolderIsRefused) {
  E2ESession s;
  for (const QString& portable : {QString("/portable"), QString("/PORTABLE")}) {
    QProcess* viewer = nullptr;
    EXPECT_NONFATAL_FAILURE(viewer = s.start("Viewer.exe", {portable}), "privateBinFolder");
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->state(), QProcess::NotRunning);
  }
  EXPECT_FALSE(QFileInfo::exists(test::binDir() + "/Portable.txt"));
}

TEST(ViewerSettings, PortableRunCarriesSettingsInAndOutAndRemovesTheFolders) {
  E2ESession s;
  ASSERT_TRUE(s.ok()) << "no X display";
  const QString bin = PortableFolder(s);
  test::writeAll(bin + "/Viewer.ini", "[ViewerOptions]\r\nLaunchAsMaximized_Checked=FALSE\r\nCarriedKey=carried\r\n");
  test::writeAll(bin + "/Carovex.ini", "[Carovex]\r\nFolder=/pictures\r\n");

  QProcess* viewer = s.start(bin + "/Viewer.exe", {"/portable"});
  ASSERT_FALSE(s.waitForWindow("Korvana Viewer").isEmpty());
  EXPECT_EQ(test::readAll(bin + "/Portable.txt"), QByteArray("Started as portable\r\n"));
  EXPECT_TRUE(Decoded(s.settingsFolder() + "/Viewer.ini").contains("CarriedKey=carried"));
  EXPECT_EQ(test::readAll(s.settingsFolder() + "/Carovex.ini"), test::readAll(bin + "/Carovex.ini"));
  // A sibling writes its settings meanwhile; they travel out too.
  test::writeAll(s.settingsFolder() + "/Search.ini", "[Search Options]\r\nX=1\r\n");

  s.closeWindow("Korvana Viewer");
  ASSERT_EQ(E2ESession::waitForExit(viewer), 0);
  EXPECT_TRUE(Decoded(bin + "/Viewer.ini").contains("CarriedKey=carried"));
  EXPECT_TRUE(Decoded(bin + "/Viewer.ini").contains("FilterComboBox_ItemIndex="));
  EXPECT_TRUE(QFileInfo::exists(bin + "/ViewerWindowColumnStates.ini"));
  EXPECT_EQ(test::readAll(bin + "/Search.ini"), QByteArray("[Search Options]\r\nX=1\r\n"));
  EXPECT_FALSE(QFileInfo::exists(s.settingsFolder()));
  EXPECT_FALSE(QFileInfo::exists(s.localSettingsFolder()));
  EXPECT_FALSE(QFileInfo::exists(bin + "/Portable.txt"));
  EXPECT_TRUE(s.messageLog().isEmpty()) << s.messageLog().join('\n').toStdString();
}

TEST(ViewerSettings, PortableRunCarriesProfilesAndKeepsWhatItDoesNotCarry) {
  E2ESession s;
  ASSERT_TRUE(s.ok()) << "no X display";
  const QString bin = PortableFolder(s);
  test::writeAll(bin + "/Viewer.ini", "[ViewerOptions]\r\nLaunchAsMaximized_Checked=FALSE\r\n");
  test::writeAll(bin + "/Tavisk.ini", "[Tavisk Options]\r\nStyleComboBox_ItemIndex=2\r\n");
  test::writeAll(bin + "/Profiles/Viewer/Home/Viewer.ini", "[ViewerOptions]\r\nHome=1\r\n");

  QProcess* viewer = s.start(bin + "/Viewer.exe", {"/portable"});
  ASSERT_FALSE(s.waitForWindow("Korvana Viewer").isEmpty());
  EXPECT_EQ(test::readAll(s.settingsFolder() + "/Profiles/Viewer/Home/Viewer.ini"),
            test::readAll(bin + "/Profiles/Viewer/Home/Viewer.ini"));
  EXPECT_EQ(test::readAll(s.settingsFolder() + "/Tavisk.ini"), test::readAll(bin + "/Tavisk.ini"));
  // Tavisk saved a profile meanwhile, and a hand-off list waits for the Editor.
  test::writeAll(s.settingsFolder() + "/Profiles/Viewer/Work/Viewer.ini", "[ViewerOptions]\r\nWork=1\r\n");
  test::writeAll(s.settingsFolder() + "/EditorFiles.txt", "\xff\xfe");

  s.closeWindow("Korvana Viewer");
  ASSERT_EQ(E2ESession::waitForExit(viewer), 0);
  EXPECT_EQ(test::readAll(bin + "/Profiles/Viewer/Work/Viewer.ini"), QByteArray("[ViewerOptions]\r\nWork=1\r\n"));
  EXPECT_EQ(test::readAll(bin + "/Profiles/Viewer/Home/Viewer.ini"), QByteArray("[ViewerOptions]\r\nHome=1\r\n"));
  EXPECT_EQ(test::readAll(bin + "/Tavisk.ini"), QByteArray("[Tavisk Options]\r\nStyleComboBox_ItemIndex=2\r\n"));
  EXPECT_FALSE(QFileInfo::exists(s.settingsFolder() + "/Profiles"));
  EXPECT_FALSE(QFileInfo::exists(s.settingsFolder() + "/Viewer.ini"));
  EXPECT_EQ(test::readAll(s.settingsFolder() + "/EditorFiles.txt"), QByteArray("\xff\xfe"));
  EXPECT_FALSE(QFileInfo::exists(bin + "/Portable.txt"));
  EXPECT_TRUE(s.messageLog().isEmpty()) << s.messageLog().join('\n').toStdString();
}

TEST(ViewerSettings, PortableRunKeepsAnInstalledCopysSettings) {
  E2ESession s;
  ASSERT_TRUE(s.ok()) << "no X display";
  const QString bin = PortableFolder(s);
  test::writeAll(s.settingsFolder() + "/Viewer.ini", "[ViewerOptions]\r\nInstalled=yes\r\n");
  test::writeAll(s.settingsFolder() + "/Profiles/Home/Viewer.ini", "profile");
  test::writeAll(bin + "/Viewer.ini", "[ViewerOptions]\r\nLaunchAsMaximized_Checked=FALSE\r\n");

  QProcess* viewer = s.start(bin + "/Viewer.exe", {"/portable"});
  ASSERT_FALSE(s.waitForWindow("Korvana Viewer").isEmpty());
  EXPECT_FALSE(Decoded(s.settingsFolder() + "/Viewer.ini").contains("Installed=yes"));
  s.closeWindow("Korvana Viewer");
  ASSERT_EQ(E2ESession::waitForExit(viewer), 0);
  EXPECT_TRUE(Decoded(s.settingsFolder() + "/Viewer.ini").contains("Installed=yes"));
  EXPECT_FALSE(Decoded(s.settingsFolder() + "/Viewer.ini").contains("FilterComboBox_ItemIndex"));
  EXPECT_EQ(test::readAll(s.settingsFolder() + "/Profiles/Home/Viewer.ini"), QByteArray("profile"));
  EXPECT_TRUE(Decoded(bin + "/Viewer.ini").contains("FilterComboBox_ItemIndex="));
  EXPECT_FALSE(QFileInfo::exists(bin + "/Portable.txt"));
}

TEST(ViewerSettings, PortableCopyBackFailureKeepsTheFoldersAndWarns) {
  E2ESession s;
  ASSERT_TRUE(s.ok()) << "no X display";
  s.setEnv("KORVANA_MESSAGE_ANSWERS", "OK");
  const QString bin = PortableFolder(s);
  test::writeAll(bin + "/Viewer.ini", "[ViewerOptions]\r\nLaunchAsMaximized_Checked=FALSE\r\n");
  QDir().mkpath(bin + "/Editor.ini");  // "Editor.ini" cannot be copied back over a folder

  QProcess* viewer = s.start(bin + "/Viewer.exe", {"/portable"});
  ASSERT_FALSE(s.waitForWindow("Korvana Viewer").isEmpty());
  test::writeAll(s.settingsFolder() + "/Editor.ini", "[Editor Options]\r\n");
  s.closeWindow("Korvana Viewer");
  ASSERT_EQ(E2ESession::waitForExit(viewer), 0);

  EXPECT_TRUE(QFileInfo::exists(s.settingsFolder() + "/Editor.ini"));
  EXPECT_TRUE(QFileInfo::exists(s.settingsFolder() + "/Viewer.ini"));
  EXPECT_TRUE(QFileInfo::exists(bin + "/Portable.txt"));
  EXPECT_TRUE(Decoded(bin + "/Viewer.ini").contains("FilterComboBox_ItemIndex="));
  const QStringList log = s.messageLog();
  ASSERT_EQ(log.size(), 1) << log.join('\n').toStdString();
  EXPECT_TRUE(log[0].startsWith("Warning\tOK\t\\n\\rSorry, failed to copy settings\t")) << log[0].toStdString();
}

TEST(ViewerSettings, PortableRunWhileSearchRunsCopiesNothingInAndKeepsTheFolders) {
  E2ESession s;
  ASSERT_TRUE(s.ok()) << "no X display";
  const QString bin = PortableFolder(s);
  // A process whose executable is named "Search.exe".
  const QString fakeSearch = s.home() + "/other/Search.exe";
  QDir().mkpath(s.home() + "/other");
  QFile::copy("/bin/sleep", fakeSearch);
  QFile::setPermissions(fakeSearch, QFile::permissions("/bin/sleep"));
  QProcess* search = s.start(fakeSearch, {"60"});
  ASSERT_EQ(search->state(), QProcess::Running);
  test::writeAll(bin + "/Viewer.ini", "[ViewerOptions]\r\nCarriedKey=carried\r\n");

  QProcess* viewer = s.start(bin + "/Viewer.exe", {"/portable"});
  ASSERT_FALSE(s.waitForWindow("Korvana Viewer").isEmpty());
  EXPECT_TRUE(QFileInfo::exists(bin + "/Portable.txt"));
  EXPECT_FALSE(Decoded(s.settingsFolder() + "/Viewer.ini").contains("CarriedKey"));
  s.closeWindow("Korvana Viewer");
  ASSERT_EQ(E2ESession::waitForExit(viewer), 0);
  EXPECT_TRUE(Decoded(bin + "/Viewer.ini").contains("FilterComboBox_ItemIndex="));
  EXPECT_TRUE(QFileInfo::exists(s.settingsFolder()));
  EXPECT_TRUE(QFileInfo::exists(bin + "/Portable.txt"));
  search->kill();
  search->waitForFinished(3000);
}

namespace {

// Titles of the top-level windows (wmctrl -l: id, desktop, host, title).
QStringList WindowTitles(E2ESession& s) {
  QStringList titles;
  for (const QString& line : s.run("wmctrl", {"-l"}).split('\n', Qt::SkipEmptyParts)) {
    const QStringList parts = line.split(' ', Qt::SkipEmptyParts);
    if (parts.size() >= 4) titles << parts.mid(3).join(' ');
  }
  return titles;
}

// The full-size window, captioned as the main window, is told apart by its window role.
bool FullSizeWindowShows(E2ESession& s) { return s.windowWithRoleExists("Korvana Viewer", "BigPicture"); }

// The red test picture is on the screen.
bool RedShows(E2ESession& s) {
  const QString path = korvana::test::ShotPath("viewer-settings-red.png");
  if (!s.screenshot(path)) return false;
  const QImage shot = QImage(path).convertToFormat(QImage::Format_RGB32);
  int red = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) red += shot.pixel(x, y) == qRgb(255, 0, 0);
  return red >= 64 * 48;
}

}  // namespace

TEST(ViewerSettings, HiddenStartWithFileThatCannotBeShownShowsTheMainWindow) {
  E2ESession s;
  ASSERT_TRUE(s.ok()) << "no X display";
  // No "Viewer.ini": the full-screen-and-exit choice counts as on for a file start.
  QProcess* viewer = s.start("Viewer.exe", {s.home() + "/no such picture.jpg"});
  EXPECT_TRUE(WaitUntil([&] { return WindowTitles(s).contains("Korvana Viewer"); }, 15000))
      << "the Viewer stayed invisible: " << WindowTitles(s).join('|').toStdString();
  EXPECT_EQ(viewer->state(), QProcess::Running);
  s.closeWindow("Korvana Viewer");
  EXPECT_EQ(E2ESession::waitForExit(viewer), 0);
}

TEST(ViewerSettings, HiddenStartShowsOnlyTheFullSizeWindowAndEndsWithIt) {
  E2ESession s;
  ASSERT_TRUE(s.ok()) << "no X display";
  const QString picture = s.home() + "/red.png";
  QImage red(64, 48, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(picture));
  QProcess* viewer = s.start("Viewer.exe", {picture});
  ASSERT_TRUE(WaitUntil([&] { return FullSizeWindowShows(s); }, 15000)) << WindowTitles(s).join('|').toStdString();
  QThread::msleep(500);
  EXPECT_EQ(WindowTitles(s).count("Korvana Viewer"), 1) << "the main window showed";
  EXPECT_TRUE(WaitUntil([&] { return RedShows(s); }, 10000)) << "red.png is not shown";
  s.run("xdotool", {"key", "Escape"});
  EXPECT_EQ(E2ESession::waitForExit(viewer), 0);
  // The hidden run stored no placement of a window that never showed.
  const TMemIniFile window(s.settingsFolder() + "/ViewerWindowColumnStates.ini");
  EXPECT_FALSE(window.ValueExists("Window State", "NormPos"));
}

TEST(ViewerSettings, FileGivenRelativeToTheWorkingFolderOpens) {
  // As typed in a terminal: the name relative to the folder the Viewer is started in.
  for (const QString& typed : {QStringLiteral("red.png"), QStringLiteral("sub/../red.png")}) {
    E2ESession s;
    ASSERT_TRUE(s.ok()) << "no X display";
    const QString folder = s.home() + "/pictures";
    QDir().mkpath(folder + "/sub");
    QImage red(64, 48, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(folder + "/red.png"));
    QProcess* viewer = s.start("Viewer.exe", {typed}, folder);
    EXPECT_TRUE(WaitUntil([&] { return FullSizeWindowShows(s); }, 15000))
        << typed.toStdString() << ": " << WindowTitles(s).join('|').toStdString();
    EXPECT_EQ(WindowTitles(s).count("Korvana Viewer"), 1) << typed.toStdString();
    EXPECT_TRUE(WaitUntil([&] { return RedShows(s); }, 10000)) << typed.toStdString() << ": red.png is not shown";
    s.run("xdotool", {"key", "Escape"});
    EXPECT_EQ(E2ESession::waitForExit(viewer), 0);
  }
}

namespace {

// Position and size of a window on the screen, from xdotool.
QRect WindowGeometry(E2ESession& s, const QString& id) {
  const QString out = s.run("xdotool", {"getwindowgeometry", "--shell", QString::number(id.toUInt(nullptr, 16))});
  int x = 0, y = 0, w = 0, h = 0;
  for (const QString& line : out.split('\n')) {
    if (line.startsWith("X=")) x = line.mid(2).toInt();
    if (line.startsWith("Y=")) y = line.mid(2).toInt();
    if (line.startsWith("WIDTH=")) w = line.mid(6).toInt();
    if (line.startsWith("HEIGHT=")) h = line.mid(7).toInt();
  }
  return {x, y, w, h};
}

int Lightness(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)).lightness(); }

}  // namespace

TEST(ViewerSettings, StyleIndexThreeStartsInWindows10Dark) {
  E2ESession s;
  ASSERT_TRUE(s.ok()) << "no X display";
  test::writeAll(s.settingsFolder() + "/Viewer.ini",
                 "[ViewerOptions]\r\nLaunchAsMaxiMized_Checked=FALSE\r\nStyleComboBox_ItemIndex=3\r\n");
  QProcess* viewer = s.start("Viewer.exe");
  const QString id = s.waitForWindow("Korvana Viewer");
  ASSERT_FALSE(id.isEmpty());
  QThread::msleep(1000);
  const QString shot = s.home() + "/dark.png";
  ASSERT_TRUE(s.screenshot(shot));
  const QImage image(shot);
  ASSERT_FALSE(image.isNull());
  const QRect g = WindowGeometry(s, id);
  ASSERT_GT(g.width(), 200);
  // The left panel's background, below the menu and the filter row, is dark.
  EXPECT_LT(Lightness(image, g.x() + g.width() / 4, g.y() + g.height() / 2), 90);
  if (qEnvironmentVariableIsSet("KORVANA_E2E_SHOTS")) QFile::copy(shot, qEnvironmentVariable("KORVANA_E2E_SHOTS") + "/dark-main.png");
  s.closeWindow("Korvana Viewer");
  ASSERT_EQ(E2ESession::waitForExit(viewer), 0);
  const TMemIniFile options(s.settingsFolder() + "/Viewer.ini");
  EXPECT_EQ(options.ReadString("ViewerOptions", "StyleComboBox_ItemIndex"), "3");
}

TEST(ViewerSettings, ReadOnlyViewerIniAtExitIsKeptAndReportedOnce) {
  E2ESession s;
  ASSERT_TRUE(s.ok()) << "no X display";
  s.setEnv("KORVANA_MESSAGE_ANSWERS", "OK,OK,OK");
  const QString ini = s.settingsFolder() + "/Viewer.ini";
  test::writeAll(ini, "[ViewerOptions]\r\nLaunchAsMaxiMized_Checked=FALSE\r\nFilterComboBox_ItemIndex=4\r\n");
  QProcess* viewer = s.start("Viewer.exe");
  ASSERT_FALSE(s.waitForWindow("Korvana Viewer").isEmpty());
  QThread::msleep(500);
  // Read-only as the suite counts it: the owner may not write (the test may run as root, who could).
  const QByteArray before = test::readAll(ini);
  ASSERT_TRUE(QFile::setPermissions(ini, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
  s.closeWindow("Korvana Viewer");
  ASSERT_EQ(E2ESession::waitForExit(viewer), 0);

  EXPECT_EQ(test::readAll(ini), before);
  const QStringList log = s.messageLog();
  ASSERT_EQ(log.size(), 1) << log.join('\n').toStdString();
  EXPECT_TRUE(log[0].startsWith("Warning\tOK\t\\n\\rSorry, failed to save settings to " + ini + "\t"))
      << log[0].toStdString();
  QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner);
}
