#pragma once
// Dellomar's main window: the list of pictures, the commands on it, the hand-offs it receives and
// the commands that act on the image windows together. Each load decodes the picture once, on a
// worker thread, at the largest size the showing windows need, and hands the same picture to every
// window; a load that is overtaken by the next is dropped. GUI thread only.
#include <QFutureWatcher>
#include <QImage>
#include <QMainWindow>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

#include "multi_monitor/core/DellomarRules.h"
#include "platform/imaging/Imaging.h"
#include "platform/ini/IniFileStorage.h"

class QAction;
class QComboBox;
class QListWidget;
class QMenu;
class QSplitter;
class QTimer;
class QToolBar;

namespace korvana {
class MultiImageView;
class TFormStorage;
}

namespace korvana::dellomar {

class TOptionsForm;
class TScreenForm;

class TQuorvelMain : public QMainWindow {
  Q_OBJECT
 public:
  // args: the command line without the program; settingsFolder / localSettingsFolder / exeFolder as
  // the program uses them; workFolder resolves relative path arguments.
  TQuorvelMain(const QStringList& args, const QString& settingsFolder, const QString& localSettingsFolder,
               const QString& exeFolder, const QString& workFolder);
  ~TQuorvelMain() override;

  void SetOptionsForm(TOptionsForm* options) { options_ = options; }

  // --- components (object names as the commands name them)
  QListWidget* JvListBox1 = nullptr;
  QSplitter* Splitter1 = nullptr;
  MultiImageView* VirtualExplorerEasyListview1 = nullptr;
  QToolBar* ToolBar1 = nullptr;
  QToolBar* ToolBar2 = nullptr;
  QToolBar* ToolBar3 = nullptr;
  QComboBox* ZoomComboBox = nullptr;
  QMenu* PopupMenu1 = nullptr;  // the list's and the pane's pop-up
  QMenu* PopupMenu2 = nullptr;  // the "Go To" button's
  QMenu* GoTo1 = nullptr;
  QAction *LoadFavorites1 = nullptr, *LoadFavoritesButton2 = nullptr, *SaveFavorites1 = nullptr,
          *SaveFavoritesButton1 = nullptr, *ChooseExternalPrograms1 = nullptr, *FileExitItem = nullptr,
          *Editor1 = nullptr, *EditorButton1 = nullptr, *Search1 = nullptr, *SearchButton1 = nullptr,
          *Tavisk1 = nullptr, *Options1 = nullptr, *CheckforUpdates1 = nullptr, *FollowusonFacebook1 = nullptr,
          *FollowusonTwitter1 = nullptr, *ViewerHelp1 = nullptr, *About1 = nullptr,
          *AddToFavoritesButton1 = nullptr, *ClearAllButton1 = nullptr, *ClearSelectionButton1 = nullptr,
          *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *SelectAll1 = nullptr,
          *ImageWindowstoFullScreen1 = nullptr, *RestoreSavedPositions1 = nullptr,
          *RestoreDefaultPositions1 = nullptr, *ImageWindowstoFullScreen2 = nullptr,
          *RestoreSavedPositions2 = nullptr, *RestoreDefaultPositions2 = nullptr, *GoToButton1 = nullptr,
          *ZoomInButton = nullptr, *ZoomOutButton = nullptr, *RotateCWButton = nullptr,
          *RotateCCWButton = nullptr, *BrowseAll1 = nullptr, *BrowseAll2 = nullptr, *Reload1 = nullptr,
          *Reload2 = nullptr;
  std::array<QAction*, kOpenWithCount> OpenWithProgram{};

  // --- fields
  int QuorvelMainOrgWidth = 0;
  int QuorvelMainOrgHeight = 0;
  WindowGeometries Geometries;

  // --- list
  // Appends entries (video entries are dropped again at once) and refreshes caption and commands.
  void AppendEntries(const QStringList& entries);
  QStringList Entries() const;
  int SelectedCount() const;
  QStringList SelectedPaths() const;
  const CommandStates& Commands() const { return commands_; }
  bool WindowCommandsEnabled() const;
  bool IsFullScreen() const;

  // --- handlers
  void FormShow();
  void FormActivate();
  void IdlePollFileList();
  void JvListBox1Click();
  void AddToFavoritesButton1Click();
  void LoadFavorites1Click();
  void SaveFavorites1Click();
  void ClearAllButton1Click();
  void ClearSelectionButton1Click();
  void SelectAll1Click();
  void SpeedButton1Click();
  void SpeedButton2Click();
  void Editor1Click();
  void Search1Click();
  void Tavisk1Click();
  void Options1Click();
  void About1Click();
  void OpenWithProgramClick(int n);
  void ChooseExternalPrograms1Click();
  void FileExitItemClick();
  void ImageWindowstoFullScreen1Click();
  void RestoreSavedPositions1Click();
  void RestoreDefaultPositions1Click();
  void GoToButton1Click();
  void ZoomComboBoxChange();
  void ZoomInButtonClick();
  void ZoomOutButtonClick();
  void RotateCWButtonClick();
  void RotateCCWButtonClick();
  void BrowseAll1Click();
  void Reload1Click();
  void PaneSelectionChanged(int index);

  // Image windows that are showing, in window order.
  QList<TScreenForm*> ShowingWindows() const;
  // The path of the last picture handed to the windows, and its decoded picture.
  QString ShownPath() const { return shownPath_; }

  // The dialogs, answered by tests: files to add, a list to load, a list to save (empty: cancelled).
  static std::function<QStringList(QWidget*)>& AddFilesChooser();
  static std::function<QString(QWidget*)>& OpenListChooser();
  static std::function<QString(QWidget*)>& SaveListChooser();

 signals:
  // A load's picture reached every window it was meant for.
  void PictureShown(const QString& path);

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildActions();
  void BuildMenus();
  void BuildToolBars();
  void BuildCentre();
  QAction* MakeAction(const char* name, const QString& caption, const QString& hint, void (TQuorvelMain::*handler)());
  void ApplyCommandStates();
  void SetWindowCommandsEnabled(bool on);
  void SetFullScreenCaptions(bool fullScreen);
  void UpdateListActions();
  void UpdateSelectionActions();
  void UpdateCounterCaption();
  void FillPane();
  void LeaveBrowseAll();
  void ForEachShowing(const std::function<void(TScreenForm*)>& f);
  void StepList(int key);
  void DecodeFor(const QString& path, const QList<int>& windows);
  int CaretIndex() const;
  int TaskbarHeight() const;
  void FitHeightToScreen();
  void WriteSettingsAtExit();

  QStringList args_;
  QString settingsFolder_, localSettingsFolder_, exeFolder_, workFolder_;
  std::unique_ptr<TIniFileStorage> storage_;
  TFormStorage* formStorage_ = nullptr;
  TOptionsForm* options_ = nullptr;
  QTimer* idleTimer_ = nullptr;
  CommandStates commands_;
  bool windowCommands_ = false;
  bool shown_ = false;
  bool windowsMade_ = false;
  bool closing_ = false;
  QStringList panePaths_;
  QString shownPath_;
  quint64 loadGeneration_ = 0;
  QFutureWatcher<imaging::DecodeResult>* decodeWatcher_ = nullptr;
};

}  // namespace korvana::dellomar
