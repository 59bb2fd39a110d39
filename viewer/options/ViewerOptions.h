#pragma once
// The options dialog. Its controls are the Viewer's live settings: the other windows read them at the
// moment of use through ViewerOptions()->Field. Created once right after the main window (its
// creation reads "Viewer.ini"), shown non-modally by the main window's Options command, hidden (never
// destroyed) when closed; closing stores every option. GUI thread only.
//
// "Viewer.ini" (SettingsFolder, section "ViewerOptions") is kept by AppIniFileStorage1 with the
// table of viewer/options/store/OptionTable.h: every key in table order, booleans "TRUE"/"FALSE", no
// encoding of its own (a file with a byte-order mark keeps it), keys it does not write left alone.
//
// Effects on other windows' components go to Effects() (see OptionEffects.h) and, through the main
// window's host (OptionsHost.h), to the components it offers (UpFolder1, ShowRatingColorLabels1,
// ThumbSizeButton, OpenWithProgram1..9, the pane items, ExpandedView2, the current tab).
// The Association page TabSheet7 holds the association page's own widget with the check boxes
// FileReg1..FileReg23 (found by objectName); a box that is not there has its value kept by the
// dialog.
#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "platform/color/ColorCodec.h"
#include "platform/ui/RadioGroup.h"
#include "viewer/options/store/OptionEffects.h"
#include "viewer/options/store/OptionStore.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFont;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSlider;
class QSpinBox;
class QTabWidget;

namespace korvana {
class TIniFileStorage;
class ThumbnailEngine;
}  // namespace korvana

namespace korvana::viewer {

class TAssociationPage;
class TColorButton;

// A label that reacts to a click (the font-name label).
class TClickLabel : public QWidget {
  Q_OBJECT
 public:
  TClickLabel(const QString& name, const QString& caption, QWidget* parent);
  QString Caption() const;
  void SetCaption(const QString& caption);
  QLabel* Label() const { return label_; }
 signals:
  void Click();
 protected:
  void mousePressEvent(QMouseEvent* event) override;
 private:
  QLabel* label_ = nullptr;
};

class TViewerOptions : public QDialog {
  Q_OBJECT
 public:
  explicit TViewerOptions(QWidget* parent = nullptr);
  // arguments: the program's command line without the program name (the constructor above takes
  // the main window's).
  TViewerOptions(QWidget* parent, const QStringList& arguments);
  ~TViewerOptions() override;

  // ---- the store ----
  // AppIniFileStorage1: SettingsFolder "Viewer.ini", saved at every write.
  TIniFileStorage* AppIniFileStorage1() const { return storage_.get(); }
  void ReadFromAppStorage(TIniFileStorage& storage, const QString& basePath);
  // False when the file could not be written (the storage keeps the changes pending).
  bool WriteToAppStorage(TIniFileStorage& storage, const QString& basePath);
  // WriteToAppStorage with AppIniFileStorage1 and "ViewerOptions": the close query, the Options
  // command and the thumbnail-size commands call this.
  bool WriteOptions();
  // Whether SettingsFolder "Viewer.ini" exists.
  static bool ViewerIniExists();
  void ResetOptionsToDefaults();
  // Keys whose stored values did not convert at the last read.
  QStringList SkippedKeys() const { return skippedKeys_; }

  // What the handlers have set on the other windows' components.
  const TOptionEffects& Effects() const { return effects_; }

  // The thumbnail engine of the thumbnail list: the cache settings go to it at once. Not owned.
  void AttachThumbnailEngine(ThumbnailEngine* engine);

  // Association page: the box of group n (1..23) once the page holds it, else nullptr.
  QAbstractButton* FileReg(int n) const;
  // The state of group n, from the box or, while there is none, as last read or set.
  bool FileRegChecked(int n) const;
  // Gives boxes FileReg1..23 that appeared in TabSheet7 later the values the dialog kept for them.
  void AdoptFileRegBoxes();

  // Modal choosers, replaceable for tests (nothing on Cancel).
  using FontChooser = std::function<std::optional<QFont>(QWidget* parent, const QFont& current)>;
  using FolderChooser = std::function<QString(QWidget* parent, const QString& current)>;
  static void SetFontChooser(FontChooser chooser);
  static void SetFolderChooser(FolderChooser chooser);

