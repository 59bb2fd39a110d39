#pragma once
// The shell views' lists: the back/forward history, the most-recently-used folders and the buttons
// of the folder-shortcut bar, with the files the last two are kept in. Headless; GUI thread.
//
// File formats (written through a temporary file and a rename; UTF-8, lines end with CR LF):
//   most-recently-used list   "Korvana MRU 1", then one parse name a line, most recent first
//   folder-shortcut bar       "Korvana Shell Toolbar 1", then one folder path a line, in button order
// Readers take only files that begin with their first line, skip empty lines and lines with control
// characters, keep at most the list's limit and never fail on a damaged file (they read what is
// readable). A parse name that holds CR, LF or NUL is never written.
#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/shell/ShellNamespace.h"

namespace korvana::shell {

// Which paths the history and the most-recently-used list keep (the settings of the same names).
struct TPathKinds {
  bool saveMappedDrivePaths = true;     // file systems mounted from elsewhere by the user (FUSE)
  bool saveNetworkPaths = true;         // NFS, SMB and the like
  bool saveRemovableDrivePaths = true;  // below /media, /run/media, /mnt
};
enum class TPathKind { Local, Mapped, Network, Removable };
// The kind of the file system that holds a path (virtual folders are Local).
TPathKind ClassifyPath(const QString& parseName);
bool PathKindKept(const TPathKinds& kinds, const QString& parseName);

enum THistoryChange { hctAdded, hctDeleted, hctSelected };

class TShellHistory : public QObject {
  Q_OBJECT
 public:
  explicit TShellHistory(QObject* parent = nullptr) : QObject(parent) {}

  int Count() const { return static_cast<int>(items_.size()); }
  int ItemIndex() const { return index_; }
  const TNamespace& Item(int i) const { return items_[static_cast<size_t>(i)]; }
  int Levels() const { return levels_; }
  void SetLevels(int levels);
  TPathKinds& Kinds() { return kinds_; }

  // A folder the views browsed to: entries after the current one are dropped, the folder becomes the
  // last and current entry (nothing when it is the current entry already, or a kind not kept).
  void Add(const TNamespace& folder);
  // Steps; false when there is no entry that way. Navigate is emitted with the new current entry.
  bool Back();
  bool Next();
  // Makes entry i current (Navigate is emitted).
  bool SetItemIndex(int i);
  void Clear();

  // The entries before the current one, nearest first (indexes into the history).
  std::vector<int> BackIndexes() const;
  // The entries after the current one, nearest first.
  std::vector<int> ForwardIndexes() const;
  bool CanBack() const { return index_ > 0; }
  bool CanForward() const { return index_ < Count() - 1; }

 signals:
  void Change(int itemIndex, int changeType);
  void Navigate(const korvana::shell::TNamespace& folder);

 private:
  std::vector<TNamespace> items_;
  int index_ = -1;
  int levels_ = 50;
  TPathKinds kinds_;
};

class TShellMRU : public QObject {
  Q_OBJECT
 public:
  static constexpr int kDefaultLevels = 10;
  explicit TShellMRU(QObject* parent = nullptr) : QObject(parent) {}

  int Count() const { return items_.size(); }
  const QStringList& Items() const { return items_; }  // parse names, most recent first
  int Levels() const { return levels_; }
  void SetLevels(int levels);
  TPathKinds& Kinds() { return kinds_; }

  void Add(const TNamespace& folder);
  void Clear();
  QString MostRecent() const { return items_.value(0); }

  bool SaveToFile(const QString& path, QString* error = nullptr) const;
  // Replaces the list with the file's entries; false when the file is missing or not such a list
  // (the list is then left as it was).
  bool LoadFromFile(const QString& path);

 signals:
  void Changed();

 private:
  QStringList items_;
  int levels_ = kDefaultLevels;
  TPathKinds kinds_;
};

struct TShortcutButton {
  QString path;
  QString caption;  // the folder's name ("/" for the root)
};
// Caption of a folder-shortcut button: the folder's name, or the path for the root.
QString ShortcutCaption(const QString& path);

// Serialises the folder-shortcut bar's buttons.
QByteArray ShortcutFileBytes(const std::vector<TShortcutButton>& buttons);
std::vector<TShortcutButton> ParseShortcutFile(const QByteArray& bytes, bool* recognised = nullptr);
inline constexpr int kShortcutFileLimit = 1000;

}  // namespace korvana::shell
