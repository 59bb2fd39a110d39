#pragma once
// Search's one window. Created by the program body, shown once, destroyed at exit; GUI thread only.
// Its handlers are thin: the rules live in search/core (settings, criteria, metadata rules, result
// rows, column states, live update, hand-offs) and in the engine (search/engine).
//
// Members are defined in four files:
//   SearchFilesForm.cpp  frame, creation, settings, Options tab, closing
//   SearchRun.cpp        criteria tabs, Find, Stop, Reset, the engine's events, column states
//   SearchRules.cpp      the metadata rule rows
//   SearchResults.cpp    result list, preview, selection, commands, hand-offs, live update
// Components keep their names as objectName, so tests find them.
#include <QMainWindow>
#include <QCache>
#include <QElapsedTimer>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <array>
#include <memory>

#include "search/core/LiveUpdate.h"
#include "search/core/MetadataRules.h"
#include "search/core/SearchCriteriaInput.h"
#include "search/core/SearchSettings.h"
#include "search/engine/FindFile.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QTableView;
class QTimeEdit;
class QTimer;
class QToolBar;
class QToolButton;

namespace korvana {
class ImageView;
class TFormStorage;
class TIniFileStorage;
class TExternalProgramsChooserForm;
class ThumbnailEngine;
}  // namespace korvana

namespace korvana::search {

class TFolderWatch;
class TSearchResultModel;

class TSearchFilesForm : public QMainWindow {
  Q_OBJECT

 public:
  // args: the command line after the program name.
  explicit TSearchFilesForm(const QStringList& args, QWidget* parent = nullptr);
  ~TSearchFilesForm() override;

  // --- frame (SearchFilesForm.cpp)
  QMenu* File1 = nullptr;
  QMenu* OpenWith1 = nullptr;
  std::array<QAction*, 9> OpenWithProgram{};
  QAction* ChooseExternalPrograms1 = nullptr;
  QAction* Exit1 = nullptr;
  QMenu* Tools1 = nullptr;
  QAction* Carovex1 = nullptr;
  QAction* Editor1 = nullptr;
  QAction* Dellomar1 = nullptr;
  QAction* Tavisk1 = nullptr;
  QMenu* RatingColorLabels1 = nullptr;
  std::array<QAction*, 6> RatingItems{};  // N5Excellent1 ... N1Bad1, Unrated1
  std::array<QAction*, 6> LabelItems{};   // Important1 ... Later1, Uncolored1
  QMenu* Help1 = nullptr;
  QAction* ViewerHelp1 = nullptr;
  QAction* CheckforUpdates1 = nullptr;
  QAction* Facebook1 = nullptr;
  QAction* Twitter1 = nullptr;
  QAction* About1 = nullptr;

  QFrame* Panel_Top = nullptr;
  QTabWidget* PageControl = nullptr;
  QWidget* TabSheet1 = nullptr;
  QWidget* TabSheet3 = nullptr;
  QWidget* TabSheet4 = nullptr;
  QWidget* TabSheet2 = nullptr;
  QFrame* Panel_Right = nullptr;
  QPushButton* Button_Find = nullptr;
  QPushButton* Button_Stop = nullptr;
  QPushButton* Button_Reset = nullptr;
  QProgressBar* ActivityIndicator = nullptr;
  QFrame* Panel_Middle = nullptr;
  QToolBar* MiddleToolBar = nullptr;
  QFrame* Panel_SearchResult = nullptr;
  QSplitter* Splitter1 = nullptr;
  QStatusBar* StatusBar = nullptr;
  QLabel* StatusText = nullptr;  // the status bar's one text panel
  QString StatusLine() const;

  // Options tab
  QLabel* FontName = nullptr;
  QLabel* FontSize = nullptr;
  QPushButton* SelectFontButton = nullptr;
  QPushButton* DefaultFontButton = nullptr;
  QSpinBox* FileListNodeHeightEdit = nullptr;
  QComboBox* StyleComboBox = nullptr;
  QCheckBox* UseColorManagementSystem = nullptr;
  QCheckBox* RotatebyEXIFOrientation = nullptr;
  QComboBox* MouseInteractForPreview = nullptr;

  // --- criteria tabs (SearchRun.cpp)
  QComboBox* Edit_Filename = nullptr;
  QPushButton* Button_Filename_Add = nullptr;
  QPushButton* Button_Filename_Remove = nullptr;
  QComboBox* Edit_Location = nullptr;
  QPushButton* Button_Location_Add = nullptr;
  QPushButton* Button_Location_Remove = nullptr;
  QPushButton* Button_Browse = nullptr;
  QCheckBox* CheckBox_IncludeSubfolders = nullptr;
  QCheckBox* CheckBox_IncludeImagesOnly = nullptr;
  QCheckBox* CheckBox_EnableFilters = nullptr;
  QPlainTextEdit* Memo_Filters = nullptr;

