#include "platform/shell/ShellNamespace.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QStorageInfo>

#include "platform/shell/FileSystemItems.h"

namespace korvana::shell {
namespace {

QString NameOfPath(const QString& path) {
  if (path == u"/") return QStringLiteral("/");
  QString p = path;
  while (p.size() > 1 && p.endsWith(u'/')) p.chop(1);
  return p.mid(p.lastIndexOf(u'/') + 1);
}

QString Clean(const QString& path) {
  if (path.startsWith(u"::")) return path;
  return QDir::cleanPath(path);
}

// True when path is folder or lies below it.
bool IsAtOrBelow(const QString& path, const QString& folder) {
  if (folder == u"/") return path.startsWith(u'/');
  return path == folder || path.startsWith(folder + u'/');
}

// File systems that hold no user files.
bool PseudoFileSystem(const QByteArray& type) {
  static const QSet<QByteArray> pseudo = {
      "proc",  "sysfs",    "cgroup",     "cgroup2",     "devpts",    "devtmpfs", "mqueue",   "debugfs",
      "tracefs", "securityfs", "pstore", "bpf",        "configfs",  "fusectl",  "hugetlbfs", "autofs",
      "binfmt_misc", "rpc_pipefs", "nsfs", "efivarfs", "ramfs",     "tmpfs",    "squashfs", "overlay",
      "fuse.portal", "fuse.gvfsd-fuse", "nfsd",   "selinuxfs",  "none"};
  return pseudo.contains(type);
}

}  // namespace

TNamespace TNamespace::FileSystemItem(const QString& path, bool directory, const QString& name) {
  TNamespace ns;
  ns.kind_ = TNamespaceKind::FileSystem;
  ns.parseName_ = path;
  ns.name_ = name.isEmpty() ? NameOfPath(path) : name;
  ns.directory_ = directory;
  ns.folder_ = directory;
  return ns;
}

TNamespace TNamespace::FromPath(const QString& path) {
  const QString clean = Clean(path);
  const QFileInfo info(clean);
  return FileSystemItem(clean, info.isDir());
}

TNamespace TNamespace::Virtual(TNamespaceKind kind, const QString& parseName, const QString& name) {
  TNamespace ns;
  ns.kind_ = kind;
  ns.parseName_ = parseName;
  ns.name_ = name;
  ns.folder_ = true;
  ns.directory_ = false;
  return ns;
}

TNamespace TNamespace::Desktop() {
  return Virtual(TNamespaceKind::Desktop, QString::fromLatin1(kDesktopParseName), QStringLiteral("Desktop"));
}
TNamespace TNamespace::Computer() {
  return Virtual(TNamespaceKind::Computer, QString::fromLatin1(kComputerParseName), QStringLiteral("Computer"));
}
TNamespace TNamespace::RecycleBin() {
  return Virtual(TNamespaceKind::RecycleBin, QString::fromLatin1(kRecycleBinParseName), QStringLiteral("Recycle Bin"));
}

QString TNamespace::Extension() const {
  if (kind_ != TNamespaceKind::FileSystem) return QString();
  const qsizetype dot = name_.lastIndexOf(u'.');
  return dot < 0 ? QString() : name_.mid(dot);
}

// ---- TNamespaceSource ----

std::vector<TNamespace> TNamespaceSource::Children(const TNamespace& folder, bool* ok) const {
  if (ok) *ok = true;
  switch (folder.Kind()) {
    case TNamespaceKind::Desktop:
      return DesktopItems();
    case TNamespaceKind::Computer:
      return ComputerItems();
    case TNamespaceKind::RecycleBin: {
      std::vector<TDirEntry> entries;
      const QString trash = TrashFilesFolder();
      std::vector<TNamespace> out;
      if (!ListFolder(trash, &entries)) return out;  // an empty trash may have no folder yet
      out.reserve(entries.size());
      for (const TDirEntry& e : entries) out.push_back(TNamespace::FileSystemItem(trash + u'/' + e.name, e.directory, e.name));
      return out;
    }
    case TNamespaceKind::FileSystem: {
      std::vector<TNamespace> out;
      if (!folder.FileSystemFolder()) {
        if (ok) *ok = false;
        return out;
      }
      std::vector<TDirEntry> entries;
      if (!ListFolder(folder.ParseName(), &entries)) {
        if (ok) *ok = false;
        return out;
      }
      const QString base = folder.ParseName() == u"/" ? QString() : folder.ParseName();
      out.reserve(entries.size());
      for (TDirEntry& e : entries) {
        QString path = base + u'/' + e.name;
        out.push_back(TNamespace::FileSystemItem(path, e.directory, e.name));
      }
      return out;
    }
    default:
      return VirtualChildren(folder);
  }
}

std::vector<TNamespace> TNamespaceSource::DesktopItems() const {
  return {TNamespace::FileSystemItem(HomeFolder(), true), TNamespace::Computer(), TNamespace::RecycleBin()};
}

std::vector<TNamespace> TNamespaceSource::ComputerItems() const {
  std::vector<TNamespace> out;
  QSet<QString> seen;
  out.push_back(TNamespace::FileSystemItem(QStringLiteral("/"), true, QStringLiteral("File System")));
  seen.insert(QStringLiteral("/"));
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    const QString root = volume.rootPath();
    if (!volume.isValid() || seen.contains(root) || PseudoFileSystem(volume.fileSystemType())) continue;
    if (root.startsWith(u"/proc") || root.startsWith(u"/sys") || root.startsWith(u"/dev") || root.startsWith(u"/snap") ||
        (root.startsWith(u"/run") && !root.startsWith(u"/run/media")))
      continue;
    seen.insert(root);
    QString label = volume.displayName();
    if (label.isEmpty() || label == root) label = NameOfPath(root);
    out.push_back(TNamespace::FileSystemItem(root, true, label));
  }
  return out;
}