  // ---- handlers ----
  void RunHandler(THandler handler);
  void SetImageInfoandMultipageViewDockable();
  void CopyTreeColorsToList();
  void AutoFitColumnsForFileListClick();
  void StartinPreviewClick();
  void StartinThumbviewClick();
  void StartInExpandedViewClick();
  void LastVisitedFolderClick();
  void ResetStartupToClick();
  void OkandSaveClick();
  void ShowRatingandColorLabelsClick();
  void UseColorManagementSystemClick();
  void RootFolderClick();
  void AnimateExpandForFileListAndFolderClick();
  void AutoExpandForFileListAndFolderClick();
  void AutoScrollOnExpandClick();
  void HotTrackForFileListAndFolderClick();
  void ExpandableFoldersForFileListAndFolderClick();
  void CenterScrollintoViewForFolderClick();
  void FolderObjectClick();
  void NonFolderObjectClick();
  void HiddenObjectClick();
  void TreeLineModeClick();
  void SaveMappedDrivePathsClick();
  void SaveNetworkPathsClick();
  void SaveRemovableDrivePathsClick();
  void FolderNodeHeightEditChange();
  void FileListNodeHeightEditChange();
  void FolderDropdownNodeHeightEditChange();
  void FontNameClick();
  void SelectFontButtonClick();
  void DefaultFontButtonClick();
  void HideCaptionsClick();
  void ShowDetailedHintClick();
  void HotTrackForThumbviewClick();
  void AlwaysShowHeaderClick();
  void UseShellExtractionClick();
  void UseSubsamplingClick();
  void UseStretchClick();
  void UseExifExtractionClick();
  void UseExifOrientationClick();
  void LoadAllThumbnailsAtOnceClick();
  void ThumbWidthChange();
  void ThumbHeightChange();
  void ThumbBorderSizeChange();
  void LoadTheThumbnailCacheClick();
  void SaveTheThumbnailCacheClick();
  void CompressedClick();
  void CacheFileNameChange();
  void CentralFolderClick();
  void CustomFolderCacheChange();
  void BrowseButtonClick();
  void CacheOnOffClick();
  void ClearCacheButtonClick();
  void BackgroundColorColorChange();
  void TextColorColorChange();
  void CompressedTextColorColorChange();
  void ExpandedMarkTextColorColorChange();
  void HighlightFillColorColorChange();
  void HighlightBorderColorColorChange();
  void DropTargetFillColorColorChange();
  void DropTargetBorderColorColorChange();
  void AlphaSelectRectDragClick();
  void AlphaBlendSelectFillColorColorChange();
  void AlphaBlendSelectBorderColorColorChange();
  void TreeLineColorColorChange();
  void HotTrackColorColorChange();
  void PreviewBackgroundColorColorChange();
  void FullScreenBackgroundColorColorChange();
  void DefaultColorsClick();
  void ZoomFilterForPreviewClick();
  void ZoomFilterForFullScreenClick();
  void DelayedFilteringForPreviewClick();
  void DelayedFilteringForFullScreenClick();
  void SmoothScrollForPreviewClick();
  void SmoothScrollForFullScreenClick();
  void MouseInteractForPreviewChange();
  void MouseInteractForFullScreenChange();
  void ShrinkToFitClick();
  void StyleComboBoxChange();
  void DefaultSettings1Click();
  void CloseButton1Click();
  // The dialog's part of the main window's SetStyle: applies the chosen style to the application and,
  // while a style other than "Windows" is active, disables the background-colour group and the colour
  // scroll box (the style's colours are used).
  void SetStyle();

  // ---- components ----
  QTabWidget* PageControl1 = nullptr;
  QWidget* TabSheet1 = nullptr;  // "Startup && General"
  QWidget* TabSheet2 = nullptr;  // "File List and Folder"
  QWidget* TabSheet3 = nullptr;  // "Font"
  QWidget* TabSheet4 = nullptr;  // "Thumbview"
  QWidget* TabSheet5 = nullptr;  // "Thumbview Cache"
  QWidget* TabSheet6 = nullptr;  // "Color"
  QWidget* TabSheet8 = nullptr;  // "Preview"
  QWidget* TabSheet9 = nullptr;  // "Full Screen"
  QWidget* TabSheet7 = nullptr;  // "Association"
  TAssociationPage* AssociationPage = nullptr;  // fills TabSheet7; holds FileReg1..FileReg23
  QPushButton* CloseButton1 = nullptr;

