#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include "platform/imaging/Imaging.h"
#include "platform/ini/IniFileStorage.h"
#include "platform/shell/PathCombo.h"
#include "platform/shell/ShellViews.h"
#include "platform/shell/ThumbnailList.h"
#include "platform/text/TextCodec.h"
#include "platform/thumbnails/ThumbnailEngine.h"
#include "platform/ui/Styles.h"
#include "tests/support/TestEnv.h"
#include "viewer/options/ColorButton.h"
#include "viewer/options/store/OptionValues.h"
#include "viewer/options/tests/OptionsFixture.h"

using namespace korvana;
using namespace korvana::viewer;
using korvana::viewer::test::ClearSettings;
using korvana::viewer::test::Viewer;
using korvana::viewer::test::ViewerIni;

namespace {

const QString kSection = "ViewerOptions";

void WriteIni(const QString& text, TextEncoding encoding = TextEncoding::SystemCodePage) {
  korvana::test::writeAll(ViewerIni(), EncodeText("[ViewerOptions]\r\n" + text, encoding));
}

QString Stored(const char* key) {
  TIniFileStorage ini(ViewerIni());
  return ini.ReadString(kSection, key, "<missing>");
}

class OptionsDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearSettings();
    qunsetenv("KORVANA_MESSAGE_ANSWERS");
    qunsetenv("KORVANA_MESSAGE_LOG");
    ResetMessageAnswerQueue();
  }
  void TearDown() override { korvana::SetStyle(0); }
};

// An album file of the thumbnail cache's own naming.
QString Album(const QString& folder, const QString& storageName, const char* hex = "0123456789abcdef") {
  const QString path = folder + "/" + hex + "." + storageName;
  korvana::test::writeAll(path, "album");
  return path;
}

}  // namespace

TEST_F(OptionsDialog, EveryControlOfTheTableIsAFieldOnItsPage) {
  Viewer v;
  ASSERT_EQ(v->PageControl1->count(), 9);
  const QStringList captions = {"Startup && General", "File List and Folder", "Font", "Thumbview", "Thumbview Cache",
                                "Color", "Preview", "Full Screen", "Association"};
  QWidget* pages[] = {v->TabSheet1, v->TabSheet2, v->TabSheet3, v->TabSheet4, v->TabSheet5,
                      v->TabSheet6, v->TabSheet8, v->TabSheet9, v->TabSheet7};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(v->PageControl1->tabText(i), captions[i]);
    EXPECT_EQ(v->PageControl1->widget(i), pages[i]) << i;
  }
  for (const TOptionDef& d : ViewerOptionTable()) {
    if (d.page == TOptionPage::pgMainWindow || d.page == TOptionPage::pgAssociation) continue;
    QWidget* control = v.options->findChild<QWidget*>(d.control);
    ASSERT_NE(control, nullptr) << d.control.toStdString();
    QWidget* page = pages[int(d.page)];
    EXPECT_TRUE(page->isAncestorOf(control)) << d.control.toStdString();
  }
  EXPECT_EQ(v->windowTitle(), "Options");
  EXPECT_TRUE(v->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(v->isModal());
  EXPECT_EQ(v->ColorButtons().size(), 14);
  EXPECT_EQ(v->DefaultSettings1->toolTip(), "Reset settings to default");
  EXPECT_FALSE(v->OkandSave->isEnabled());
  EXPECT_TRUE(v->CacheFileName->isHidden());
  EXPECT_TRUE(v->CustomFolderCache->isReadOnly());
  EXPECT_EQ(v->StyleComboBox->count(), 11);
  EXPECT_EQ(v->StyleComboBox->itemText(3), "Windows10 Dark");
}

TEST_F(OptionsDialog, FreshStartWritesNothingUntilTheDialogCloses) {
  Viewer v;
  EXPECT_FALSE(QFile::exists(ViewerIni()));
  EXPECT_EQ(v->RootFolder->currentIndex(), 0);
  EXPECT_EQ(v->ZoomFilterForPreview->currentIndex(), 9);
  EXPECT_EQ(v->ZoomFilterForFullScreen->currentIndex(), 9);
  EXPECT_EQ(v->JpegScaleForPreview->currentIndex(), 0);
  EXPECT_EQ(v->QuickZoomLevelForPreview->currentIndex(), 9);
  EXPECT_EQ(v->MouseWheelForFullScreen->currentIndex(), 0);
  EXPECT_EQ(v->StyleComboBox->currentIndex(), 0);
  EXPECT_EQ(v->Effects().ThumbnailManager.StorageFilename, "Thumbnails.album");
  EXPECT_EQ(v->Effects().ThumbnailManager.StorageRepositoryFolder, LocalSettingsFolder() + "/Cache");
  EXPECT_EQ(v->Effects().Tree.Root, rfDesktop);
  EXPECT_EQ(v->PageControl1->currentIndex(), 0);
  v->show();
  EXPECT_FALSE(QFile::exists(ViewerIni()));
  v->close();
  ASSERT_TRUE(QFile::exists(ViewerIni()));
  EXPECT_FALSE(v->isVisible());
  TIniFileStorage ini(ViewerIni());
  QStringList expected;
  for (const TOptionDef& d : ViewerOptionTable()) expected << d.key;
  EXPECT_EQ(ini.ReadSection(kSection), expected);
  const QByteArray bytes = korvana::test::readAll(ViewerIni());
  EXPECT_TRUE(bytes.contains("\r\nLaunchAsMaxiMized_Checked=TRUE\r\n"));
  EXPECT_TRUE(bytes.contains("\r\nStartinExpandedView_Checked=FALSE\r\n"));
  EXPECT_TRUE(bytes.contains("\r\nRootFolder_ItemIndex=0\r\n"));
  EXPECT_TRUE(bytes.contains("\r\nStyleComboBox_ItemIndex=0\r\n"));
  EXPECT_TRUE(bytes.contains("\r\nOpenWithProgram9_Caption=9.\r\n"));
}

