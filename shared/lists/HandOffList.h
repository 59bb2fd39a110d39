#pragma once
// Hand-off lists ("EditorFiles.txt", "DellomarFiles.txt" in the settings folder): full paths, one a
// line, UTF-16LE with the mark FF FE, every line (the last one too) ended by CR LF; an empty list is
// a file of the mark alone. The sender writes the whole file through a temporary file in the same
// folder and a rename; the receiver reads the exact name only, so temporary files are never read.
#include <QString>
#include <QStringList>

namespace korvana {

inline constexpr const char* kEditorHandOffFile = "EditorFiles.txt";
inline constexpr const char* kDellomarHandOffFile = "DellomarFiles.txt";

// Largest list file a reader accepts.
inline constexpr qint64 kMaxListFileBytes = qint64(64) << 20;

// A path that a list may hold: not empty, no CR, LF or NUL.
bool IsListablePath(const QString& path);

// The exact bytes of a hand-off list of paths (entries that are not listable are left out).
QByteArray HandOffListBytes(const QStringList& paths);

// Writes the list atomically, replacing an older file. Paths that are not listable are never
// written; they are returned in refused (the rest is written). False when the file cannot be
// written (the old file is then untouched).
bool WriteHandOffList(const QString& file, const QStringList& paths, QStringList* refused = nullptr,
                      QString* error = nullptr);

// The non-empty lines of list bytes (the byte-order mark decides the encoding, see TextCodec.h);
// lines holding NUL are dropped.
QStringList ParseHandOffList(const QByteArray& bytes);

// Reads file; false when it is missing, unreadable or larger than kMaxListFileBytes.
bool ReadHandOffList(const QString& file, QStringList* paths, QString* error = nullptr);

// The receiver's pick-up: claims file by renaming it to a private name (so a list that a sender
// writes meanwhile is never deleted unread), reads the claimed copy and deletes it. False when there
// was no file to claim; a claimed file that cannot be read is deleted all the same.
bool TakeHandOffList(const QString& file, QStringList* paths, QString* error = nullptr);

// The pictures a receiver (the Editor, Dellomar) was started with: its arguments resolved against
// workFolder, with "/portable" and every path the imaging layer cannot read left out, in order.
QStringList HandOffArgumentPaths(const QStringList& args, const QString& workFolder);

// At start: those pictures go through file, unless file already exists (then the arguments are not
// used) or there are none.
void HandArgumentsOff(const QString& file, const QStringList& args, const QString& workFolder);

}  // namespace korvana
