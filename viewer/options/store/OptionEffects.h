#pragma once
// What the options dialog's apply handlers set on the other windows' components, kept in one record
// while those components are not there to take it: the views of the main window read it when they
// are built and after each TViewerOptions::OptionApplied signal. The names are the components'
// property names. Headless; GUI thread.
#include <QString>

#include "platform/color/ColorCodec.h"

namespace korvana::viewer {

// Root of the folder views: rfDesktop (0) or rfDrives (1); -1 until RootFolderClick ran.
inline constexpr int rfDesktop = 0;
inline constexpr int rfDrives = 1;

// The colour set that CopyTreeColorsToList gives the file list.
struct TTreeColors {
  TColor FocusedSelectionColor = clHighlight;
  TColor FocusedSelectionBorderColor = clHighlight;
  TColor DropTargetColor = clHighlight;
  TColor DropTargetBorderColor = clHighlight;
  TColor SelectionRectangleBlendColor = clHighlight;
  TColor SelectionRectangleBorderColor = clHighlight;
  TColor TreeLineColor = clBtnShadow;
  TColor HotColor = clWindowText;
  bool operator==(const TTreeColors&) const = default;
};

// Folder tree (VirtualExplorerTreeview1) and file list (VirtualExplorerListview1).
struct TShellViewState {
  TColor Color = clWindow;
  TColor FolderTextColor = clDefault;
  TColor FileTextColor = clDefault;
  TColor CompressedTextColor = clBlue;
  TColor FontColor = clWindowText;
  TTreeColors Colors;
  bool AnimatedToggle = false;        // toAnimatedToggle
  bool AutoExpand = false;            // toAutoExpand
  bool AutoScrollOnExpand = false;    // toAutoScrollOnExpand
  bool HotTrack = false;              // toHotTrack
  bool BlendedSelectionRect = false;  // DrawSelectionMode smBlendedRectangle, else smDottedRectangle
  int DefaultNodeHeight = 17;
  QString FontName = QStringLiteral("Segoe UI");
  int FontSize = 9;
  int Root = -1;
  // tree only
  bool CenterScrollIntoView = true;   // toCenterScrollIntoView
  bool LineModeBands = true;          // lmBands, else lmNormal
  // list only
  bool FoldersExpandable = true;      // toFoldersExpandable
  bool Folders = true, NonFolders = true, Hidden = true;  // foFolders, foNonFolders, foHidden
};

// The thumbnail list (VirtualExplorerEasyListview1).
struct TThumbnailListState {
  int CellWidth = 120, CellHeight = 120;  // Thumbnail, FilmStrip and ReportThumb cells alike
  int Border = 4;
  bool ShowHint = false;
  bool QueryInfoHints = false;  // eloQueryInfoHints
  bool HotTrack = false;
  bool HeaderShowInAllViews = false;
  bool AlphaBlendSelRect = false;
  bool Folders = true, NonFolders = true, Hidden = true;
  TColor Color = clWindow;
  TColor FontColor = clWindowText;
  TColor CompressedFileColor = clBlue;
  TColor SelectionColor = clHighlight;
  TColor InsertMarkColor = clHighlight;
  TColor BlendColorSelRect = clHighlight;
  TColor BorderColorSelRect = clHighlight;
  TColor HotTrackColor = clWindowText;
  QString FontName = QStringLiteral("Segoe UI");
  int FontSize = 9;
  QString HeaderFontName = QStringLiteral("Segoe UI");
  int HeaderFontSize = 9;
  int Root = -1;
};

// The thumbnail manager of the thumbnail list.
struct TThumbnailManagerState {
  bool HideCaption = false;
  bool LoadAllAtOnce = true;
  bool UseSubsampling = true;
  bool UseShellExtraction = false;
  bool UseFoldersShellExtraction = false;
  bool Stretch = false;
  bool UseExifThumbnail = true;
  bool UseExifOrientation = true;
  bool StorageCompressed = false;
  bool AutoLoad = false;
  bool AutoSave = false;
  bool RepositoryStorage = false;  // storage type tasRepository
  QString StorageFilename = QStringLiteral("Thumbnails.album");
  QString StorageRepositoryFolder;
};

// An image view: the preview Image1 or the full-size window's view.
struct TImageViewState {
  int ZoomFilter = 9;
  bool DelayZoomFilter = true;
  bool MovingScroll = false;  // miMovingScroll in MouseInteractGeneral
  int SmoothScrollStep = 0;
  bool Scroll = true;         // miScroll
  bool SelectZoom = false;    // miSelectZoom
  int SelectionClears = 0;    // times the selection was cleared by a mouse-mode change
  TColor Background = clBtnFace;
};

// The path box (VirtualExplorerCombobox1) and its drop-down tree.
struct TPathBoxState {
  int DropDownNodeHeight = 17;
  QString FontName = QStringLiteral("Segoe UI");
  int FontSize = 9;
  int Root = -1;
};

// VirtualShellMRU1 and VirtualShellHistory1.
struct TPathListState {
  bool SaveMappedDrivePaths = false;
  bool SaveNetworkPaths = false;
  bool SaveRemovableDrivePaths = false;
};

// The full-size window's last mode command of ShrinkToFitClick.
enum class TFullSizeMode { fmNone, fmShrinkToFit, fmOriginalSize };

struct TOptionEffects {
  TShellViewState Tree;
  TShellViewState List;
  TThumbnailListState Thumbnails;
  TThumbnailManagerState ThumbnailManager;
  TPathBoxState PathBox;
  TPathListState Mru;
  TPathListState History;
  TImageViewState Preview;
  TImageViewState FullSize;
  TFullSizeMode FullSizeMode = TFullSizeMode::fmNone;
  bool FullSizeFullScreen = false;  // FullScreenView1Click ran last (else Unhide1Click)
  bool EnableCMS = false;
  bool ShowRatingColorLabels = false;
};

}  // namespace korvana::viewer
