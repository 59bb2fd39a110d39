#pragma once
// TCarovexForm: the player's main window. A thin shell: its handlers call the headless units of
// slide_show/core (play list and navigation, show rules, picture preparation, settings, command line,
// overlay text) and drive the transition control TPicShow.
//
// Threads: everything here runs on the GUI thread, except PreparePicture, which runs on the
// window's preparation pool; its result comes back to the GUI thread through a future watcher and
// is dropped when a newer preparation has started since. The show tick never blocks on a
// preparation: when the next picture is not ready, the tick is taken up again when it is.
#include <QFutureWatcher>
#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <QThreadPool>
#include <functional>
#include <memory>
#include <optional>
#include <random>

#include "shared/core/PortableMode.h"
#include "slide_show/core/CarovexSettings.h"
#include "slide_show/core/CommandLine.h"
#include "slide_show/core/FolderWatch.h"
#include "slide_show/core/OverlayText.h"
#include "slide_show/core/PicturePrep.h"
#include "slide_show/core/PlayList.h"
#include "slide_show/core/ShowRules.h"
#include "slide_show/core/ShowTimer.h"

class QAbstractButton;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMediaPlayer;
class QGroupBox;
class QMenu;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStatusBar;
class QSystemTrayIcon;
class QTabWidget;
class QToolBar;
class QTimer;
class QToolButton;
class QWidget;

namespace korvana {
class TIniFileStorage;
class TPicShow;
class TFindFile;
}  // namespace korvana

namespace korvana::carovex {

class ScreenSaverInhibitor;
class TCustomShowEditor;
class TJumpToForm;
class TMultimediaProgramsChooserForm;
class TControlBoxForm;
class TZoomViewForm;
class TCarovexDesktop;
namespace remote {
class RemoteServer;
}

struct PreparedJob {
  quint64 serial = 0;
  PreparedPicture prepared;
  OverlayFileData overlay;
};

class TCarovexForm : public QMainWindow {
  Q_OBJECT

 public:
  explicit TCarovexForm(const QStringList& args, QWidget* parent = nullptr);
  ~TCarovexForm() override;

  // --- handlers (names of the commands they serve)
  void FormShow();
  void FormDestroy();
  void StartShow1Click();
  void StopShow1Click();
  void StopShowActionExecute();
  void PicShowClick();
  void ChangeNextImageExecute();
  void ChangePreviousImageExecute();
  void SkipClick(int n);
  void BackToStart1Click();
  void MarkImage1Click();
  void FullScreenView1Click();
  void NormalView1Click();
  void BorderOnlyView1Click();
  void GoTo1stMonitorClick() { GoToMonitor(0); }
  void GoTo2ndMonitorClick() { GoToMonitor(1); }
  void HideCursor1Click();
  void ShowCursor1Click();
  void RotateClick(ManualTurn turn);
  void ShowTrayIconClick();
  void ShowPauseChange();
  void ArmShowTimer();
  void ShowNextImage();
  void PreloadNextImage();
  void ScanFolders(const QString& location, const QString& masks, bool subfolders);
  void SetOrderMode(OrderMode mode);
  void ReloadFoldersClick();

  // --- folders: hand-off reception, watching, the folder text
  void CheckFolderSettingChanged();
  void WatchFolderChangesClick();
  void JvChangeNotify1ChangeNotify();
  void Edit_CurrentFoldersChange();
  void SelectFolderClick();
  void CurrentFolders_AddClick();
  void CurrentFolders_RemoveClick();
  void AppendToCurrentFoldersClick();
  // The folder dialog of "Select Folder..." (start folder in, chosen folder out, empty on cancel);
  // tests answer it.
  std::function<QString(QWidget* parent, const QString& start)> BrowseForFolder;

