#include "platform/shell/ShellLists.h"

#include <QSet>
#include <QStorageInfo>

#include "platform/text/TextCodec.h"

namespace korvana::shell {
namespace {

const char kMruHeader[] = "Korvana MRU 1";
const char kToolbarHeader[] = "Korvana Shell Toolbar 1";
constexpr qint64 kMaxListFileBytes = 4 << 20;

bool Writable(const QString& line) {
  for (QChar c : line)
    if (c.unicode() < 32) return false;
  return !line.isEmpty();
}

// The lines after the header; nothing when the header is missing.
bool SplitList(const QByteArray& bytes, const char* header, QStringList* lines) {
  QString text = QString::fromUtf8(bytes);
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  QStringList all = text.split(u'\n');
  for (QString& l : all)
    if (l.endsWith(u'\r')) l.chop(1);
  if (all.isEmpty() || all.first() != QLatin1String(header)) return false;
  all.removeFirst();
  lines->clear();
  for (const QString& l : all)
    if (Writable(l)) lines->append(l);
  return true;
}

QByteArray JoinList(const char* header, const QStringList& lines) {
  QByteArray out = QByteArray(header) + "\r\n";
  for (const QString& l : lines)
    if (Writable(l)) out += l.toUtf8() + "\r\n";
  return out;
}

}  // namespace

TPathKind ClassifyPath(const QString& parseName) {
  if (!parseName.startsWith(u'/')) return TPathKind::Local;
  const QStorageInfo info(parseName);
  if (!info.isValid()) return TPathKind::Local;
  static const QSet<QByteArray> network = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "9p", "afs", "ceph", "glusterfs"};
  const QByteArray type = info.fileSystemType();
  if (network.contains(type)) return TPathKind::Network;
  if (type.startsWith("fuse.") && type != "fuse.portal") return TPathKind::Mapped;
  const QString root = info.rootPath();
  if (root.startsWith(u"/media/") || root.startsWith(u"/run/media/") || root.startsWith(u"/mnt/"))
    return TPathKind::Removable;
  return TPathKind::Local;
}

bool PathKindKept(const TPathKinds& kinds, const QString& parseName) {
  if (kinds.saveMappedDrivePaths && kinds.saveNetworkPaths && kinds.saveRemovableDrivePaths) return true;
  switch (ClassifyPath(parseName)) {
    case TPathKind::Mapped:
      return kinds.saveMappedDrivePaths;
    case TPathKind::Network:
      return kinds.saveNetworkPaths;
    case TPathKind::Removable:
      return kinds.saveRemovableDrivePaths;
    default:
      return true;
  }
}

// ---- history ----

void TShellHistory::SetLevels(int levels) {
  levels_ = std::max(1, levels);
  while (Count() > levels_) {
    items_.erase(items_.begin());
    --index_;
  }
  if (index_ < 0 && !items_.empty()) index_ = 0;
}

void TShellHistory::Add(const TNamespace& folder) {
  if (!folder.IsValid() || !PathKindKept(kinds_, folder.ParseName())) return;
  if (index_ >= 0 && items_[static_cast<size_t>(index_)] == folder) return;
  if (index_ + 1 < Count()) items_.erase(items_.begin() + index_ + 1, items_.end());
  items_.push_back(folder);
  while (Count() > levels_) items_.erase(items_.begin());
  index_ = Count() - 1;
  emit Change(index_, hctAdded);
}

bool TShellHistory::SetItemIndex(int i) {
  if (i < 0 || i >= Count()) return false;
  index_ = i;
  emit Change(index_, hctSelected);
  emit Navigate(items_[static_cast<size_t>(i)]);
  return true;
}

bool TShellHistory::Back() { return CanBack() && SetItemIndex(index_ - 1); }
bool TShellHistory::Next() { return CanForward() && SetItemIndex(index_ + 1); }

void TShellHistory::Clear() {
  items_.clear();
  index_ = -1;
  emit Change(index_, hctDeleted);
}

std::vector<int> TShellHistory::BackIndexes() const {
  std::vector<int> out;
  for (int i = index_ - 1; i >= 0; --i) out.push_back(i);
  return out;
}

std::vector<int> TShellHistory::ForwardIndexes() const {
  std::vector<int> out;
  for (int i = index_ + 1; i < Count(); ++i) out.push_back(i);
  return out;
}

// ---- most-recently-used ----

void TShellMRU::SetLevels(int levels) {
  levels_ = std::max(1, levels);
  while (items_.size() > levels_) items_.removeLast();
}

void TShellMRU::Add(const TNamespace& folder) {
  if (!folder.IsValid() || !Writable(folder.ParseName()) || !PathKindKept(kinds_, folder.ParseName())) return;
  if (!items_.isEmpty() && items_.first() == folder.ParseName()) return;
  items_.removeAll(folder.ParseName());
  items_.prepend(folder.ParseName());
  while (items_.size() > levels_) items_.removeLast();
  emit Changed();
}

void TShellMRU::Clear() {
  items_.clear();
  emit Changed();
}

bool TShellMRU::SaveToFile(const QString& path, QString* error) const {
  return WriteFileAtomic(path, JoinList(kMruHeader, items_), error);
}

bool TShellMRU::LoadFromFile(const QString& path) {
  QByteArray bytes;
  if (!ReadFileBytes(path, &bytes, kMaxListFileBytes)) return false;
  QStringList lines;
  if (!SplitList(bytes, kMruHeader, &lines)) return false;
  QStringList unique;
  for (const QString& l : lines)
    if (!unique.contains(l) && unique.size() < levels_) unique << l;
  items_ = unique;
  emit Changed();
  return true;
}

// ---- folder-shortcut bar ----

QString ShortcutCaption(const QString& path) {
  QString p = path;
  while (p.size() > 1 && p.endsWith(u'/')) p.chop(1);
  if (p == u"/") return p;
  const QString name = p.mid(p.lastIndexOf(u'/') + 1);
  return name.isEmpty() ? p : name;
}

QByteArray ShortcutFileBytes(const std::vector<TShortcutButton>& buttons) {
  QStringList lines;
  for (const TShortcutButton& b : buttons) lines << b.path;
  return JoinList(kToolbarHeader, lines);
}

std::vector<TShortcutButton> ParseShortcutFile(const QByteArray& bytes, bool* recognised) {
  std::vector<TShortcutButton> out;
  QStringList lines;
  const bool ok = SplitList(bytes, kToolbarHeader, &lines);
  if (recognised) *recognised = ok;
  if (!ok) return out;
  for (const QString& l : lines) {
    if (static_cast<int>(out.size()) >= kShortcutFileLimit) break;
    out.push_back({l, ShortcutCaption(l)});
  }
  return out;
}

}  // namespace korvana::shell