QString TNamespaceSource::TrashFilesFolder() const {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash/files");
}

QString TNamespaceSource::HomeFolder() const { return QDir::homePath(); }

std::vector<TNamespace> TNamespaceSource::VirtualChildren(const TNamespace&) const { return {}; }

TNamespace TNamespaceSource::Lookup(const QString& parseName) const {
  if (parseName == QLatin1String(kDesktopParseName)) return TNamespace::Desktop();
  if (parseName == QLatin1String(kComputerParseName)) return TNamespace::Computer();
  if (parseName == QLatin1String(kRecycleBinParseName)) return TNamespace::RecycleBin();
  if (parseName.startsWith(u'/')) return TNamespace::FromPath(parseName);
  return TNamespace();
}

std::vector<TNamespace> TNamespaceSource::ChainTo(const QString& rawParseName, bool drivesRoot) const {
  const QString parseName = Clean(rawParseName);
  std::vector<TNamespace> chain;
  const TNamespace root = drivesRoot ? TNamespace::Computer() : TNamespace::Desktop();
  chain.push_back(root);
  if (parseName == root.ParseName()) return chain;
  if (parseName.startsWith(u"::")) {
    // A virtual folder: directly on the Desktop, or inside one of its virtual folders.
    if (drivesRoot) return {};
    for (const TNamespace& item : DesktopItems()) {
      if (item.ParseName() == parseName) {
        chain.push_back(item);
        return chain;
      }
      if (!item.FileSystem() && parseName.startsWith(item.ParseName() + u'/')) {
        for (const TNamespace& child : Children(item)) {
          if (child.ParseName() == parseName) {
            chain.push_back(item);
            chain.push_back(child);
            return chain;
          }
        }
      }
    }
    return {};
  }
  if (!parseName.startsWith(u'/')) return {};
  // The folder on the root's level that holds the path.
  QString base;
  if (!drivesRoot) {
    const QString home = Clean(HomeFolder());
    if (IsAtOrBelow(parseName, home)) {
      base = home;
      chain.push_back(TNamespace::FileSystemItem(home, true));
    }
  }
  if (base.isEmpty()) {
    if (!drivesRoot) chain.push_back(TNamespace::Computer());
    TNamespace best;
    for (const TNamespace& mount : ComputerItems()) {
      const QString p = mount.ParseName();
      if (IsAtOrBelow(parseName, p) && (!best.IsValid() || p.size() > best.ParseName().size())) best = mount;
    }
    if (!best.IsValid()) return {};
    chain.push_back(best);
    base = best.ParseName();
  }
  if (parseName == base) return chain;
  const QString rest = base == u"/" ? parseName.mid(1) : parseName.mid(base.size() + 1);
  QString path = base == u"/" ? QString() : base;
  const QStringList parts = rest.split(u'/', Qt::SkipEmptyParts);
  for (int i = 0; i < parts.size(); ++i) {
    path += u'/' + parts[i];
    const bool last = i == parts.size() - 1;
    chain.push_back(last ? TNamespace::FromPath(path) : TNamespace::FileSystemItem(path, true));
  }
  return chain;
}