TEST_F(OptionsDialog, FreshStartCopiesTheMainWindowsViews) {
  struct Case {
    const char* name;
    std::function<void(TMainForm1&)> change;  // what the views hold before the dialog is made
    int cellWidth, cellHeight, border, folderRow, listRow, dropdownRow, fontSize;
    bool loadAll, subsampling, stretch;
    int compressed;  // -1: the thumbnail engine's own choice
    bool exifThumb, exifOrientation;
  };
  const Case cases[] = {
      {"as built", nullptr, 156, 179, 4, 17, 17, 17, 0, false, false, false, -1, false, false},
      {"changed",
       [](TMainForm1& m) {
         auto* thumbs = m.VirtualExplorerEasyListview1;
         thumbs->SetCellSize(shell::ckThumbnail, QSize(203, 98));
         thumbs->SetThumbBorder(7);
         thumbs->SetLoadAllAtOnce(true);
         ThumbnailOptions t = thumbs->ThumbOptions();
         t.useSubsampling = t.useExifOrientation = true;
         thumbs->SetThumbOptions(t);
         thumbs->Engine()->setDiskCacheCompressed(true);
         m.Browsing->VirtualExplorerTreeview1->SetDefaultNodeHeight(23);
         m.VirtualExplorerListview1->SetDefaultNodeHeight(25);
         m.Browsing->VirtualExplorerCombobox1->SetDropDownNodeHeight(27);
         QFont f = m.Browsing->VirtualExplorerCombobox1->font();
         f.setPointSize(13);
         m.Browsing->VirtualExplorerCombobox1->setFont(f);
       },
       203, 98, 7, 23, 25, 27, 13, true, true, false, 1, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearSettings();
    auto main = std::make_unique<TMainForm1>(QStringList{});
    SetMainForm1(main.get());
    ASSERT_NE(main->VirtualExplorerEasyListview1, nullptr);
    if (c.change) c.change(*main);
    const int fontSize = c.fontSize > 0 ? c.fontSize : main->Browsing->VirtualExplorerCombobox1->font().pointSize();
    const bool compressed = c.compressed >= 0 ? c.compressed == 1 : main->VirtualExplorerEasyListview1->Engine()->diskCacheCompressed();
    {
      TViewerOptions v(main.get());
      EXPECT_EQ(v.ThumbWidth->value(), c.cellWidth / 10);
      EXPECT_EQ(v.ThumbHeight->value(), c.cellHeight / 10);
      EXPECT_EQ(v.ThumbBorderSize->value(), c.border);
      EXPECT_EQ(v.FolderNodeHeightEdit->value(), c.folderRow);
      EXPECT_EQ(v.FileListNodeHeightEdit->value(), c.listRow);
      EXPECT_EQ(v.FolderDropdownNodeHeightEdit->value(), c.dropdownRow);
      EXPECT_EQ(v.FontSize->text(), QString::number(fontSize));
      EXPECT_EQ(v.LoadAllThumbnailsAtOnce->isChecked(), c.loadAll);
      EXPECT_EQ(v.UseSubsampling->isChecked(), c.subsampling);
      EXPECT_EQ(v.UseStretch->isChecked(), c.stretch);
      EXPECT_EQ(v.Compressed->isChecked(), compressed);
      EXPECT_EQ(v.UseExifExtraction->isChecked(), c.exifThumb);
      EXPECT_EQ(v.UseExifOrientation->isChecked(), c.exifOrientation);
      // The record the views take when they bind agrees with what they hold.
      EXPECT_EQ(v.Effects().Thumbnails.CellWidth, c.cellWidth);
      EXPECT_EQ(v.Effects().Thumbnails.CellHeight, c.cellHeight);
      EXPECT_EQ(v.Effects().ThumbnailManager.UseSubsampling, c.subsampling);
      EXPECT_EQ(v.Effects().ThumbnailManager.UseExifThumbnail, c.exifThumb);
      EXPECT_EQ(v.Effects().Tree.DefaultNodeHeight, c.folderRow);
      EXPECT_FALSE(QFile::exists(ViewerIni()));
    }
    SetMainForm1(nullptr);
  }
}

TEST_F(OptionsDialog, ChangedSettingsSurviveARestart) {
  TColorButton::SetOtherColorsChooser([](QWidget*, TColor) -> std::optional<TColor> { return TColor(0x00123456); });
  {
    Viewer v;
    v->show();
    v->HideCaptions->click();
    v->ThumbWidth->setValue(15);
    v->StartinThumbview->click();
    v->ResetStartupTo->click();
    v->PreviewBackgroundColor->click();  // opens the full colour dialog
    v->HighlightFillColor->SetSelectedColor(clRed);
    v->ZoomFilterForPreview->setCurrentIndex(3);
    v->CustomFolderCache->setText("/srv/thumbs");
    v->FileListNodeHeightEdit->setValue(30);
    v->close();
  }
  EXPECT_EQ(Stored("PreviewBackgroundColor_SelectedColor"), "$00123456");
  EXPECT_EQ(Stored("HighlightFillColor_SelectedColor"), "clRed");
  Viewer again;
  EXPECT_TRUE(again->HideCaptions->isChecked());
  EXPECT_EQ(again->ThumbWidth->value(), 15);
  EXPECT_EQ(again->Effects().Thumbnails.CellWidth, 150);
  EXPECT_TRUE(again->StartinThumbview->isChecked());
  EXPECT_FALSE(again->StartinPreview->isChecked());
  EXPECT_TRUE(again->ResetStartupTo->isChecked());
  EXPECT_TRUE(again->OkandSave->isEnabled());
  EXPECT_EQ(again->PreviewBackgroundColor->SelectedColor(), TColor(0x00123456));
  EXPECT_EQ(again->Effects().Preview.Background, TColor(0x00123456));
  EXPECT_EQ(again->HighlightFillColor->SelectedColor(), clRed);
  EXPECT_EQ(again->Effects().Tree.Colors.FocusedSelectionColor, clRed);
  EXPECT_EQ(again->Effects().List.Colors.FocusedSelectionColor, clRed);  // copied to the list
  EXPECT_EQ(again->ZoomFilterForPreview->currentIndex(), 3);
  EXPECT_EQ(again->Effects().Preview.ZoomFilter, 3);
  EXPECT_EQ(again->CustomFolderCache->text(), "/srv/thumbs");
  EXPECT_EQ(again->FileListNodeHeightEdit->value(), 30);
  EXPECT_EQ(again->Effects().List.DefaultNodeHeight, 30);
  // Central Folder stays chosen, so the cache stays central although a custom folder is stored.
  EXPECT_EQ(again->Effects().ThumbnailManager.StorageRepositoryFolder, LocalSettingsFolder() + "/Cache");
  EXPECT_EQ(again->Effects().ThumbnailManager.StorageFilename, "ThumbnailsCache.dat");
  TColorButton::SetOtherColorsChooser(nullptr);
}

TEST_F(OptionsDialog, AnExistingFileKeepsItsEncodingAndTheKeysOfOthers) {
  WriteIni("CustomFilter=*.raw\r\nFilterComboBox_ItemIndex=0\r\nNotOurs=still here\r\n"
           "launchasmaximized_checked=FALSE\r\nThumbHeight_Position=abc\r\nThumbBorderSize_Position=7\r\n",
           TextEncoding::Utf16LE);
  {
    Viewer v;
    EXPECT_FALSE(v->LaunchAsMaximized->isChecked());
    EXPECT_EQ(v->ThumbHeight->value(), 6);      // did not convert: kept
    EXPECT_EQ(v->ThumbBorderSize->value(), 7);  // the key after it is read
    EXPECT_EQ(v->SkippedKeys(), QStringList({"ThumbHeight_Position"}));
    ASSERT_TRUE(v->WriteOptions());
  }
  const QByteArray bytes = korvana::test::readAll(ViewerIni());
  ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
  TIniFileStorage ini(ViewerIni());
  EXPECT_EQ(ini.FileEncoding(), TextEncoding::Utf16LE);
  EXPECT_EQ(ini.ReadString(kSection, "NotOurs"), "still here");
  EXPECT_EQ(ini.ReadString(kSection, "CustomFilter"), "*.raw");
  EXPECT_EQ(ini.ReadString(kSection, "LaunchAsMaxiMized_Checked"), "FALSE");
  const QString text = DecodeText(bytes).text;
  EXPECT_TRUE(text.contains("\r\nLaunchAsMaxiMized_Checked=FALSE\r\n"));
  EXPECT_FALSE(text.contains("launchasmaximized_checked"));
}

TEST_F(OptionsDialog, StoredEmptyZoomChoiceIsFilledInForBothViews) {
  WriteIni("ZoomFilterForPreview_ItemIndex=-1\r\nZoomFilterForFullScreen_ItemIndex=4\r\n"
           "DelayedFilteringForPreview_Checked=FALSE\r\nDelayedFilteringForFullScreen_Checked=FALSE\r\n");
  Viewer v;
  EXPECT_EQ(v->ZoomFilterForPreview->currentIndex(), 9);
  EXPECT_EQ(v->ZoomFilterForFullScreen->currentIndex(), 9);
  EXPECT_TRUE(v->DelayedFilteringForPreview->isChecked());
  EXPECT_TRUE(v->DelayedFilteringForFullScreen->isChecked());
  EXPECT_EQ(v->Effects().FullSize.ZoomFilter, 9);
  EXPECT_TRUE(v->Effects().FullSize.DelayZoomFilter);
  EXPECT_EQ(v->JpegScaleForPreview->currentIndex(), 0);  // missing key: filled in
}

TEST_F(OptionsDialog, AssociationPageIsDisabledOnlyForAPortableStart) {
  // The dialog is given the command line itself: a main window made with "/portable" would copy
  // settings next to the shared test executables.
  const std::pair<QStringList, bool> cases[] = {
      {{}, true}, {{"/portable"}, false}, {{"/PORTABLE"}, true}, {{"/portable", "x.jpg"}, true}, {{"a.jpg"}, true}};
  for (const auto& [args, enabled] : cases) {
    TViewerOptions options(nullptr, args);
    EXPECT_EQ(options.TabSheet7->isEnabled(), enabled) << args.join(' ').toStdString();
  }
  // The plain constructor takes the main window's command line.
  Viewer v({"a.jpg"});
  EXPECT_TRUE(v->TabSheet7->isEnabled());
}

TEST_F(OptionsDialog, AssociationBoxesTakeTheirStoredValues) {
  WriteIni("FileReg22_Checked=TRUE\r\nFileReg23_Checked=TRUE\r\n");
  {
    Viewer v;
    ASSERT_NE(v->AssociationPage, nullptr);
    ASSERT_NE(v->FileReg(22), nullptr);
    EXPECT_TRUE(v->TabSheet7->isAncestorOf(v->FileReg(22)));
    EXPECT_TRUE(v->FileReg(22)->isChecked());
    EXPECT_TRUE(v->FileReg(23)->isChecked());
    EXPECT_FALSE(v->FileReg(21)->isChecked());
    v->FileReg(20)->setChecked(true);
    v->FileReg(23)->setChecked(false);
    v->show();
    v->close();
  }
  EXPECT_EQ(Stored("FileReg20_Checked"), "TRUE");
  EXPECT_EQ(Stored("FileReg21_Checked"), "FALSE");
  EXPECT_EQ(Stored("FileReg22_Checked"), "TRUE");
  EXPECT_EQ(Stored("FileReg23_Checked"), "FALSE");
  // Boxes that are not there keep their values in the dialog, and a box added later takes it.
  Viewer v;
  for (int n = 1; n <= 23; ++n) delete v->FileReg(n);
  ASSERT_EQ(v->FileReg(20), nullptr);
  EXPECT_TRUE(v->FileRegChecked(20));  // no box: the value read at creation
  EXPECT_FALSE(v->FileRegChecked(21));
  ClearSettings();
  WriteIni("FileReg20_Checked=FALSE\r\nFileReg21_Checked=TRUE\r\n");
  TIniFileStorage ini(ViewerIni());
  v->ReadFromAppStorage(ini, "ViewerOptions");
  EXPECT_FALSE(v->FileRegChecked(20));
  EXPECT_TRUE(v->FileRegChecked(21));
  ASSERT_TRUE(v->WriteOptions());
  EXPECT_EQ(Stored("FileReg20_Checked"), "FALSE");
  EXPECT_EQ(Stored("FileReg21_Checked"), "TRUE");
  auto* late = new QCheckBox("21", v->TabSheet7);
  late->setObjectName("FileReg21");
  v->AdoptFileRegBoxes();
  EXPECT_TRUE(late->isChecked());
}

TEST_F(OptionsDialog, OpenWithItemsOfTheMainWindowAreStoredAndRead) {
  WriteIni("OpenWithProgram2_Caption=2. GIMP\r\nOpenWithProgram2_Enabled=TRUE\r\n");
  {
    Viewer v;  // no menu items yet: the dialog keeps the values
    ASSERT_TRUE(v->WriteOptions());
  }
  EXPECT_EQ(Stored("OpenWithProgram2_Caption"), "2. GIMP");
  EXPECT_EQ(Stored("OpenWithProgram2_Enabled"), "TRUE");
  EXPECT_EQ(Stored("OpenWithProgram3_Caption"), "3.");
  // With the items in the main window, reading sets them and writing takes them.
  auto main = std::make_unique<TMainForm1>(QStringList());
  SetMainForm1(main.get());
  // The main window's own items when it has them, else stand-ins with their names.
  QAction* items[10] = {};
  for (int n = 1; n <= 9; ++n) {
    const QString name = QString("OpenWithProgram%1").arg(n);
    items[n] = main->findChild<QAction*>(name);
    if (!items[n]) {
      items[n] = new QAction(main.get());
      items[n]->setObjectName(name);
    }
    items[n]->setText(QString("%1.").arg(n));
    items[n]->setEnabled(false);
  }
  {
    TViewerOptions options(main.get());
    EXPECT_EQ(items[2]->text(), "2. GIMP");
    EXPECT_TRUE(items[2]->isEnabled());
    EXPECT_FALSE(items[3]->isEnabled());
    items[5]->setText("5. Darktable");
    items[5]->setEnabled(true);
    ASSERT_TRUE(options.WriteOptions());
  }
  SetMainForm1(nullptr);
  EXPECT_EQ(Stored("OpenWithProgram5_Caption"), "5. Darktable");
  EXPECT_EQ(Stored("OpenWithProgram5_Enabled"), "TRUE");
}

TEST_F(OptionsDialog, ThumbnailSizeSlidersSetCellsAndTheSizeButton) {
  Viewer v;
  QToolButton* sizeButton = v.main->findChild<QToolButton*>("ThumbSizeButton");
  if (!sizeButton) {
    sizeButton = new QToolButton(v.main.get());
    sizeButton->setObjectName("ThumbSizeButton");
  }
  // Values other than the fresh start's (the views' cells div 10), so that each one is a change.
  v->ThumbHeight->setValue(12);
  v->ThumbWidth->setValue(16);
  EXPECT_EQ(v->Effects().Thumbnails.CellWidth, 160);
  EXPECT_EQ(v->Effects().Thumbnails.CellHeight, 120);
  EXPECT_EQ(v->ThumbWidth->toolTip(), "160");
  EXPECT_EQ(sizeButton->text(), "160 X 120");
  v->ThumbBorderSize->setValue(9);
  EXPECT_EQ(v->Effects().Thumbnails.Border, 9);
  EXPECT_EQ(v->ThumbBorderSize->toolTip(), "9");
}

TEST_F(OptionsDialog, CheckBoxHandlersReachTheirComponents) {
  Viewer v;
  QToolButton* up = v.main->Browsing->UpFolder1;
  ASSERT_NE(up, nullptr);
  up->setEnabled(true);
  // A stand-in of the main window's item, beside any it has of the same name.
  auto* rating = new QAction("Show Rating", v.main.get());
  rating->setObjectName("ShowRatingColorLabels1");
  rating->setCheckable(true);
  struct Case {
    QAbstractButton* box;
    std::function<bool(const TOptionEffects&)> effect;
  };
  const Case cases[] = {
      {v->HideCaptions, [](const TOptionEffects& e) { return e.ThumbnailManager.HideCaption; }},
      {v->UseShellExtraction,
       [](const TOptionEffects& e) { return e.ThumbnailManager.UseShellExtraction && e.ThumbnailManager.UseFoldersShellExtraction; }},
      {v->HotTrackForFileListAndFolder, [](const TOptionEffects& e) { return e.Tree.HotTrack && e.List.HotTrack; }},
      {v->AutoScrollOnExpand, [](const TOptionEffects& e) { return e.Tree.AutoScrollOnExpand && e.List.AutoScrollOnExpand; }},
      {v->SaveNetworkPaths, [](const TOptionEffects& e) { return e.Mru.SaveNetworkPaths && e.History.SaveNetworkPaths; }},
      {v->AlphaSelectRectDrag,
       [](const TOptionEffects& e) { return e.Tree.BlendedSelectionRect && e.Thumbnails.AlphaBlendSelRect; }},
      {v->UseColorManagementSystem, [](const TOptionEffects& e) { return e.EnableCMS; }},
      {v->ShowDetailedHint, [](const TOptionEffects& e) { return e.Thumbnails.QueryInfoHints; }},
  };
  for (const Case& c : cases) {
    ASSERT_FALSE(c.box->isChecked()) << c.box->objectName().toStdString();
    c.box->click();
    EXPECT_TRUE(c.effect(v->Effects())) << c.box->objectName().toStdString();
    c.box->click();
    EXPECT_FALSE(c.effect(v->Effects())) << c.box->objectName().toStdString();
  }
  // The box drives the imaging layer's process-wide switch.
  v->UseColorManagementSystem->click();
  EXPECT_TRUE(imaging::CmsEnabled());
  v->UseColorManagementSystem->click();
  EXPECT_FALSE(imaging::CmsEnabled());
  // Folder objects of list and thumbnails, not of the tree.
  v->HiddenObject->click();
  EXPECT_FALSE(v->Effects().List.Hidden);
  EXPECT_FALSE(v->Effects().Thumbnails.Hidden);
  v->ShowRatingandColorLabels->click();
  EXPECT_TRUE(rating->isChecked());
  v->RootFolder->setCurrentIndex(1);
  v->RootFolderClick();
  EXPECT_EQ(v->Effects().Tree.Root, rfDrives);
  EXPECT_EQ(v->Effects().PathBox.Root, rfDrives);
  EXPECT_FALSE(up->isEnabled());
  for (QWidget* w : v.main->findChildren<QWidget*>("UpFolder1")) EXPECT_FALSE(w->isEnabled());
  v->SmoothScrollForFullScreen->click();
  EXPECT_TRUE(v->Effects().FullSize.MovingScroll);
  EXPECT_EQ(v->Effects().FullSize.SmoothScrollStep, 10);
  v->MouseInteractForPreview->setCurrentIndex(2);
  EXPECT_FALSE(v->Effects().Preview.Scroll);
  EXPECT_TRUE(v->Effects().Preview.SelectZoom);
  EXPECT_EQ(v->Effects().Preview.SelectionClears, 1);
  v->MouseInteractForPreview->setCurrentIndex(1);
  EXPECT_TRUE(v->Effects().Preview.Scroll);
  EXPECT_FALSE(v->Effects().Preview.SelectZoom);
  v->OriginalSize->click();
  EXPECT_EQ(v->Effects().FullSizeMode, TFullSizeMode::fmOriginalSize);
  v->FullScreenView->click();
  EXPECT_TRUE(v->Effects().FullSizeFullScreen);
  v->TreeLineMode->Button(0)->click();
  EXPECT_FALSE(v->Effects().Tree.LineModeBands);
}

TEST_F(OptionsDialog, StartFolderChoiceSwitchesOkAndSave) {
  Viewer v;
  QSignalSpy mru(v.options.get(), &TViewerOptions::MruSaveRequested);
  EXPECT_FALSE(v->OkandSave->isEnabled());
  v->ResetStartupTo->click();
  EXPECT_TRUE(v->OkandSave->isEnabled());
  v->OkandSave->click();
  ASSERT_EQ(mru.count(), 1);
  EXPECT_EQ(mru.at(0).at(0).toString(), SettingsFolder() + "/ViewerMRU.cfg");
  v->LastVisitedFolder->click();
  EXPECT_FALSE(v->OkandSave->isEnabled());
}

TEST_F(OptionsDialog, CacheOnOffTogglesBothBoxes) {
  Viewer v;
  v->SaveTheThumbnailCache->click();
  ASSERT_TRUE(v->SaveTheThumbnailCache->isChecked());
  v->CacheOnOff->click();
  EXPECT_FALSE(v->LoadTheThumbnailCache->isChecked());
  EXPECT_FALSE(v->SaveTheThumbnailCache->isChecked());
  EXPECT_FALSE(v->Effects().ThumbnailManager.AutoSave);
  v->CacheOnOff->click();
  EXPECT_TRUE(v->LoadTheThumbnailCache->isChecked());
  EXPECT_TRUE(v->SaveTheThumbnailCache->isChecked());
  EXPECT_TRUE(v->Effects().ThumbnailManager.AutoLoad);
  EXPECT_TRUE(v->Effects().ThumbnailManager.AutoSave);
}

TEST_F(OptionsDialog, CustomFolderWithAnEmptyFieldKeepsTheCacheFolderUntilBrowsed) {
  const QString chosen = korvana::test::freshDir("custom-cache");
  TViewerOptions::SetFolderChooser([chosen](QWidget*, const QString&) { return chosen; });
  Viewer v;
  v->show();
  const QString before = v->Effects().ThumbnailManager.StorageRepositoryFolder;
  v->CustomFolder->click();
  EXPECT_FALSE(v->CustomFolderPanel->isHidden());
  EXPECT_EQ(v->Effects().ThumbnailManager.StorageRepositoryFolder, before);
  v->BrowseButton->click();
  EXPECT_EQ(v->CustomFolderCache->text(), chosen);
  EXPECT_EQ(v->Effects().ThumbnailManager.StorageRepositoryFolder, chosen + "/");
  v->CentralFolder->click();
  EXPECT_TRUE(v->CustomFolderPanel->isHidden());
  EXPECT_EQ(v->Effects().ThumbnailManager.StorageRepositoryFolder, LocalSettingsFolder() + "/Cache");
  // Cancel in the folder dialog changes nothing.
  TViewerOptions::SetFolderChooser([](QWidget*, const QString&) { return QString(); });
  v->CustomFolder->click();
  v->BrowseButton->click();
  EXPECT_EQ(v->CustomFolderCache->text(), chosen);
  TViewerOptions::SetFolderChooser(nullptr);
}

TEST_F(OptionsDialog, StoredCustomFolderThatIsEmptyOrRelativeMeansTheCentralCache) {
  const std::pair<const char*, QString> cases[] = {
      {"", LocalSettingsFolder() + "/Cache"},
      {"cache", LocalSettingsFolder() + "/Cache"},
      {"/var/tmp/thumbs", "/var/tmp/thumbs/"},
  };
  for (const auto& [text, folder] : cases) {
    ClearSettings();
    WriteIni(QString("CentralFolder_Checked=FALSE\r\nCustomFolder_Checked=TRUE\r\nCustomFolderCache_Text=%1\r\n").arg(text));
    Viewer v;
    EXPECT_TRUE(v->CustomFolder->isChecked());
    EXPECT_EQ(v->Effects().ThumbnailManager.StorageRepositoryFolder, folder) << text;
    EXPECT_TRUE(v->Effects().ThumbnailManager.RepositoryStorage);
  }
}

TEST_F(OptionsDialog, ClearCacheDeletesOnlyTheCachesOwnFiles) {
  Viewer v;
  // Central folder: albums of both storage names go; anything else stays.
  const QString central = LocalSettingsFolder() + "/Cache";
  QDir().mkpath(central + "/sub");
  const QString a1 = Album(central, "ThumbnailsCache.dat");
  const QString a2 = Album(central, "Thumbnails.album", "fedcba9876543210");
  const QString other = central + "/notes.txt";
  korvana::test::writeAll(other, "keep");
  korvana::test::writeAll(central + "/sub/x.dat", "keep");
  const QString lookalike = central + "/0123456789ABCDEF.Thumbnails.album";  // upper-case hex: not ours
  korvana::test::writeAll(lookalike, "keep");
  // A folder named like the cache file, relative to the working folder, is never touched.
  const QString work = korvana::test::freshDir("work");
  QDir().mkpath(work + "/ThumbnailsCache.dat");
  korvana::test::writeAll(work + "/ThumbnailsCache.dat/precious.txt", "keep");
  const QString oldCwd = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(work));
  v->CacheFileName->setText("ThumbnailsCache.dat");
  v->ClearCacheButton->click();
  EXPECT_FALSE(QFile::exists(a1));
  EXPECT_FALSE(QFile::exists(a2));
  EXPECT_TRUE(QFile::exists(other));
  EXPECT_TRUE(QFile::exists(lookalike));
  EXPECT_TRUE(QFile::exists(central + "/sub/x.dat"));
  EXPECT_TRUE(QFile::exists(work + "/ThumbnailsCache.dat/precious.txt"));
  EXPECT_FALSE(v->ClearCacheButton->isEnabled());
  // Custom folder: its albums go, the central ones stay.
  const QString custom = korvana::test::freshDir("custom");
  const QString c1 = Album(custom, "ThumbnailsCache.dat");
  const QString keepCentral = Album(central, "ThumbnailsCache.dat", "1111111111111111");
  v->CustomFolder->click();
  EXPECT_TRUE(v->ClearCacheButton->isEnabled());  // a storage click enables it again
  v->CustomFolderCache->setText(custom);
  v->ClearCacheButton->click();
  EXPECT_FALSE(QFile::exists(c1));
  EXPECT_TRUE(QFile::exists(keepCentral));
  EXPECT_TRUE(QFile::exists(work + "/ThumbnailsCache.dat/precious.txt"));
  QDir::setCurrent(oldCwd);
  // Closing the dialog enables it again.
  v->show();
  v->close();
  EXPECT_TRUE(v->ClearCacheButton->isEnabled());
}

