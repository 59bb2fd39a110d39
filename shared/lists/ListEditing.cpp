#include "shared/lists/ListEditing.h"

#include <QCollator>
#include <QFileInfo>
#include <QSet>
#include <vector>

#include "platform/imaging/Imaging.h"
#include "shared/lists/CustomShowEntry.h"
#include "shared/lists/HandOffList.h"

namespace korvana {

QList<int> MoveSelectedUp(QStringList& lines, const QList<int>& selected) {
  return MoveSelectedRowsUp(lines, selected);
}

QList<int> MoveSelectedDown(QStringList& lines, const QList<int>& selected) {
  return MoveSelectedRowsDown(lines, selected);
}

QStringList RemoveDuplicatesAndSort(const QStringList& lines, Qt::CaseSensitivity duplicates) {
  QCollator coll;
  coll.setCaseSensitivity(Qt::CaseInsensitive);
  std::vector<std::pair<QCollatorSortKey, qsizetype>> keyed;
  keyed.reserve(size_t(lines.size()));
  // Keyed by the case-folded line, so lines equal but for case sort next to each other in any locale.
  for (qsizetype i = 0; i < lines.size(); ++i) keyed.emplace_back(coll.sortKey(lines.at(i).toCaseFolded()), i);
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
  QStringList out;
  out.reserve(lines.size());
  // Exact duplicates need not be neighbours inside a run of lines equal but for case ("A", "a", "A"):
  // the run's lines seen so far are kept in a set.
  QSet<QString> run;
  for (const auto& k : keyed) {
    const QString& line = lines.at(k.second);
    const bool sameRun = !out.isEmpty() && QString::compare(out.last(), line, Qt::CaseInsensitive) == 0;
    if (duplicates == Qt::CaseInsensitive) {
      if (sameRun) continue;
    } else {
      if (!sameRun) run.clear();
      if (run.contains(line)) continue;
      run.insert(line);
    }
    out << line;
  }
  return out;
}

QList<int> NonExistentRows(const QStringList& lines) {
  QList<int> rows;
  for (int i = 0; i < lines.size(); ++i)
    if (!QFileInfo(CustomShowEntryPath(lines.at(i))).isFile()) rows << i;
  return rows;
}

QStringList DroppedPictures(const QStringList& files, qsizetype maxLength) {
  QStringList out;
  for (const QString& f : files) {
    if (maxLength > 0 && f.size() > maxLength) continue;
    if (!IsListablePath(f) || f.contains(u'|')) continue;
    if (QFileInfo(f).isFile() && imaging::IsKnownImageFormat(f)) out << f;
  }
  return out;
}

}  // namespace korvana
