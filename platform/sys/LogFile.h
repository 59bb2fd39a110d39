#pragma once
// Internal: appending one line to a hook's log file.
#include <QString>

namespace korvana::detail {

// Appends line + LF in UTF-8 with a single write on a file opened for appending, so lines of
// several processes that log at once never interleave within a line. False when it cannot.
bool AppendLogLine(const QString& path, const QString& line);

// Tabs, CR and LF written as \t, \r and \n.
QString EscapeLogField(const QString& field);

}  // namespace korvana::detail
