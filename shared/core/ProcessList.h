#pragma once
// Whether a program of the given executable file name runs.
#include <QString>
#include <QStringList>

namespace korvana {

// The file names (without folder) of the executables of all processes whose /proc/PID/exe link this
// user may read. A deleted or replaced executable keeps its name (the kernel's " (deleted)" mark is
// dropped). Empty when /proc cannot be read.
QStringList RunningExecutableNames();

// True when a running process's executable file name equals exeName exactly, letter case included
// ("Carovex.exe" is not "carovex.exe"). False when exeName is empty or the process list cannot be
// read.
bool IsProcessRunning(const QString& exeName);

}  // namespace korvana
