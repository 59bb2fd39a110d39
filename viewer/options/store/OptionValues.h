#pragma once
// The Viewer's options as one value object: every row of the option table (OptionTable.h) with a
// typed member, starting at the row's built-in value. The options dialog keeps it equal to what its
// controls show (each control's change updates it at once), so a reader at the moment of use sees
// the dialog's state; a change made here by another window reaches the dialog's control through the
// change listener. Values are held in the store's canonical texts (OptionStore.h).
//
// Headless (Qt Core); GUI thread only. The process has one instance, ViewerOptionValues().
#include <QString>
#include <functional>
#include <vector>

#include "platform/color/ColorCodec.h"
#include "viewer/options/store/OptionTable.h"

namespace korvana::viewer {

// The table's rows with one control each, as (kind, control name). The nine "Open With" items of the
// main window (caption and enabled rows) and the 23 association boxes have indexed members instead.
#define KORVANA_VIEWER_OPTIONS(X)                                                                        \
  X(Checked, AutoFitColumnsForFileList) X(Checked, HideCaptions) X(Checked, ShowDetailedHint)            \
  X(Checked, LoadAllThumbnailsAtOnce) X(Checked, UseSubsampling) X(Checked, UseShellExtraction)          \
  X(Checked, UseStretch) X(Checked, UseExifExtraction) X(Checked, UseExifOrientation)                    \
  X(Checked, Compressed) X(Position, ThumbWidth) X(Position, ThumbHeight) X(Position, ThumbBorderSize)   \
  X(Checked, AlwaysShowHeader) X(Checked, LoadTheThumbnailCache) X(Checked, SaveTheThumbnailCache)       \
  X(Text, CacheFileName) X(Checked, CentralFolder) X(Checked, CustomFolder) X(Text, CustomFolderCache)   \
  X(Checked, ShrinkToFit) X(Checked, OriginalSize) X(Checked, FullScreenView)                            \
  X(Color, FullScreenBackgroundColor) X(Color, PreviewBackgroundColor) X(Checked, LaunchAsMaximized)     \
  X(Checked, FolderObject) X(Checked, NonFolderObject) X(Checked, HiddenObject)                          \
  X(Checked, StartinPreview) X(Checked, StartinThumbview) X(Checked, StartInExpandedView)                \
  X(ItemIndex, RootFolder) X(Checked, SaveMappedDrivePaths) X(Checked, SaveNetworkPaths)                 \
  X(Checked, SaveRemovableDrivePaths) X(ItemIndex, ZoomFilterForPreview)                                 \
  X(Checked, DelayedFilteringForPreview) X(ItemIndex, ZoomFilterForFullScreen)                           \
  X(Checked, DelayedFilteringForFullScreen) X(Checked, SmoothScrollForPreview)                           \
  X(Checked, SmoothScrollForFullScreen) X(ItemIndex, MouseWheelForPreview)                               \
  X(ItemIndex, MouseWheelForFullScreen) X(ItemIndex, MouseInteractForPreview)                            \
  X(ItemIndex, MouseInteractForFullScreen) X(Checked, RememberPreviewThumbviewSize)                      \
  X(Checked, RotatebyEXIFOrientationForPreview) X(Checked, RotatebyEXIFOrientationForFullScreen)         \
  X(ItemIndex, JpegScaleForPreview) X(ItemIndex, JpegScaleForFullScreen)                                 \
  X(Checked, AutoFitSmallImagesForPreview) X(Checked, AutoFitSmallImagesForFullScreen)                   \
  X(ItemIndex, QuickZoomLevelForPreview) X(ItemIndex, QuickZoomLevelForFullScreen)                       \
  X(Checked, CenterImagewithQuickZoomForPreview) X(Checked, CenterImagewithQuickZoomForFullScreen)       \
  X(Checked, HotTrackForFileListAndFolder) X(Checked, AutoExpandForFileListAndFolder)                    \
  X(Checked, AnimateExpandForFileListAndFolder) X(Checked, ExpandableFoldersForFileListAndFolder)        \
  X(Checked, HotTrackForThumbview) X(Checked, ResetStartupTo) X(Checked, LastVisitedFolder)              \
  X(Checked, ImageInfoandMultipageViewDockable) X(Checked, ShowRatingandColorLabels)                     \
  X(Checked, UseColorManagementSystem) X(Color, BackgroundColor) X(Color, TextColor)                     \
  X(Color, CompressedTextColor) X(Color, ExpandedMarkTextColor) X(Color, HighlightFillColor)             \
  X(Color, HighlightBorderColor) X(Color, DropTargetFillColor) X(Color, DropTargetBorderColor)           \
  X(Color, TreeLineColor) X(Color, HotTrackColor) X(Checked, AlphaSelectRectDrag)                        \
  X(Color, AlphaBlendSelectFillColor) X(Color, AlphaBlendSelectBorderColor) X(ItemIndex, TreeLineMode)   \
  X(Checked, AutoScrollOnExpand) X(Checked, CenterScrollintoViewForFolder) X(Caption, FontName)          \
  X(Caption, FontSize) X(Value, FolderNodeHeightEdit) X(Value, FileListNodeHeightEdit)                   \
  X(Value, FolderDropdownNodeHeightEdit) X(Checked, MainWindowWhenStartingWithImage)                     \
  X(Checked, FullScreenandExitViewerWhenStartingWithImage) X(ItemIndex, StyleComboBox)

inline constexpr int kAssociationOptionCount = 23;
inline constexpr int kOpenWithOptionCount = 9;

class TViewerOptionValues {
 public:
  TViewerOptionValues();

  // Every row back to its built-in value (listeners are told of each row that changes).
  void Reset();

  // The canonical text of a row / sets it. Positions and values are clamped to the row's range.
  // A change calls the listener (not when the text stays the same).
  const QString& Text(const TOptionDef& def) const;
  void SetText(const TOptionDef& def, const QString& canonical);

  // Called after a row changed through SetText; the options dialog sets its control from it.
  // One listener; an empty function removes it.
  using Listener = std::function<void(const TOptionDef& def)>;
  void SetListener(Listener listener) { listener_ = std::move(listener); }

#define KORVANA_OPTION_TYPE_Checked bool
#define KORVANA_OPTION_TYPE_ItemIndex int
#define KORVANA_OPTION_TYPE_Position int
#define KORVANA_OPTION_TYPE_Value int
#define KORVANA_OPTION_TYPE_Text QString
#define KORVANA_OPTION_TYPE_Caption QString
#define KORVANA_OPTION_TYPE_Color TColor
#define KORVANA_OPTION_MEMBER(kind, name)         \
  KORVANA_OPTION_TYPE_##kind name() const;        \
  void Set##name(KORVANA_OPTION_TYPE_##kind value);
  KORVANA_VIEWER_OPTIONS(KORVANA_OPTION_MEMBER)
#undef KORVANA_OPTION_MEMBER

  // FileReg1 .. FileReg23 (n 1-based).
  bool FileReg(int n) const;
  // The main window's "Open With" items OpenWithProgram1 .. 9 (n 1-based): caption and enabled state.
  QString OpenWithProgramCaption(int n) const;
  bool OpenWithProgramEnabled(int n) const;

  // The quick-zoom level in percent that a QuickZoomLevel index names; no choice: the level the
  // lists' fill-in gives (200).
  static int QuickZoomPercent(int index);

 private:
  std::vector<QString> values_;  // by row number - 1
  Listener listener_;
};

// The process's options (built-in values until the options dialog exists).
TViewerOptionValues& ViewerOptionValues();

}  // namespace korvana::viewer
