#pragma once
// Starting the suite's sibling programs with their hand-offs. Headless (Qt Core).
//
// Every sibling is started from exeFolder (the folder of the calling program's executable) by its
// executable name, with the verb "open", an argument vector and no working folder; nothing is waited
// for. The hand-off files live in settingsFolder:
//   "EditorFiles.txt", "DellomarFiles.txt"  hand-off lists (UTF-16LE, FF FE, CR LF after every line)
//   "Carovex.ini"                            section "Carovex", key "Folder": the folder show
//   "CustomShow.txt"                         Carovex's custom show, removed so the folder show plays
// Search gets the folder as its only argument (the quotes of the short form are what a Windows
// command line needs to carry blanks; an argument vector carries the path as it is).
#include <QString>
#include <QStringList>

#include "shared/lists/VflFile.h"

namespace korvana {

inline constexpr const char* kEditorExe = "Editor.exe";
inline constexpr const char* kDellomarExe = "Dellomar.exe";
inline constexpr const char* kCarovexExe = "Carovex.exe";
inline constexpr const char* kSearchExe = "Search.exe";
inline constexpr const char* kTaviskExe = "Tavisk.exe";
inline constexpr const char* kCarovexIni = "Carovex.ini";
inline constexpr const char* kCarovexSection = "Carovex";
inline constexpr const char* kCarovexFolderKey = "Folder";
inline constexpr const char* kCarovexOptionsSection = "Carovex Options";
inline constexpr const char* kAppendFoldersKey = "AppendToCurrentFolders_Down";

enum class TLaunchOutcome {
  Started,         // the program was started (its own success is not known)
  SiblingMissing,  // the executable is not in the caller's folder: nothing was done
  NothingToHand,   // no folder to hand over (none selected, or one that cannot be listed)
  HandOffFailed,   // the hand-off file could not be written: the program was not started
  StartFailed,     // the hand-off is in place but the program could not be started
};

// exeFolder + "/" + name.
QString SiblingPath(const QString& exeFolder, const QString& name);
// True when the sibling's executable exists as a file.
bool SiblingExists(const QString& exeFolder, const QString& name);

// Editor / Dellomar: writes the selected paths (view order, folders included) as the hand-off list
// and starts the program without arguments. An empty selection writes a list of the mark alone and
// starts the program all the same. Paths holding CR, LF or NUL are left out of the list.
TLaunchOutcome LaunchEditorWithFiles(const QString& exeFolder, const QString& settingsFolder,
                                     const QStringList& paths);
TLaunchOutcome LaunchDellomarWithFiles(const QString& exeFolder, const QString& settingsFolder,
                                       const QStringList& paths);

// Carovex's custom show: writes lines whole as "CustomShow.txt" (also when Carovex.exe is missing),
// then starts the player without arguments when it is there; it plays that file at start.
// HandOffFailed when the file cannot be written (nothing is started).
TLaunchOutcome HandCustomShowToCarovex(const QString& exeFolder, const QString& settingsFolder,
                                       const QStringList& lines);

// The "Folder" value that hands folder to Carovex, from the current "Carovex.ini" (absent when the
// file does not exist). Appends with ";" only when "AppendToCurrentFolders_Down" reads true and the
// stored value is not empty; a missing or unreadable option replaces, as the player's own default.
QString CarovexFolderValue(bool iniExists, const QString& appendOption, const QString& storedFolders,
                           const QString& folder);

// Carovex: hands the folder over through "Carovex.ini" (an existing file keeps its encoding, a new
// one is written in the system code page with only "Folder" in "Carovex"), then removes
// "CustomShow.txt" and starts the player with no arguments. "CustomShow.txt" stays when Carovex.exe
// is missing or the settings file could not be written, so a custom show is never lost for a hand-off
// that did not happen.
TLaunchOutcome HandFolderToCarovex(const QString& exeFolder, const QString& settingsFolder,
                                   const QString& folder);

// The argument vector that starts Search on folder. A folder equal to Search's own switch
// "/portable" gets a trailing "/" so it is never read as the switch.
QStringList SearchFolderArguments(const QString& folder);
// Search: the folder tree's first selected folder as the only argument.
TLaunchOutcome LaunchSearchForFolder(const QString& exeFolder, const QString& folder);

// Tavisk: started without arguments. The caller closes the Viewer only on Started.
TLaunchOutcome LaunchTavisk(const QString& exeFolder);

// "Open With": runs programPath with the row's parameters split into words and the file as one
// argument of its own; with an empty programPath the file opens with its own association. Files the
// imaging layer cannot read are not handed over (false, nothing started).
bool RunOpenWithProgram(const QString& programPath, const QString& parameters, const QString& file);

// Opens folder in the file manager ("explore").
bool ExploreFolder(const QString& folder);

}  // namespace korvana