TEST_F(OptionsDialog, AnAttachedThumbnailEngineTakesTheCacheSettings) {
  Viewer v;
  ThumbnailEngine engine;
  v->AttachThumbnailEngine(&engine);
  EXPECT_EQ(engine.diskCacheFolder(), LocalSettingsFolder() + "/Cache");
  EXPECT_EQ(engine.storageFileName(), "Thumbnails.album");
  v->LoadTheThumbnailCache->click();
  const bool compressed = v->Compressed->isChecked();  // the fresh start copies the main window's
  v->Compressed->click();
  EXPECT_TRUE(engine.diskCacheLoad());
  EXPECT_FALSE(engine.diskCacheSave());
  EXPECT_EQ(engine.diskCacheCompressed(), !compressed);
  const QString custom = korvana::test::freshDir("engine-cache");
  v->CustomFolder->click();
  v->CustomFolderCache->setText(custom);
  EXPECT_EQ(engine.diskCacheFolder(), custom);
  v->CacheFileName->setText("Mine.dat");
  EXPECT_EQ(engine.storageFileName(), "Mine.dat");
}

TEST_F(OptionsDialog, StyleChangeAsksAndClosesOnlyOnOk) {
  const QString log = korvana::test::freshDir("log") + "/messages.txt";
  qputenv("KORVANA_MESSAGE_LOG", log.toUtf8());
  qputenv("KORVANA_MESSAGE_ANSWERS", "Cancel,OK");
  ResetMessageAnswerQueue();
  Viewer v;
  QSignalSpy closed(v.main.get(), &TMainForm1::Closed);
  v.main->show();
  v->show();
  v->StyleComboBox->setCurrentIndex(3);  // as a user's choice: the change event runs
  EXPECT_TRUE(v->isVisible());
  EXPECT_EQ(closed.count(), 0);
  EXPECT_EQ(v->StyleComboBox->currentIndex(), 3);
  EXPECT_EQ(ActiveStyleName(), "Windows");  // takes effect at the next start
  v->StyleComboBox->setCurrentIndex(5);
  EXPECT_FALSE(v->isVisible());
  EXPECT_EQ(closed.count(), 1);
  EXPECT_EQ(Stored("StyleComboBox_ItemIndex"), "5");
  const QStringList lines = QString::fromUtf8(korvana::test::readAll(log)).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].startsWith("Confirmation\tOK,Cancel\t\\n\\rViewer restart required, close Viewer now?\tCancel"));
  EXPECT_TRUE(lines[1].startsWith("Confirmation\tOK,Cancel\t\\n\\rViewer restart required, close Viewer now?\tOK"));
}

