#include "viewer/preview/ViewAccess.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QListView>
#include <QTreeView>

#include <algorithm>

namespace korvana::viewer {
namespace {

void AddRows(const QAbstractItemView* view, const QModelIndex& parent, QList<QModelIndex>* out) {
  const QAbstractItemModel* model = view->model();
  const auto* tree = qobject_cast<const QTreeView*>(view);
  const auto* list = qobject_cast<const QListView*>(view);
  const int rows = model->rowCount(parent);
  for (int r = 0; r < rows; ++r) {
    if (tree && tree->isRowHidden(r, parent)) continue;
    if (list && !parent.isValid() && list->isRowHidden(r)) continue;
    const QModelIndex index = model->index(r, 0, parent);
    out->append(index);
    if (tree && tree->isExpanded(index) && model->hasChildren(index)) AddRows(view, index, out);
  }
}

}  // namespace

QList<QModelIndex> VisibleRows(const QAbstractItemView* view) {
  QList<QModelIndex> rows;
  if (!view || !view->model()) return rows;
  AddRows(view, view->rootIndex(), &rows);
  return rows;
}

int RowLevel(const QModelIndex& index) {
  int level = 0;
  for (QModelIndex p = index.parent(); p.isValid(); p = p.parent()) ++level;
  return level;
}

QString RowPath(const QModelIndex& index) {
  const QModelIndex first = index.sibling(index.row(), 0);
  const QString path = first.data(kPathRole).toString();
  return path.isEmpty() ? first.data(Qt::DisplayRole).toString() : path;
}

QList<QModelIndex> SelectedRows(const QAbstractItemView* view) {
  QList<QModelIndex> selected;
  if (!view || !view->selectionModel()) return selected;
  const QItemSelectionModel* sm = view->selectionModel();
  for (const QModelIndex& row : VisibleRows(view))
    if (sm->isRowSelected(row.row(), row.parent())) selected.append(row);
  return selected;
}

QStringList SelectedPaths(const QAbstractItemView* view) {
  QStringList paths;
  for (const QModelIndex& row : SelectedRows(view)) paths.append(RowPath(row));
  return paths;
}

int FirstSelectedVisibleRow(const QAbstractItemView* view) {
  if (!view || !view->selectionModel()) return -1;
  const QItemSelectionModel* sm = view->selectionModel();
  const QList<QModelIndex> rows = VisibleRows(view);
  for (int i = 0; i < rows.size(); ++i)
    if (sm->isRowSelected(rows[i].row(), rows[i].parent())) return i;
  return -1;
}

void SelectOnlyVisibleRow(QAbstractItemView* view, int position) {
  if (!view || !view->selectionModel()) return;
  const QList<QModelIndex> rows = VisibleRows(view);
  if (position < 0 || position >= rows.size()) return;
  view->selectionModel()->setCurrentIndex(
      rows[position], QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  view->scrollTo(rows[position]);
}

ExportTable VisibleTable(const QAbstractItemView* view) {
  ExportTable table;
  if (!view || !view->model()) return table;
  const QAbstractItemModel* model = view->model();
  QList<int> columns;
  const auto* tree = qobject_cast<const QTreeView*>(view);
  const QHeaderView* header = tree ? tree->header() : nullptr;
  if (header) {
    for (int visual = 0; visual < header->count(); ++visual) {
      const int logical = header->logicalIndex(visual);
      if (logical < 0 || header->isSectionHidden(logical)) continue;
      columns.append(logical);
      table.captions.append(model->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString());
      table.widths.append(header->sectionSize(logical));
    }
  } else {
    columns.append(0);
    table.captions.append(QStringLiteral("Name"));
    table.widths.append(view->width());
  }
  const int treeColumn = tree ? qMax(0, tree->treePosition()) : 0;
  const auto main = std::find(columns.begin(), columns.end(), treeColumn);
  table.mainColumn = main == columns.end() ? 0 : int(main - columns.begin());
  for (const QModelIndex& row : VisibleRows(view)) {
    ExportTable::Row out;
    out.level = RowLevel(row);
    for (const int c : columns) out.cells.append(row.sibling(row.row(), c).data(Qt::DisplayRole).toString());
    table.rows.append(out);
  }
  return table;
}

}  // namespace korvana::viewer
