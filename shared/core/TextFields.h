#pragma once
// Small text routines for the suite's list lines.
#include <QChar>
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

}  // namespace korvana
