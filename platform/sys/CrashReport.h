#pragma once
// The crash reporter: the programs install it once at start and never call it otherwise.
//
// After InstallCrashReporter, a fatal signal (SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL) or
// std::terminate appends a report to the report file: a line "=== <program> crash report ===",
// "Time: <UTC time, ISO 8601>", "Process: <pid>", "Signal: <number> (<name>)" or "Unhandled
// exception: <text>", then "Backtrace:" and the frames. The signal then takes its default action
// again (core dump, exit status of the signal), so the crash stays visible to the caller.
// The handler runs on its own stack (a stack overflow is reported too) and only uses async-signal-
// safe calls.
//
// The report file is "<program>.crash.txt" in the local settings folder ("Korvana Viewer" in
// LocalAppDataFolder()) when that folder exists at installation, else in $TMPDIR (else /tmp).
#include <QString>

namespace korvana {

// Installs the terminate and signal handlers for the process. A second call only changes the program
// name and report path.
void InstallCrashReporter(const QString& programName);

// The report file in use (empty before InstallCrashReporter).
QString CrashReportPath();

// Appends a report of a caught exception ("Exception: <text>" with time and program) to the report
// file. Thread-safe. Does nothing before InstallCrashReporter.
void ReportException(const QString& text);

}  // namespace korvana