  // Startup & General
  QRadioButton* StartinPreview = nullptr;
  QRadioButton* StartinThumbview = nullptr;
  QRadioButton* StartInExpandedView = nullptr;
  QCheckBox* RememberPreviewThumbviewSize = nullptr;
  QCheckBox* ImageInfoandMultipageViewDockable = nullptr;
  QCheckBox* LaunchAsMaximized = nullptr;
  QRadioButton* MainWindowWhenStartingWithImage = nullptr;
  QRadioButton* FullScreenandExitViewerWhenStartingWithImage = nullptr;
  QPushButton* DefaultSettings1 = nullptr;
  QRadioButton* ResetStartupTo = nullptr;
  QRadioButton* LastVisitedFolder = nullptr;
  QPushButton* OkandSave = nullptr;
  QCheckBox* ShowRatingandColorLabels = nullptr;
  QCheckBox* UseColorManagementSystem = nullptr;

  // File List and Folder
  QComboBox* RootFolder = nullptr;
  QCheckBox* AnimateExpandForFileListAndFolder = nullptr;
  QCheckBox* AutoExpandForFileListAndFolder = nullptr;
  QCheckBox* AutoScrollOnExpand = nullptr;
  QCheckBox* HotTrackForFileListAndFolder = nullptr;
  QCheckBox* ExpandableFoldersForFileListAndFolder = nullptr;
  QCheckBox* AutoFitColumnsForFileList = nullptr;
  QCheckBox* CenterScrollintoViewForFolder = nullptr;
  QCheckBox* FolderObject = nullptr;
  QCheckBox* NonFolderObject = nullptr;
  QCheckBox* HiddenObject = nullptr;
  TRadioGroup* TreeLineMode = nullptr;
  QCheckBox* SaveMappedDrivePaths = nullptr;
  QCheckBox* SaveNetworkPaths = nullptr;
  QCheckBox* SaveRemovableDrivePaths = nullptr;

  // Font
  QSpinBox* FolderNodeHeightEdit = nullptr;
  QSpinBox* FileListNodeHeightEdit = nullptr;
  QSpinBox* FolderDropdownNodeHeightEdit = nullptr;
  TClickLabel* FontName = nullptr;
  QLabel* FontSize = nullptr;
  QPushButton* SelectFontButton = nullptr;
  QPushButton* DefaultFontButton = nullptr;

  // Thumbview
  QCheckBox* HideCaptions = nullptr;
  QCheckBox* ShowDetailedHint = nullptr;
  QCheckBox* HotTrackForThumbview = nullptr;
  QCheckBox* AlwaysShowHeader = nullptr;
  QCheckBox* UseShellExtraction = nullptr;
  QCheckBox* UseSubsampling = nullptr;
  QCheckBox* UseStretch = nullptr;
  QCheckBox* UseExifExtraction = nullptr;
  QCheckBox* UseExifOrientation = nullptr;
  QCheckBox* LoadAllThumbnailsAtOnce = nullptr;
  QSlider* ThumbBorderSize = nullptr;
  QSlider* ThumbWidth = nullptr;
  QSlider* ThumbHeight = nullptr;

  // Thumbview Cache
  QCheckBox* LoadTheThumbnailCache = nullptr;
  QCheckBox* SaveTheThumbnailCache = nullptr;
  QCheckBox* Compressed = nullptr;
  QPushButton* CacheOnOff = nullptr;
  QPushButton* ClearCacheButton = nullptr;
  QRadioButton* CentralFolder = nullptr;
  QRadioButton* CustomFolder = nullptr;
  QWidget* CustomFolderPanel = nullptr;
  QLineEdit* CustomFolderCache = nullptr;
  QPushButton* BrowseButton = nullptr;
  QLineEdit* CacheFileName = nullptr;