  QGroupBox* RadioGroup_DateSelection = nullptr;
  QButtonGroup* DateSelectionButtons = nullptr;
  QCheckBox* CheckBox_FromDate = nullptr;
  QDateEdit* DateTimePicker_FromDate = nullptr;
  QCheckBox* CheckBox_FromTime = nullptr;
  QTimeEdit* DateTimePicker_FromTime = nullptr;
  QCheckBox* CheckBox_ToDate = nullptr;
  QDateEdit* DateTimePicker_ToDate = nullptr;
  QCheckBox* CheckBox_ToTime = nullptr;
  QTimeEdit* DateTimePicker_ToTime = nullptr;
  QSpinBox* SpinEdit_SizeMin = nullptr;
  QSpinBox* SpinEdit_SizeMax = nullptr;
  // In the order of the stored keys (TStoredAttribute).
  std::array<QCheckBox*, kStoredAttributeCount> AttributeBoxes{};

  // --- metadata rules (SearchRules.cpp)
  QWidget* MetadataPanel = nullptr;
  std::array<QComboBox*, kRuleRows> MetadataRuleBox{};
  std::array<QComboBox*, kRuleRows> MetadataRuleOperatorBox{};
  std::array<QLineEdit*, kRuleRows> MetadataRuleValue{};
  QGroupBox* MetadataMatchGroup = nullptr;
  QButtonGroup* MetadataMatchButtons = nullptr;
  QLineEdit* MemoHelp = nullptr;
  QPushButton* AddRuleButton = nullptr;
  QPushButton* RemoveRuleButton = nullptr;

  // --- results (SearchResults.cpp)
  QTableView* SearchResult = nullptr;
  QFrame* PreviewPanel = nullptr;
  QToolBar* PreviewToolBar = nullptr;
  ImageView* PreviewImage = nullptr;
  QAction* DisplayPreviousImageButton = nullptr;
  QAction* DisplayNextImageButton = nullptr;
  QAction* RotateCWButton = nullptr;
  QAction* RotateCCWButton = nullptr;
  QAction* SelectAllButton = nullptr;
  QAction* SaveFavoritesButton = nullptr;
  QAction* CarovexButton1 = nullptr;
  QAction* EditorButton1 = nullptr;
  QMenu* SelectPopupMenu1 = nullptr;
  QMenu* PopupMenuForSearchResult = nullptr;
  QAction* OpenFileExplorerHere1 = nullptr;
  QAction* CopyTo1 = nullptr;
  QAction* MoveTo1 = nullptr;
  QAction* SelectAll2 = nullptr;
  QAction* SelectAllImages2 = nullptr;
  QAction* DeselectAll2 = nullptr;
  QAction* InvertSelection2 = nullptr;

  // --- window fields
  TFindFile* FindFile() const { return FFindFile.get(); }
  TSearchResultModel* Results() const { return FResults; }
  bool CompleteSearchResultExists() const { return FCompleteSearchResultExists; }
  bool PopupAttached() const { return popupAttached_; }
  TFolderWatch* Watch() const { return FWatch; }
  const TLiveUpdateQueue& BackgroundUpdatedPaths() const { return FBackgroundUpdatedPaths; }

  // --- handlers (frame)
  void FormCreate();
  void FormShow();
  void FormDestroy();
  void ReadFromAppStorage(TIniFileStorage& storage, const QString& basePath);
  void WriteToAppStorage(TIniFileStorage& storage, const QString& basePath);
  void SetStyle();
  void StyleComboBoxChange();
  void PageControlChange(int index);
  void SelectFontButtonClick();
  void DefaultFontButtonClick();
  void FontNameClick();
  void FileListNodeHeightEditChange(int value);
  void Exit1Click() { close(); }
  void About1Click();
  // The window's record of the settings, from its controls, and back.
  TSearchSettings CollectSettings() const;
  void ApplySettings(const TSearchSettings& settings);

  // --- handlers (run)
  void Button_FindClick();
  void Button_StopClick();
  void Button_ResetClick();
  void Button_BrowseClick();
  void Button_Filename_AddClick();
  void Button_Filename_RemoveClick();
  void Button_Location_AddClick();
  void Button_Location_RemoveClick();
  void CheckBox_EnableFiltersClick();
  void CheckBox_FromDateClick();
  void CheckBox_ToDateClick();
  void CheckBox_FromTimeClick();
  void CheckBox_ToTimeClick();
  void FindFileSearchBegin();
  void FindFileFolderChange(const QString& folder);
  void FindFileSearchFinish();
  void SaveColumnStates();
  void HideAllColumns();
  void RestoreColumnStates();
  // The rules as the tab shows them.
  TMetadataRuleSet ShownRules() const;

