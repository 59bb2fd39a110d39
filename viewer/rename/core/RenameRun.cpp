#include "viewer/rename/core/RenameRun.h"

#include "platform/shell/FileSystemItems.h"

namespace korvana::viewer {

std::vector<TRenamePair> CollectRenamePairs(const QStringList& paths, const QString& mask, int digitCount,
                                            const QString& startNumber, TRenameFileCache& cache,
                                            const std::function<void(int)>& progress) {
  std::vector<TRenamePair> pairs;
  pairs.reserve(size_t(paths.size()));
  for (int row = 0; row < paths.size(); ++row) {
    TRenamePair pair;
    pair.currentPath = paths[row];
    pair.newPath = RenameNewPath(mask, paths[row], row, digitCount, startNumber, &cache);
    pairs.push_back(std::move(pair));
    if (progress) progress(row + 1);
  }
  return pairs;
}

bool CheckRenamePair(TRenamePair& pair, const QString& mask) {
  const QString newName = pair.newPath.mid(pair.newPath.lastIndexOf(u'/') + 1);
  if (newName.isEmpty() || newName == u"." || newName == u"..") {
    pair.state = TRenameRowState::Refused;
    pair.reason = QStringLiteral("The new name is not valid.");
    return false;
  }
  if (!mask.contains(u'/') && RenameFolderOf(pair.newPath) != RenameFolderOf(pair.currentPath)) {
    pair.state = TRenameRowState::Refused;
    pair.reason = QStringLiteral("The new name leaves the file's folder.");
    return false;
  }
  return true;
}

int RunRenamePairs(std::vector<TRenamePair>& pairs, const QString& mask, const std::function<void(int)>& progress) {
  int notRenamed = 0;
  for (size_t k = 0; k < pairs.size(); ++k) {
    TRenamePair& pair = pairs[k];
    if (pair.currentPath == pair.newPath) {
      pair.state = TRenameRowState::Unchanged;
    } else if (CheckRenamePair(pair, mask)) {
      const shell::TRenameOutcome outcome = shell::MoveNoReplace(pair.currentPath, pair.newPath);
      if (outcome.result == shell::TRenameResult::Renamed) {
        pair.state = TRenameRowState::Renamed;
      } else if (outcome.result == shell::TRenameResult::Unchanged) {
        pair.state = TRenameRowState::Unchanged;
      } else {
        pair.state = TRenameRowState::Failed;
        pair.reason = outcome.result == shell::TRenameResult::TargetExists
                          ? QStringLiteral("A file of the new name exists.")
                          : outcome.error;
      }
    }
    if (pair.state == TRenameRowState::Refused || pair.state == TRenameRowState::Failed) ++notRenamed;
    if (progress) progress(int(k) + 1);
  }
  return notRenamed;
}

QString NotRenamedText(int notRenamed, int total) {
  return QStringLiteral("%1 of %2 files not renamed").arg(notRenamed).arg(total);
}

}  // namespace korvana::viewer
