#pragma once
// Copying and moving files into a folder ("Copy To", "Move To" of the favorites and the search
// results). An existing target is replaced only when the conflict hook answers Overwrite; the
// replacement is a copy to a temporary file beside the target renamed over it, so the old target
// stays whole until the new one is complete. A move is a rename, and a copy followed by removing the
// source where the folder is on another file system. Headless; the hooks run on the calling thread.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace korvana::shell {

enum class TTransferMode { Copy, Move };

enum class TConflictAnswer {
  Overwrite,  // replace this target
  Skip,       // leave this file
  Cancel,     // stop here: nothing further is copied or moved
};

struct TTransferHooks {
  // Asked for each source whose target exists. Unset: Skip.
  std::function<TConflictAnswer(const QString& source, const QString& target)> onConflict;
  // Before each file (index of the file, count of files); false stops before that file.
  std::function<bool(int index, int count, const QString& source)> onProgress;
};

struct TTransferFailure {
  QString source;
  QString reason;
};

struct TTransferOutcome {
  QStringList done;     // the sources copied or moved, in order
  QStringList targets;  // their targets, index by index
  QStringList skipped;  // sources left because their target existed
  QList<TTransferFailure> failed;
  bool cancelled = false;
  bool ok() const { return failed.isEmpty() && !cancelled; }
};

// The target of source in folder: folder + "/" + the file name.
QString TransferTarget(const QString& source, const QString& folder);

// Copies or moves every source into folder, going on after a failure. A source that is not a file,
// a folder that does not exist and a target that is the source itself are failures.
TTransferOutcome TransferFiles(const QStringList& sources, const QString& folder, TTransferMode mode,
                               const TTransferHooks& hooks = {});

}  // namespace korvana::shell