  // --- handlers (rules)
  void AddRuleButtonClick();
  void RemoveRuleButtonClick();
  int ShownRuleRows() const;

  // --- handlers (results)
  void FindFileFileMatch(const TFileDetails& details);
  void SearchResultClick();
  void UpdateResultCommands();
  void SelectAll1Click();
  void SelectAllImages1Click();
  void DeselectAll1Click();
  void InvertSelection1Click();
  void DisplayPreviousImageButtonClick();
  void DisplayNextImageButtonClick();
  void RotateCWButtonClick();
  void RotateCCWButtonClick();
  void SaveFavoritesButtonClick();
  void CarovexButton1Click();
  void EditorButton1Click();
  void Dellomar1Click();
  void Tavisk1Click();
  void SetRating(int value);
  void SetColorLabel(const QString& text);
  void OpenWithProgramClick(int row);
  void ChooseExternalPrograms1Click();
  void OpenFileExplorerHere1Click();
  // The box of a result's thumbnail: the row height less 2, in 4:3.
  QSize ResultThumbnailBox() const;
  bool HasResultThumbnail(const QString& path) const { return FThumbnailPixmaps.contains(path); }
  ThumbnailEngine* ResultThumbnails() const { return FThumbnails.get(); }
  void SearchResultEditing();
  void SearchResultEdited();
  void CopyTo1Click();
  void MoveTo1Click();
  void MouseInteractForPreviewChange();
  void UseColorManagementSystemClick();
  // Live update: a changed folder reported by the watch.
  void SearchResultShellNotify(const QString& folder);
  void StartBackgroundUpdate();
  void BackgroundFileMatch(const TFileDetails& details);
  void BackgroundSearchFinish();
  // Full paths of the selected results, in list order.
  QStringList SelectedPaths() const;
  // Moves queued rows into the list (done by a timer during a search and at its end).
  void FlushResults();

  // The folder dialogs (made on each use; tests answer them).
  static std::function<QString(QWidget* parent, const QString& caption)>& FolderChooser();
  static std::function<QString(QWidget* parent)>& VflChooser();

 signals:
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void customEvent(QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void BuildMenus();
  void BuildTopPanel();
  void BuildNameTab();
  void BuildDateTab();
  void BuildRulesTab();
  void BuildOptionsTab();
  void BuildResults();
  void ShowRuleRow(int row, bool shown);
  void PreviewFirstSelected();
  void BindSearchEvents();
  void SetBusyLayout(bool busy);
  void HandTo(int target);
  bool FilterResultListEvent(QEvent* event);
  void PumpDuringSearch();
  void AddPendingWatches();
  QString SettingsPath(const QString& name) const;
  QString ExeFolder() const;
  TCriteriaInput CriteriaFromTabs() const;

  QStringList args_;
  bool portable_ = false;
  bool shown_ = false;
  bool destroyed_ = false;
  bool popupAttached_ = false;
  std::unique_ptr<TFindFile> FFindFile;
  // The result list's thumbnails: made by FThumbnails, kept by path; a path is asked for once.
  std::unique_ptr<ThumbnailEngine> FThumbnails;
  QCache<QString, QPixmap> FThumbnailPixmaps;
  QSet<QString> FThumbnailsAsked;
  TSearchResultModel* FResults = nullptr;
  TLiveUpdateQueue FBackgroundUpdatedPaths;
  TFolderWatch* FWatch = nullptr;
  QString FSearchPath;
  QString FLiveRoot;  // the searched folder of the last Find when it can be kept current
  bool FLiveSubfolders = false;
  int FFolderCount = 0;
  quint32 FStartTime = 0;
  bool FCompleteSearchResultExists = false;
  int PreviewPanelTempWidth = 0;
  QStringList enteredFolders_;
  QStringList pendingWatches_;  // folders of the last search still to be watched
  QElapsedTimer pumpClock_;    // the last event pump during a search
  bool closing_ = false;
  QElapsedTimer statusClock_;  // the last refresh of the status line during a search
  QSet<QString> rescanSeen_;  // results the running re-scan met
  QTimer* flushTimer_ = nullptr;
  std::unique_ptr<TIniFileStorage> AppIniFileStorage1;
  TFormStorage* FormStorage1 = nullptr;
  QPointer<TExternalProgramsChooserForm> programsChooser_;
};

}  // namespace korvana::search
