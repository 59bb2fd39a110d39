#pragma once
// The shell commands' file work: the file clipboard (cut or copy), pasting into a folder, new
// folders. Headless (Qt Core). Nothing is ever overwritten: a pasted item whose name is taken in the
// target folder is left out.
#include <QString>
#include <QStringList>

class QMimeData;

namespace korvana::viewer {

// The clipboard data of a cut or copy of paths: file URLs ("text/uri-list"), the desktop's
// "x-special/gnome-copied-files" ("cut" or "copy", then the URLs) and the paths as plain text.
QMimeData* FileClipboardData(const QStringList& paths, bool cut);

// The paths on the clipboard and whether they were cut; false when it holds no local files.
bool ReadFileClipboard(const QMimeData* data, QStringList* paths, bool* cut);

struct TPasteResult {
  QStringList pasted;   // the new paths
  QStringList skipped;  // sources left out (name taken, missing, into itself, failure)
};
// Copies (or moves) each item into folder under its own name. Folders are copied whole.
TPasteResult PasteItems(const QStringList& paths, const QString& folder, bool move);

// Makes "New Folder" in folder ("New Folder (2)", ... when taken); the new path, or "" on failure.
QString MakeNewFolder(const QString& folder);

}  // namespace korvana::viewer
