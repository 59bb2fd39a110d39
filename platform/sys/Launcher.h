#pragma once
// Starting programs and opening files, folders and addresses (the stand-in for the shell's verbs).
//
// Everything is started with a program and an argument vector, never through a shell, and nothing is
// waited for. When KORVANA_LAUNCH_LOG names a file, every call first appends one line to it: the
// verb, the program (or the opened path / address) and each argument, tab-separated, UTF-8, ending
// with LF; the start still happens. Tabs, CR and LF inside a field are written as \t, \r and \n.
//
// Verbs:
//   "open"    an executable file (a path, or a bare name found on PATH) is started with the
//             arguments; anything else (a file without its run bit, a folder, an address) is not
//             started and the call fails: a program is never opened as a document. Documents,
//             folders and addresses open through ShellOpen
//   "runas"   behaves as "open" (the per-user registry stand-in needs no elevation)
//   "explore" opens a folder in the file manager (xdg-open)
//   ""        means "open"
// Any other verb fails (logged all the same).
#include <QString>
#include <QStringList>

namespace korvana {

// Starts program with args in workDir (empty: the current folder) under the given verb. True when
// the start happened (the process was created); says nothing about the program's own success.
bool LaunchProgram(const QString& verb, const QString& program, const QStringList& args = {},
                   const QString& workDir = {});

// Opens a file, folder or address (http:, https:, mailto:, file:) with the desktop's default
// handler through xdg-open; logged with the verb "open". A path beginning with "-" is passed as
// "./-..." so that it can never be read as an option. False when xdg-open is missing or the start
// failed.
bool ShellOpen(const QString& pathOrUrl);

// The argument vector of an "Open With" program: its parameter text split into words as a POSIX
// shell splits them (quotes group, no expansion), then the file path as one argument of its own.
QStringList OpenWithArguments(const QString& parameters, const QString& filePath);

// The line written to KORVANA_LAUNCH_LOG for a call (without the final LF). Exposed for tests.
QString LaunchLogLine(const QString& verb, const QString& program, const QStringList& args);

}  // namespace korvana
