#pragma once
// Small text routines for the suite's list lines.
#include <QChar>
#include <QDateTime>
#include <QString>

namespace korvana {

// Field n - 1 (counted from 1) of a text whose fields each end with separator: the characters after
// separator n - 2 (the start of the text for n = 2) up to separator n - 1. When the text holds fewer
// than n - 1 separators, or n < 2, the result is empty, so a field after the last separator is never
// returned. GetDelimitedField("a|b|c", '|', 2) == "a", (..., 3) == "b",
// (..., 4) == "".
QString GetDelimitedField(const QString& text, QChar separator, int n);

// The path of a list line: the text before the first "|" when the line holds one, else the line.
QString ListLinePath(const QString& line);

// Removes one pair of equal enclosing quotes (' or ") from a text of at least 2 characters;
// anything else comes back unchanged.
QString StripQuotes(const QString& text);

// Every occurrence of token (compared with letter case) replaced by value; text inserted for one
// occurrence is not searched again. An empty token changes nothing.
QString ReplacePlaceholder(const QString& text, const QString& token, const QString& value);

// The file-name part of path with the first occurrence of its extension text removed (the extension
// from the last "." of the name, dot included, compared with letter case); a name without extension
// comes back whole. "/d/Pic.001.jpg" gives "Pic.001"; "/d/x.a.b.a" gives "x.b.a", since the first
// ".a" is the one removed.
QString NameWithoutExtension(const QString& path);

// The creation, last-access and last-write times of the file at path as local date-times (the zone
// rules in force at each moment, summer time included). The creation time is the birth time where
// the file system records one, else the last-write time. False, with the outputs untouched, when
// the file cannot be opened for reading or its times cannot be read. Any output may be null.
bool GetFileTimes(const QString& path, QDateTime* creation, QDateTime* lastAccess, QDateTime* lastWrite);

}  // namespace korvana
