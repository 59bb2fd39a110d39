#pragma once
// The Viewer's option table: the 132 keys of section "ViewerOptions" in "Viewer.ini", in reading and
// writing order, each with the control that holds it, its kind, its built-in value and what runs when
// it is read. Headless (Qt Core only); the table is built once and never changes.
//
// Key scheme: the control's name, "_" and the property ("_Checked", "_ItemIndex", "_Position",
// "_Value", "_Text", "_Caption", "_SelectedColor"; "_Caption" and "_Enabled" for the main window's
// nine "Open With" items). Two keys differ from their control's name in letter case only:
// "LaunchAsMaxiMized_Checked" (control LaunchAsMaximized) and "StartinExpandedView_Checked" (control
// StartInExpandedView); they are written exactly so.
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace korvana::viewer {

enum class TOptionKind {
  okChecked,        // check box or radio button; "TRUE" / "FALSE"
  okItemIndex,      // list or radio group; decimal, -1 = no choice
  okPosition,       // slider; decimal
  okValue,          // number box; decimal
  okText,           // text field; as it stands
  okCaption,        // label; as it stands
  okSelectedColor,  // colour button; colour text
  okItemCaption,    // the main window's "Open With" menu item: its caption
  okItemEnabled,    // ... its enabled state; "TRUE" / "FALSE"
};

// The dialog's pages in tab order; pgMainWindow marks the main window's menu items.
enum class TOptionPage {
  pgStartup,
  pgFileList,
  pgFont,
  pgThumbview,
  pgThumbviewCache,
  pgColor,
  pgPreview,
  pgFullScreen,
  pgAssociation,
  pgMainWindow,
};
inline constexpr int kOptionPageCount = 9;  // pages of the dialog (pgMainWindow is none)

// What reading a key runs.
enum class TApply {
  apNone,      // start / use / stored: only the control is set
  apHandler,   // the control's handler runs right after the key is read
  apOnChange,  // the control's handler runs when the value read differs from the control's value
};

// The handlers the store runs. The names are those of the dialog's methods (and of the main window's
// SetStyle); hNone ends a list.
enum class THandler {
  hNone,
  AutoFitColumnsForFileListClick,
  HideCaptionsClick,
  ShowDetailedHintClick,
  LoadAllThumbnailsAtOnceClick,
  UseSubsamplingClick,
  UseShellExtractionClick,
  UseStretchClick,
  UseExifExtractionClick,
  UseExifOrientationClick,
  CompressedClick,
  ThumbWidthChange,
  ThumbHeightChange,
  ThumbBorderSizeChange,
  AlwaysShowHeaderClick,
  LoadTheThumbnailCacheClick,
  SaveTheThumbnailCacheClick,
  CacheFileNameChange,
  CentralFolderClick,
  CustomFolderCacheChange,
  ApplyCacheRepositoryFolder,  // the repository folder set once more after the cache keys
  ShrinkToFitClick,
  FullScreenBackgroundColorColorChange,
  PreviewBackgroundColorColorChange,
  FolderObjectClick,
  NonFolderObjectClick,
  HiddenObjectClick,
  StartinPreviewClick,
  StartinThumbviewClick,
  StartInExpandedViewClick,
  RootFolderClick,
  SaveMappedDrivePathsClick,
  SaveNetworkPathsClick,
  SaveRemovableDrivePathsClick,
  ZoomFilterForPreviewClick,
  DelayedFilteringForPreviewClick,
  ZoomFilterForFullScreenClick,
  DelayedFilteringForFullScreenClick,
  SmoothScrollForPreviewClick,
  SmoothScrollForFullScreenClick,
  MouseInteractForPreviewChange,
  MouseInteractForFullScreenChange,
  HotTrackForFileListAndFolderClick,
  AutoExpandForFileListAndFolderClick,
  AnimateExpandForFileListAndFolderClick,
  ExpandableFoldersForFileListAndFolderClick,
  HotTrackForThumbviewClick,
  ResetStartupToClick,
  LastVisitedFolderClick,
  ShowRatingandColorLabelsClick,
  UseColorManagementSystemClick,
  BackgroundColorColorChange,
  TextColorColorChange,
  CompressedTextColorColorChange,
  ExpandedMarkTextColorColorChange,
  HighlightFillColorColorChange,
  HighlightBorderColorColorChange,
  DropTargetFillColorColorChange,
  DropTargetBorderColorColorChange,
  TreeLineColorColorChange,
  HotTrackColorColorChange,
  AlphaSelectRectDragClick,
  AlphaBlendSelectFillColorColorChange,
  AlphaBlendSelectBorderColorColorChange,
  CopyTreeColorsToList,
  TreeLineModeClick,
  AutoScrollOnExpandClick,
  CenterScrollintoViewForFolderClick,
  FontNameClick,
  FolderNodeHeightEditChange,
  FileListNodeHeightEditChange,
  FolderDropdownNodeHeightEditChange,
  SetStyle,
  ResetThumbnailStorage,  // storage file name "Thumbnails.album", repository LocalSettingsFolder "Cache"
};
// The handler's name as the dialog's method is called ("HideCaptionsClick"); "" for hNone.
QString HandlerName(THandler handler);

struct TOptionDef {
  int number = 0;       // 1..132, the row of the table
  QString key;          // exact spelling written to the file
  QString control;      // objectName of the control (or of the main window's menu item)
  TOptionKind kind = TOptionKind::okChecked;
  TOptionPage page = TOptionPage::pgStartup;
  QString builtIn;      // text form of the control's value before anything is read
  bool fresh = false;   // a start without "Viewer.ini" takes the value from the main window or a rule
  int fillIn = -1;      // value an empty choice (-1) gets after reading; -1: no fill-in
  TApply apply = TApply::apNone;
  THandler handler = THandler::hNone;      // run per `apply`
  std::array<THandler, 4> after{};         // run after the key in every case (ends of groups)
  int minimum = 0, maximum = 0;            // positions and values: the control's range;
                                           // item indexes: 0 .. item count - 1
};

// The 132 rows in table order.
const std::vector<TOptionDef>& ViewerOptionTable();
inline constexpr int kViewerOptionCount = 132;
// The row of a key (letter case ignored) or of a control name; nullptr when there is none.
const TOptionDef* FindOptionByKey(const QString& key);
const TOptionDef* FindOptionByControl(const QString& control);
// The row by number (1..132); nullptr outside.
const TOptionDef* OptionAt(int number);

// Items of the lists, in index order.
QStringList ZoomFilterItems();     // 14 filters, index 9 "FastLinear"
QStringList JpegScaleItems();      // 5 scales
QStringList QuickZoomItems();      // 17 levels in percent, index 9 "200"
QStringList MouseWheelItems();     // "Zoom", "Next / Previous Image"
QStringList MouseInteractItems();  // "Scroll", "Quick Zoom", "Selection Zoom"
QStringList RootFolderItems();     // "Desktop", "Drives"
QStringList TreeLineModeItems();   // "Normal", "Bands"
// The items of the list or radio group of a control; empty for other controls and for the style
// list, whose eleven items are the style names of the user-interface layer (StyleNames()).
QStringList OptionListItems(const QString& control);
inline constexpr int kStyleCount = 11;

}  // namespace korvana::viewer
