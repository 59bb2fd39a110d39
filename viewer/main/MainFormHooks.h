#pragma once
// What the main window's lifecycle and layout code asks of the feature folders' views. Each feature
// fills the hooks it serves when it is built (the browsing part when it is made, BuildPreview);
// a hook left empty does nothing and answers "nothing there", so the window runs with any subset of
// the features built. All hooks run on the GUI thread, called by TMainForm1 and by the browsing part
// (the preview's entries), which the window hands them to.
#include <QString>
#include <functional>

#include "viewer/options/store/OptionsHost.h"

class QHeaderView;

namespace korvana {
struct StyleColors;
}

namespace korvana::viewer {

struct TMainFormHooks {
  // ---- browsing: folder tree, file list, thumbnail list, path box, MRU, shortcut bar ----
  // Root of the tree, the list, the thumbnails and the path box's drop-down tree: 0 the desktop,
  // 1 the computer's drives.
  std::function<void(int index)> SetRootFolder;
  // "ViewerMRU.cfg" into / out of VirtualShellMRU1 and "ViewerToolBarSettings.cfg" into / out of
  // VirtualShellToolbar1 (full paths; the files' format is the components' own).
  std::function<void(const QString& file)> LoadMRU;
  std::function<void(const QString& file)> SaveMRU;
  std::function<void(const QString& file)> LoadShortcutBar;
  std::function<void(const QString& file)> SaveShortcutBar;
  // Applies FilterComboBox1's index (FilterComboBox1Change). The window sets the index with the
  // combo box's signals blocked and then calls this, so connect nothing to its index signals.
  std::function<void()> FilterComboBox1Change;
  // Registers (true) or unregisters (false) the tree, the list and the thumbnails with the change
  // notifier.
  std::function<void(bool on)> ChangeNotify;
  // Default row height of the tree, the file list and the path box's drop-down tree; the tree and
  // the list are refreshed.
  std::function<void(int height)> SetDefaultNodeHeight;
  // The header of the file list's columns and of the thumbnail list's report columns.
  std::function<QHeaderView*()> FileListHeader;
  std::function<QHeaderView*()> ThumbviewHeader;
  // Selected path of the file list / the thumbnail list (empty: none), the path box's folder.
  std::function<QString()> FileListSelectedPath;
  std::function<QString()> ThumbviewSelectedPath;
  std::function<QString()> PathBoxFolder;
  // Browse the file list to a folder or file (a file is selected); browse the thumbnail list.
  std::function<void(const QString& path)> BrowseFileList;
  std::function<void(const QString& path)> BrowseThumbview;
  // Tab 0 after a switch: scroll the tree's focused node into view, clear the list's selection, focus
  // and select the node of path (when it exists) and scroll it into view.
  std::function<void(const QString& path)> FocusFileListNode;
  // Tab 1 after a switch: focus, select and scroll to the thumbnail of path.
  std::function<void(const QString& path)> FocusThumbnail;
  // Select the first visible node / thumbnail when nothing is selected (F11).
  std::function<void()> SelectFirstFileListNode;
  std::function<void()> SelectFirstThumbnail;
  // The thumbnail list loads every thumbnail at once, or as they come into view.
  std::function<void(bool on)> SetLoadAllAtOnce;
  // Fits the file list's columns to their content (when the options ask it).
  std::function<void()> AutoFitFileListColumns;
  // Shows the selected file in the status bar (tab 1).
  std::function<void()> ShowSelectedFileInStatusBar;
  // Number of buttons of VirtualShellToolbar1 (for callers that do not hold the bar).
  std::function<int()> ShortcutBarButtonCount;
  // Colours of the active style (not "Windows") for the tree, list, thumbnails and shortcut bar.
  std::function<void(const StyleColors& colors)> ApplyBrowsingStyleColors;
  // Rebuilds the thumbnail list (after the thumbnail options changed).
  std::function<void()> RebuildThumbview;
  // The views' current values for a start without "Viewer.ini".
  std::function<TBrowsingViewValues()> BrowsingViewValues;

  // ---- preview, panes, full-size hand-over ----
  std::function<void()> SetUpPreview;
  std::function<void()> ClosePreviewPanes;
  // Previews the file list's selection as a click on it would.
  std::function<void()> PreviewSelection;
  std::function<void()> ClearPreview;
  std::function<void()> FocusPreview;
  // Whether the preview menu's "Image Info" / "Multipage View" is checked (its pane asked for).
  std::function<bool()> ImageInfoChecked;
  std::function<bool()> MultipageViewChecked;
  // Open the full-size window (modal) from the preview / from the thumbnail list. True when the
  // window showed the file; false when there was nothing it could show.
  std::function<bool()> OpenFullSizeFromPreview;
  std::function<bool()> ShowFullScreenFromThumbview;
  // A start on tab 1: load the multi-page strip when it shows (first frame selected when none is),
  // refresh the image-information pane when it shows.
  std::function<void()> RefreshPanesForStart;
  // UpdateThumbImageCommands and the multi-page commands (tab 1).
  std::function<void()> UpdateThumbCommands;
  // Background of the preview view and of the full-size view for the active style.
  std::function<void(const StyleColors& colors)> ApplyPreviewStyleColors;
};

}  // namespace korvana::viewer
