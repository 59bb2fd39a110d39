#pragma once
// Handing selected results to the suite's siblings, over the suite's sibling launch
// (shared/launch). Headless (Qt Core).
//
// Each sibling's executable is looked for in exeFolder (the folder of Search's executable). When it
// is missing nothing happens. Otherwise, with at least one path, the paths are written in list order
// into the sibling's list file in settingsFolder (UTF-16LE with FF FE, CR LF after every line,
// replacing an older file through a temporary file and a rename) and the sibling is started with
// verb "open" and no arguments. Paths holding CR, LF or NUL are never written.
//   Editor.exe    "EditorFiles.txt"
//   Dellomar.exe  "DellomarFiles.txt"
//   Carovex.exe   "CustomShow.txt" (plain paths, no show fields)
#include <QString>
#include <QStringList>

namespace korvana::search {

enum class THandOffTarget { Editor, Dellomar, Carovex };

enum class THandOffOutcome {
  Started,
  SiblingMissing,  // nothing written, nothing started
  NothingSelected, // nothing written, nothing started
  WriteFailed,     // the list could not be written: not started
  StartFailed,     // the list is in place, the start failed
};

QString HandOffExecutable(THandOffTarget target);
QString HandOffListName(THandOffTarget target);

THandOffOutcome HandResultsTo(THandOffTarget target, const QString& exeFolder, const QString& settingsFolder,
                              const QStringList& paths, QString* error = nullptr);

// Tavisk: started without arguments when its executable exists; true when started.
bool StartTavisk(const QString& exeFolder);

// Saves the paths as a VFL list of plain paths; false with error when it cannot be written.
bool SaveResultsAsVfl(const QString& file, const QStringList& paths, QString* error = nullptr);

// The folder handed to the file manager by "Open File Explorer Here": the path's folder with its
// trailing "/"; empty for an empty path.
QString ExplorerFolderOf(const QString& path);

}  // namespace korvana::search
