#include "viewer/main/settings/PortableMode.h"

#include <QDir>
#include <QFileInfo>

#include "platform/text/TextCodec.h"
#include "shared/core/FolderTree.h"
#include "shared/core/Portable.h"

namespace korvana::viewer {
namespace {

QString Join(const QString& folder, const QString& name) {
  return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

bool HoldsAnything(const QString& folder) {
  const QDir dir(folder);
  return dir.exists() && !dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty();
}

// Moves folder aside when it holds anything and nothing is set aside yet; then makes it afresh.
bool MoveAside(const QString& folder) {
  if (folder.isEmpty() || !HoldsAnything(folder)) return false;
  const QString aside = SetAsideFolder(folder);
  if (QFileInfo::exists(aside) || QFileInfo(aside).isSymLink()) return false;
  if (!QDir().rename(folder, aside)) return false;
  QDir().mkpath(folder);
  return true;
}

// Puts a set-aside folder back where the portable run's folder was; only once that one is gone.
bool PutBack(const QString& folder) {
  if (folder.isEmpty()) return false;
  const QString aside = SetAsideFolder(folder);
  if (!QFileInfo(aside).isDir() || QFileInfo::exists(folder) || QFileInfo(folder).isSymLink()) return false;
  return QDir().rename(aside, folder);
}

}  // namespace

QStringList PortableFileSet() {
  return {"Viewer.ini",   "ViewerMRU.cfg",  "ViewerToolBarSettings.cfg", "ViewerWindowColumnStates.ini",
          "Carovex.ini",  "CustomShow.txt", "Editor.ini",                "Search.ini",
          "Dellomar.ini", "ExternalProgramConfigs.ini", "CarovexProgramConfigs.ini"};
}

QStringList SiblingProgramSet() { return {"Carovex.exe", "Editor.exe", "Search.exe", "Dellomar.exe"}; }

QString SetAsideFolder(const QString& folder) {
  QString path = folder;
  while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
  return path + QStringLiteral(".installed");
}

bool TPortableFolders::AnySiblingRunning() const {
  if (!isRunning) return false;
  for (const QString& name : SiblingProgramSet())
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
  for (const QString& name : PortableFileSet()) {
    const QString source = Join(folders.exeFolder, name);
    if (!QFileInfo(source).isFile()) continue;
    if (CopyFileReplacing(source, Join(folders.settingsFolder, name)))
      result.copied << name;
    else
      result.failed << name;
  }
  return result;
}

TPortableCopyOutResult PortableCopyOut(const TPortableFolders& folders) {
  TPortableCopyOutResult result;
  for (const QString& name : PortableFileSet()) {
    const QString source = Join(folders.settingsFolder, name);
    if (!QFileInfo(source).isFile()) continue;
    if (CopyFileReplacing(source, Join(folders.exeFolder, name)))
      result.copied << name;
    else
      result.failed << name;
  }
  if (!result.failed.isEmpty()) return result;
  if (folders.AnySiblingRunning()) {
    result.siblingRunning = true;
    return result;
  }
  const bool roamingGone = DeleteFolderTree(folders.settingsFolder) || !QFileInfo::exists(folders.settingsFolder);
  const bool localGone =
      DeleteFolderTree(folders.localSettingsFolder) || !QFileInfo::exists(folders.localSettingsFolder);
  result.foldersDeleted = roamingGone && localGone;
  // While a folder could not be deleted the marker stays, so the next exit tries again.
  if (result.foldersDeleted) result.markerRemoved = RemovePortableMarker(folders.exeFolder);
  const bool roamingBack = roamingGone && PutBack(folders.settingsFolder);
  const bool localBack = localGone && PutBack(folders.localSettingsFolder);
  result.restored = roamingBack || localBack;
  return result;
}

}  // namespace korvana::viewer
