#include "platform/shell/ShellItemModel.h"

#include <QMimeData>
#include <QMimeDatabase>
#include <QUrl>
#include <algorithm>

#include "platform/sys/FormatSettings.h"

namespace korvana::shell {

struct TShellItemModel::Node {
  TNamespace ns;
  Node* parent = nullptr;
  int row = 0;
  bool populated = false;
  mutable bool detailsRead = false;
  mutable TFileDetails details;
  QString folded;  // the name case-folded, for sorting
  std::vector<std::unique_ptr<Node>> children;

  void SetNamespace(const TNamespace& item) {
    ns = item;
    folded = item.NameInFolder().toCaseFolded();
    detailsRead = false;
  }
};

QString ShellColumnCaption(int column) {
  static const char* const captions[kShellColumnCount] = {"Name",       "Size",         "Type",          "Date Modified",
                                                          "Attributes", "Date Created", "Date Accessed", "Owner"};
  return column >= 0 && column < kShellColumnCount ? QString::fromLatin1(captions[column]) : QString();
}

bool NaturalNameLess(const QString& a, const QString& b) {
  const QChar* pa = a.constData();
  const QChar* pb = b.constData();
  const QChar* ea = pa + a.size();
  const QChar* eb = pb + b.size();
  while (pa < ea && pb < eb) {
    if (pa->isDigit() && pb->isDigit()) {
      // Compare digit runs by value: skip leading zeros, then longer run is larger.
      const QChar* sa = pa;
      const QChar* sb = pb;
      while (sa < ea && *sa == u'0') ++sa;
      while (sb < eb && *sb == u'0') ++sb;
      const QChar* ra = sa;
      const QChar* rb = sb;
      while (ra < ea && ra->isDigit()) ++ra;
      while (rb < eb && rb->isDigit()) ++rb;
      const auto la = ra - sa, lb = rb - sb;
      if (la != lb) return la < lb;
      for (; sa < ra; ++sa, ++sb)
        if (*sa != *sb) return *sa < *sb;
      // Equal values: fewer leading zeros first.
      const auto za = ra - pa, zb = rb - pb;
      if (za != zb) return za < zb;
      pa = ra;
      pb = rb;
      continue;
    }
    if (*pa != *pb) return *pa < *pb;
    ++pa;
    ++pb;
  }
  return (ea - pa) < (eb - pb);
}

TShellItemModel::TShellItemModel(std::shared_ptr<const TNamespaceSource> source, QObject* parent)
    : QAbstractItemModel(parent), source_(source ? std::move(source) : LocalNamespaceSource()), top_(new Node) {}

TShellItemModel::~TShellItemModel() = default;

QString TShellItemModel::PlainBytesText(qint64 bytes) { return QString::number(bytes) + QStringLiteral(" bytes"); }

void TShellItemModel::SetSizeTextFormatter(SizeTextFn fn) {
  sizeText_ = std::move(fn);
  const int rows = rowCount();
  if (rows > 0 && columns_ > scSize) emit dataChanged(index(0, scSize), index(rows - 1, scSize), {Qt::DisplayRole});
}

TShellItemModel::Node* TShellItemModel::NodeOf(const QModelIndex& index) const {
  if (!index.isValid()) return top_.get();
  return static_cast<Node*>(index.internalPointer());
}

QModelIndex TShellItemModel::IndexOfNode(const Node* node, int column) const {
  if (!node || node == top_.get()) return QModelIndex();
  return createIndex(node->row, column, const_cast<Node*>(node));
}

std::vector<TNamespace> TShellItemModel::ReadItems(const TNamespace& folder) const {
  std::vector<TNamespace> items = source_->Children(folder);
  std::vector<TNamespace> kept;
  kept.reserve(items.size());
  for (TNamespace& item : items) {
    if (item.Folder() ? !objects_.folders : !objects_.nonFolders) continue;
    if (!objects_.hidden && item.Hidden()) continue;
    if (hideRecycleBin_ && item.IsRecycleBin()) continue;
    if (enumFolder_ && !enumFolder_(item)) continue;
    kept.push_back(std::move(item));
  }
  return kept;
}

void TShellItemModel::Renumber(Node* node, size_t from) {
  for (size_t i = from; i < node->children.size(); ++i) node->children[i]->row = static_cast<int>(i);
}

const TFileDetails& TShellItemModel::Details(const Node* node) const {
  if (!node->detailsRead) {
    node->detailsRead = true;
    if (node->ns.FileSystem()) node->details = ReadFileDetails(node->ns.ParseName());
  }
  return node->details;
}

bool TShellItemModel::Less(const Node* a, const Node* b) const {
  // Folders come first whatever the direction.
  if (a->ns.Folder() != b->ns.Folder()) return a->ns.Folder();
  auto byName = [&] {
    if (a->folded != b->folded) return NaturalNameLess(a->folded, b->folded);
    return a->ns.NameInFolder() < b->ns.NameInFolder();
  };
  bool less;
  switch (sortColumn_) {
    case scSize: {
      const auto sa = Details(a).size, sb = Details(b).size;
      less = sa != sb ? sa < sb : byName();
      break;
    }
    case scType: {
      const QString ta = TypeText(a), tb = TypeText(b);
      less = ta != tb ? ta.compare(tb, Qt::CaseInsensitive) < 0 : byName();
      break;
    }
    case scModified:
    case scCreated:
    case scAccessed: {
      const TFileDetails& da = Details(a);
      const TFileDetails& db = Details(b);
      const QDateTime& ta = sortColumn_ == scModified ? da.modified : sortColumn_ == scCreated ? da.created : da.accessed;
      const QDateTime& tb = sortColumn_ == scModified ? db.modified : sortColumn_ == scCreated ? db.created : db.accessed;
      less = ta != tb ? ta < tb : byName();
      break;
    }
    case scAttributes:
    case scOwner: {
      const QString ta = data(IndexOfNode(a, sortColumn_)).toString();
      const QString tb = data(IndexOfNode(b, sortColumn_)).toString();
      less = ta != tb ? ta < tb : byName();
      break;
    }
    default:
      less = byName();
  }
  return less;
}

void TShellItemModel::SortChildren(Node* node, bool recursive) {
  const bool descending = sortOrder_ == Qt::DescendingOrder;
  std::stable_sort(node->children.begin(), node->children.end(),
                   [&](const std::unique_ptr<Node>& a, const std::unique_ptr<Node>& b) {
                     if (a->ns.Folder() != b->ns.Folder()) return a->ns.Folder();
                     return descending ? Less(b.get(), a.get()) : Less(a.get(), b.get());
                   });
  Renumber(node);
  if (recursive)
    for (auto& child : node->children)
      if (child->populated) SortChildren(child.get(), true);
}

void TShellItemModel::Populate(Node* node, bool notify) {
  std::vector<TNamespace> items = ReadItems(node->ns);
  std::vector<std::unique_ptr<Node>> nodes;
  nodes.reserve(items.size());
  for (TNamespace& item : items) {
    auto child = std::make_unique<Node>();
    child->SetNamespace(item);
    child->parent = node;
    nodes.push_back(std::move(child));
  }
  Node tmp;
  tmp.children = std::move(nodes);
  SortChildren(&tmp, false);
  node->populated = true;
  if (tmp.children.empty()) return;
  const QModelIndex parentIndex = IndexOfNode(node);
  if (notify) beginInsertRows(parentIndex, 0, static_cast<int>(tmp.children.size()) - 1);
  node->children = std::move(tmp.children);
  for (auto& child : node->children) child->parent = node;
  if (notify) endInsertRows();
}

void TShellItemModel::SetRoot(const TNamespace& root) {
  beginResetModel();
  top_ = std::make_unique<Node>();
  typeTexts_.clear();
  if (rootShown_) {
    top_->populated = true;
    auto rootNode = std::make_unique<Node>();
    rootNode->SetNamespace(root);
    rootNode->parent = top_.get();
    top_->children.push_back(std::move(rootNode));
    endResetModel();
    fetchMore(index(0, 0));
  } else {
    top_->SetNamespace(root);
    emit Updating(true);
    Populate(top_.get(), false);
    endResetModel();
    emit Updating(false);
  }
  emit EnumFinished();
}

TNamespace TShellItemModel::Root() const {
  if (!rootShown_) return top_->ns;
  return top_->children.empty() ? TNamespace() : top_->children[0]->ns;
}

void TShellItemModel::ReRead() {
  const TNamespace root = Root();
  if (root.IsValid()) SetRoot(root);
}

TNamespace TShellItemModel::NamespaceAt(const QModelIndex& index) const {
  if (!index.isValid()) return top_->ns;
  return NodeOf(index)->ns;
}

QString TShellItemModel::PathAt(const QModelIndex& index) const { return NamespaceAt(index).ParseName(); }

bool TShellItemModel::IsFolderAt(const QModelIndex& index) const { return index.isValid() && NodeOf(index)->ns.Folder(); }

const TFileDetails& TShellItemModel::DetailsAt(const QModelIndex& index) const { return Details(NodeOf(index)); }

bool TShellItemModel::FolderRead(const QModelIndex& index) const { return NodeOf(index)->populated; }

TShellItemModel::Node* TShellItemModel::FindNode(Node* under, const QString& parseName) const {
  for (auto& child : under->children) {
    if (child->ns.ParseName() == parseName) return child.get();
  }
  for (auto& child : under->children) {
    if (!child->populated || child->children.empty()) continue;
    // Only descend where the parse name can lie (paths below the folder; virtual items anywhere).
    const QString& p = child->ns.ParseName();
    if (child->ns.FileSystem() && parseName.startsWith(u'/') && !(p == u"/" || parseName.startsWith(p + u'/'))) continue;
    if (Node* found = FindNode(child.get(), parseName)) return found;
  }
  return nullptr;
}

QModelIndex TShellItemModel::IndexOfParseName(const QString& parseName, int column) const {
  Node* n = FindNode(top_.get(), parseName);
  return n ? IndexOfNode(n, column) : QModelIndex();
}

QModelIndex TShellItemModel::EnsureChain(const std::vector<TNamespace>& chain) {
  Node* node = top_.get();
  size_t i = 0;
  if (!rootShown_) {
    // The chain starts at (or above) the root: skip to the root's item.
    while (i < chain.size() && !(chain[i] == top_->ns)) ++i;
    if (i == chain.size()) return QModelIndex();
    ++i;
  }
  for (; i < chain.size(); ++i) {
    if (!node->populated) fetchMore(IndexOfNode(node));
    const auto find = [&]() -> Node* {
      for (auto& child : node->children)
        if (child->ns == chain[i]) return child.get();
      return nullptr;
    };
    Node* next = find();
    // A folder made since this one was read: read it again once.
    if (!next && node != top_.get() && node->ns.FileSystemFolder() && Diff(node)) next = find();
    if (!next) return IndexOfNode(node == top_.get() ? nullptr : node);
    node = next;
  }
  return IndexOfNode(node);
}

bool TShellItemModel::Diff(Node* node) {
  std::vector<TNamespace> items = ReadItems(node->ns);
  QHash<QString, const TNamespace*> fresh;
  fresh.reserve(static_cast<qsizetype>(items.size()));
  for (const TNamespace& item : items) fresh.insert(item.ParseName(), &item);
  const QModelIndex parentIndex = IndexOfNode(node);
  bool changed = false;

  // Removed items (and items that turned from file into folder or back), from the end in runs.
  for (int r = static_cast<int>(node->children.size()) - 1; r >= 0;) {
    auto gone = [&](int row) {
      const Node* c = node->children[static_cast<size_t>(row)].get();
      auto it = fresh.constFind(c->ns.ParseName());
      return it == fresh.constEnd() || (*it)->Folder() != c->ns.Folder();
    };
    if (!gone(r)) {
      --r;
      continue;
    }
    int first = r;
    while (first > 0 && gone(first - 1)) --first;
    beginRemoveRows(parentIndex, first, r);
    node->children.erase(node->children.begin() + first, node->children.begin() + r + 1);
    Renumber(node, static_cast<size_t>(first));
    endRemoveRows();
    changed = true;
    r = first - 1;
  }

  // Items that stay: details read before are read again.
  QSet<QString> present;
  present.reserve(static_cast<qsizetype>(node->children.size()));
  bool resort = false;
  for (auto& child : node->children) {
    present.insert(child->ns.ParseName());
    if (!child->detailsRead) continue;
    const TFileDetails before = child->details;
    child->detailsRead = false;
    const TFileDetails& after = Details(child.get());
    if (before.size != after.size || before.modified != after.modified || before.readOnly != after.readOnly) {
      emit dataChanged(IndexOfNode(child.get(), 0), IndexOfNode(child.get(), columns_ - 1));
      emit ItemChanged(child->ns.ParseName());
      changed = true;
      if (sortColumn_ != scName) resort = true;
    }
  }

  // New items: appended in one go, then put in order.
  std::vector<std::unique_ptr<Node>> added;
  for (const TNamespace& item : items) {
    if (present.contains(item.ParseName())) continue;
    auto child = std::make_unique<Node>();
    child->SetNamespace(item);
    child->parent = node;
    added.push_back(std::move(child));
  }
  if (!added.empty()) {
    const int first = static_cast<int>(node->children.size());
    beginInsertRows(parentIndex, first, first + static_cast<int>(added.size()) - 1);
    for (auto& a : added) node->children.push_back(std::move(a));
    Renumber(node, static_cast<size_t>(first));
    endInsertRows();
    changed = true;
    resort = true;
  }
  if (resort) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<std::pair<Node*, int>> nodes;
    nodes.reserve(static_cast<size_t>(before.size()));
    for (const QModelIndex& i : before) nodes.emplace_back(NodeOf(i), i.column());
    SortChildren(node, false);
    QModelIndexList after;
    after.reserve(before.size());
    for (const auto& [n, col] : nodes) after << IndexOfNode(n, col);
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
  }
  return changed;
}

