#pragma once
// What the preview and the image commands need of the browsing views, over Qt's item views: the
// selected paths in display order, the visible rows, selecting one row, and the visible table for
// the file-list export. A view's items carry their full path in the role Qt::UserRole + 1 (the
// shell item model's parse name; QFileSystemModel's file path). GUI thread only.
#include <QList>
#include <QModelIndex>
#include <QString>
#include <QStringList>

#include "viewer/export/core/FileListExport.h"

class QAbstractItemView;

namespace korvana::viewer {

inline constexpr int kPathRole = Qt::UserRole + 1;

// The visible rows in display order: the top-level rows and, in a tree, the rows of expanded
// folders below their parent; hidden rows left out. Column 0 indexes.
QList<QModelIndex> VisibleRows(const QAbstractItemView* view);

// Level of a row (0 for a top-level row).
int RowLevel(const QModelIndex& index);

// The path of a row: its path role, else its display text.
QString RowPath(const QModelIndex& index);

// Selected rows in display order, and their paths.
QList<QModelIndex> SelectedRows(const QAbstractItemView* view);
QStringList SelectedPaths(const QAbstractItemView* view);

// Position of the first selected row among the visible rows, -1 without a selection.
int FirstSelectedVisibleRow(const QAbstractItemView* view);

// Clears the selection and selects (and makes current) the visible row at that position.
void SelectOnlyVisibleRow(QAbstractItemView* view, int position);

// The visible columns (header order, hidden sections left out) and rows of a view as the export
// writes them; a list without a header has one column captioned "Name".
ExportTable VisibleTable(const QAbstractItemView* view);

}  // namespace korvana::viewer
