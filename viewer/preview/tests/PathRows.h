#pragma once
// The rows of a file-list stand-in, as the browsing views give them: the file name shown, the full
// path in the path role.
#include <QFileInfo>
#include <QStandardItemModel>
#include <QStringList>

#include "viewer/preview/ViewAccess.h"

namespace korvana::test {

inline void SetPathRows(QStandardItemModel* model, const QStringList& paths) {
  model->clear();
  for (const QString& p : paths) {
    auto* item = new QStandardItem(QFileInfo(p).fileName());
    item->setData(p, viewer::kPathRole);
    model->appendRow(item);
  }
}

}  // namespace korvana::test
