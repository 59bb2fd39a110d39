#include "shared/launch/SiblingLaunch.h"

#include <QFile>
#include <QFileInfo>

#include "platform/imaging/Imaging.h"
#include "platform/ini/IniFileStorage.h"
#include "platform/sys/Launcher.h"
#include "shared/lists/HandOffList.h"
#include "shared/windows/core/OpenWithTable.h"

namespace korvana {
namespace {

QString InFolder(const QString& folder, const char* name) {
  return folder + QLatin1Char('/') + QString::fromLatin1(name);
}

TLaunchOutcome Start(const QString& exe, const QStringList& args) {
  return LaunchProgram(QStringLiteral("open"), exe, args) ? TLaunchOutcome::Started : TLaunchOutcome::StartFailed;
}

TLaunchOutcome LaunchWithList(const QString& exeFolder, const QString& settingsFolder, const char* exeName,
                              const char* listName, const QStringList& paths) {
  if (!SiblingExists(exeFolder, QString::fromLatin1(exeName))) return TLaunchOutcome::SiblingMissing;
  if (!WriteHandOffList(InFolder(settingsFolder, listName), paths)) return TLaunchOutcome::HandOffFailed;
  return Start(InFolder(exeFolder, exeName), {});
}

}  // namespace

QString SiblingPath(const QString& exeFolder, const QString& name) { return exeFolder + QLatin1Char('/') + name; }

bool SiblingExists(const QString& exeFolder, const QString& name) {
  return QFileInfo(SiblingPath(exeFolder, name)).isFile();
}

TLaunchOutcome LaunchEditorWithFiles(const QString& exeFolder, const QString& settingsFolder,
                                     const QStringList& paths) {
  return LaunchWithList(exeFolder, settingsFolder, kEditorExe, kEditorHandOffFile, paths);
}

TLaunchOutcome LaunchDellomarWithFiles(const QString& exeFolder, const QString& settingsFolder,
                                       const QStringList& paths) {
  return LaunchWithList(exeFolder, settingsFolder, kDellomarExe, kDellomarHandOffFile, paths);
}

TLaunchOutcome HandCustomShowToCarovex(const QString& exeFolder, const QString& settingsFolder,
                                       const QStringList& lines) {
  if (!WriteVflFile(InFolder(settingsFolder, kCustomShowFile), lines)) return TLaunchOutcome::HandOffFailed;
  if (!SiblingExists(exeFolder, QString::fromLatin1(kCarovexExe))) return TLaunchOutcome::SiblingMissing;
  return Start(InFolder(exeFolder, kCarovexExe), {});
}

QString CarovexFolderValue(bool iniExists, const QString& appendOption, const QString& storedFolders,
                           const QString& folder) {
  if (!iniExists) return folder;
  const std::optional<bool> append = TIniFileStorage::ParseBool(appendOption.trimmed());
  if (!append.value_or(false)) return folder;
  return storedFolders.isEmpty() ? folder : storedFolders + QLatin1Char(';') + folder;
}

TLaunchOutcome HandFolderToCarovex(const QString& exeFolder, const QString& settingsFolder,
                                   const QString& folder) {
  if (!SiblingExists(exeFolder, QString::fromLatin1(kCarovexExe))) return TLaunchOutcome::SiblingMissing;
  // The value is one line of the settings file; a folder that cannot be one is not handed over.
  if (!IsListablePath(folder)) return TLaunchOutcome::NothingToHand;

  const QString iniPath = InFolder(settingsFolder, kCarovexIni);
  const QFileInfo iniInfo(iniPath);
  // A folder or device under the name is not a settings file the player could read.
  if (iniInfo.exists() && !iniInfo.isFile()) return TLaunchOutcome::HandOffFailed;
  {
    TIniFileStorage ini(iniPath);
    ini.SetFlushOnDestroy(false);
    const QString section = QString::fromLatin1(kCarovexSection), key = QString::fromLatin1(kCarovexFolderKey);
    const QString value = CarovexFolderValue(
        iniInfo.exists(), ini.ReadString(QString::fromLatin1(kCarovexOptionsSection), QString::fromLatin1(kAppendFoldersKey)),
        ini.ReadString(section, key), folder);
    if (!ini.WriteString(section, key, value) || !ini.Flush()) return TLaunchOutcome::HandOffFailed;
  }
  // Only now is the folder show in place, so the player is to play it instead of the custom show.
  QFile::remove(InFolder(settingsFolder, kCustomShowFile));
  return Start(InFolder(exeFolder, kCarovexExe), {});
}

QStringList SearchFolderArguments(const QString& folder) {
  if (folder == QLatin1String("/portable")) return {folder + QLatin1Char('/')};
  return {folder};
}

TLaunchOutcome LaunchSearchForFolder(const QString& exeFolder, const QString& folder) {
  if (!SiblingExists(exeFolder, QString::fromLatin1(kSearchExe))) return TLaunchOutcome::SiblingMissing;
  if (folder.isEmpty()) return TLaunchOutcome::NothingToHand;
  return Start(InFolder(exeFolder, kSearchExe), SearchFolderArguments(folder));
}

TLaunchOutcome LaunchTavisk(const QString& exeFolder) {
  if (!SiblingExists(exeFolder, QString::fromLatin1(kTaviskExe))) return TLaunchOutcome::SiblingMissing;
  return Start(InFolder(exeFolder, kTaviskExe), {});
}

bool RunOpenWithProgram(const QString& programPath, const QString& parameters, const QString& file) {
  if (file.isEmpty() || !imaging::IsKnownImageFormat(file)) return false;
  return StartOpenWithProgram(programPath, parameters, file);
}

bool ExploreFolder(const QString& folder) { return LaunchProgram(QStringLiteral("explore"), folder); }

}  // namespace korvana
