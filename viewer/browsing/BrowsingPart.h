#pragma once
// Browsing: the filters, the folder tree, the file list, the thumbnail list, the path box, the
// history, the folder-shortcut bar, and the thumbnail list's styles, sorting and sizes. Owns those
// views, items and buttons (actions and menus are children of the window, under their object names)
// and their handlers; the rules live in viewer/browsing/rules, the views in platform/shell. Owned
// by the main window (a child of it, made after its layout); GUI thread.
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "shared/core/SizeText.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QMainWindow;
class QMenu;
class QModelIndex;
class QSplitter;
class QToolBar;
class QToolButton;
class QWidget;

namespace korvana::shell {
class TNamespace;
class TNamespaceSource;
class TShellHistory;
class TShellLinks;
class TShellMRU;
class TShellTreeViewBase;
class TVirtualExplorerCombobox;
class TVirtualExplorerEasyListview;
class TVirtualExplorerListview;
class TVirtualExplorerTreeview;
class TVirtualShellToolbar;
}  // namespace korvana::shell

namespace korvana::viewer {

struct TMainFormHooks;

// What the browsing handlers call in the preview, filled by the preview when it is built. An entry
// left empty falls back to the preview's own hand-over (TBrowsingHost::image1DblClick).
struct TBrowsingCalls {
  // The video window, modal, for the file list's Enter on a video file.
  std::function<void(const QString& path)> PlayVideo;
  // The full-size window for the file list's Enter on an image, always loading the file from disk.
  std::function<void(const QString& path)> OpenFullSizeFromFileList;
};

// What the browsing part is handed by the main window: the containers of its layout the views and
// buttons go into, and what the handlers ask of the other parts. Every pointer outlives the part.
struct TBrowsingHost {
  QMainWindow* window = nullptr;  // parent of the actions, menus and dialogs
  QSplitter* leftMiddleSplitter = nullptr;  // the folder tree (0) over the file list (1) go here
  QWidget* panel4 = nullptr;                // the thumbnail list joins its layout
  QWidget* panel5 = nullptr;                // the path box's place when pathBoxHost is null
  QWidget* pathBoxHost = nullptr;
  QWidget* shortcutBarHost = nullptr;
  QToolBar* toolBar1 = nullptr;  // filter and shortcut-bar buttons
  QToolBar* toolBar2 = nullptr;  // the thumbnail list's buttons
  QToolBar* toolBar5 = nullptr;  // back, forward, up
  QMenu* edit = nullptr;
  QMenu* view = nullptr;
  QGroupBox* groupBoxFilter = nullptr;
  QLineEdit* editFilter = nullptr;
  QComboBox* filterComboBox1 = nullptr;
  // The window's hooks: the part fills the browsing entries and calls the preview's.
  TMainFormHooks* hooks = nullptr;
  // The preview's calls: filled after the part is made, so read at each use.
  const TBrowsingCalls* calls = nullptr;
  std::function<int()> currentTab;  // 0 preview (file list), 1 thumbnails
  std::function<TSizeFormatType()> sizeFormat;
  std::function<void(int panel, const QString& text)> setStatusText;
  std::function<void(bool on)> clipboardCommandsEnabled;
  // While a text is edited in place: the window's clipboard and selection shortcuts off, then on.
  std::function<void()> mainMenuShortCutsOff;
  std::function<void()> mainMenuShortCutsOn;
  std::function<void()> updateSelectionCommands;
  std::function<void()> updateThumbImageCommands;
  std::function<void()> imageMenuEnabled;
  std::function<void()> checkMultiplePages;
  std::function<void()> checkExpandedView;
  std::function<bool()> previewHoldsImage;
  std::function<void()> image1DblClick;
  // The folder tree's change on tab 1: the preview's image items that need a selected thumbnail.
  std::function<void()> disableThumbImageItems;
  std::function<void()> saveOptionsAndRefreshThumbs;
  // The views the preview and the image commands act on, handed over on the event loop's first turn.
  std::function<void(QWidget* fileList, QWidget* thumbview)> setPreviewListViews;
};

class TBrowsingPart : public QObject {
  Q_OBJECT
 public:
  explicit TBrowsingPart(TBrowsingHost host);