TEST_F(OptionsDialog, StoredStyleIsAppliedAtStartAndDisablesTheColourGroups) {
  WriteIni("StyleComboBox_ItemIndex=3\r\n");
  Viewer v;
  EXPECT_EQ(ActiveStyleName(), "Windows10 Dark");
  EXPECT_FALSE(v->GroupBoxPreviewFullScreenBackgroundColors->isEnabled());
  EXPECT_FALSE(v->ColorScrollBox->isEnabled());
  EXPECT_TRUE(v->GroupBoxStyle->isEnabled());
  EXPECT_EQ(v->Effects().Preview.Background, QColorToColor(ActiveStyleColors().generalBackground));
  korvana::SetStyle(0);
  ClearSettings();
  WriteIni("StyleComboBox_ItemIndex=0\r\n");
  Viewer plain;
  EXPECT_TRUE(plain->GroupBoxPreviewFullScreenBackgroundColors->isEnabled());
  EXPECT_TRUE(plain->ColorScrollBox->isEnabled());
}

TEST_F(OptionsDialog, DefaultSettingsOncePerRunWithoutARestartQuestion) {
  const QString log = korvana::test::freshDir("log") + "/messages.txt";
  qputenv("KORVANA_MESSAGE_LOG", log.toUtf8());
  WriteIni("StyleComboBox_ItemIndex=2\r\nThumbWidth_Position=40\r\nHideCaptions_Checked=TRUE\r\n"
           "FontName_Caption=DejaVu Serif\r\nFontSize_Caption=14\r\nTextColor_SelectedColor=clRed\r\n"
           "AlphaSelectRectDrag_Checked=TRUE\r\nResetStartupTo_Checked=TRUE\r\nLastVisitedFolder_Checked=FALSE\r\n");
  Viewer v;
  ASSERT_EQ(ActiveStyleName(), "Windows10 Blue");
  v->DefaultSettings1->click();
  EXPECT_FALSE(v->DefaultSettings1->isEnabled());
  EXPECT_EQ(v->StyleComboBox->currentIndex(), 0);
  EXPECT_EQ(ActiveStyleName(), "Windows10 Blue");  // applied at the next start
  EXPECT_FALSE(QFile::exists(log));                 // no question asked
  EXPECT_EQ(v->ThumbWidth->value(), 12);
  EXPECT_EQ(v->Effects().Thumbnails.CellWidth, 120);
  EXPECT_TRUE(v->HideCaptions->isChecked());   // left as it is
  EXPECT_TRUE(v->ResetStartupTo->isChecked());  // left as it is
  EXPECT_EQ(v->FontName->Caption(), "Segoe UI");
  EXPECT_EQ(v->FontSize->text(), "9");
  EXPECT_EQ(v->Effects().Tree.FontName, "Segoe UI");
  EXPECT_EQ(v->Effects().Thumbnails.HeaderFontSize, 9);
  EXPECT_EQ(v->TextColor->SelectedColor(), clBlack);
  EXPECT_EQ(v->Effects().Tree.FolderTextColor, clBlack);
  EXPECT_EQ(v->Effects().Thumbnails.FontColor, clBlack);
  EXPECT_EQ(v->Effects().Tree.FontColor, clWindowText);
  EXPECT_FALSE(v->AlphaSelectRectDrag->isChecked());
  EXPECT_FALSE(v->Effects().Tree.BlendedSelectionRect);
  EXPECT_EQ(v->FileListNodeHeightEdit->value(), 21);
  EXPECT_EQ(v->Effects().List.DefaultNodeHeight, 21);
  v->show();
  v->close();
  EXPECT_EQ(Stored("StyleComboBox_ItemIndex"), "0");
}

