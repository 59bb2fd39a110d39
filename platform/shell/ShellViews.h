#pragma once
// The folder tree and the file list of the shell views, over Qt's tree view and TShellItemModel.
// GUI thread. Events are plain callbacks named after the events they stand for; a callback that is
// not set does nothing. In/out parameters are references, as the events' Allow and Key arguments.
#include <QTreeView>
#include <functional>
#include <memory>

#include "platform/shell/ChangeNotifier.h"
#include "platform/shell/FolderNavigator.h"
#include "platform/shell/ShellItemModel.h"

class QKeyEvent;
class QMenu;

namespace korvana::shell {

enum TRootFolder { rfDesktop = 0, rfDrives = 1 };

// The icon of an item as the views draw it (cached by kind and extension).
QIcon ShellIcon(const TNamespace& item, bool expanded = false);

// The views' own delete: the selected file-system items but mount points, after the question of the
// confirmation rules (ShellDelete.h) through the suite's message box; a failure is shown in a
// warning box. True when anything was deleted.
bool DeleteShellItems(QWidget* parent, const TNamespaceSource& source, const std::vector<TNamespace>& selected,
                      bool permanent);
// Delete or Shift+Delete (the keys of the views' delete).
bool IsViewDeleteKey(const QKeyEvent* event);

// What the tree and the list share.
class TShellTreeViewBase : public QTreeView {
  Q_OBJECT
 public:
  TShellTreeViewBase(std::shared_ptr<const TNamespaceSource> source, bool rootShown, QWidget* parent);

  TShellItemModel* Model() const { return model_; }
  TShellChangeNotifier* Notifier() const { return notifier_; }

  void SetRootFolder(TRootFolder root);
  TRootFolder RootFolder() const { return rootFolder_; }
  bool DrivesRoot() const { return rootFolder_ == rfDrives; }

  // Selection access.
  QModelIndexList SelectedRows() const;  // column 0, in the order the view lists them
  int SelectedCount() const;
  QStringList SelectedPaths() const;     // file-system items only, in view order
  QString SelectedPath() const;          // the first selected file-system item, or ""
  std::vector<TNamespace> SelectedNamespaces() const;
  TNamespace FocusedNamespace() const;
  void SelectAllItems();
  void ClearSelectionItems();
  void InvertSelectionItems();
  // Focuses and selects the item of that parse name when it is listed; false otherwise.
  bool SelectPath(const QString& parseName, bool clearOthers = true);
  bool SelectFirstVisible();

  // Keeping the items current.
  void SetChangeNotifierEnabled(bool on);
  void RefreshTree();      // re-reads what was read, keeping state
  void ReReadTree();       // reads from scratch
  void SetDefaultNodeHeight(int pixels);
  int DefaultNodeHeight() const { return nodeHeight_; }

  // Events.
  std::function<void(const TNamespace& item, bool& allowAsChild)> OnEnumFolder;
  std::function<void(int column, const QModelIndex& node, const TNamespace& item, QString& text)> OnGetVETText;
  std::function<void(int& key, Qt::KeyboardModifiers shift)> OnKeyDown;
  std::function<void(int& key, Qt::KeyboardModifiers shift)> OnKeyUp;
  std::function<void(const QModelIndex& node, const QString& searchText, int& result)> OnIncrementalSearch;
  std::function<void(const QModelIndex& node, bool& allow)> OnEditing;
  std::function<void(const QModelIndex& node)> OnEdited;
  std::function<void(const QModelIndex& node)> OnEditCancelled;
  std::function<void(const QModelIndex& node)> OnChange;        // the selection changed
  std::function<void(const QModelIndex& node)> OnFocusChanged;  // the focused item changed or focus came in
  std::function<void()> OnClick;
  std::function<void(const QModelIndex& node)> OnExpanded;
  std::function<void(const QModelIndex& node)> OnCollapsed;
  std::function<void(bool begin)> OnUpdating;
  std::function<void()> OnStructureChange;
  // newValue: the folder about to be shown; allow may be cleared.
  std::function<void(const TNamespace& newValue, bool& allow)> OnRootChanging;
  // A rename failed; the default shows the message in a warning box.
  std::function<void(const QString& message)> OnRenameFailed;

