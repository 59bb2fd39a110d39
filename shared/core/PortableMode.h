#pragma once
// Portable mode of the suite's programs (Viewer, Carovex, Dellomar, Search, Editor): the settings
// travel in files next to the executables and the settings folders exist only while a portable run
// lasts. Headless; each program calls it with its own executable name.
//
// What travels: the files of PortableFileSet, "Tavisk.ini" and the "Profiles" folder (every file in
// it, at any depth; symbolic links are never followed or copied).
//
// Copy-in (a portable start): "Portable.txt" is written when missing; then, when no sibling program
// runs, everything that travels and exists next to the executables is copied into the settings
// folder, overwriting. Before that copy, a settings folder that holds anything while there was no
// "Portable.txt" (the settings of an installed copy) is moved aside, the same for the local settings
// folder, so the portable run never changes or deletes them.
//
// Copy-out (the exit of a portable run, or of any run while "Portable.txt" exists): everything that
// travels and exists in the settings folder is copied next to the executables, overwriting. Only when
// every copy succeeded and no sibling runs, the copied files are deleted from the settings folder
// (with the folders that are empty then), the local settings folder is deleted whole, and then
// "Portable.txt". Nothing in the settings folder that was not copied back is deleted: a settings
// folder that still holds such files stays. The folders that were moved aside are then put back; a
// settings folder that stayed gets the installed copy's entries moved into it, the installed copy's
// entry replacing a leftover of the same name. A failed copy leaves folders, marker and the set-aside
// folders as they are, and the caller shows kCopySettingsFailedText.
//
// Every copy goes through a temporary file and a rename, so a target is the old or the new file
// whole. GUI thread of the program; other programs of the suite may read the same files meanwhile.
#include <QString>
#include <QStringList>
#include <functional>

namespace korvana {

inline constexpr const char* kCopySettingsFailedText = "\n\rSorry, failed to copy settings";
inline constexpr const char* kProfilesFolderName = "Profiles";
inline constexpr const char* kProfilesIniName = "Tavisk.ini";

// The nine settings files of the suite, in copy order, and the two "Open With" tables that travel
// with them: "Viewer.ini", "ViewerMRU.cfg", "ViewerToolBarSettings.cfg",
// "ViewerWindowColumnStates.ini", "Carovex.ini", "CustomShow.txt", "Editor.ini", "Search.ini",
// "Dellomar.ini", "ExternalProgramConfigs.ini", "CarovexProgramConfigs.ini".
QStringList PortableFileSet();

// The portable-capable programs: "Viewer.exe", "Carovex.exe", "Editor.exe", "Search.exe",
// "Dellomar.exe".
QStringList PortablePrograms();

// The portable-capable programs other than program (an executable name of PortablePrograms), in
// the order of PortablePrograms; their running keeps the shared files in place.
QStringList SiblingProgramSet(const QString& program);

// Where a settings folder is kept while a portable run lasts: its path with ".installed".
QString SetAsideFolder(const QString& folder);

struct TPortableFolders {
  QString program;  // the calling program's executable name, "Viewer.exe"
  QString exeFolder;
  QString settingsFolder;
  QString localSettingsFolder;
  // Whether a program of this executable name runs (IsProcessRunningName in the program).
  std::function<bool(const QString&)> isRunning;

  bool AnySiblingRunning() const;
};

// Names in the results are relative to the folders: "Viewer.ini", "Profiles/Viewer/Home/Viewer.ini".
struct TPortableCopyInResult {
  bool markerWritten = false;   // "Portable.txt" was missing and has been written
  bool siblingRunning = false;  // nothing was copied
  bool setAside = false;        // an installed copy's folders were moved aside
  QStringList copied;           // copied into the settings folder
  QStringList failed;           // could not be copied (skipped without a message)
};
TPortableCopyInResult PortableCopyIn(const TPortableFolders& folders);

struct TPortableCopyOutResult {
  QStringList copied;
  QStringList failed;           // not empty: the caller warns; nothing was deleted
  bool siblingRunning = false;  // the folders and the marker stay for the sibling's exit
  bool foldersDeleted = false;  // the copied files and the local settings folder are gone
  QStringList kept;             // what stays in the settings folder because it was not copied back
  bool markerRemoved = false;
  bool restored = false;        // set-aside folders were put back
  bool AllCopied() const { return failed.isEmpty(); }
};
TPortableCopyOutResult PortableCopyOut(const TPortableFolders& folders);

// Copies one file through a temporary file in the target's folder; false when the source cannot be
// read or the target cannot be written (the target is then untouched).
bool CopyFileReplacing(const QString& source, const QString& target);

}  // namespace korvana
