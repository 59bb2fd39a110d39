#pragma once
// File-system access of the shell views: fast folder listing, per-item details, folder sizes and
// renaming that never replaces an existing file. Headless; every function may run on any thread.
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace korvana::shell {

struct TDirEntry {
  QString name;
  bool directory = false;  // a folder, or a link to one
};

// Lists a folder with readdir: every entry but "." and "..", hidden ones included, unsorted. Only
// entries whose type the folder listing does not tell (links, some file systems) are looked up.
// False when the folder cannot be opened.
bool ListFolder(const QString& folder, std::vector<TDirEntry>* entries);

struct TFileDetails {
  bool exists = false;
  bool directory = false;
  bool readOnly = false;  // the owner may not write
  std::int64_t size = 0;  // bytes; 0 for folders
  QDateTime modified;     // local times
  QDateTime created;      // birth time where the file system keeps one, else the status-change time
  QDateTime accessed;
  unsigned uid = 0;
};
// The details of one path (links followed; a dangling link is described as the link itself).
TFileDetails ReadFileDetails(const QString& path);

// The bytes of the plain files directly inside a folder (no sub-folders), kept per folder and its
// modification time, so that asking again costs one stat until the folder changes. recount forces a
// new count. -1 when the folder cannot be read.
std::int64_t FolderSize(const QString& folder, bool recount = false);
void ClearFolderSizeCache();

// Owner name of a user id ("" when unknown).
QString OwnerName(unsigned uid);

enum class TRenameResult { Renamed, Unchanged, TargetExists, InvalidName, SourceMissing, Failed };
struct TRenameOutcome {
  TRenameResult result = TRenameResult::Failed;
  QString newPath;
  QString error;  // for the message
  bool ok() const { return result == TRenameResult::Renamed || result == TRenameResult::Unchanged; }
};
// Renames the item at path to newName in the same folder. An existing item of that name is never
// replaced (renameat2 with RENAME_NOREPLACE; on file systems without it a hard link and an unlink
// for files, and a checked rename for folders). A name that is empty, ".", "..", or holds "/" or
// NUL is refused.
TRenameOutcome RenameNoReplace(const QString& path, const QString& newName);
// Moves the item at fromPath to toPath (any folder of the same file system) with the same
// no-replace rule; the paths are taken as given.
TRenameOutcome MoveNoReplace(const QString& fromPath, const QString& toPath);
// The message a view shows for a failed rename.
QString RenameFailureText(const QString& path, const QString& newName, const TRenameOutcome& outcome);

}  // namespace korvana::shell