  // Deletes the selected file-system items (the tree: its selected folders) to the trash, or for
  // good, by the shell's confirmation rules (ShellDelete.h): the question goes through the suite's
  // message box, a failure is shown in a warning box. Mount points are never deleted. Delete and
  // Shift+Delete pressed in the view run it with the Shift state; ItemsDeleted follows. False when
  // nothing was deleted.
  bool DeleteSelected(bool permanent);

  // Whether an in-place edit is open. Keys typed into the editor (Enter that ends it) never reach
  // OnKeyDown or the view's own Enter.
  bool Editing() const { return state() == QAbstractItemView::EditingState; }
  // The text that the view shows for an item; runs OnGetVETText (the views' text request).
  QString RequestText(const QModelIndex& index, int column);

 signals:
  // The user executed a folder (double click or Enter on it).
  void FolderExecuted(const korvana::shell::TNamespace& folder);
  // A delete from the view's keys has run (deleted: whether anything went).
  void ItemsDeleted(bool deleted);

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void keyboardSearch(const QString& search) override;
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  void commitData(QWidget* editor) override;
  void focusInEvent(QFocusEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  virtual void ExecuteItem(const QModelIndex& index);
  // Whether incremental search runs over every item (list) or the visible ones only (tree).
  bool searchAllItems_ = true;

  TShellItemModel* model_;
  TShellChangeNotifier* notifier_;
  TRootFolder rootFolder_ = rfDesktop;
  int nodeHeight_ = 17;

 private:
  QString search_;
  qint64 searchTime_ = 0;
  bool committed_ = false;
};

// The folder tree: folders and hidden items, the root (Desktop or Computer) as its one top item.
class TVirtualExplorerTreeview : public TShellTreeViewBase {
  Q_OBJECT
 public:
  explicit TVirtualExplorerTreeview(std::shared_ptr<const TNamespaceSource> source = LocalNamespaceSource(),
                                    QWidget* parent = nullptr);

  // Shows the item (expanding the folders above it) and selects it. False when it cannot be placed
  // under the root or a view refused the change.
  bool BrowseTo(const QString& parseName);
  TNamespace SelectedFolder() const;
  // The root is the selected item.
  bool RootSelected() const;
  // Moves the selection to the parent of the selected folder; false at the root.
  bool BrowseUp();
  // Refreshes the folder shown (after a change notification).
  void FolderChanged();

 signals:
  // The selected folder changed: the linked views follow.
  void FolderSelected(const korvana::shell::TNamespace& folder);

 protected:
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

 private:
  QString selected_;
};

// The file list: a detailed report of one folder's items with the shell's columns.
class TVirtualExplorerListview : public TShellTreeViewBase {
  Q_OBJECT
 public:
  explicit TVirtualExplorerListview(std::shared_ptr<const TNamespaceSource> source = LocalNamespaceSource(),
                                    QWidget* parent = nullptr);

  // Shows a folder, or the folder of a file with the file selected. False when the change was
  // refused (OnRootChanging) or the path is unknown.
  bool BrowseTo(const QString& parseName);
  TNamespace RootNamespace() const { return model_->Root(); }
  bool BrowseUp();
  void SetFileObjects(const TFileObjects& objects);
  void SetFoldersExpandable(bool on);
  // Fits every visible column to its content.
  void FitColumns();
  // The header's column menu: one item per column and "More..." for the column-settings dialog.
  QMenu* ColumnMenu() const { return columnMenu_; }
  void ShowColumnSettings();
  // Widens every column that is narrower than its caption and its longest usual text (dates,
  // sizes, attributes) need in the view's font; runs at creation and at every font change.
  void SizeColumnsForTexts();

 signals:
  // The list shows another folder (however it got there): the tree follows.
  void RootChanged(const korvana::shell::TNamespace& folder);

 protected:
  void ExecuteItem(const QModelIndex& index) override;
  void changeEvent(QEvent* event) override;

 private:
  TFolderNavigator nav_;
  QMenu* columnMenu_;
};

}  // namespace korvana::shell
