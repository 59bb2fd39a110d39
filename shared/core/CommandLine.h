#pragma once
// Path arguments of a program's command line, resolved once at start against the working folder the
// program was started in, before anything reads them (a user types `Viewer.exe photo.jpg` in a
// terminal; the program may later browse elsewhere, and what it hands on must name the same file).
//
// The rule: an argument is made absolute when it is not empty, does not begin with "/" (already
// absolute), and is not one of the program's own words (its switches and tokens, compared with
// their letter case as written). A switch that begins with "/" ("/portable", "/multi", "/register")
// looks like an absolute path and so stays as written either way, and an absolute path given where a
// switch could stand is never mistaken for one; the words matter for tokens without "/" (Associate's
// "FR1"). A resolved path is the working folder joined with the argument, "." and ".." removed as a
// shell's cd does; it need not exist (opening it reports what is missing), and links are not
// resolved, so the path is the one the user sees.
#include <QString>
#include <QStringList>

namespace korvana {

// arguments: the command line without the program name. workingFolder: an absolute folder, the
// process's working folder when empty.
QStringList ResolvePathArguments(const QStringList& arguments, const QStringList& words,
                                 const QString& workingFolder = QString());

}  // namespace korvana
