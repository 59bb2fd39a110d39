#include "search/core/LiveUpdate.h"

#include <QDir>

namespace korvana::search {

namespace {

QString Normalised(const QString& folder) {
  QString f = QDir::cleanPath(folder);
  if (!f.endsWith(u'/')) f += u'/';
  return f;
}

}  // namespace

std::optional<QString> LiveUpdateRoot(const QString& location, const QString& workingFolder) {
  QStringList pieces;
  for (const QString& p : location.split(u';'))
    if (!p.trimmed().isEmpty()) pieces << p.trimmed();
  if (pieces.size() != 1) return std::nullopt;
  const QString& entry = pieces.first();
  if (entry.contains(u'<') || entry.contains(u'>')) return std::nullopt;
  return Normalised(QDir(workingFolder).absoluteFilePath(entry));
}

bool LiveUpdateTakes(const QString& root, bool subfolders, const QString& changedFolder) {
  if (root.isEmpty() || changedFolder.isEmpty() || !changedFolder.startsWith(u'/')) return false;
  const QString r = Normalised(root);
  const QString c = Normalised(changedFolder);
  if (c == r) return true;
  return subfolders && c.startsWith(r);
}

bool TLiveUpdateQueue::Enqueue(const QString& folder) {
  const bool wasEmpty = queue_.isEmpty();
  // The folder being re-scanned (the first) may be queued again: its change may have come after
  // the walk passed the new entry.
  if (queue_.indexOf(folder, 1) < 0 || wasEmpty) queue_ << folder;
  return wasEmpty;
}

}  // namespace korvana::search
