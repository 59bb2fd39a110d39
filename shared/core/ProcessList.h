#pragma once
// Whether a program of the given executable file name runs.
#include <QString>

namespace korvana {

// True when a running process's executable file name equals exeName exactly, letter case included
// ("Carovex.exe" is not "carovex.exe"); the name has no folder. False when exeName is empty or the
// process list cannot be read.
bool IsProcessRunning(const QString& exeName);

}  // namespace korvana