  // Color
  QScrollArea* ColorScrollBox = nullptr;
  TColorButton* TextColor = nullptr;
  TColorButton* CompressedTextColor = nullptr;
  TColorButton* ExpandedMarkTextColor = nullptr;
  TColorButton* HighlightFillColor = nullptr;
  TColorButton* HighlightBorderColor = nullptr;
  TColorButton* DropTargetFillColor = nullptr;
  TColorButton* DropTargetBorderColor = nullptr;
  QCheckBox* AlphaSelectRectDrag = nullptr;
  TColorButton* AlphaBlendSelectFillColor = nullptr;
  TColorButton* AlphaBlendSelectBorderColor = nullptr;
  TColorButton* TreeLineColor = nullptr;
  TColorButton* HotTrackColor = nullptr;
  QPushButton* DefaultColors = nullptr;
  QGroupBox* GroupBoxPreviewFullScreenBackgroundColors = nullptr;
  TColorButton* PreviewBackgroundColor = nullptr;
  TColorButton* FullScreenBackgroundColor = nullptr;
  TColorButton* BackgroundColor = nullptr;
  QGroupBox* GroupBoxStyle = nullptr;
  QComboBox* StyleComboBox = nullptr;

  // Preview
  QComboBox* ZoomFilterForPreview = nullptr;
  QCheckBox* DelayedFilteringForPreview = nullptr;
  QCheckBox* SmoothScrollForPreview = nullptr;
  QCheckBox* RotatebyEXIFOrientationForPreview = nullptr;
  QComboBox* JpegScaleForPreview = nullptr;
  QCheckBox* AutoFitSmallImagesForPreview = nullptr;
  QComboBox* QuickZoomLevelForPreview = nullptr;
  QCheckBox* CenterImagewithQuickZoomForPreview = nullptr;
  QComboBox* MouseWheelForPreview = nullptr;
  QComboBox* MouseInteractForPreview = nullptr;

  // Full Screen
  QRadioButton* ShrinkToFit = nullptr;
  QRadioButton* OriginalSize = nullptr;
  QCheckBox* FullScreenView = nullptr;
  QComboBox* ZoomFilterForFullScreen = nullptr;
  QCheckBox* DelayedFilteringForFullScreen = nullptr;
  QCheckBox* SmoothScrollForFullScreen = nullptr;
  QCheckBox* RotatebyEXIFOrientationForFullScreen = nullptr;
  QComboBox* JpegScaleForFullScreen = nullptr;
  QCheckBox* AutoFitSmallImagesForFullScreen = nullptr;
  QComboBox* QuickZoomLevelForFullScreen = nullptr;
  QCheckBox* CenterImagewithQuickZoomForFullScreen = nullptr;
  QComboBox* MouseWheelForFullScreen = nullptr;
  QComboBox* MouseInteractForFullScreen = nullptr;

  // Every colour button of the dialog.
  QList<TColorButton*> ColorButtons() const;

 signals:
  // After each handler ran (from a user's change or from reading): the views take Effects().
  void OptionApplied(korvana::viewer::THandler handler);
  // "&Ok and Save": the recent-folders list is to be saved to this file now.
  void MruSaveRequested(const QString& fileName);
  // The dialog closed while the main window shows tab 1: the thumbnail list is to be rebuilt.
  void ThumbnailListRebuildRequested();

 public:
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  class Controls;
  friend class Controls;

  void BuildPages();
  void BuildStartupPage();
  void BuildFileListPage();
  void BuildFontPage();
  void BuildThumbviewPage();
  void BuildCachePage();
  void BuildColorPage();
  void BuildViewPage(QWidget* page, bool fullScreen);
  void ConnectHandlers();
  // Keeps ViewerOptionValues() equal to the controls: each control's change updates its row (the
  // update runs before the control's handler), and a row changed by another window sets the control.
  void BindOptionValues();
  void SyncOptionValue(const TOptionDef& def);
  void SyncOptionValues();
  void FormCreate(const QStringList& arguments);
  void FormShow();
  void FormClose();
  void AfterConstruction();
  void FormAfterMonitorDpiChanged();
  void ApplyBackground();
  void Applied(THandler handler);
  void SetCacheRepository(const QString& folder);
  void ApplyCacheToEngine();
  TFreshValues FreshValues() const;
  void ShowHintAtMouse(QWidget* control, const QString& hint);

  std::unique_ptr<TIniFileStorage> storage_;
  std::unique_ptr<Controls> controls_;
  TOptionEffects effects_;
  QPointer<ThumbnailEngine> engine_;
  QStringList skippedKeys_;
  std::array<bool, 23> fileRegKept_{};
  std::array<QString, 9> openWithCaptionKept_;
  std::array<bool, 9> openWithEnabledKept_{};
  int lastPpi_ = 96;
  bool inFormClose_ = false;
  bool syncingValues_ = false;  // the controls are writing into ViewerOptionValues()
};

}  // namespace korvana::viewer
