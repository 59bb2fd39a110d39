#pragma once
// The favorites window: a working list of pictures (paths or CustomShowEntry lines) collected from
// the views, the full-size window, drops and saved lists, with its commands, the "Browse All"
// thumbnail pane and the hand-offs to Carovex, the Editor and Dellomar. The rules are
// viewer/favorites/core's. GUI thread. Made once by GetFavoritesForm (a child of the main window),
// it lives until the main window goes and is shown modally.
#include <QDialog>
#include <QHash>
#include <QStringList>
#include <functional>
#include <memory>

#include "viewer/favorites/core/FavoritesRules.h"

class QAction;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QSplitter;
class QToolBar;
class QToolButton;

namespace korvana {
class ThumbnailEngine;
struct ThumbnailResult;
}  // namespace korvana

namespace korvana::viewer {

// What the window is handed by the main window. Every entry may be left empty (then nothing happens).
struct TFavoritesHost {
  QWidget* mainWindow = nullptr;
  std::function<QString()> exeFolder;
  std::function<QString()> settingsFolder;
  std::function<int()> currentTab;                    // the main window's tab (0 list, 1 thumbnails)
  std::function<void(const QString& path)> preview;   // loads path into the main preview
  std::function<void()> blankPreview;                 // blanks the preview, clears status panels 2 and 3
  std::function<void()> closeMultipageView;           // disables the multi-page commands, closes the strip
  std::function<void(const QString& file1, const QString& file2)> compare;
  // Opens the entry at index in the full-size window (enterKey: sized to the screen).
  std::function<void(int index, bool enterKey)> openFullSize;
  std::function<void(const QString& folder)> goToFolder;
  std::function<void()> setImageInfo;
  std::function<void()> imageInfoToCsv;
  std::function<void()> modeSwitch;
  std::function<void()> help;
  std::function<void()> closed;  // the main window's part of the close
  // The folder chooser of Copy and Move ("" = cancelled) and the list file choosers.
  std::function<QString(QWidget* parent, const QString& caption)> chooseFolder;
  std::function<QString(QWidget* parent)> chooseLoadFile;
  std::function<QString(QWidget* parent)> chooseSaveFile;
};

class TFavoritesForm1 : public QDialog {
  Q_OBJECT
 public:
  explicit TFavoritesForm1(TFavoritesHost host);
  ~TFavoritesForm1() override;

  QListWidget* JvListBox1 = nullptr;
  QListWidget* VirtualExplorerEasyListview2 = nullptr;  // the "Browse All" pane
  QSplitter* Splitter1 = nullptr;
  QToolBar* ToolBar1 = nullptr;
  QToolBar* ToolBar2 = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QMenu* PopupMenu2 = nullptr;
  int FavoritesOrgWidth = 0;
  int FavoritesOrgHeight = 0;

  // The entries in list order, and the selected ones.
  QStringList Entries() const;
  QList<int> SelectedRows() const;
  QStringList SelectedEntries() const;
  int CurrentIndex() const;
  // Appends lines (the main window's "Add", the full-size window's "Add To Favorites", loads and
  // drops); refused lines do not join. Releases Browse All.
  void AddLines(const QStringList& lines);
  // A command's enabled state by its object name (action or button).
  bool CommandEnabled(const QString& name) const;
  FavoritesCommandState CommandState() const { return state_; }
  ThumbnailEngine* Engine() const { return engine_.get(); }
  // Thumbnails of the pane still to be asked for (they are asked a batch at a time).
  int ThumbnailsToAsk() const { return int(toAsk_.size()); }

  void UpdateFavoritesCommands();
  void UpdateFavoritesSelection();
  void UpdateFavoritesCaption();

  void LoadFavorites1Click();
  void SaveFavorites1Click();
  void ClearAllButton1Click();
  void ClearSelectionButton1Click();
  void SpeedButton1Click();
  void SpeedButton2Click();
  void RemoveDuplicates1Click();
  void RemoveNonExistentImages1Click();
  void SelectAll1Click();
  void JvListBox1Click();
  void JvListBox1DblClick();
  void CompareButton1Click();
  void Copy1Click();
  void Move1Click();
  void Delete1Click();
  void CarovexButton1Click();
  void EditorButton1Click();
  void Dellomar1Click();
  void GotoImagefolder1Click();
  void BrowseAll1Click();
  void Reload2Click();
  // Appends the dropped files the list takes.
  void DropFiles(const QStringList& files);

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int FittedHeight() const;
  void KeepOnScreen();
  void BuildCommands();
  void ApplyState();
  void ReplaceEntries(const QStringList& entries, const QList<int>& selected, int current);
  void FillPane();
  void AskThumbnails();
  void PaneSelectionChanged();
  void ThumbnailReady(const ThumbnailResult& result);
  void SwitchBrowseAllOff();
  void TransferSelected(bool move);
  void Act(const char* name, const std::function<void(QAction*)>& fn) const;

  TFavoritesHost host_;
  FavoritesCommandState state_;
  std::unique_ptr<ThumbnailEngine> engine_;
  QHash<QString, QListWidgetItem*> paneItems_;
  QStringList toAsk_;  // pane pictures whose thumbnail is still to be asked for
  QHash<QString, QList<QObject*>> commands_;  // object name -> its action and button
  bool filling_ = false;
};

// The window, made on the first call (host is used then only).
TFavoritesForm1* GetFavoritesForm(const TFavoritesHost& host);
// The window when made (no window is made), else null.
TFavoritesForm1* ExistingFavoritesForm();

// For the full-size window and the metadata writers (GUI thread): whether the favorites window
// shows, its entries' paths, its current index and the selected entries' paths.
bool FavoritesShowing();
QStringList FavoritesPaths();
int FavoritesCurrentIndex();
QStringList SelectedFavoritesPaths();
// The full-size window's stepping: the list single-select while it steps (index tracks the entry
// shown), multi-select again on return.
void SetFavoritesStepping(bool stepping);
void SetFavoritesCurrentIndex(int index);

}  // namespace korvana::viewer
