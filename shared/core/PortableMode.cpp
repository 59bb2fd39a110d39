#include "shared/core/PortableMode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/text/AtomicFile.h"
#include "platform/text/TextCodec.h"
#include "shared/core/FolderTree.h"
#include "shared/core/Portable.h"

namespace korvana {
namespace {

QString Join(const QString& folder, const QString& name) {
  return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

constexpr QDir::Filters kEverything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

bool Present(const QString& path) { return QFileInfo::exists(path) || QFileInfo(path).isSymLink(); }

bool HoldsAnything(const QString& folder) {
  const QDir dir(folder);
  return dir.exists() && !dir.entryList(kEverything).isEmpty();
}

// What travels and exists in folder, relative to it: the set's files, then "Tavisk.ini", then the
// files of "Profiles" in name order. Links are left out, so a copy never reaches outside the folder.
QStringList Travellers(const QString& folder) {
  QStringList names;
  QStringList files = PortableFileSet();
  files << QLatin1String(kProfilesIniName);
  for (const QString& name : files) {
    const QFileInfo info(Join(folder, name));
    if (info.isFile() && !info.isSymLink()) names << name;
  }
  const QString profiles = Join(folder, QLatin1String(kProfilesFolderName));
  const QFileInfo profilesInfo(profiles);
  if (!profilesInfo.isDir() || profilesInfo.isSymLink()) return names;
  QStringList inProfiles;
  const QDir base(folder);
  // Walked by hand so that a linked folder inside "Profiles" is never entered.
  QStringList pending{profiles};
  while (!pending.isEmpty()) {
    const QDir dir(pending.takeLast());
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
      if (entry.isSymLink()) continue;
      if (entry.isDir())
        pending << entry.absoluteFilePath();
      else if (entry.isFile())
        inProfiles << base.relativeFilePath(entry.absoluteFilePath());
    }
  }
  inProfiles.sort();
  return names + inProfiles;
}

void CopyAll(const QString& from, const QString& to, QStringList* copied, QStringList* failed) {
  for (const QString& name : Travellers(from)) {
    if (CopyFileReplacing(Join(from, name), Join(to, name)))
      *copied << name;
    else
      *failed << name;
  }
}

// Removes the folders below folder (and folder itself) that hold nothing, deepest first.
void RemoveEmptyFolders(const QString& folder) {
  const QFileInfo info(folder);
  if (!info.isDir() || info.isSymLink()) return;
  const QDir dir(folder);
  for (const QFileInfo& entry : dir.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
    if (!entry.isSymLink()) RemoveEmptyFolders(entry.absoluteFilePath());
  QDir().rmdir(folder);  // fails, as it should, while anything is left
}

// Moves folder aside when it holds anything and nothing is set aside yet; then makes it afresh.
bool MoveAside(const QString& folder) {
  if (folder.isEmpty() || !HoldsAnything(folder)) return false;
  const QString aside = SetAsideFolder(folder);
  if (Present(aside)) return false;
  if (!QDir().rename(folder, aside)) return false;
  QDir().mkpath(folder);
  return true;
}

// Puts a set-aside folder back where the portable run's folder was. When that folder stayed (it
// holds what was not copied back), the installed copy's entries move into it, each replacing a
// leftover of its name: the installed copy's settings are the ones its user will find again.
bool PutBack(const QString& folder) {
  if (folder.isEmpty()) return false;
  const QString aside = SetAsideFolder(folder);
  const QFileInfo asideInfo(aside);
  if (!asideInfo.isDir() || asideInfo.isSymLink()) return false;
  if (!Present(folder)) return QDir().rename(aside, folder);
  const QFileInfo folderInfo(folder);
  if (!folderInfo.isDir() || folderInfo.isSymLink()) return false;
  bool ok = true;
  for (const QString& name : QDir(aside).entryList(kEverything)) {
    const QString target = Join(folder, name);
    if (Present(target) && !DeleteFolderTree(target)) {
      ok = false;
      continue;
    }
    if (!QDir().rename(Join(aside, name), target)) ok = false;
  }
  return ok && QDir().rmdir(aside);
}

}  // namespace

QStringList PortableFileSet() {
  return {"Viewer.ini",   "ViewerMRU.cfg",  "ViewerToolBarSettings.cfg", "ViewerWindowColumnStates.ini",
          "Carovex.ini",  "CustomShow.txt", "Editor.ini",                "Search.ini",
          "Dellomar.ini", "ExternalProgramConfigs.ini", "CarovexProgramConfigs.ini"};
}

QStringList PortablePrograms() { return {"Viewer.exe", "Carovex.exe", "Editor.exe", "Search.exe", "Dellomar.exe"}; }

QStringList SiblingProgramSet(const QString& program) {
  QStringList siblings = PortablePrograms();
  siblings.removeAll(program);
  return siblings;
}

QString SetAsideFolder(const QString& folder) {
  QString path = folder;
  while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
  return path + QStringLiteral(".installed");
}

bool TPortableFolders::AnySiblingRunning() const {
  if (!isRunning) return false;
  for (const QString& name : SiblingProgramSet(program))
    if (isRunning(name)) return true;
  return false;
}

bool CopyFileReplacing(const QString& source, const QString& target) {
  const QFileInfo info(source);
  if (!info.isFile()) return false;
  QByteArray bytes;
  if (!ReadFileBytes(source, &bytes)) return false;
  // A folder or other non-file in the target's place is never replaced.
  const QFileInfo targetInfo(target);
  if (targetInfo.exists() && !targetInfo.isFile()) return false;
  return WriteFileAtomic(target, bytes);
}

TPortableCopyInResult PortableCopyIn(const TPortableFolders& folders) {
  TPortableCopyInResult result;
  const bool markerExisted = PortableMarkerExists(folders.exeFolder);
  if (!markerExisted) result.markerWritten = EnsurePortableMarker(folders.exeFolder);
  if (folders.AnySiblingRunning()) {
    result.siblingRunning = true;
    return result;
  }
  if (!markerExisted) {
    const bool roaming = MoveAside(folders.settingsFolder);
    const bool local = MoveAside(folders.localSettingsFolder);
    result.setAside = roaming || local;
  }
  CopyAll(folders.exeFolder, folders.settingsFolder, &result.copied, &result.failed);
  return result;
}

TPortableCopyOutResult PortableCopyOut(const TPortableFolders& folders) {
  TPortableCopyOutResult result;
  CopyAll(folders.settingsFolder, folders.exeFolder, &result.copied, &result.failed);
  if (!result.failed.isEmpty()) return result;
  if (folders.AnySiblingRunning()) {
    result.siblingRunning = true;
    return result;
  }
  bool roamingCleared = true;
  for (const QString& name : result.copied) {
    const QString path = Join(folders.settingsFolder, name);
    if (!QFile::remove(path) && Present(path)) roamingCleared = false;
  }
  RemoveEmptyFolders(Join(folders.settingsFolder, QLatin1String(kProfilesFolderName)));
  // The lock files of the INI files and the remains of killed writes are no settings of anyone.
  RemoveUnheldScratchFiles(folders.settingsFolder);
  QDir().rmdir(folders.settingsFolder);
  if (Present(folders.settingsFolder)) result.kept = QDir(folders.settingsFolder).entryList(kEverything);
  const bool localGone =
      DeleteFolderTree(folders.localSettingsFolder) || !Present(folders.localSettingsFolder);
  result.foldersDeleted = roamingCleared && localGone;
  // While a copied file or the local folder could not be deleted the marker stays, so the next exit
  // tries again.
  if (result.foldersDeleted) result.markerRemoved = RemovePortableMarker(folders.exeFolder);
  const bool roamingBack = result.foldersDeleted && PutBack(folders.settingsFolder);
  const bool localBack = localGone && PutBack(folders.localSettingsFolder);
  result.restored = roamingBack || localBack;
  return result;
}

}  // namespace korvana
