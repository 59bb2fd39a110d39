#pragma once
// The rename run: every pair of current and new path is collected first (in row order, each name
// expanded afresh), then the files are moved strictly in that order. A move never replaces an
// existing item; a failing row leaves its file under its current name and the run goes on.
// Headless; GUI thread.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "viewer/rename/core/RenameMask.h"

namespace korvana::viewer {

enum class TRenameRowState {
  Pending,    // collected, not moved yet
  Renamed,
  Unchanged,  // the new path is the current path
  Refused,    // the new name is empty, "." or "..", or leaves the folder without a "/" in the mask
  Failed,     // the move failed (the target exists, the folder is missing, no permission ...)
};

struct TRenamePair {
  QString currentPath;
  QString newPath;
  TRenameRowState state = TRenameRowState::Pending;
  QString reason;  // why a Refused or Failed row was not renamed
};

// The pairs of the rows in order; progress(k) after row k (1-based). One metadata read per file
// through cache.
std::vector<TRenamePair> CollectRenamePairs(const QStringList& paths, const QString& mask, int digitCount,
                                            const QString& startNumber, TRenameFileCache& cache,
                                            const std::function<void(int)>& progress = {});

// Whether the pair may be moved at all: its new name is neither empty nor "." or "..", and its new
// folder is the file's own unless the mask itself holds a "/". Sets the row Refused otherwise.
bool CheckRenamePair(TRenamePair& pair, const QString& mask);

// Moves every pair in order (Refused rows are skipped); progress(k) after pair k. Returns the
// number of rows not renamed for a reason (Refused and Failed; Unchanged rows do not count).
int RunRenamePairs(std::vector<TRenamePair>& pairs, const QString& mask, const std::function<void(int)>& progress = {});

// "n of m files not renamed".
QString NotRenamedText(int notRenamed, int total);

}  // namespace korvana::viewer
