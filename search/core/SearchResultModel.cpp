#include "search/core/SearchResultModel.h"

#include <QFileInfo>
#include <QLocale>
#include <QMimeData>
#include <QMimeDatabase>
#include <QUrl>

#include <sys/stat.h>

#include "platform/shell/FileSystemItems.h"
#include "shared/core/SizeText.h"

namespace korvana::search {

namespace {

const TResultColumnDesign kDesign[kResultColumnCount] = {
    {"Name", 200, true, 0},      {"Size", 80, true, 2},       {"Type", 120, true, 3},
    {"Modified", 120, true, 4},  {"Attributes", 60, true, 5}, {"Accessed", 180, false, 6},
    {"Created", 120, false, 7},  {"DOS Name", 80, false, 8},  {"Path", 200, true, 1},
};

QDateTime FromDateTime(TDateTime dt) {
  if (dt == 0) return {};
  const qint64 ms = qint64(dt * 86400000.0 + (dt >= 0 ? 0.5 : -0.5));
  return QDateTime(QDate(1899, 12, 30), QTime(0, 0)).addMSecs(ms);
}

QString TimeText(const QDateTime& t) {
  return t.isValid() ? QLocale().toString(t, QLocale::ShortFormat) : QString();
}

}  // namespace

const TResultColumnDesign& ResultColumnDesign(int column) {
  return kDesign[column >= 0 && column < kResultColumnCount ? column : 0];
}

TResultRow ResultRowFromDetails(const TFileDetails& d) {
  TResultRow r;
  r.folder = d.Location.endsWith(u'/') ? d.Location : d.Location + u'/';
  r.name = d.Name;
  r.path = r.folder + d.Name;
  r.size = d.Size;
  r.attributes = d.Attributes;
  r.modified = FromDateTime(d.ModifiedTime);
  r.accessed = FromDateTime(d.AccessedTime);
  r.created = FromDateTime(d.CreatedTime);
  return r;
}

TResultRow ResultRowFromPath(const QString& path) {
  TResultRow r;
  const QFileInfo info(path);
  r.path = path;
  r.name = info.fileName();
  r.folder = path.left(path.size() - r.name.size());
  r.size = info.size();
  if (!info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner)) r.attributes |= faReadOnly;
  if (r.name.startsWith(u'.')) r.attributes |= faHidden;
  if (info.isDir()) r.attributes |= faDirectory;
  r.modified = info.lastModified();
  r.accessed = info.lastRead();
  r.created = info.birthTime().isValid() ? info.birthTime() : info.lastModified();
  return r;
}

TSearchResultModel::TSearchResultModel(QObject* parent) : QAbstractTableModel(parent) {}

int TSearchResultModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(rows_.size());
}

int TSearchResultModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kResultColumnCount;
}

QString TSearchResultModel::ColumnText(const TResultRow& r, int column) {
  switch (column) {
    case rcName: return r.name;
    case rcSize:
      return (r.attributes & faDirectory) ? QString() : FormatSizeText(sfKB, 0, r.size);
    case rcModified: return TimeText(r.modified);
    case rcAccessed: return TimeText(r.accessed);
    case rcCreated: return TimeText(r.created);
    case rcAttributes: {
      QString a;
      if (r.attributes & faReadOnly) a += u'R';
      if (r.attributes & faHidden) a += u'H';
      if (r.attributes & faDirectory) a += u'D';
      return a;
    }
    case rcDosName: return r.name;
    case rcPath: return r.folder;
    default: return {};
  }
}

QVariant TSearchResultModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= int(rows_.size())) return {};
  const TResultRow& r = rows_[size_t(index.row())];
  if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
    if (index.column() == rcType) {
      const QString suffix = QFileInfo(r.name).suffix().toLower();
      auto it = typeNames_.constFind(suffix);
      if (it == typeNames_.cend()) {
        static const QMimeDatabase db;
        const QString comment = (r.attributes & faDirectory)
                                    ? QStringLiteral("File folder")
                                    : db.mimeTypeForFile(r.name, QMimeDatabase::MatchExtension).comment();
        it = typeNames_.insert(suffix, comment);
      }
      return *it;
    }
    return ColumnText(r, index.column());
  }
  if (role == Qt::DecorationRole && index.column() == rcName && icons_) return icons_(r);
  if (role == Qt::TextAlignmentRole && index.column() == rcSize)
    return int(Qt::AlignRight | Qt::AlignVCenter);
  if (role == Qt::UserRole) return r.path;
  return {};
}

