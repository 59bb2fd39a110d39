#pragma once
// Launching: the siblings with their hand-offs, the "Open With" programs, the Help commands, the
// shell commands of the views (clipboard, new folder, rename, delete, file manager) and mail. Owns
// those items and buttons (their actions are children of the window, under their object names) and
// their handlers; the work is done by viewer/launch/core, viewer/mail and shared/windows. Owned by
// the main window; GUI thread.
#include <QObject>
#include <QStringList>
#include <functional>

class QAction;
class QMenu;
class QToolBar;
class QToolButton;
class QWidget;

namespace korvana::shell {
class TVirtualExplorerEasyListview;
class TVirtualExplorerListview;
class TVirtualExplorerTreeview;
}  // namespace korvana::shell

namespace korvana::viewer {

// What the launch commands are handed by the main window. The views may be null (nothing to act on).
struct TLaunchHost {
  QWidget* window = nullptr;  // parent of the actions and the dialogs
  QMenu* file = nullptr;
  QMenu* edit = nullptr;
  QMenu* view = nullptr;
  QMenu* tools = nullptr;  // the items go before its first item
  QMenu* help = nullptr;   // the items go before its first item ("&About")
  QToolBar* toolBar1 = nullptr;
  QToolBar* toolBar3 = nullptr;
  // The lists' pop-up menu and its items the part's items go before (all may be null).
  QMenu* listsPopup = nullptr;
  QAction* selectAll2 = nullptr;
  QAction* back1 = nullptr;
  shell::TVirtualExplorerTreeview* tree = nullptr;
  shell::TVirtualExplorerListview* list = nullptr;
  shell::TVirtualExplorerEasyListview* thumbs = nullptr;
  std::function<int()> currentTab;         // 0 preview (file list), 1 thumbnails
  std::function<QString()> exeFolder;      // folder of the siblings and the help
  std::function<void()> exit;              // closes the Viewer (Exit1Click)
  std::function<void()> selectionChanged;  // after a delete: the selection-dependent commands
  // "Open File Explorer Here" on tab 0: the preview is cleared and the status shows the selection.
  std::function<void()> clearPreview;
  std::function<void(int panel, const QString& text)> setStatusText;
  std::function<void()> refreshImageCommands;  // ImageMenuEnabled and CheckMultiplePages
};

class TLaunchPart : public QObject {
  Q_OBJECT
 public:
  explicit TLaunchPart(TLaunchHost host);

  QAction* Editor1 = nullptr;             // Tools: "Editor", Ctrl+E
  QAction* Editor2 = nullptr;             // the same command for a pop-up menu (added to the window)
  QAction* Dellomar1 = nullptr;           // Tools: "Dellomar", Ctrl+U
  QAction* Carovex1 = nullptr;            // Tools: "Carovex", Ctrl+S
  QAction* FileSearch1 = nullptr;         // Tools: "Search", Ctrl+F
  QAction* Tavisk1 = nullptr;             // Tools: "Tavisk"
  QMenu* OpenWith1 = nullptr;             // Tools: "Open With": the nine items and "Choose Programs"
  QAction* OpenWithProgram[9] = {};       // OpenWithProgram1 .. OpenWithProgram9, Alt+1 .. Alt+9
  QAction* ChooseExternalPrograms1 = nullptr;
  QAction* EmailSelected1 = nullptr;      // Tools: "Email Selected", Ctrl+Shift+M
  QAction* ViewerHelp1 = nullptr;         // Help: "Viewer Help", F1
  QAction* CheckforUpdates1 = nullptr;
  QAction* FollowusonFacebook1 = nullptr;
  QAction* FollowusonTwitter1 = nullptr;
  QAction* Cut1 = nullptr;                // Edit: Ctrl+X
  QAction* Copy1 = nullptr;               // Edit: Ctrl+C
  QAction* Paste1 = nullptr;              // Edit: Ctrl+V
  QAction* Paste2 = nullptr;              // for the lists' pop-up menu
  QAction* Paste3 = nullptr;              // action on the window, Ctrl+V
  QMenu* New1 = nullptr;                  // File: "New"
  QAction* Folder1 = nullptr;             // for the lists' pop-up menu
  QAction* Folder2 = nullptr;             // File > New > "Folder"
  QAction* Rename1 = nullptr;             // Edit: F2
  QAction* Delete1 = nullptr;             // Edit: Del
  QAction* OpenFileExplorerHere1 = nullptr;  // for the lists' pop-up menu
  QAction* OpenFileExplorerHere2 = nullptr;  // View menu
  QToolButton* EditorButton1 = nullptr;   // ToolBar1
  QToolButton* CarovexButton1 = nullptr;
  QToolButton* FileSearch2 = nullptr;
  QToolButton* CutToolButton1 = nullptr;  // ToolBar3
  QToolButton* CopyToolButton2 = nullptr;
  QToolButton* PasteToolButton3 = nullptr;

  void Editor1Click();
  void EditorButton1Click() { Editor1Click(); }
  void Dellomar1Click();
  void CarovexButton1Click();
  void Carovex1Click() { CarovexButton1Click(); }
  void FileSearch1Click();
  void FileSearch2Click() { FileSearch1Click(); }
  void Tavisk1Click();
  void OpenWithProgramRun(int row);  // OpenWithProgram1Click .. OpenWithProgram9Click: row 1..9
  void ChooseExternalPrograms1Click();
  void EmailSelected1Click();
  void ViewerHelp1Click();
  void CheckforUpdates1Click();
  void FollowusonFacebook1Click();
  void FollowusonTwitter1Click();
  void CutToolButton1Click();
  void CopyToolButton2Click();
  void PasteToolButton3Click();
  void Folder1Click();
  void Folder2Click() { Folder1Click(); }
  void Rename1Click();
  void Delete1Click();
  void OpenFileExplorerHere1Click();
  void OpenFileExplorerHere2Click() { OpenFileExplorerHere1Click(); }
  void EnableClipboardCommands();
  void DisableClipboardCommands();
  // The about box, modal.
  void ShowAboutBox();
  // The current view's selected paths (file list on tab 0, thumbnail list on tab 1), view order.
  QStringList CurrentViewSelectedPaths() const;
  // The folder tree's first selected folder ("" when none).
  QString TreeSelectedPath() const;

 private:
  void BuildMenus();
  void BuildListsPopup();
  void BuildToolButtons();
  void SetClipboardCommandsEnabled(bool on);
  bool ThumbTab() const;

  TLaunchHost host_;
};

}  // namespace korvana::viewer
