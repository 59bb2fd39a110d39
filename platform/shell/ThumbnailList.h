#pragma once
// The thumbnail list of the shell views: one folder's items as icons, a list, a report or
// thumbnails, in eight view styles, over TShellItemModel. Thumbnails come from the thumbnail engine
// (worker threads, memory and album caches) and are kept here as pixmaps; painting only looks them
// up and asks for the missing ones, so no paint ever waits for a decode. GUI thread.
#include <QCache>
#include <QSet>
#include <QPixmap>
#include <QSize>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "platform/shell/ChangeNotifier.h"
#include "platform/shell/FolderNavigator.h"
#include "platform/shell/ItemTags.h"
#include "platform/shell/ShellItemModel.h"
#include "platform/thumbnails/ThumbnailEngine.h"

class QAbstractItemView;
class QItemSelectionModel;
class QListView;
class QPainter;
class QStackedWidget;
class QTreeView;

namespace korvana::shell {

// In the platform's order (the view-style index).
enum TEasyListStyle {
  elsIcon = 0,
  elsSmallIcon = 1,
  elsList = 2,
  elsReport = 3,
  elsThumbnail = 4,
  elsTile = 5,
  elsReportThumb = 6,
  elsFilmStrip = 7,
};
inline constexpr int kEasyListStyleCount = 8;

// Cell kinds whose size can be set: the thumbnail, film-strip, icon, report-thumb, grid (small icon,
// list and report rows) and tile cells.
enum TCellKind { ckThumbnail, ckFilmStrip, ckIcon, ckReportThumb, ckGrid, ckTile };
inline constexpr int kCellKindCount = 6;

class TVirtualExplorerEasyListview : public QWidget {
  Q_OBJECT
 public:
  explicit TVirtualExplorerEasyListview(std::shared_ptr<const TNamespaceSource> source = LocalNamespaceSource(),
                                        QWidget* parent = nullptr);
  ~TVirtualExplorerEasyListview() override;

  TShellItemModel* Model() const { return model_; }
  TShellChangeNotifier* Notifier() const { return notifier_; }
  ThumbnailEngine* Engine() const { return engine_.get(); }
  TItemTagCache* Tags() const { return tags_; }
  QItemSelectionModel* Selection() const { return selection_; }
  // The inner view that shows the current style (a list view, or the report view).
  QAbstractItemView* ActiveView() const;
  QListView* IconView() const { return iconView_; }
  QTreeView* ReportView() const { return reportView_; }

  // ---- browsing ----
  // Shows a folder, or the folder of a file with that file focused and selected.
  bool BrowseTo(const QString& parseName);
  TNamespace RootNamespace() const { return model_->Root(); }
  bool BrowseUp(bool drivesRoot);
  void SetFileObjects(const TFileObjects& objects) { model_->SetFileObjects(objects); }
  // Re-reads the folder (differences only) and repaints, keeping the top item in view.
  void ReReadAndRefresh();
  // Reads the folder again and makes every thumbnail anew (the caches are dropped), keeping the
  // top item in view.
  void Rebuild();
  void SetChangeNotifierEnabled(bool on) { notifier_->SetEnabled(on); }

  // ---- styles, cells, thumbnails ----
  void SetViewStyle(TEasyListStyle style);
  TEasyListStyle ViewStyle() const { return style_; }
  QSize CellSize(TCellKind kind) const { return cells_[kind]; }
  void SetCellSize(TCellKind kind, const QSize& size);
  // The options of the thumbnails asked from the engine (the box follows the cell size).
  ThumbnailOptions ThumbOptions() const { return thumbOptions_; }
  void SetThumbOptions(const ThumbnailOptions& options);
  void SetHideCaption(bool on);
  bool HideCaption() const { return hideCaption_; }
  void SetThumbBorder(int pixels);
  int ThumbBorder() const { return border_; }
  // Asks for every item's thumbnail as soon as the folder is read (else only those in view).
  void SetLoadAllAtOnce(bool on);
  bool LoadAllAtOnce() const { return loadAll_; }
  // Thumbnails made so far for this folder (for tests and the status of a rebuild).
  int CachedThumbnailCount() const { return pixmaps_.count(); }
  bool HasThumbnail(const QString& parseName) const { return pixmaps_.contains(parseName); }
  // The thumbnails still asked for.
  int PendingThumbnailCount() const;

