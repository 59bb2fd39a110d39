#pragma once
// Saving the suite's settings files: whether a file may be replaced, and the one notice per run and
// file that a save failed (the caller shows it; see shared/windows/SaveFailureNotice.h).
// Headless; GUI thread.
#include <QString>

namespace korvana {

// A missing file may be written; an existing one only while its owner may write it (the suite's
// read-only rule: the owner's write bit, which holds for every user, root included).
bool MayReplaceFile(const QString& path);

// The text that tells the user a settings file could not be written.
QString SaveFailedText(const QString& path);

// True the first time a failure of this file is reported in this process, false after.
bool FirstSaveFailure(const QString& path);

}  // namespace korvana
