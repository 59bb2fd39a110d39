#pragma once
// The Editor's frame: the MDI area with its document windows and the tab bar kept in step, the menus,
// tool bars and status bar, the hand-off list "EditorFiles.txt" picked up while idle, drops, and the
// file, edit, view, window and device commands on the active document. Settings live in the options
// dialog's controls; "Editor.ini" is written by the frame's storage (UTF-16LE) at the first start and
// at exit. GUI thread only.
#include <QMainWindow>
#include <functional>
#include <memory>

#include "platform/ini/IniFileStorage.h"

class QAction;
class QComboBox;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPrinter;
class QProgressBar;
class QSlider;
class QTabBar;
class QTimer;
class QToolBar;

namespace korvana {
class TFormStorage;
}

namespace korvana::editor {

class TCaptureCommands;
class TMDIChild;
class TOptionsForm;

class TMainForm : public QMainWindow {
  Q_OBJECT
 public:
  TMainForm(const QStringList& args, const QString& settingsFolder, const QString& localSettingsFolder,
            const QString& exeFolder, const QString& workFolder);
  ~TMainForm() override;

  void SetOptionsForm(TOptionsForm* options);
  TOptionsForm* Options() const { return options_; }

  QMdiArea* MdiArea = nullptr;
  QTabBar* FormTabsBar = nullptr;
  QToolBar *TopToolBar1 = nullptr, *LeftToolBar1 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QWidget* RightScrollBox = nullptr;
  QComboBox* ComboBox1 = nullptr;  // the zoom list
  QSlider* TrackBar1 = nullptr;    // zoom in tenths of a percent
  QMenu *File1 = nullptr, *Edit1 = nullptr, *Image1 = nullptr, *Layer1 = nullptr, *Select1 = nullptr,
        *Capture1 = nullptr, *Tools1 = nullptr, *View1 = nullptr, *Window1 = nullptr, *Help1 = nullptr,
        *Zoom1 = nullptr;
  QAction *FileNewItem = nullptr, *Multipage1 = nullptr, *FileOpenItem = nullptr, *FileCloseItem = nullptr,
          *CloseAll1 = nullptr, *FileSaveItem = nullptr, *FileSaveAsItem = nullptr, *Print1 = nullptr,
          *Printersetup1 = nullptr, *Selectscanner1 = nullptr, *Acquire1 = nullptr, *FileExitItem = nullptr,
          *Undo1 = nullptr, *Redo1 = nullptr, *RotateCW1 = nullptr, *RotateCCW1 = nullptr, *ZoomIn1 = nullptr,
          *ZoomOut1 = nullptr, *FitonScreen1 = nullptr, *ActualPixels1 = nullptr, *FullScreenwithMenu1 = nullptr,
          *FullScreenwithTools1 = nullptr, *WindowCascadeItem = nullptr, *WindowTileVerticallyItem = nullptr,
          *WindowTileHorizontallyItem = nullptr, *WindowArrangeItem = nullptr, *WindowMinimizeItem = nullptr,
          *WindowNextItem = nullptr, *WindowPreviousItem = nullptr, *Options1 = nullptr, *Search1 = nullptr,
          *Tavisk1 = nullptr, *HelpAboutItem = nullptr, *CancelOpeningAction = nullptr, *Navigator1 = nullptr;
  QList<QAction*> ZoomItems;  // the View > Zoom items in zoom-list order
  QList<QAction*> RotateButtons;

  TCaptureCommands* Capture = nullptr;  // the Capture menu, its hot keys and the tray icon

  // --- fields
  QString OpenedFileName;
  QString SelectedScanner;  // SANE device name; empty: the first device found
  int ScanResolution = 0;   // dots per inch asked of the scanner; 0: the device's own setting
  bool CancelOpening = false;

