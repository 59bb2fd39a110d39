#pragma once
// The item model behind the folder tree, the file list and the thumbnail list: the items of one root
// folder (and, where folders expand, of the folders below it), read through a namespace source,
// filtered by the view's object kinds and its enumerate-folder test, sorted by one column with
// folders first. Headless (Qt Core and Gui only); lives on the thread of its views (the GUI thread).
//
// Reading is lazy: a folder's items are read when the folder is first expanded (or, for the root,
// when the root is set); the details of an item (size, times, owner) are read when a cell or a sort
// needs them. Refresh() reads every folder read so far again and applies only the differences, so
// selection, expansion and scroll position stay; ReRead() starts from scratch.
#include <QAbstractItemModel>
#include <QIcon>
#include <QSet>
#include <functional>
#include <memory>
#include <vector>

#include "platform/shell/FileSystemItems.h"
#include "platform/shell/ShellNamespace.h"

namespace korvana::shell {

enum TShellColumn {
  scName = 0,
  scSize = 1,
  scType = 2,
  scModified = 3,
  scAttributes = 4,
  scCreated = 5,
  scAccessed = 6,
  scOwner = 7,
};
inline constexpr int kShellColumnCount = 8;
// "Name", "Size", "Type", "Date Modified", "Attributes", "Date Created", "Date Accessed", "Owner".
QString ShellColumnCaption(int column);

// Which items a view lists (folders, other items, hidden items: names that begin with ".").
struct TFileObjects {
  bool folders = true;
  bool nonFolders = true;
  bool hidden = true;
  bool operator==(const TFileObjects&) const = default;
};

// Sort order of the views: folders before other items in both directions; names compare without
// case with digit runs as numbers ("a2" before "a10"); other columns fall back to the name.
bool NaturalNameLess(const QString& foldedA, const QString& foldedB);

class TShellItemModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  enum Roles { ParseNameRole = Qt::UserRole + 1, IsFolderRole, FileSizeRole, ModifiedRole };
  // allowAsChild: false leaves the item out (the view's enumerate-folder event).
  using EnumFolderFn = std::function<bool(const TNamespace& item)>;
  using IconFn = std::function<QIcon(const TNamespace& item, bool expanded)>;
  // The text of the size column for a file's byte count (any thread that reads the model's data).
  using SizeTextFn = std::function<QString(qint64 bytes)>;
  // The text a model shows until its owner installs another: the byte count and " bytes".
  static QString PlainBytesText(qint64 bytes);

  explicit TShellItemModel(std::shared_ptr<const TNamespaceSource> source = LocalNamespaceSource(),
                           QObject* parent = nullptr);
  ~TShellItemModel() override;

  const TNamespaceSource& Source() const { return *source_; }
  std::shared_ptr<const TNamespaceSource> SourcePtr() const { return source_; }

  // Settings; a change of what is listed takes effect at the next ReRead or Refresh.
  void SetFileObjects(const TFileObjects& objects) { objects_ = objects; }
  const TFileObjects& FileObjects() const { return objects_; }
  void SetHideRecycleBin(bool on) { hideRecycleBin_ = on; }
  void SetFoldersExpandable(bool on) { expandable_ = on; }
  bool FoldersExpandable() const { return expandable_; }
  void SetColumns(int count) { columns_ = count; }
  void SetRootShown(bool on) { rootShown_ = on; }
  void SetEditable(bool on) { editable_ = on; }
  void SetEnumFolder(EnumFolderFn fn) { enumFolder_ = std::move(fn); }
  void SetIconProvider(IconFn fn) { icons_ = std::move(fn); }
  // The size column's texts come from fn (an empty fn restores PlainBytesText); the column is
  // repainted.
  void SetSizeTextFormatter(SizeTextFn fn);
  QString SizeText(qint64 bytes) const { return sizeText_ ? sizeText_(bytes) : PlainBytesText(bytes); }

  // Lists root: its items at the top level, or root itself as the one top-level item when the root
  // is shown (the tree).
  void SetRoot(const TNamespace& root);
  // The root set last (for the tree: its one top-level item).
  TNamespace Root() const;

  TNamespace NamespaceAt(const QModelIndex& index) const;
  QString PathAt(const QModelIndex& index) const;
  bool IsFolderAt(const QModelIndex& index) const;
  // Details of the item (read on first use; a refresh reads them again).
  const TFileDetails& DetailsAt(const QModelIndex& index) const;
  // An item read so far, by parse name (invalid when absent).
  QModelIndex IndexOfParseName(const QString& parseName, int column = 0) const;
  // Reads the folders along the chain (root first) and returns the index of its last item; a folder
  // read before that lacks the next item is read again.
  QModelIndex EnsureChain(const std::vector<TNamespace>& chain);
  int TopLevelCount() const { return rowCount(QModelIndex()); }
  bool FolderRead(const QModelIndex& index) const;

  void ReRead();
  void Refresh();
  // Reads one folder again (the root for an invalid index) and applies the differences; returns
  // whether anything changed.
  bool RefreshFolder(const QModelIndex& folder = QModelIndex());

  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
  int SortColumn() const { return sortColumn_; }
  Qt::SortOrder SortOrder() const { return sortOrder_; }

  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // Renaming through column 0: never replaces an existing item; RenameFailed tells why not.
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;

 signals:
  // Around every reading of the root folder (true before, false after).
  void Updating(bool begin);
  // The root folder's items have been read (after SetRoot, ReRead and every refresh of the root).
  void EnumFinished();
  // An item kept its place but its details changed (size, time).
  void ItemChanged(const QString& parseName);
  void ItemRenamed(const QString& oldParseName, const QString& newParseName);
  void RenameFailed(const QString& parseName, const QString& newName, const QString& message);

 private:
  struct Node;
  Node* NodeOf(const QModelIndex& index) const;
  QModelIndex IndexOfNode(const Node* node, int column = 0) const;
  std::vector<TNamespace> ReadItems(const TNamespace& folder) const;
  void Populate(Node* node, bool notify);
  bool Diff(Node* node);
  void SortChildren(Node* node, bool recursive);
  void Renumber(Node* node, size_t from = 0);
  bool Less(const Node* a, const Node* b) const;
  const TFileDetails& Details(const Node* node) const;
  QString TypeText(const Node* node) const;
  void RefreshRecursive(Node* node, bool* changed);
  Node* FindNode(Node* under, const QString& parseName) const;

  std::shared_ptr<const TNamespaceSource> source_;
  std::unique_ptr<Node> top_;
  TFileObjects objects_;
  bool hideRecycleBin_ = true;
  bool expandable_ = false;
  bool rootShown_ = false;
  bool editable_ = true;
  int columns_ = kShellColumnCount;
  int sortColumn_ = scName;
  Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
  EnumFolderFn enumFolder_;
  IconFn icons_;
  SizeTextFn sizeText_;
  mutable QHash<QString, QString> typeTexts_;
};

}  // namespace korvana::shell
