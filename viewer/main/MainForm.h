#pragma once
// The Viewer's main window. Lives from program start to exit; created first by ProgramBody, before
// the options dialog, and shown when the event loop starts. All of it runs on the GUI thread.
//
// Browsing (viewer/browsing), the preview and its panes (viewer/preview), launching (viewer/launch),
// the image commands (viewer/commands) and export (viewer/export) are parts of their own that the
// window composes and hands what they need (the preview and the parts built on it in
// viewer/main/MainFormPreview.cpp). The rest of the members are the window's own:
//   viewer/main/MainForm.cpp             lifecycle, settings files, layout and view switching
// The feature folders reach each other through Hooks (filled by each folder's Build function) and
// the typed accessors below; by-name operations are kept for a command whose items (menu, pop-up
// menu, button) share one name. Components keep the names the rest of the suite and the tests know
// them by (their objectName is the same).
#include <QMainWindow>
#include <QStringList>
#include <memory>

#include "shared/core/SizeText.h"
#include "viewer/browsing/BrowsingPart.h"
#include "viewer/main/MainFormHooks.h"

class QAction;
class QCloseEvent;
class QComboBox;
class QGroupBox;
class QHeaderView;
class QLabel;
class QLineEdit;
class QMenu;
class QResizeEvent;
class QShowEvent;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QVBoxLayout;
class QToolBar;
class QToolButton;

namespace korvana {
class TFormStorage;
class TIniFileStorage;
}

namespace korvana::viewer {

class TExportPart;
class TLaunchPart;
class TCommandsPart;
class TPreviewPart;
struct TPreviewHost;

class TMainForm1 : public QMainWindow {
  Q_OBJECT
 public:
  // arguments: the command line without the program name.
  explicit TMainForm1(const QStringList& arguments, QWidget* parent = nullptr);
  ~TMainForm1() override;

  const QStringList& Arguments() const { return arguments_; }

  // ---- lifecycle, settings files, layout (viewer/main) ----
  // Calls into the feature folders; each fills its hooks in its Build function.
  TMainFormHooks Hooks;

  void Exit1Click();
  void Options1Click();
  void About1Click();
  // Applies the style chosen in the options dialog's StyleComboBox and, for a style other than
  // "Windows", its colours to the views. Called by the options store after reading "Viewer.ini".
  void SetStyle();
  // Writes the options when "Viewer.ini" exists; on tab 1 rebuilds the thumbnail list.
  void SaveOptionsAndRefreshThumbs();
  void SaveFileListColumnStates();
  void SaveThumbviewColumnStates();
  void LoadFileListColumnStates();
  void LoadThumbviewColumnStates();
  // Clear / restore the shortcuts of Cut1, Copy1, Paste1, Paste3, Delete1 and SelectAll1 while a
  // text is being edited in a pane or a view.
  void MainMenuShortCutsOff();
  void MainMenuShortCutsOn();
  // Hides the commands of siblings whose executable is missing from exeFolder.
  void HideMissingSiblingCommands(const QString& exeFolder);

  // Layout and view switching.
  void TabControl1Change();
  void ExpandedView1Click();
  void ExpandedView2Click();
  void ModeSwitch1Execute();
  void ModeSwitch2Execute();
  void EnablePreviewDoubleBuffering();
  void DisablePreviewDoubleBuffering();
  void FormResize();
  void FormMiddleSplitterMoved();
  void TabControl1Resize();
  void FormAfterMonitorDpiChanged();
  // Selects a tab as the program does (no change event), then runs TabControl1Change.
  void SelectTab(int index);
  bool ExpandedViewOn() const;

  // Width of TabControl1, kept by the window across resizes (the left side takes what is left).
  int TabControl1Width() const;
  void SetTabControl1Width(int width);

  // The folder of the executables (siblings, "Portable.txt"): the running program's, unless a test
  // named another before creating the window (empty: back to the program's).
  QString ExeFolder() const;
  static void OverrideExeFolder(const QString& folder);
  // Whether this run hid the main window for a file start in the full-screen-and-exit mode.
  bool HiddenStart() const { return hiddenStart_; }

  // Fields of the window.
  int HHeight = 0;          // height of the folder tree on tab 0, kept while tab 1 shows
  int SplitterTop = 0;      // top of FormLeftMiddleSplitter on tab 0, kept while tab 1 shows
  QString NodeHasFocus;     // path that keeps the focus when the tab changes
  TSizeFormatType FSizeFormat = sfAuto;  // kind of the size texts
  int TabWidth = 0;         // width of TabControl1 before the expanded view widened it

