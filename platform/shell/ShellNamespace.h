#pragma once
// Namespace items of the shell views: file-system entries and the few virtual folders the views show.
// Headless; a TNamespace is a plain value, safe to copy between threads.
//
//   Desktop       the views' top root: the home folder, "Computer", "Recycle Bin" and whatever a
//                 source adds (a test source adds "Control Panel" and "Network")
//   Computer      the mounted file systems (one item per mount point of a real file system)
//   Recycle Bin   the freedesktop trash of the user ($XDG_DATA_HOME/Trash/files)
//   Control Panel, Network: no such folders exist on Linux; only a test source lists them, so that the
//                 views' branches for them stay reachable
//
// Parse names: a file-system item's is its absolute path; a virtual folder's begins with "::"
// ("::Desktop", "::Computer", "::RecycleBin", "::ControlPanel", "::ControlPanel/Fonts",
// "::Network", "::Network/host"). Two parse names name the same item only when equal letter for
// letter.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace korvana::shell {

enum class TNamespaceKind {
  FileSystem,
  Desktop,
  Computer,
  RecycleBin,
  ControlPanel,
  ControlPanelChild,  // a folder inside the Control Panel
  Network,            // the network neighbourhood
  NetworkChild,
};

inline constexpr const char* kDesktopParseName = "::Desktop";
inline constexpr const char* kComputerParseName = "::Computer";
inline constexpr const char* kRecycleBinParseName = "::RecycleBin";
inline constexpr const char* kControlPanelParseName = "::ControlPanel";
inline constexpr const char* kNetworkParseName = "::Network";

class TNamespace {
 public:
  TNamespace() = default;
  // A file-system item; directory tells whether it is a folder (a link to a folder counts).
  static TNamespace FileSystemItem(const QString& path, bool directory, const QString& name = QString());
  // Looks the path up on disk (a missing path gives a non-folder file-system item).
  static TNamespace FromPath(const QString& path);
  static TNamespace Virtual(TNamespaceKind kind, const QString& parseName, const QString& name);
  static TNamespace Desktop();
  static TNamespace Computer();
  static TNamespace RecycleBin();

  bool IsValid() const { return !parseName_.isEmpty(); }
  TNamespaceKind Kind() const { return kind_; }
  const QString& ParseName() const { return parseName_; }
  const QString& NameInFolder() const { return name_; }
  // The ".ext" of the name (from its last "."), empty without a dot; virtual folders have none.
  QString Extension() const;

  bool IsDesktop() const { return kind_ == TNamespaceKind::Desktop; }
  bool IsMyComputer() const { return kind_ == TNamespaceKind::Computer; }
  bool IsRecycleBin() const { return kind_ == TNamespaceKind::RecycleBin; }
  bool IsControlPanel() const { return kind_ == TNamespaceKind::ControlPanel; }
  bool IsControlPanelChildFolder() const { return kind_ == TNamespaceKind::ControlPanelChild; }
  bool IsNetworkNeighborhood() const { return kind_ == TNamespaceKind::Network; }
  // The folder attribute: the shell browses the item as a folder (directories, virtual folders, and
  // whatever a source marks so, such as an archive shown as a folder).
  bool Folder() const { return folder_; }
  bool FileSystem() const { return kind_ == TNamespaceKind::FileSystem; }
  // A directory of the file system (not an archive or a virtual folder).
  bool FileSystemFolder() const { return kind_ == TNamespaceKind::FileSystem && directory_; }
  bool Hidden() const { return !name_.isEmpty() && name_.startsWith(u'.'); }

  // A source may mark a non-directory as browsable (the folder attribute of an archive).
  void SetFolderAttribute(bool on) { folder_ = on || directory_; }

  bool operator==(const TNamespace& o) const { return kind_ == o.kind_ && parseName_ == o.parseName_; }

 private:
  TNamespaceKind kind_ = TNamespaceKind::FileSystem;
  QString parseName_;
  QString name_;
  bool folder_ = false;
  bool directory_ = false;
};

// What a view asks of the namespace it browses. The default source is LocalNamespaceSource(); tests
// give a view a source of their own. Children() is called on the thread of the view.
class TNamespaceSource {
 public:
  virtual ~TNamespaceSource() = default;
  // The items of a folder, unsorted, hidden ones included; empty for a non-folder or an unreadable
  // folder (ok then false).
  virtual std::vector<TNamespace> Children(const TNamespace& folder, bool* ok = nullptr) const;
  // The items of the Desktop, in display order.
  virtual std::vector<TNamespace> DesktopItems() const;
  // The mounted file systems that Computer lists.
  virtual std::vector<TNamespace> ComputerItems() const;
  // The folder that lists the Recycle Bin's items.
  virtual QString TrashFilesFolder() const;
  // The folder the Desktop shows as its first item (the home folder).
  virtual QString HomeFolder() const;
  // Items of a virtual folder other than Desktop, Computer and the Recycle Bin.
  virtual std::vector<TNamespace> VirtualChildren(const TNamespace& folder) const;
  // An item by its parse name (virtual folders and paths); invalid when unknown.
  virtual TNamespace Lookup(const QString& parseName) const;

  // The chain of items from the root (Desktop, or Computer when drivesRoot) to the item, root first.
  // A path below the home folder runs through the home item; any other path through Computer and
  // the mount point that holds it. Empty when the item cannot be placed under that root.
  std::vector<TNamespace> ChainTo(const QString& parseName, bool drivesRoot) const;
  // The parent in the chain (invalid for the root).
  TNamespace Parent(const TNamespace& item, bool drivesRoot) const;
};

// The source over the local file system (shared, stateless).
std::shared_ptr<const TNamespaceSource> LocalNamespaceSource();

// A source for tests: the local one plus "Control Panel" (with child folders "Fonts" and
// "Printers") and "Network" (with one computer "host") on the Desktop; optionally archives with
// the given extensions carry the folder attribute.
class TFakeNamespaceSource : public TNamespaceSource {
 public:
  TFakeNamespaceSource() = default;
  void SetHome(const QString& home) { home_ = home; }
  void SetArchiveExtensions(const QStringList& exts) { archiveExts_ = exts; }
  void SetComputerItems(const std::vector<TNamespace>& items) { computer_ = items; }
  std::vector<TNamespace> Children(const TNamespace& folder, bool* ok = nullptr) const override;
  std::vector<TNamespace> DesktopItems() const override;
  std::vector<TNamespace> ComputerItems() const override;
  QString HomeFolder() const override;
  std::vector<TNamespace> VirtualChildren(const TNamespace& folder) const override;
  TNamespace Lookup(const QString& parseName) const override;

 private:
  QString home_;
  QStringList archiveExts_;
  std::optional<std::vector<TNamespace>> computer_;
};

}  // namespace korvana::shell