  // ---- sorting (header columns 0 name, 1 size, 2 type, 3 date modified, ...) ----
  void SortBy(int column, Qt::SortOrder order);
  int SortColumn() const { return model_->SortColumn(); }
  Qt::SortOrder SortOrder() const { return model_->SortOrder(); }

  // ---- items and selection ----
  int ItemCount() const { return model_->TopLevelCount(); }
  QStringList ItemPaths() const;  // in display order
  int SelectedCount() const;
  QStringList SelectedPaths() const;  // file-system items, in display order
  QString SelectedPath() const;
  std::vector<TNamespace> SelectedNamespaces() const;
  TNamespace FocusedNamespace() const;
  void SelectAllItems();
  void ClearSelectionItems();
  void InvertSelectionItems();
  // Focuses, selects and scrolls to the item of that path; false when it is not listed.
  bool FocusPath(const QString& parseName, bool select = true);
  bool SelectFirst();
  // The first item in view (top left).
  QString TopItemPath() const;
  // Whether a caption is being edited. Keys typed into the editor (the Enter that ends it) never
  // reach OnKeyAction or the view's own Enter.
  bool Editing() const;
  // The view's delete (DeleteShellItems) on the selected items; Delete and Shift+Delete pressed in
  // the view run it with the Shift state, and ItemsDeleted follows.
  bool DeleteSelected(bool permanent);

  // ---- events ----
  std::function<void(const TNamespace& item, bool& allowAsChild)> OnEnumFolder;
  std::function<void(const TNamespace& newValue, bool& allow)> OnRootChanging;
  std::function<void()> OnItemSelectionChanged;
  std::function<void(const TNamespace& item)> OnItemClick;
  std::function<void(const TNamespace& item)> OnItemFocusChanged;
  // CharCode is the key; clearing it (or doDefault) stops the view's own handling.
  std::function<void(int& charCode, Qt::KeyboardModifiers shift, bool& doDefault)> OnKeyAction;
  std::function<void(const TNamespace& item, bool& allow)> OnItemEditBegin;
  std::function<void(const TNamespace& item, const QString& newName)> OnItemEdited;
  std::function<void(const TNamespace& item)> OnItemEditEnd;
  std::function<void()> OnEnumFinished;
  std::function<void()> OnAfterShellNotify;
  std::function<void(const QString& message)> OnRenameFailed;
  // Draws over a thumbnail (rating and label icons); tag is null until the file's tag is read.
  // Setting it makes the list read tags; clearing it stops that.
  std::function<void(QPainter& painter, const QRect& thumbRect, const TNamespace& item, const TItemTag* tag)>
      OnItemThumbnailDraw;

  // Used by the item delegate.
  QPixmap ThumbnailFor(const QModelIndex& index);
  QSize ThumbBox() const;

 signals:
  void FolderExecuted(const korvana::shell::TNamespace& folder);
  // The list shows another folder (however it got there): the tree follows.
  void RootChanged(const korvana::shell::TNamespace& folder);
  // A double click on an item that is not a folder (folders are executed).
  void ItemDblClick(const korvana::shell::TNamespace& item);
  // A delete from the view's keys has run (deleted: whether anything went).
  void ItemsDeleted(bool deleted);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ApplyStyle();
  void RequestVisible();
  void RequestAll();
  void ScheduleRepaint();
  void ExecuteIndex(const QModelIndex& index);
  void ThumbnailReady(const ThumbnailResult& result);
  void RestoreTop(const QString& top);
  QString Key(const QString& path) const;

  TShellItemModel* model_;
  QItemSelectionModel* selection_;
  TShellChangeNotifier* notifier_;
  TFolderNavigator nav_;
  TItemTagCache* tags_;
  std::unique_ptr<ThumbnailEngine> engine_;
  QStackedWidget* stack_;
  QListView* iconView_;
  QTreeView* reportView_;
  TEasyListStyle style_ = elsThumbnail;
  std::array<QSize, kCellKindCount> cells_;
  ThumbnailOptions thumbOptions_;
  bool hideCaption_ = false;
  int border_ = 4;
  bool loadAll_ = false;
  QCache<QString, QPixmap> pixmaps_;
  QHash<QString, quint64> asked_;  // path -> ticket of thumbnails asked for and not yet made
  QTimer visibleTimer_;
  QTimer repaintTimer_;
  QSet<QString> failed_;  // keys of thumbnails the engine could not make
};

}  // namespace korvana::shell