  // Layout (see the data model of the main window): containers the feature folders fill.
  QWidget* Panel1 = nullptr;            // central widget, fills the window
  QWidget* Panel2 = nullptr;            // left: ToolBar1, ToolBar3, tree over file list
  QToolBar* ToolBar1 = nullptr;
  QToolBar* ToolBar3 = nullptr;
  QSplitter* FormLeftMiddleSplitter = nullptr;  // vertical: folder tree (0) over file list (1)
  QSplitter* FormMiddleSplitter = nullptr;      // horizontal: Panel2 | TabControl1
  QTabWidget* TabControl1 = nullptr;    // tabs "Preview" (Panel3) and "Thumbview" (Panel4), at the bottom
  QWidget* Panel3 = nullptr;            // preview: ToolBar4 over Image1 (add Image1 to its layout)
  QToolBar* ToolBar4 = nullptr;
  QWidget* Panel4 = nullptr;            // thumbnails: ToolBar2 over the thumbnail list (its layout)
  QToolBar* ToolBar2 = nullptr;
  QWidget* Panel5 = nullptr;            // ToolBar5 (back, forward, up), PathBoxHost, ToolBar6
  QToolBar* ToolBar5 = nullptr;
  QWidget* PathBoxHost = nullptr;       // where VirtualExplorerCombobox1 sits (its layout)
  QToolBar* ToolBar6 = nullptr;
  QToolButton* ExpandedView2 = nullptr; // on ToolBar6, checkable
  QWidget* ShortcutBarHost = nullptr;   // where VirtualShellToolbar1 sits, below the panels
  QGroupBox* GroupBoxFilter = nullptr;  // EditFilter, FilterComboBox1; the filter bar joins its layout
  QLineEdit* EditFilter = nullptr;
  QComboBox* FilterComboBox1 = nullptr; // hidden; holds the filter index
  QStatusBar* StatusBar1 = nullptr;
  QLabel* StatusPanel[4] = {};          // StatusBar1's panels 0..3 (widths 200, 200, 148, 300)
  void SetStatusText(int panel, const QString& text);
  QString StatusText(int panel) const;

  // Main menu. Feature folders add their items to these.
  QMenu* File1 = nullptr;
  QMenu* Edit1 = nullptr;
  QMenu* View1 = nullptr;
  QMenu* Tools1 = nullptr;
  QMenu* Help1 = nullptr;
  QAction* Exit1 = nullptr;             // "E&xit", Alt+F4
  QAction* Options1 = nullptr;          // "&Options"
  QAction* About1 = nullptr;            // "&About"
  QAction* ExpandedView1 = nullptr;     // "Expanded View", Ctrl+Shift+X, checkable
  QAction* ModeSwitch1 = nullptr;       // F12: the other tab
  QAction* ModeSwitch2 = nullptr;       // F11: focus between tree and list / thumbnails

  // Storage of "ViewerWindowColumnStates.ini" (UTF-16LE, written after every change, reloaded when
  // it changes on disk) and the window's size and location in its "Window State" section.
  std::unique_ptr<TIniFileStorage> AppIniFileStorage1;
  TFormStorage* FormStorage1 = nullptr;

 signals:
  // Emitted once the window has accepted a close; the program body ends the event loop on it.
  void Closed();

 public:

  // ---- browsing: a part of its own (viewer/browsing), made by the constructor after the layout ----
  TBrowsingPart* Browsing = nullptr;
  // What the browsing handlers call in the preview; the preview fills it when it is built.
  TBrowsingCalls BrowsingCalls;
  // The browsing part's file list and thumbnail list, which the preview acts on.
  shell::TVirtualExplorerListview* VirtualExplorerListview1 = nullptr;
  shell::TVirtualExplorerEasyListview* VirtualExplorerEasyListview1 = nullptr;
  // The browsing commands the preview and the image commands run.
  void Back2Click();
  void Forward2Click();
  void Refresh1Click();
  void RefreshThumbnails1Click();

  // ---- preview and panes (viewer/preview) ----
  void BuildPreview();  // called by the constructor after BuildBrowsing: the preview part and the parts on it
  TPreviewPart* Preview = nullptr;

  // ---- feature parts: children of the window, made by the constructor ----
  TCommandsPart* Commands = nullptr;  // image commands (viewer/commands), made by BuildPreview
  TExportPart* Export = nullptr;      // "Generate File Listing" (viewer/export), made by BuildPreview
  TLaunchPart* Launch = nullptr;      // siblings, "Open With", Help, shell and mail commands (viewer/launch)

 protected:
  void setVisible(bool visible) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // ---- lifecycle (viewer/main) ----
  void BuildLayout();
  void BuildMainMenu();
  void BuildTopRow(QVBoxLayout* outer);
  void BuildMiddle(QVBoxLayout* outer);
  void BuildStatusBar();
  void BuildCommands();  // by BuildPreview: the image commands part
  void BuildLaunch();    // after BuildPreview: the launching part on the views and menus built so far
  // The clipboard commands of the launching part (the views report before the part exists).
  void ClipboardCommandsEnabled(bool on);
  void FormCreate();
  void AfterConstruction();
  void FormShow();
  bool FormCloseQuery();
  void FormDestroy();
  void PortableCopyIn();
  void PortableCopyOut();
  void StartWithFile();
  void OpenFullSizeForStart();
  void ApplyTabWidth();
  void SetSortAndViewItemsVisible(bool visible);
  void SetPaneCommandsVisible(bool visible);
  QString SettingsFile(const char* name) const;
  // What the options dialog sets on this window and asks of it.
  TOptionsHost OptionsHostOfThis();
  // StatusBar1's panels at their designed widths scaled to the window's PPI.
  void ScaleStatusPanels();
  // The window's placement into "ViewerWindowColumnStates.ini"; a failure is told once.
  bool SaveWindowState();

  QStringList arguments_;
  bool shown_ = false;
  bool hiddenStart_ = false;
  bool destroyed_ = false;
  int tabWidth_ = -1;        // wanted width of TabControl1; -1 until set
  int storedFilterIndex_ = 1;  // "FilterComboBox_ItemIndex" as read at show
  bool applyingWidth_ = false;

  // ---- browsing (viewer/browsing) ----
  void BuildBrowsing();  // the browsing part on the layout

  // ---- preview (viewer/preview) ----
  TPreviewHost PreviewHostOfThis();
};

}  // namespace korvana::viewer