TEST_F(OptionsDialog, FontDialogSetsLabelsAndFontsAndCancelChangesNothing) {
  Viewer v;
  TViewerOptions::SetFontChooser([](QWidget*, const QFont&) -> std::optional<QFont> { return QFont("DejaVu Sans", 13); });
  v->SelectFontButton->click();
  EXPECT_EQ(v->FontName->Caption(), "DejaVu Sans");
  EXPECT_EQ(v->FontSize->text(), "13");
  EXPECT_EQ(v->Effects().List.FontSize, 13);
  EXPECT_EQ(v->Effects().PathBox.FontName, "DejaVu Sans");
  TViewerOptions::SetFontChooser([](QWidget*, const QFont&) -> std::optional<QFont> { return std::nullopt; });
  v->SelectFontButton->click();
  EXPECT_EQ(v->FontName->Caption(), "DejaVu Sans");
  EXPECT_EQ(v->Effects().List.FontSize, 13);
  v->DefaultFontButton->click();
  EXPECT_EQ(v->Effects().Tree.FontName, "Segoe UI");
  EXPECT_EQ(v->Effects().Tree.FontSize, 9);
  TViewerOptions::SetFontChooser(nullptr);
}

TEST_F(OptionsDialog, DockableBoxFollowsTheMainWindowWidth) {
  struct Case {
    int width;
    bool expanded;
    bool enabled;
    bool checked;
  };
  const Case cases[] = {{1000, false, false, false}, {1279, false, false, false}, {1280, false, true, true},
                        {1600, true, false, true}};
  for (const Case& c : cases) {
    ClearSettings();
    WriteIni("ImageInfoandMultipageViewDockable_Checked=TRUE\r\n");
    Viewer v;
    v.main->resize(c.width, 700);
    v.main->ExpandedView2->setChecked(c.expanded);
    v->show();
    EXPECT_EQ(v->ImageInfoandMultipageViewDockable->isEnabled(), c.enabled) << c.width;
    EXPECT_EQ(v->ImageInfoandMultipageViewDockable->isChecked(), c.checked) << c.width;
    v->hide();
  }
  // Choosing "Expanded View" disables the box but keeps its tick.
  ClearSettings();
  WriteIni("ImageInfoandMultipageViewDockable_Checked=TRUE\r\n");
  Viewer v;
  v.main->resize(1400, 700);
  v->show();
  ASSERT_TRUE(v->ImageInfoandMultipageViewDockable->isEnabled());
  v->StartInExpandedView->click();
  EXPECT_FALSE(v->ImageInfoandMultipageViewDockable->isEnabled());
  EXPECT_TRUE(v->ImageInfoandMultipageViewDockable->isChecked());
}