bool TShellItemModel::RefreshFolder(const QModelIndex& folder) {
  Node* node = NodeOf(folder);
  if (node == top_.get() && rootShown_) {
    if (top_->children.empty()) return false;
    node = top_->children[0].get();
  }
  if (!node->populated) return false;
  const bool isRoot = node == top_.get();
  if (isRoot) emit Updating(true);
  const bool changed = Diff(node);
  if (isRoot) {
    emit Updating(false);
    emit EnumFinished();
  }
  return changed;
}

void TShellItemModel::RefreshRecursive(Node* node, bool* changed) {
  if (!node->populated) return;
  if (node != top_.get() || !rootShown_) *changed |= Diff(node);
  // Diff may remove children; walk what is left.
  for (size_t i = 0; i < node->children.size(); ++i) RefreshRecursive(node->children[i].get(), changed);
}

void TShellItemModel::Refresh() {
  bool changed = false;
  if (!rootShown_) emit Updating(true);
  RefreshRecursive(top_.get(), &changed);
  if (!rootShown_) {
    emit Updating(false);
    emit EnumFinished();
  }
}

void TShellItemModel::sort(int column, Qt::SortOrder order) {
  if (column < 0 || column >= kShellColumnCount) return;
  sortColumn_ = column;
  sortOrder_ = order;
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  const QModelIndexList before = persistentIndexList();
  std::vector<std::pair<Node*, int>> nodes;
  nodes.reserve(static_cast<size_t>(before.size()));
  for (const QModelIndex& i : before) nodes.emplace_back(NodeOf(i), i.column());
  SortChildren(top_.get(), true);
  QModelIndexList after;
  after.reserve(before.size());
  for (const auto& [n, col] : nodes) after << IndexOfNode(n, col);
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

QModelIndex TShellItemModel::index(int row, int column, const QModelIndex& parent) const {
  if (column < 0 || column >= columns_ || row < 0) return QModelIndex();
  Node* p = NodeOf(parent);
  if (row >= static_cast<int>(p->children.size())) return QModelIndex();
  return createIndex(row, column, p->children[static_cast<size_t>(row)].get());
}

QModelIndex TShellItemModel::parent(const QModelIndex& child) const {
  if (!child.isValid()) return QModelIndex();
  return IndexOfNode(NodeOf(child)->parent);
}

int TShellItemModel::rowCount(const QModelIndex& parent) const {
  if (parent.column() > 0) return 0;
  return static_cast<int>(NodeOf(parent)->children.size());
}

int TShellItemModel::columnCount(const QModelIndex&) const { return columns_; }

bool TShellItemModel::hasChildren(const QModelIndex& parent) const {
  if (!parent.isValid()) return !top_->children.empty();
  if (parent.column() > 0) return false;
  const Node* n = NodeOf(parent);
  const bool expandableHere = expandable_ || (rootShown_ && n->parent == top_.get());
  if (!n->ns.Folder() || !expandableHere) return false;
  return !n->populated || !n->children.empty();
}

bool TShellItemModel::canFetchMore(const QModelIndex& parent) const {
  if (!parent.isValid()) return false;
  const Node* n = NodeOf(parent);
  const bool expandableHere = expandable_ || (rootShown_ && n->parent == top_.get());
  return expandableHere && n->ns.Folder() && !n->populated;
}

void TShellItemModel::fetchMore(const QModelIndex& parent) {
  Node* n = NodeOf(parent);
  if (n->populated) return;
  Populate(n, true);
}

QString TShellItemModel::TypeText(const Node* node) const {
  const TNamespace& ns = node->ns;
  if (!ns.FileSystem()) return QStringLiteral("System Folder");
  if (ns.FileSystemFolder()) return QStringLiteral("File folder");
  const QString ext = ns.Extension().toLower();
  auto it = typeTexts_.constFind(ext);
  if (it != typeTexts_.constEnd()) return *it;
  QString text;
  if (ext.size() > 1) {
    static const QMimeDatabase db;
    const QMimeType type = db.mimeTypeForFile(ns.NameInFolder(), QMimeDatabase::MatchExtension);
    text = type.isValid() && !type.isDefault() ? type.comment() : ext.mid(1).toUpper() + QStringLiteral(" File");
  } else {
    text = QStringLiteral("File");
  }
  typeTexts_.insert(ext, text);
  return text;
}

QVariant TShellItemModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return QVariant();
  const Node* n = NodeOf(index);
  const TNamespace& ns = n->ns;
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      switch (index.column()) {
        case scName:
          return ns.NameInFolder();
        case scSize:
          if (!ns.FileSystem() || ns.FileSystemFolder()) return QString();
          return SizeText(Details(n).size);
        case scType:
          return TypeText(n);
        case scModified:
          return ns.FileSystem() && Details(n).exists ? FormatShortDateTime(Details(n).modified) : QString();
        case scAttributes: {
          if (!ns.FileSystem() || !Details(n).exists) return QString();
          QString a;
          if (Details(n).readOnly) a += u'R';
          if (ns.Hidden()) a += u'H';
          if (ns.FileSystemFolder()) a += u'D';
          return a;
        }
        case scCreated:
          return ns.FileSystem() && Details(n).exists ? FormatShortDateTime(Details(n).created) : QString();
        case scAccessed:
          return ns.FileSystem() && Details(n).exists ? FormatShortDateTime(Details(n).accessed) : QString();
        case scOwner:
          return ns.FileSystem() && Details(n).exists ? OwnerName(Details(n).uid) : QString();
      }
      return QVariant();
    case Qt::DecorationRole:
      if (index.column() == 0 && icons_) return icons_(ns, false);
      return QVariant();
    case Qt::ToolTipRole:
      return ns.FileSystem() ? ns.ParseName() : ns.NameInFolder();
    case Qt::TextAlignmentRole:
      if (index.column() == scSize) return int(Qt::AlignRight | Qt::AlignVCenter);
      return QVariant();
    case ParseNameRole:
      return ns.ParseName();
    case IsFolderRole:
      return ns.Folder();
    case FileSizeRole:
      return static_cast<qlonglong>(ns.FileSystem() ? Details(n).size : 0);
    case ModifiedRole:
      return ns.FileSystem() ? Details(n).modified : QDateTime();
  }
  return QVariant();
}

