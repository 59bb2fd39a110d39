#pragma once
// The editing commands of the suite's picture lists (the Viewer's favorites, Carovex's custom-show
// editor, Dellomar's list): moving the selected rows, removing duplicates with sorting, the rows whose
// file is gone and the files a drop adds. The lines are plain paths or CustomShowEntry lines.
// Headless (Qt Core); any thread.
#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>

namespace korvana {

// Move the selected rows one place up (down); a selected row at the edge stays, a block of selected
// rows touching the edge stays with it, and the rows keep their relative order. Rows outside the
// list are ignored. Returns the rows selected afterwards, ascending.
template <typename T>
QList<int> MoveSelectedRowsUp(QList<T>& rows, const QList<int>& selected) {
  QList<int> picked = selected;
  std::sort(picked.begin(), picked.end());
  picked.erase(std::unique(picked.begin(), picked.end()), picked.end());
  QList<int> out;
  int floor = 0;  // a selected row cannot pass the row above it once that one stayed
  for (int r : picked) {
    if (r < 0 || r >= rows.size()) continue;
    if (r > floor) {
      rows.swapItemsAt(r, r - 1);
      out << r - 1;
      floor = r;
    } else {
      out << r;
      floor = r + 1;
    }
  }
  return out;
}

template <typename T>
QList<int> MoveSelectedRowsDown(QList<T>& rows, const QList<int>& selected) {
  QList<int> picked = selected;
  std::sort(picked.begin(), picked.end(), std::greater<int>());
  picked.erase(std::unique(picked.begin(), picked.end()), picked.end());
  QList<int> out;
  int ceiling = int(rows.size()) - 1;
  for (int r : picked) {
    if (r < 0 || r >= rows.size()) continue;
    if (r < ceiling) {
      rows.swapItemsAt(r, r + 1);
      out << r + 1;
      ceiling = r;
    } else {
      out << r;
      ceiling = r - 1;
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

QList<int> MoveSelectedUp(QStringList& lines, const QList<int>& selected);
QList<int> MoveSelectedDown(QStringList& lines, const QList<int>& selected);

// "Remove Duplicates and Sort": the lines sorted without regard to letter case in the user's locale
// (lines equal but for case next to each other, in their old order), and of lines that are the same
// under duplicates only the first kept. Qt::CaseSensitive keeps lines that differ in letter case
// (two such paths name two files). O(n log n).
QStringList RemoveDuplicatesAndSort(const QStringList& lines, Qt::CaseSensitivity duplicates);

// The rows whose path (CustomShowEntryPath) is not an existing file; a folder does not count.
QList<int> NonExistentRows(const QStringList& lines);

// The dropped files a list takes, in drop order: existing files of a format the imaging layer reads
// (video formats are not), whose path a list line can hold (no "|", CR, LF or NUL). maxLength > 0
// also leaves out longer paths (they are left out whole, never cut).
QStringList DroppedPictures(const QStringList& files, qsizetype maxLength = 0);

}  // namespace korvana