TEST_F(OptionsDialog, CloseOnTheThumbviewTabAsksForARebuild) {
  Viewer v;
  QSignalSpy rebuild(v.options.get(), &TViewerOptions::ThumbnailListRebuildRequested);
  v->show();
  v->close();
  EXPECT_EQ(rebuild.count(), 0);
  v.main->TabControl1->setCurrentIndex(1);
  v->show();
  v->CloseButton1->click();
  EXPECT_EQ(rebuild.count(), 1);
  EXPECT_FALSE(v->isVisible());
  // Escape closes as the close button does, and stores.
  QFile::remove(ViewerIni());
  v->show();
  v->reject();
  EXPECT_TRUE(QFile::exists(ViewerIni()));
}

TEST_F(OptionsDialog, ColourButtonsKeepTheirDesignedSizeAt96AndNamesWhenStored) {
  Viewer v;
  for (TColorButton* b : v->ColorButtons()) {
    EXPECT_EQ(b->ButtonHeight(), 25);
    EXPECT_EQ(b->ColorSize(), 18);
    EXPECT_EQ(b->ArrowWidth(), 13);
  }
  QSignalSpy changed(v->TreeLineColor, &TColorButton::ColorChange);
  v->TreeLineColor->SetSelectedColor(clBtnShadow);  // unchanged: no event
  EXPECT_EQ(changed.count(), 0);
  v->TreeLineColor->SetSelectedColor(clHighlight);
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(v->Effects().Tree.Colors.TreeLineColor, clHighlight);
  EXPECT_EQ(v->Effects().List.Colors.TreeLineColor, clHighlight);
  ASSERT_TRUE(v->WriteOptions());
  EXPECT_EQ(Stored("TreeLineColor_SelectedColor"), "clHighlight");
}

