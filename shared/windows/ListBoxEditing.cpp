#include "shared/windows/ListBoxEditing.h"

#include <QListWidget>

#include "shared/lists/ListEditing.h"

namespace korvana {

bool MoveListBoxSelection(QListWidget* list, bool up) {
  QList<int> selected;
  QList<int> order;  // order[new row] = old row
  QStringList texts;
  for (int i = 0; i < list->count(); ++i) {
    order << i;
    texts << list->item(i)->text();
    if (list->item(i)->isSelected()) selected << i;
  }
  if (selected.isEmpty()) return false;
  const int current = list->currentRow();
  const QList<int> after = up ? MoveSelectedRowsUp(order, selected) : MoveSelectedRowsDown(order, selected);
  list->setUpdatesEnabled(false);
  int newCurrent = current;
  for (int row = 0; row < order.size(); ++row) {
    list->item(row)->setText(texts.at(order.at(row)));
    if (order.at(row) == current) newCurrent = row;
  }
  const QSignalBlocker block(list);
  list->clearSelection();
  if (newCurrent >= 0) list->setCurrentRow(newCurrent, QItemSelectionModel::NoUpdate);
  for (int row : after) list->item(row)->setSelected(true);
  list->setUpdatesEnabled(true);
  return true;
}

}  // namespace korvana
