#include "search/core/ResultHandOffs.h"

#include <QDir>
#include <QFileInfo>

#include "platform/sys/Launcher.h"
#include "shared/lists/HandOffList.h"
#include "shared/lists/VflFile.h"

namespace korvana::search {

namespace {

QString SiblingPath(const QString& exeFolder, const QString& name) { return QDir(exeFolder).filePath(name); }

bool SiblingExists(const QString& exeFolder, const QString& name) {
  return QFileInfo(SiblingPath(exeFolder, name)).isFile();
}

}  // namespace

QString HandOffExecutable(THandOffTarget target) {
  switch (target) {
    case THandOffTarget::Editor: return QLatin1String(kEditorExe);
    case THandOffTarget::Dellomar: return QLatin1String(kDellomarExe);
    case THandOffTarget::Carovex: return QLatin1String(kCarovexExe);
  }
  return {};
}

QString HandOffListName(THandOffTarget target) {
  switch (target) {
    case THandOffTarget::Editor: return QLatin1String(kEditorHandOffFile);
    case THandOffTarget::Dellomar: return QLatin1String(kDellomarHandOffFile);
    case THandOffTarget::Carovex: return QLatin1String(kCustomShowFile);
  }
  return {};
}

THandOffOutcome HandResultsTo(THandOffTarget target, const QString& exeFolder, const QString& settingsFolder,
                              const QStringList& paths, QString* error) {
  const QString exe = HandOffExecutable(target);
  if (!SiblingExists(exeFolder, exe)) return THandOffOutcome::SiblingMissing;
  if (paths.isEmpty()) return THandOffOutcome::NothingSelected;
  const QString list = QDir(settingsFolder).filePath(HandOffListName(target));
  const bool written = target == THandOffTarget::Carovex ? WriteVflFile(list, paths, nullptr, error)
                                                         : WriteHandOffList(list, paths, nullptr, error);
  if (!written) return THandOffOutcome::WriteFailed;
  return LaunchProgram(QStringLiteral("open"), SiblingPath(exeFolder, exe)) ? THandOffOutcome::Started
                                                                            : THandOffOutcome::StartFailed;
}

bool StartTavisk(const QString& exeFolder) {
  if (!SiblingExists(exeFolder, QLatin1String(kTaviskExe))) return false;
  return LaunchProgram(QStringLiteral("open"), SiblingPath(exeFolder, QLatin1String(kTaviskExe)));
}

bool SaveResultsAsVfl(const QString& file, const QStringList& paths, QString* error) {
  return WriteVflFile(file, paths, nullptr, error);
}

QString ExplorerFolderOf(const QString& path) {
  if (path.isEmpty()) return {};
  const qsizetype slash = path.lastIndexOf(u'/');
  return slash < 0 ? QString() : path.left(slash + 1);
}

}  // namespace korvana::search