TEST_F(OptionsDialog, OptionValuesFollowTheControlsAndSetThem) {
  WriteIni("ShowRatingandColorLabels_Checked=TRUE\r\nQuickZoomLevelForPreview_ItemIndex=3\r\nQuickZoomLevelForFullScreen_ItemIndex=4\r\nThumbWidth_Position=12\r\n");
  Viewer v;
  TViewerOptionValues& values = ViewerOptionValues();
  // What the file gave the controls, the values hold; every row equals its control.
  EXPECT_TRUE(values.ShowRatingandColorLabels());
  EXPECT_EQ(values.QuickZoomLevelForPreview(), 3);
  EXPECT_EQ(values.ThumbWidth(), 12);
  for (const TOptionDef& d : ViewerOptionTable()) {
    if (d.page == TOptionPage::pgMainWindow || d.page == TOptionPage::pgAssociation) continue;
    const QWidget* control = v.options->findChild<QWidget*>(d.control);
    ASSERT_NE(control, nullptr) << d.key.toStdString();
  }
  // A control's change reaches the values before its handler runs: the handler's readers see it.
  bool seenInHandler = false;
  QObject::connect(v.options.get(), &TViewerOptions::OptionApplied, [&](THandler h) {
    if (h == THandler::HideCaptionsClick) seenInHandler = values.HideCaptions();
  });
  v->HideCaptions->click();
  EXPECT_TRUE(seenInHandler);
  v->MouseWheelForFullScreen->setCurrentIndex(1);
  EXPECT_EQ(values.MouseWheelForFullScreen(), 1);
  v->CustomFolderCache->setText("/tmp/cache");
  EXPECT_EQ(values.CustomFolderCache(), "/tmp/cache");
  v->TextColor->SetSelectedColor(clRed);
  EXPECT_EQ(values.TextColor(), clRed);
  // Another window's change sets the control, with its change handler as a program's change runs it.
  values.SetShowRatingandColorLabels(false);
  EXPECT_FALSE(v->ShowRatingandColorLabels->isChecked());
  values.SetThumbHeight(20);
  EXPECT_EQ(v->ThumbHeight->value(), 20);
  EXPECT_EQ(v->Effects().Thumbnails.CellHeight, 200);
  // A closed dialog leaves the built-in values.
  v.options.reset();
  SetViewerOptions(nullptr);
  EXPECT_FALSE(values.HideCaptions());
  EXPECT_EQ(values.ThumbWidth(), 6);
}
