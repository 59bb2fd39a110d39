#pragma once
// The image commands: ratings and colour labels, wallpaper, the compare window, the batch metadata
// writer, the favorites and the rename dialog, and the selection-dependent enabling. Owns those
// items and buttons (their actions are children of the window, under their object names) and their
// handlers; the rules are viewer/commands/core's. Owned by the main window; GUI thread.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class QAbstractItemView;
class QAction;
class QMenu;
class QToolBar;
class QWidget;

namespace korvana::shell {
class TVirtualExplorerEasyListview;
}

namespace korvana::viewer {

struct TagWriteReport;
class TCompareForm1;
class TFavoritesForm1;
struct TFavoritesHost;

// What the image commands are handed by the main window.
struct TCommandsHost {
  QWidget* window = nullptr;  // parent of the actions and the dialogs; root of the by-name enabling
  QMenu* file = nullptr;      // "Set Wallpaper" goes before exit
  QAction* exit = nullptr;
  QMenu* tools = nullptr;
  QMenu* previewPopup = nullptr;  // the preview's context menu: "&Set Wallpaper"
  QToolBar* toolBar2 = nullptr;   // thumbnails
  QToolBar* toolBar3 = nullptr;   // the launchers
  QToolBar* toolBar4 = nullptr;   // preview
  shell::TVirtualExplorerEasyListview* thumbs = nullptr;  // draws the rating icons; may be null
  // The list in use (file list on tab 0, thumbnail list on tab 1) and the thumbnail list's view.
  std::function<QAbstractItemView*()> listInUse;
  std::function<QAbstractItemView*()> thumbview;
  std::function<void()> flushPreviewLoad;  // waits for the preview load in flight
  // After a rating or label write: the preview, the list and the panes show what the files hold.
  std::function<void(const TagWriteReport& report)> refreshAfterTagWrite;
  std::function<void()> repaintPreview;
  std::function<void()> closePreviewPanes;
  std::function<QString(int panel)> statusText;
  std::function<void(int panel, const QString& text)> setStatusText;
  // For the rename dialog: the current view's selection in view order, the views' refresh after the
  // run, and the Viewer's help (F1).
  std::function<QStringList()> currentViewSelectedPaths;
  std::function<void()> refreshViews;
  std::function<void()> showHelp;
  // The main window's part of the favorites window's host (preview, tabs, folders, full size).
  std::function<void(TFavoritesHost& host)> fillFavoritesHost;
};

class TCommandsPart : public QObject {
  Q_OBJECT
 public:
  explicit TCommandsPart(TCommandsHost host);

  QAction* ShowRatingColorLabels1 = nullptr;  // "Show Rating && Color Labels", checkable
  // The batch metadata writer, built in its own folder and plugged in here; "Set Image Info" runs it
  // modal for the selection: progress at zero, its parameters read again, its tag tree shown
  // treeHeight pixels high with editing enabled, no current file. Empty: the command does nothing.
  std::function<void(int treeHeight)> MetadataWriter;
  QString CompareFile1;  // the two paths last handed to the compare window
  QString CompareFile2;

  void SetRating(int rating);
  void SetColorLabel(const QString& label);
  void EnableRatingCommands(bool enabled);
  void UpdateSelectionCommands();
  void UpdateThumbImageCommands();
  void SetWallpaperFromSelection(const QString& mode);
  void ShowRatingColorLabels1Click();
  void CompareButton1Click();
  void SetImageInfo1Click();
  void AddToFavoritesButton1Click();
  void FavoritesButton1Click();
  void RenameSelected1Click();

 private:
  void BuildRatings();
  void BuildWallpaper();
  void BuildLaunchers();
  void ShowRatingIcons(bool on);
  // Writes into the selection of the list in use (after the preview's load in flight), one warning
  // per failed file, then refreshes what shows the tags.
  using TTagWriter =
      std::function<TagWriteReport(const QStringList& paths, const std::function<void(const QString&)>& onFailure)>;
  void WriteTagsToSelection(const TTagWriter& write);
  // The compare and favorites windows, made on first use (children of the window).
  TCompareForm1* GetCompareForm();
  TFavoritesForm1* FavoritesWindow();

  TCommandsHost host_;
  QPointer<TCompareForm1> compare_;
};

}  // namespace korvana::viewer
