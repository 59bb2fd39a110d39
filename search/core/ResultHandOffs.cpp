#include "search/core/ResultHandOffs.h"

#include <QDir>

#include "platform/sys/Launcher.h"
#include "shared/launch/SiblingLaunch.h"
#include "shared/lists/HandOffList.h"
#include "shared/lists/VflFile.h"

namespace korvana::search {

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

namespace {
THandOffOutcome OutcomeOf(TLaunchOutcome outcome) {
  switch (outcome) {
    case TLaunchOutcome::Started: return THandOffOutcome::Started;
    case TLaunchOutcome::SiblingMissing: return THandOffOutcome::SiblingMissing;
    case TLaunchOutcome::NothingToHand: return THandOffOutcome::NothingSelected;
    case TLaunchOutcome::HandOffFailed: return THandOffOutcome::WriteFailed;
    case TLaunchOutcome::StartFailed: return THandOffOutcome::StartFailed;
  }
  return THandOffOutcome::StartFailed;
}
}  // namespace

THandOffOutcome HandResultsTo(THandOffTarget target, const QString& exeFolder, const QString& settingsFolder,
                              const QStringList& paths, QString* error) {
  const QString exe = HandOffExecutable(target);
  if (!SiblingExists(exeFolder, exe)) return THandOffOutcome::SiblingMissing;
  // Unlike the Viewer, Search hands nothing over while no result is selected.
  if (paths.isEmpty()) return THandOffOutcome::NothingSelected;
  switch (target) {
    case THandOffTarget::Editor: return OutcomeOf(LaunchEditorWithFiles(exeFolder, settingsFolder, paths));
    case THandOffTarget::Dellomar: return OutcomeOf(LaunchDellomarWithFiles(exeFolder, settingsFolder, paths));
    case THandOffTarget::Carovex: break;
  }
  // Carovex plays the custom show of plain paths when it starts without arguments.
  if (!WriteVflFile(QDir(settingsFolder).filePath(HandOffListName(target)), paths, nullptr, error))
    return THandOffOutcome::WriteFailed;
  return LaunchProgram(QStringLiteral("open"), SiblingPath(exeFolder, exe)) ? THandOffOutcome::Started
                                                                            : THandOffOutcome::StartFailed;
}

bool StartTavisk(const QString& exeFolder) { return LaunchTavisk(exeFolder) == TLaunchOutcome::Started; }

bool SaveResultsAsVfl(const QString& file, const QStringList& paths, QString* error) {
  return WriteVflFile(file, paths, nullptr, error);
}

QString ExplorerFolderOf(const QString& path) {
  if (path.isEmpty()) return {};
  const qsizetype slash = path.lastIndexOf(u'/');
  return slash < 0 ? QString() : path.left(slash + 1);
}

}  // namespace korvana::search