  // The namespace source the browsing views of parts made from now on read (tests give a fake one);
  // nullptr: the local file system.
  static void OverrideNamespaceSource(std::shared_ptr<const shell::TNamespaceSource> source);

  // Views.
  shell::TVirtualExplorerTreeview* VirtualExplorerTreeview1 = nullptr;
  shell::TVirtualExplorerListview* VirtualExplorerListview1 = nullptr;
  shell::TVirtualExplorerEasyListview* VirtualExplorerEasyListview1 = nullptr;
  shell::TVirtualExplorerCombobox* VirtualExplorerCombobox1 = nullptr;
  shell::TVirtualShellToolbar* VirtualShellToolbar1 = nullptr;
  shell::TShellHistory* VirtualShellHistory1 = nullptr;
  shell::TShellMRU* VirtualShellMRU1 = nullptr;
  shell::TShellLinks* ShellLinks1 = nullptr;

  // Fields.
  QString Objects;                 // top-level items of the file list, decimal
  QString DirectorySize;           // size text of the folder in view ("0 KB" for special folders)
  qint64 CompleteSelFileSize = 0;  // byte total of the last reported selection
  bool ObjAllowed = false;         // outcome of the last extension test

  // Filters.
  QToolButton* ShowFilterButton = nullptr;
  QMenu* FilterPopupMenu = nullptr;
  QMenu* MoreFilters1 = nullptr;
  QAction* FilterPopupMenuFilter[29] = {};  // FilterPopupMenuFilter1 .. FilterPopupMenuFilter29
  void FilterComboBox1Change();
  void FilterPopupMenuFilterClick(int item);  // FilterPopupMenuFilter1Click .. 29Click: item 1..29
  void ShowFilterButtonClick();
  void EditFilterKeyDown(int key);
  void UncheckFilterMenuItems();
  void VirtualExplorerListview1EnumFolder(const shell::TNamespace& item, bool& allowAsChild);
  void VirtualExplorerEasyListview1EnumFolder(const shell::TNamespace& item, bool& allowAsChild);
  void VirtualExplorerTreeview1EnumFolder(const shell::TNamespace& item, bool& allowAsChild);
  void VirtualExplorerCombobox1EnumFolder(const shell::TNamespace& item, bool& allowAsChild);

  // Status bar and selection.
  void VirtualExplorerListview1Change();
  void VirtualExplorerEasyListview1ItemSelectionChanged();
  qint64 SelectedSizeOfFileList(int& count) const;
  qint64 SelectedSizeOfThumbview(int& count) const;
  void ShowSelectedFileInStatusBar();
  void VirtualExplorerListview1Updating();
  void VirtualExplorerListview1Collapsed();
  void VirtualExplorerListview1Expanded(const QModelIndex& node);
  void VirtualExplorerListview1StructureChange();
  void VirtualExplorerEasyListview1EnumFinished();
  void VirtualExplorerListview1GetVETText(const shell::TNamespace& item);
  void VirtualExplorerTreeview1GetVETText(const shell::TNamespace& item, bool selectedRow);

  // Keys, search, clicks, focus, editing.
  void VirtualExplorerListview1KeyDown(int& key, Qt::KeyboardModifiers shift);
  void VirtualExplorerListview1KeyUp(int& key, Qt::KeyboardModifiers shift);
  void VirtualExplorerEasyListview1KeyAction(int& charCode, Qt::KeyboardModifiers shift, bool& doDefault);
  void VirtualExplorerTreeview1KeyUp(int& key, Qt::KeyboardModifiers shift);
  void VirtualExplorerListview1IncrementalSearch(const QModelIndex& node, const QString& searchText, int& result);
  void VirtualExplorerEasyListview1ItemClick();
  void VirtualExplorerEasyListview1ItemDblClick();  // a thumbnail that is not a folder: full size or video
  void VirtualExplorerTreeview1Change();
  void VirtualExplorerTreeview1Click();
  void ViewFocusChanged(QWidget* view);  // the three focus-changed events
  // The clipboard commands for a view's focus or selection change: disabled while the view's
  // selected item (else its folder) is Computer, the Control Panel, one of its folders or the
  // network, enabled otherwise.
  void FollowClipboardCommands(QWidget* view);
  void InPlaceEditBegins(QWidget* view);  // Editing / ItemEditBegin of the three views
  void InPlaceEditEnds(QWidget* view);    // Edited, EditCancelled / ItemEdited, ItemEditEnd
  QMenu* ViewPopupMenu(QWidget* view) const;  // nullptr while an in-place edit runs