  // --- documents
  QList<TMDIChild*> Documents() const;  // in the frame's window order, most recently active first
  TMDIChild* ActiveDocument() const;
  int DocumentCount() const;
  // Creates a document window for path; blank when the flag is set or the path does not exist. A file
  // that cannot be read leaves the window with what was read and the reason in error.
  TMDIChild* OpenDocument(const QString& path, bool blank, QString* error = nullptr);
  TMDIChild* NewMultiPageDocument(const QString& name);
  bool SaveDocumentAs(TMDIChild* child);

  // --- handlers
  void FormShow();
  void IdlePollFileList();
  void ReadHandOffList(const QStringList& lines);
  void DisableMainMenu();
  void EnableMainMenu();
  void ActiveFormChange();
  void UpdateMenu();
  void FileNewItemClick();
  void Multipage1Click();
  void FileOpenItemClick();
  void FileSaveAsItemClick();
  void FileCloseItemClick();
  void CloseAll1Click();
  void FileExitItemClick();
  void Undo1Click();
  void Redo1Click();
  void RotateCW1Click();
  void RotateCCW1Click();
  void ComboBox1Change();
  void TrackBar1Change();
  void ZoomMenuClick(int index);
  void ZoomIn1Click();
  void ZoomOut1Click();
  void FitonScreen1Click();
  void N1001Click() { ZoomMenuClick(4); }
  void FullScreenwithMenu1Click();
  void FullScreenwithTools1Click();
  void WindowCascadeItemClick();
  void WindowTileVerticallyItemClick();
  void WindowTileHorizontallyItemClick();
  void WindowArrangeItemClick();
  void WindowMinimizeItemClick();
  void WindowNextItemClick();
  void WindowPreviousItemClick();
  void Options1Click();
  void Navigator1Click();
  void ShowNavigatorForActiveChild();
  class Tfnav* Navigator() const { return fnav_; }
  void Print1Click();
  void Printersetup1Click();
  void Selectscanner1Click();
  void Acquire1Click();
  void Search1Click();
  void Tavisk1Click();
  void HelpAboutItemClick();
  void CancelOpeningActionExecute();
  // Paints the active document onto printer's pages (what the print preview shows and prints).
  bool PrintDocument(TMDIChild* child, QPrinter* printer);

  // The dialogs, answered by tests: open (paths), save (path and the chosen filter index, 1-based;
  // empty path: cancelled).
  static std::function<QStringList(QWidget*, const QStringList& filters)>& OpenChooser();
  static std::function<QString(QWidget*, const QStringList& filters, int* filterIndex)>& SaveChooser();

 signals:
  void DocumentOpened(TMDIChild* child);
  void HandOffDone();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QAction* MakeAction(const char* name, const QString& caption, void (TMainForm::*handler)(),
                      const QKeySequence& shortcut = {});
  void BuildMenus();
  void BuildToolBars();
  void SyncTabs();
  // Puts child into a new MDI window with the options' settings, shown (maximized when the options
  // say so); the menus are disabled until the caller's EnableMainMenu.
  QMdiSubWindow* CreateDocumentWindow(TMDIChild* child, const QString& name);
  void SizeDocument(QMdiSubWindow* window, TMDIChild* child);
  void ApplyDocumentSettings(TMDIChild* child, bool atCreation);
  void ResetProgress();
  void RefreshFrameCaption();
  void WriteSettingsAtExit();

  QStringList args_;
  QString settingsFolder_, localSettingsFolder_, exeFolder_, workFolder_;
  std::unique_ptr<TIniFileStorage> storage_;
  TFormStorage* formStorage_ = nullptr;
  TOptionsForm* options_ = nullptr;
  QTimer* idleTimer_ = nullptr;
  class Tfnav* fnav_ = nullptr;
  QList<QAction*> documentCommands_;
  int lastSaveFilter_ = 1;
  bool shown_ = false;
  bool closing_ = false;
  bool reading_ = false;
  bool fullScreenMenu_ = false, fullScreenTools_ = false;
};

}  // namespace korvana::editor
