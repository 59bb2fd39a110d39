#pragma once
// Saved lists (".vfl", "CustomShow.txt"): one plain path or CustomShowEntry a line, written as
// UTF-16LE with the mark FF FE and CR LF after every line, atomically. Read by the mark: FF FE
// UTF-16LE, FE FF UTF-16BE, EF BB BF UTF-8, else the system code page.
#include <QString>
#include <QStringList>

namespace korvana {

inline constexpr const char* kCustomShowFile = "CustomShow.txt";

// The lines of list bytes as they stand, empty lines included (a final line end adds none). Lines
// holding NUL are dropped.
QStringList ParseVflBytes(const QByteArray& bytes);

// The exact bytes of lines (lines holding CR, LF or NUL are left out).
QByteArray VflBytes(const QStringList& lines);

// Reads file; false when it is missing, unreadable or larger than kMaxListFileBytes.
bool ReadVflFile(const QString& file, QStringList* lines, QString* error = nullptr);

// Writes lines atomically. Lines holding CR, LF or NUL are never written; they are returned in
// refused. False when the file cannot be written (the old file is then untouched).
bool WriteVflFile(const QString& file, const QStringList& lines, QStringList* refused = nullptr,
                  QString* error = nullptr);

// The paths of list lines: each line's ListLinePath, empty ones left out (the Editor's batch source).
QStringList VflPaths(const QStringList& lines);

}  // namespace korvana