  // Commands.
  QMenu* PopupMenuNew = nullptr;
  QMenu* PopupMenuMRU = nullptr;
  QMenu* PopupMenuBack = nullptr;
  QMenu* PopupMenuForward = nullptr;
  QMenu* PopupMenu2 = nullptr;
  QAction* SelectAll1 = nullptr;
  QAction* SelectAll2 = nullptr;
  QAction* DeselectAll1 = nullptr;
  QAction* DeselectAll2 = nullptr;
  QAction* InvertSelection1 = nullptr;
  QAction* Refresh1 = nullptr;
  QAction* RefreshThumbnails1 = nullptr;
  QAction* ReloadThumbnail1 = nullptr;
  QAction* Back1 = nullptr;
  QAction* Forward1 = nullptr;
  QToolButton* RefreshButton11 = nullptr;
  QToolButton* ReloadButton = nullptr;
  QToolButton* Back2 = nullptr;
  QToolButton* Forward2 = nullptr;
  QToolButton* UpFolder1 = nullptr;
  QToolButton* AddShellToolBarButton = nullptr;
  QToolButton* RemoveShellToolBarButtons = nullptr;
  QAction* RemoveShellButton[20] = {};  // RemoveShellButton1 .. RemoveShellButton20
  QAction* RemoveAllButtons1 = nullptr;
  QAction* RemoveAllShellToolBarButtons2 = nullptr;
  void SelectAll1Click();
  void SelectAll2Click();
  void DeselectAll1Click();
  void DeselectAll2Click();
  void InvertSelection1Click();
  void RefreshButton11Click();
  void Refresh1Click();
  void RefreshThumbnails1Click();
  void ReloadButtonClick();
  void ReloadThumbnail1Click();
  void PopupMenuNewPopup();
  void Back1Click();
  void Back2Click();
  void Back2MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift);
  void Forward1Click();
  void Forward2Click();
  void Forward2MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift);
  void PopupMenuBackPopup();
  void PopupMenuForwardPopup();
  void PopupMenuMRUPopup();
  void VirtualShellHistory1Change(int itemIndex, int changeType);
  void UpFolder1Click();
  void AddShellToolBarButtonClick();
  void RemoveShellToolBarButtonsClick();
  void RemoveShellToolbarButton(int index);
  void RemoveAllButtons1Click();
  void RemoveAllShellToolBarButtons2Execute();
  void PopupMenu2Popup();
  void VirtualShellToolbar1CreateButtons();
  void VirtualExplorerListview1RootChanging(const shell::TNamespace& newValue, bool& allow);
  void VirtualExplorerEasyListview1RootChanging(const shell::TNamespace& newValue, bool& allow);
  void VirtualExplorerTreeview1RootChanging(const shell::TNamespace& newValue, bool& allow);
  void VirtualExplorerEasyListview1AfterShellNotify();
  void AutoFitFileListColumns();

  // Thumbnail view styles, sorting and sizes.
  QComboBox* ViewStyleComboBox1 = nullptr;
  QToolButton* ViewStyleButton1 = nullptr;
  QToolButton* SortAscendingButton = nullptr;   // objectName "SortAscending"
  QToolButton* SortDescendingButton = nullptr;  // objectName "SortDescending"
  QToolButton* ThumbSizeButton = nullptr;
  QMenu* StylePopupMenu1 = nullptr;
  QMenu* ChangeView1 = nullptr;
  QMenu* ChangeView2 = nullptr;
  QAction* ViewStyleItem[3][8] = {};  // [menu 0..2][style 0..7]: ViewStyleIcon1 .. ViewStyleFilmStrip3
  QMenu* SortPopupMenu1 = nullptr;
  QMenu* SortAscending1 = nullptr;
  QMenu* SortDescending1 = nullptr;
  QMenu* SortAscending2 = nullptr;
  QMenu* SortDescending2 = nullptr;
  QAction* SortItem[3][6] = {};  // [menu 0..2][row of the sort table]: NameAscending1 .. DateModifiedDescending3
  QMenu* ThumbSizeMenu = nullptr;
  void ViewStyleClick(int style);  // the base handlers ViewStyleIcon1Click .. ViewStyleFilmStrip1Click
  void ViewStyleComboBox1Click();
  // The View menu's and the lists' pop-up menu's style and sort submenus (shown on tab 1 only).
  void SetSortAndViewItemsVisible(bool visible);
  void ViewStyleButton1Click();
  void SortItemClick(int row);  // the base handlers NameAscending1Click .. DateModifiedDescending1Click
  void SortAscendingClick();
  void SortDescendingClick();
  void ThumbSizeButtonClick();
  // A size item: width and/or height in pixels (0: that one unchanged), width first.
  void ThumbSizeItemClick(int width, int height);
  // The thumbnail cells and ThumbSizeButton's caption for a cell size in pixels.
  void ApplyThumbCellSize(int width, int height);

  // The options dialog's effects on the browsing views: bound once the dialog exists (the event
  // loop's first turn), applied then and after every apply handler (handler: its THandler value).
  void BindBrowsingOptions();
  void ApplyOptionEffects(int handler);

 private:
  void BuildBrowsingViews(const std::shared_ptr<const shell::TNamespaceSource>& source);
  void BuildFilters();
  void BuildShortcutBarButtons();
  void BuildHistoryButtons();
  void BuildSelectionCommands();
  void BuildThumbToolBar();
  void BuildStyleAndSortMenus();
  void BuildThumbSizeMenu();
  void BuildListPopupMenus();
  void StartBrowsingViews(const std::shared_ptr<const shell::TNamespaceSource>& source);
  void ConnectFileListEvents();
  void ConnectTreeEvents();
  void ConnectThumbviewEvents();
  void FillBrowsingHooks();
  void FillBrowsingViewHooks();
  // A selection command on the current tab's list, which then has the focus: on the file list the
  // preview is cleared and the status shows the selection when listShowsSelection; on the
  // thumbnail list the status line's file name is cleared.
  void SelectionCommand(void (shell::TShellTreeViewBase::*onList)(),
                        void (shell::TVirtualExplorerEasyListview::*onThumbs)(), bool listShowsSelection);

  // The status bar's selection panels: the total (CompleteSelFileSize) and, for one selected item,
  // its name.
  void ReportSelection(int count, const shell::TNamespace& single);

  // What the handlers ask of the window and the other parts (see TBrowsingHost).
  int CurrentTab() const;
  void SetStatusText(int panel, const QString& text);
  void ClipboardCommandsEnabled(bool on);
  void UpdateSelectionCommands();
  void UpdateThumbImageCommands();
  void ImageMenuEnabled();
  void CheckMultiplePages();
  void CheckExpandedView();
  bool PreviewHoldsImage() const;
  TSizeFormatType SizeFormat() const;

  TBrowsingHost host_;
  TMainFormHooks& Hooks;
  // The window's layout the part builds into (from the host; never null).
  QMainWindow* window_;
  QSplitter* FormLeftMiddleSplitter;
  QWidget* Panel4;
  QWidget* Panel5;
  QWidget* PathBoxHost;
  QWidget* ShortcutBarHost;
  QToolBar* ToolBar1;
  QToolBar* ToolBar2;
  QToolBar* ToolBar5;
  QMenu* Edit1;
  QMenu* View1;
  QGroupBox* GroupBoxFilter;
  QLineEdit* EditFilter;
  QComboBox* FilterComboBox1;
  bool directorySpecial_ = false;  // the folder in view is Computer, the Control Panel or the like
};

}  // namespace korvana::viewer