QVariant TSearchResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= kResultColumnCount) return {};
  if (role == Qt::DisplayRole) return QString::fromLatin1(kDesign[section].caption);
  if (role == Qt::TextAlignmentRole && section == rcSize) return int(Qt::AlignRight | Qt::AlignVCenter);
  return {};
}

Qt::ItemFlags TSearchResultModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
  return index.column() == rcName ? base | Qt::ItemIsEditable : base;
}

bool TSearchResultModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !index.isValid() || index.column() != rcName || index.row() >= Count()) return false;
  TResultRow& row = rows_[size_t(index.row())];
  const QString newName = value.toString();
  if (newName == row.name) return false;
  const shell::TRenameOutcome outcome = shell::RenameNoReplace(row.path, newName);
  if (!outcome.ok()) {
    emit RenameFailed(shell::RenameFailureText(row.path, newName, outcome));
    return false;
  }
  const QString oldPath = row.path;
  paths_.remove(oldPath);
  TResultRow renamed = ResultRowFromPath(outcome.newPath);
  row = renamed;
  paths_.insert(row.path);
  emit dataChanged(this->index(index.row(), 0), this->index(index.row(), kResultColumnCount - 1));
  emit Renamed(oldPath, row.path);
  return true;
}

QStringList TSearchResultModel::mimeTypes() const { return {QStringLiteral("text/uri-list")}; }

QMimeData* TSearchResultModel::mimeData(const QModelIndexList& indexes) const {
  QList<int> rows;
  for (const QModelIndex& i : indexes)
    if (i.isValid() && !rows.contains(i.row())) rows << i.row();
  std::sort(rows.begin(), rows.end());
  QList<QUrl> urls;
  for (int r : rows) urls << QUrl::fromLocalFile(rows_[size_t(r)].path);
  auto* data = new QMimeData;
  data->setUrls(urls);
  return data;
}

bool TSearchResultModel::Add(TResultRow row) {
  if (row.path.isEmpty() || paths_.contains(row.path)) return false;
  paths_.insert(row.path);
  pending_.push_back(std::move(row));
  return true;
}

int TSearchResultModel::FlushPending() {
  if (pending_.empty()) return 0;
  const int first = int(rows_.size());
  const int n = int(pending_.size());
  beginInsertRows({}, first, first + n - 1);
  rows_.reserve(rows_.size() + pending_.size());
  for (TResultRow& r : pending_) rows_.push_back(std::move(r));
  pending_.clear();
  endInsertRows();
  return n;
}

void TSearchResultModel::Clear() {
  beginResetModel();
  rows_.clear();
  pending_.clear();
  paths_.clear();
  endResetModel();
}

int TSearchResultModel::RemoveWhere(const std::function<bool(const TResultRow&)>& gone) {
  std::vector<char> drop(rows_.size());
  for (size_t k = 0; k < rows_.size(); ++k) drop[k] = gone(rows_[k]) ? 1 : 0;
  int removed = 0;
  int i = int(rows_.size()) - 1;
  while (i >= 0) {
    if (!drop[size_t(i)]) {
      --i;
      continue;
    }
    int first = i;
    while (first > 0 && drop[size_t(first - 1)]) --first;
    beginRemoveRows({}, first, i);
    for (int k = first; k <= i; ++k) paths_.remove(rows_[size_t(k)].path);
    rows_.erase(rows_.begin() + first, rows_.begin() + i + 1);
    endRemoveRows();
    removed += i - first + 1;
    i = first - 1;
  }
  return removed;
}

}  // namespace korvana::search