QVariant TShellItemModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return ShellColumnCaption(section);
  if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole && section == scSize)
    return int(Qt::AlignRight | Qt::AlignVCenter);
  return QVariant();
}

Qt::ItemFlags TShellItemModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::ItemIsDropEnabled;
  Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  const Node* n = NodeOf(index);
  if (n->ns.FileSystem()) {
    f |= Qt::ItemIsDragEnabled;
    if (editable_ && index.column() == 0 && !(rootShown_ && n->parent == top_.get())) f |= Qt::ItemIsEditable;
  }
  if (!hasChildren(index) && !canFetchMore(index)) f |= Qt::ItemNeverHasChildren;
  return f;
}

bool TShellItemModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole || index.column() != 0) return false;
  Node* n = NodeOf(index);
  if (!n->ns.FileSystem()) return false;
  const QString oldPath = n->ns.ParseName();
  const QString newName = value.toString();
  const TRenameOutcome outcome = RenameNoReplace(oldPath, newName);
  if (!outcome.ok()) {
    emit RenameFailed(oldPath, newName, RenameFailureText(oldPath, newName, outcome));
    return false;
  }
  if (outcome.result == TRenameResult::Unchanged) return true;
  const bool directory = n->ns.FileSystemFolder();
  TNamespace renamed = TNamespace::FileSystemItem(outcome.newPath, directory, newName);
  if (n->ns.Folder()) renamed.SetFolderAttribute(true);
  // Items read below a renamed folder carry the old paths: read them again when expanded.
  if (!n->children.empty()) {
    beginRemoveRows(index.siblingAtColumn(0), 0, static_cast<int>(n->children.size()) - 1);
    n->children.clear();
    endRemoveRows();
  }
  n->populated = false;
  n->SetNamespace(renamed);
  emit dataChanged(IndexOfNode(n, 0), IndexOfNode(n, columns_ - 1));
  emit ItemRenamed(oldPath, outcome.newPath);
  // Keep the order.
  Node* parentNode = n->parent;
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  const QModelIndexList before = persistentIndexList();
  std::vector<std::pair<Node*, int>> nodes;
  for (const QModelIndex& i : before) nodes.emplace_back(NodeOf(i), i.column());
  SortChildren(parentNode, false);
  QModelIndexList after;
  for (const auto& [node, col] : nodes) after << IndexOfNode(node, col);
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
  return true;
}

QStringList TShellItemModel::mimeTypes() const { return {QStringLiteral("text/uri-list")}; }

QMimeData* TShellItemModel::mimeData(const QModelIndexList& indexes) const {
  QList<QUrl> urls;
  QSet<const Node*> seen;
  for (const QModelIndex& i : indexes) {
    const Node* n = NodeOf(i);
    if (!i.isValid() || seen.contains(n) || !n->ns.FileSystem()) continue;
    seen.insert(n);
    urls << QUrl::fromLocalFile(n->ns.ParseName());
  }
  auto* mime = new QMimeData;
  mime->setUrls(urls);
  return mime;
}

}  // namespace korvana::shell