  // --- custom show
  void CreateCustomButton1Click();
  void ApplyCustomShowList();
  void LoadCustomShow1Click();
  void LoadCustomShowFile(const QString& file);  // appends the file's lines and applies them
  void SaveCustomShow1Click();
  void ClearCustomShow1Click();
  void ListEditor1Click();
  void EditorApply(const QStringList& lines);
  void DeleteCustomShowLine();  // Delete in the custom list

  // --- jump to
  void JumpToSpecificImage1Click();
  void JumpTo(int row);

  TCustomShowEditor* GetCustomShowEditor();
  TJumpToForm* GetJumpToForm();

  // --- desktop mode, wallpaper and background media (CarovexDesktop.cpp)
  void SetDesktopModeClick();
  void ApplyDesktopMode();
  void SetWallpaperStyle(const QString& mode);
  void SetWallpaperClick(const QString& mode);  // "Set Wallpaper" > Tiled1Click ... Filled1Click
  void ClearWallpaper1Click();
  void SetMultimediaClick();
  void BrowseMultimediaClick();
  void ChooseProgramsButtonClick();
  void LaunchBackgroundMedia();
  TMultimediaProgramsChooserForm* GetMultimediaProgramsChooserForm();
  bool DesktopModeActive() const;
  bool MediaLaunched() const { return MultimediaLaunched; }
  // The in-process player of background media without a configured program (null until used).
  QMediaPlayer* MediaPlayer() const { return mediaPlayer_; }

  // --- launching other programs, "Open With", auto-run, ratings (CarovexLaunch.cpp)
  void Editor1Click();
  void Search1Click();
  void Tavisk1Click();
  void OpenFileExplorerHere1Click();
  void OpenWithProgram(int n);
  void ChooseExternalPrograms1Click();
  void ApplyOpenWithStates();
  void AutoRunwhenWindowsStartsClick();
  // The folder the sibling programs and the auto-run entry are looked up in (the executable's own).
  QString ProgramFolder() const;
  void SetProgramFolder(const QString& folder) { programFolder_ = folder; }
  void SetRating(int rating);
  void SetColorLabel(const QString& label);

  // --- remote control (CarovexRemote.cpp)
  void SetRemoteModeClick();
  void RemoteActiveCheckBoxClick();
  void PublishRemoteSettings();
  void PublishRemoteImageInfo();
  bool RunRemoteCommand(const QString& name);
  void NewRemotePasswordClick();
  remote::RemoteServer* RemoteServer() const { return remoteServer_; }

  // --- secondary windows (CarovexWindows.cpp)
  void ControlBox1Click();
  void ZoomView1Click();
  void HideDesktop1Click();
  void ShowDesktop1Click();
  TControlBoxForm* GetControlBoxForm();
  TZoomViewForm* GetZoomViewForm();
  TCarovexDesktop* GetDesktopCoverForm();
  QString ZoomImageName;

  // --- state for tests and the program's entry
  const PlayState& State() const { return state_; }
  TPicShow* PicShow() const { return PicShow_; }
  bool ShowRunning() const;
  bool FullScreenOn() const;
  int MonitorIndex() const;  // the monitor that holds the window, -1 when none
  bool PreparationPending() const { return prepPending_; }
  QString SettingsFile() const;
  const CarovexOptions& Options() const { return options_; }
  QString OverlayText() const { return Mask_; }
  QStringList CustomLines() const;
  QString FolderText() const;
  bool CustomShowMode() const;  // the custom list is the source of the play list
  const FolderChangeWatch* FolderWatcher() const { return JvChangeNotify1; }
  int Scans() const { return scans_; }
  static QString CustomShowFilePath();
  static QString UnsavedCustomShowPath();  // where a custom show that a folder replaced is kept

 signals:
  void Closed();