TNamespace TNamespaceSource::Parent(const TNamespace& item, bool drivesRoot) const {
  const std::vector<TNamespace> chain = ChainTo(item.ParseName(), drivesRoot);
  if (chain.size() < 2) return TNamespace();
  return chain[chain.size() - 2];
}

std::shared_ptr<const TNamespaceSource> LocalNamespaceSource() {
  static const std::shared_ptr<const TNamespaceSource> source = std::make_shared<TNamespaceSource>();
  return source;
}

// ---- TFakeNamespaceSource ----

std::vector<TNamespace> TFakeNamespaceSource::Children(const TNamespace& folder, bool* ok) const {
  std::vector<TNamespace> items = TNamespaceSource::Children(folder, ok);
  if (!archiveExts_.isEmpty()) {
    for (TNamespace& item : items) {
      if (item.FileSystem() && archiveExts_.contains(item.Extension(), Qt::CaseInsensitive)) item.SetFolderAttribute(true);
    }
  }
  return items;
}

std::vector<TNamespace> TFakeNamespaceSource::DesktopItems() const {
  std::vector<TNamespace> items = TNamespaceSource::DesktopItems();
  items.push_back(TNamespace::Virtual(TNamespaceKind::ControlPanel, QString::fromLatin1(kControlPanelParseName),
                                      QStringLiteral("Control Panel")));
  items.push_back(TNamespace::Virtual(TNamespaceKind::Network, QString::fromLatin1(kNetworkParseName),
                                      QStringLiteral("Network")));
  return items;
}

std::vector<TNamespace> TFakeNamespaceSource::ComputerItems() const {
  if (computer_) return *computer_;
  return TNamespaceSource::ComputerItems();
}

QString TFakeNamespaceSource::HomeFolder() const { return home_.isEmpty() ? TNamespaceSource::HomeFolder() : home_; }

std::vector<TNamespace> TFakeNamespaceSource::VirtualChildren(const TNamespace& folder) const {
  const QString cp = QString::fromLatin1(kControlPanelParseName);
  const QString net = QString::fromLatin1(kNetworkParseName);
  if (folder.IsControlPanel())
    return {TNamespace::Virtual(TNamespaceKind::ControlPanelChild, cp + "/Fonts", "Fonts"),
            TNamespace::Virtual(TNamespaceKind::ControlPanelChild, cp + "/Printers", "Printers")};
  if (folder.IsNetworkNeighborhood()) return {TNamespace::Virtual(TNamespaceKind::NetworkChild, net + "/host", "host")};
  return {};
}

TNamespace TFakeNamespaceSource::Lookup(const QString& parseName) const {
  for (const TNamespace& item : DesktopItems())
    if (item.ParseName() == parseName) return item;
  for (const TNamespace& top : DesktopItems()) {
    if (top.FileSystem()) continue;
    for (const TNamespace& child : VirtualChildren(top))
      if (child.ParseName() == parseName) return child;
  }
  return TNamespaceSource::Lookup(parseName);
}

}  // namespace korvana::shell
