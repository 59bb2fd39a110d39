#pragma once
// The running processes, by executable file name (the stand-in for a process snapshot).
//
// A process's name is the file name of its /proc/PID/exe link, which is not cut short as "comm" is
// (15 characters). When the link cannot be read (another user's process without the right to
// inspect it), the file name of argv[0] from /proc/PID/cmdline stands in; kernel threads, which have
// neither, are skipped. A binary replaced on disk while running keeps its name (the kernel's
// " (deleted)" suffix is dropped). Safe to call from any thread.
#include <QString>
#include <QStringList>

namespace korvana {

// Names of all running processes, one entry per process (duplicates kept), in /proc order.
QStringList RunningProcessNames();

// True when some running process has exactly this executable file name ("Viewer.exe"); the
// comparison is letter for letter (case-sensitive). An empty name never matches.
bool IsProcessRunningName(const QString& name);

}  // namespace korvana