 protected:
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void changeEvent(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void BuildWindow();
  void BuildMenus();
  void BuildPages();
  void BuildOutsideMenus();  // wallpaper, launching, "Open With", ratings, control box, zoom view
  void BuildRemotePage(QWidget* page);
  void BuildMultimediaPage(QWidget* page);
  void BuildDesktopModePage(QWidget* page);
  bool SourceAgrees() const;  // the play list's source and the custom list agree
  void SetOutsideCommands(bool enabled);
  void SetRemoteStatus(const QString& client, const QString& server);
  QAction* AddCommand(QMenu* menu, const char* itemName, const QString& caption, const char* actionName,
                      const QKeySequence& key, void (TCarovexForm::*handler)());
  void ApplyOptionToControl(const QString& key);
  void ApplyOptionsToControls();
  void CollectOptionsFromControls();
  void RunClickHandler(const QString& key);
  void RunAfterHandlers(const QString& key);
  void ReadSettings();
  void WriteSettings();

  void PicShowStart(QImage& Picture, QImage& Screen);
  void PicShowStop();
  void PreparationDone();
  void ApplyPrepared(const PreparedJob& job);
  void ShowPreparedFailure(PrepFailure failure);
  void UpdateStepTexts();
  void SetShowCommands(bool running);
  void SetNavigationEnabled(bool on);
  void SetDirectionMarks();
  void RunNav(const NavResult& r);
  void ApplyCustomEntry(const QString& entry);
  void DrawOverlay(QImage& Picture, const OverlayFileData& data);
  PrepareRequest MakeRequest(const QString& path, ManualTurn turn) const;
  OrderMode CurrentOrderMode() const;
  StyleChoice CurrentStyleChoice() const;
  void SetViewCommandStates(int mode);  // 0 normal, 1 border only, 2 full screen
  void PrepareFullScreen();
  void GoToMonitor(int index);
  void ApplyCursorRule(bool hide);
  void UpdateMonitorCommands();
  void LoadCustomShow(const QString& file);
  void WriteFolderKey(const QString& folder);
  void RunScan(const QString& location, const QString& masks, bool subfolders);
  void LeaveCustomShowFile();
  void SetCustomCommands();
  void FinishFolderScan(bool keepShown, const QString& shownEntry);
  QList<QSize> MonitorSizes() const;
  static TPortableFolders PortableFolders();

  // --- components (object names as the commands call them)
  QStatusBar* StatusBar1 = nullptr;
  QLabel* StatusPanel0 = nullptr;
  QLabel* StatusPanel1 = nullptr;
  TPicShow* PicShow_ = nullptr;
  QToolBar* ToolBar1 = nullptr;
  QToolButton* PreviousButton = nullptr;
  QToolButton* NextButton = nullptr;
  QTabWidget* PageControl1 = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QSystemTrayIcon* TrayIcon1 = nullptr;
  QListWidget* CustomShowListBox1 = nullptr;
  QPushButton* CreateCustomButton1 = nullptr;
  QComboBox* Edit_CurrentFolders = nullptr;
  QToolButton* AppendToCurrentFolders = nullptr;  // "Enable/Disable Append"
  QAction* ControlBoxAppend_ = nullptr;           // the control box's "Enable Append", once it exists
  QLineEdit* MediaFile = nullptr;
  QToolButton* TimeButton = nullptr;
  QWidget* RotateSettingsPanel = nullptr;
  QWidget* ImageInfoPanel = nullptr;
  QWidget* TransitionSettingsPanel = nullptr;

  QAction *StartShow1 = nullptr, *StopShow1 = nullptr, *NextImage1 = nullptr, *PreviousImage1 = nullptr,
          *CurrentImage1 = nullptr, *BackToStart1 = nullptr, *MarkImage1 = nullptr, *NormalView1 = nullptr,
          *BorderOnlyView1 = nullptr, *FullScreenView1 = nullptr, *GoTo1stMonitor1 = nullptr,
          *GoTo2ndMonitor1 = nullptr, *HideCursor1 = nullptr, *ShowCursor1 = nullptr;
  QMenu *Skip1 = nullptr, *Rotate1 = nullptr, *GoTo1 = nullptr, *Cursor1 = nullptr;

  QAction *WatchFolderChanges1 = nullptr, *AutoStartShowafterFolderChanges1 = nullptr, *LoadCustomShow1 = nullptr,
          *SaveCustomShow1 = nullptr, *ClearCustomShow1 = nullptr, *ListEditor1 = nullptr,
          *JumpToSpecificImage1 = nullptr;
  QMenu* CustomShowMenu1 = nullptr;
  FolderChangeWatch* JvChangeNotify1 = nullptr;
  TCustomShowEditor* CustomShowEditor_ = nullptr;
  TJumpToForm* JumpToForm_ = nullptr;

  QWidget* DesktopModeGroupBox = nullptr;
  QWidget* MultimediaPanel = nullptr;
  QGroupBox* RemoteGroupBox = nullptr;
  QLabel* ClientStatusLabel = nullptr;
  QLabel* ServerStatusLabel = nullptr;
  QLineEdit* RemotePasswordEdit = nullptr;
  QMenu *SetWallpaper1 = nullptr, *OpenWith1 = nullptr, *RatingColorLabels1 = nullptr;
  QAction *ClearWallpaper1 = nullptr, *Editor1 = nullptr, *Search1 = nullptr, *Tavisk1 = nullptr,
          *OpenFileExplorerHere1 = nullptr, *ControlBox1 = nullptr, *ZoomView1 = nullptr, *HideDesktop1 = nullptr,
          *ShowDesktop1 = nullptr;
  QMenu* Desktop1 = nullptr;
  QList<QAction*> OpenWithItems, OpenWithActions, RatingItems;
  TMultimediaProgramsChooserForm* MultimediaProgramsChooserForm_ = nullptr;
  TControlBoxForm* ControlBoxForm_ = nullptr;
  TZoomViewForm* ZoomViewForm_ = nullptr;
  TCarovexDesktop* DesktopCoverForm_ = nullptr;
  remote::RemoteServer* remoteServer_ = nullptr;
  QMediaPlayer* mediaPlayer_ = nullptr;
  bool MultimediaLaunched = false;
  QString programFolder_;

  // --- state
  FolderKeyCheck folderKey_;  // the "Folder" value this process last read or wrote
  QTimer* idleCheck_ = nullptr;
  QTimer* folderTyping_ = nullptr;  // debounces typing in the folder text
  struct ScanArgs {
    QString location, masks;
    bool subfolders = false;
  };
  std::optional<ScanArgs> pendingScan_;  // the scan to run next; a running scan is aborted for it
  int scans_ = 0;
  CarovexCommandLine commandLine_;
  CarovexOptions options_;
  PlayState state_;
  std::mt19937 rng_;
  ShowTimer Timer;
  std::unique_ptr<TFindFile> FindFile1;
  QString PictureMask;
  bool StartLastPosition = false;
  bool FirstActivate = false;
  bool CurrentImageReloaded = false;
  bool RotatedCW = false, RotatedCCW = false;
  QString ShownPositionInfo, ShownImageBasicInfo, CurrentCaption, Mask_;
  int CurrentWidth = 0, CurrentHeight = 0;
  QSize PicShowPos;
  QColor DominantColor_;
  QRect FormBounds;
  bool FormMaximized = false;
  bool cursorHidden_ = false;
  bool formShown_ = false;
  bool readingSettings_ = false;
  bool destroyed_ = false;
  QPoint MPos;

  QThreadPool prepPool_;
  QFutureWatcher<PreparedJob> prepWatcher_;
  quint64 prepSerial_ = 0;
  bool prepPending_ = false;
  bool tickWaiting_ = false;
  bool havePrepared_ = false;
  qsizetype skippedFailures_ = 0;  // failed pictures skipped in a row
  PreparedJob prepared_;       // the picture the next tick shows
  OverlayFileData shownOverlay_;  // metadata of the picture on screen
  std::unique_ptr<ScreenSaverInhibitor> inhibitor_;
};

}  // namespace korvana::carovex
